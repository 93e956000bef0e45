#include "core/forms/uDM.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"

TDM *DM = nullptr;

TDM::TDM(QObject *parent) : QObject(parent)
{
    DM = this;
    InitBoardDimensions();
    FillLanguages();
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
}

void TDM::FillLanguages()
{
    LanguageChanger.Languages.push_back({QStringLiteral("PL"), QStringLiteral("Polski"), 18, nullptr});
    LanguageChanger.Languages.push_back({QStringLiteral("EN"), QStringLiteral("English"), 19, nullptr});
    LanguageChanger.Languages.push_back({QStringLiteral("FR"), QString::fromUtf8("Français"), 23, nullptr});
    LanguageChanger.Languages.push_back({QStringLiteral("IT"), QStringLiteral("Italiano"), 27, nullptr});
}

bool TDM::SetLanguage()
{
    if (!LanguageChanger.LoadLanguage(AppSettings.LanguageCode))
        return false;
    // These two carry the minimum frame time from now on.
    for (int n : {93, 192})
        LngMessages[n] = FormatMessage(n, GlobalDefs::MinFrameTime);
    return true;
}
