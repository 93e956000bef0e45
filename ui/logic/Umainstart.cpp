/*
 * Maps a locale's language to one of four codes, picks the file to open from the command line, and
 * runs the first-run setup through steps the caller supplies.
 */
#include "ui/logic/Umainstart.h"

#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"

QString LanguageCodeForLocale(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::French:
        return QStringLiteral("FR");
    case QLocale::Italian:
        return QStringLiteral("IT");
    case QLocale::Polish:
        return QStringLiteral("PL");
    default:
        return QStringLiteral("EN");
    }
}

std::optional<QString> StartFileArgument(const QStringList &arguments)
{
    // Only a list of exactly two entries names a file: {"prog", "x"} gives "x", while one or three
    // entries give none.
    if (arguments.size() != 2)
        return std::nullopt;
    return arguments[1];
}

bool RunFirstRunSetup(TComposition &composition, TEffectGenerator &generator, const TFirstRunSteps &steps)
{
    if (!steps.AskToSetUp())
        return false;
    const std::optional<TDisplayChoice> choice = steps.ChooseDisplay();
    if (!choice)
        return false;
    // The generator is handed the composition's own Size, so it follows the display just chosen;
    // saving comes last, after both have taken the choice.
    composition.SetDisplaySettings(choice->Width, choice->Height, choice->DisplayType, choice->BoardType);
    generator.SetDisplayGeometry(&composition.Size);
    steps.SaveSettings();
    return true;
}
