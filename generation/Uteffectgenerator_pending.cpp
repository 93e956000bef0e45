// Effects whose renderers are not part of the program yet: they report that the effect is not
// available rather than an empty success.
#include "generation/Uteffectgenerator.h"

#include "core/Umsgroutines.h"

namespace {
void NotAvailable(uint8_t &result)
{
    result = ercException;
}
} // namespace

void TEffectGenerator::GeneratePictures(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateRotate(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateTextReflect(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateLasVegas(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateWinter(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateLaser(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateRandomDisappear(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateMosaic(uint8_t &result) { NotAvailable(result); }
