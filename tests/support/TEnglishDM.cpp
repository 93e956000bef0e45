/*
 * Loads the English language, adding a test failure when that fails.
 */
#include "tests/support/TEnglishDM.h"

#include <gtest/gtest.h>

TEnglishDM::TEnglishDM()
{
    AppSettings.LanguageCode = "EN";
    if (!SetLanguage())
        ADD_FAILURE() << "the English language file did not load";
}
