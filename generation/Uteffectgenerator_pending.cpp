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

void TEffectGenerator::GenerateShutters(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateStripes(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateFlare(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateImageTransform(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateReveal3(uint8_t &result) { NotAvailable(result); }
void TEffectGenerator::GenerateReveal4(uint8_t &result) { NotAvailable(result); }
