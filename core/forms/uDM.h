#pragma once
// The data module: one instance for the whole run, owning the objects every window shares.

#include "core/Utappsettings.h"
#include "core/Utlanguagechanger.h"

#include <QObject>

class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    TLanguageChanger LanguageChanger;
    TAppSettings AppSettings;

    void FillLanguages();
    // Loads the language of the settings; false leaves the current language in place.
    bool SetLanguage();
};

// The one data module of the run; null before it is created and after it is destroyed.
extern TDM *DM;
