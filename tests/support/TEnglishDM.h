#pragma once
// A data module with the English language loaded, as the program runs after its start.

#include "core/forms/uDM.h"

class TEnglishDM : public TDM
{
public:
    TEnglishDM();
};
