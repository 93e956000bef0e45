#pragma once
// The rules of the program's start: the language of a first start, the composition file named
// on the command line, and the first-run setup of the default display settings.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class TComposition;
class TEffectGenerator;

// "EN", "FR", "IT" or "PL" by the locale's language; English for every other language.
QString LanguageCodeForLocale(const QLocale &locale);

// The composition file to open at start: the only argument after the program's name. None, or
// more than one, opens nothing.
std::optional<QString> StartFileArgument(const QStringList &arguments);

struct TDisplayChoice
{
    int Width = 0;
    int Height = 0;
    uint8_t DisplayType = 255;
    uint8_t BoardType = 255;
};

// The two questions of a first start and the saving of their answer.
struct TFirstRunSteps
{
    // Whether the operator wants to set the parameters of the composition now.
    std::function<bool()> AskToSetUp;
    // The display kind and size chosen, or none when the dialog was cancelled.
    std::function<std::optional<TDisplayChoice>()> ChooseDisplay;
    std::function<void()> SaveSettings;
};

// Asks for the default display settings, gives them to the composition and the generator and
// saves them. False when the operator refused either step: the start must then be aborted, and
// nothing has been changed or saved.
bool RunFirstRunSetup(TComposition &composition, TEffectGenerator &generator, const TFirstRunSteps &steps);
