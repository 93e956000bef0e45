/*
 * Saves and loads the application settings in a DOM element: the special-frame settings as child
 * elements with attributes, and the language code as element text. Saving goes through
 * FindOrAddChild, so saving into a document that was loaded before reuses its elements instead of
 * adding duplicates. Loading reads each number through Xml::ReadNumber with its allowed range. A
 * group whose element is missing is skipped as a whole, leaving its fields as they were, which
 * keeps the defaults on a fresh object. The language code is taken only when its resource exists.
 */
#include "core/Utappsettings.h"

#include "core/Utlanguagechanger.h"
#include "core/Uxmlfile.h"

#include <QDomElement>
#include <QFile>

namespace {
// The largest 24-bit RGB value, the upper bound of every colour attribute.
constexpr int64_t MaxColor = 0xFFFFFF;
constexpr int LastBackgroundType = 2;
constexpr int LastPictureDisplayMode = 4;
// The special-frame editor stores 1 (left to right) or 2 (top to bottom); 0 is the first-run value.
constexpr int LastGradientDirection = 2;

// Colours are stored as decimal numbers: fuchsia 0xFF00FF is written as 16711935.
void SetColor(QDomElement &e, const char *name, uint32_t color)
{
    e.setAttribute(QString::fromLatin1(name), QString::number(color));
}

void ReadColor(const QDomElement &e, const char *name, uint32_t &color)
{
    Xml::ReadNumber(e, QString::fromLatin1(name), 0, MaxColor, color);
}

// Shared by Time, Date and Temp; each gets one child carrying a ShowFrame flag and a Color.
void SaveTextElement(QDomElement &e, const char *name, bool show, uint32_t color)
{
    QDomElement child = Xml::FindOrAddChild(e, QString::fromLatin1(name));
    child.setAttribute(QStringLiteral("ShowFrame"), Xml::BoolText(show));
    SetColor(child, "Color", color);
}

void LoadTextElement(const QDomElement &e, const char *name, bool &show, uint32_t &color)
{
    const QDomElement child = e.firstChildElement(QString::fromLatin1(name));
    // A missing child leaves both show and color unchanged.
    if (child.isNull())
        return;
    Xml::ReadBool(child, QStringLiteral("ShowFrame"), show);
    ReadColor(child, "Color", color);
}
} // namespace

void TAppSettings::TSpecialFrameSettings::SaveToXML(QDomElement &element) const
{
    SaveTextElement(element, "Time", TimeShowFrame, TimeColor);
    SaveTextElement(element, "Date", DateShowFrame, DateColor);
    SaveTextElement(element, "Temp", TempShowFrame, TempColor);

    QDomElement clock = Xml::FindOrAddChild(element, QStringLiteral("Clock"));
    SetColor(clock, "FrameColor", FrameColor);
    SetColor(clock, "BodyColor", BodyColor);
    SetColor(clock, "HourColor", HourColor);
    SetColor(clock, "MinuteColor", MinuteColor);
    SetColor(clock, "SecondColor", SecondColor);
    clock.setAttribute(QStringLiteral("BodyTransparency"), Xml::BoolText(BodyTransparency));
    // Written as a decimal number and read back with the bounds 0 to 255.
    clock.setAttribute(QStringLiteral("Opacity"), QString::number(Opacity));

    QDomElement bkg = Xml::FindOrAddChild(element, QStringLiteral("Background"));
    bkg.setAttribute(QStringLiteral("Type"), QString::number(Background.Type));
    SetColor(bkg, "Color1", Background.Color1);
    SetColor(bkg, "Color2", Background.Color2);
    bkg.setAttribute(QStringLiteral("GradientDirection"), QString::number(Background.GradientDirection));
    SetColor(bkg, "Color3", Background.Color3);
    bkg.setAttribute(QStringLiteral("PictureDisplayMode"), QString::number(Background.PictureDisplayMode));
    // Written as it is, so an empty path is stored as an empty attribute.
    bkg.setAttribute(QStringLiteral("PicturePath"), Background.PicturePath);
    SetColor(bkg, "PictureBackground", Background.PictureBackground);

    // Kept as element text rather than as an attribute, so the loader parses the element's text.
    Xml::SetText(Xml::FindOrAddChild(element, QStringLiteral("EmptyFrameRepeatQuestion")),
                 Xml::BoolText(EmptyFrameRepeatQuestion));
}

void TAppSettings::TSpecialFrameSettings::LoadFromXML(const QDomElement &element)
{
    LoadTextElement(element, "Time", TimeShowFrame, TimeColor);
    LoadTextElement(element, "Date", DateShowFrame, DateColor);
    LoadTextElement(element, "Temp", TempShowFrame, TempColor);

    // Each group is read on its own: a missing Clock keeps every clock field and does not stop the
    // background from loading.
    const QDomElement clock = element.firstChildElement(QStringLiteral("Clock"));
    if (!clock.isNull()) {
        ReadColor(clock, "FrameColor", FrameColor);
        ReadColor(clock, "BodyColor", BodyColor);
        ReadColor(clock, "HourColor", HourColor);
        ReadColor(clock, "MinuteColor", MinuteColor);
        ReadColor(clock, "SecondColor", SecondColor);
        Xml::ReadBool(clock, QStringLiteral("BodyTransparency"), BodyTransparency);
        Xml::ReadNumber(clock, QStringLiteral("Opacity"), 0, 255, Opacity);
    }

    const QDomElement bkg = element.firstChildElement(QStringLiteral("Background"));
    if (!bkg.isNull()) {
        // The upper bounds come from the constants at the top; GradientDirection allows 0, the
        // first-run value, as well as 1 and 2.
        Xml::ReadNumber(bkg, QStringLiteral("Type"), 0, LastBackgroundType, Background.Type);
        ReadColor(bkg, "Color1", Background.Color1);
        ReadColor(bkg, "Color2", Background.Color2);
        Xml::ReadNumber(bkg, QStringLiteral("GradientDirection"), 0, LastGradientDirection,
                        Background.GradientDirection);
        ReadColor(bkg, "Color3", Background.Color3);
        Xml::ReadNumber(bkg, QStringLiteral("PictureDisplayMode"), 0, LastPictureDisplayMode,
                        Background.PictureDisplayMode);
        // Without this check a missing attribute would read as an empty string and clear the path;
        // an attribute that is present but empty does clear it.
        if (bkg.hasAttribute(QStringLiteral("PicturePath")))
            Background.PicturePath = bkg.attribute(QStringLiteral("PicturePath"));
        ReadColor(bkg, "PictureBackground", Background.PictureBackground);
    }

    const QDomElement question = element.firstChildElement(QStringLiteral("EmptyFrameRepeatQuestion"));
    // The flag is parsed from the element's text, matching how SaveToXML writes it.
    if (!question.isNull())
        Xml::ParseBool(question.text(), EmptyFrameRepeatQuestion);
}

void TAppSettings::SaveToXML(QDomElement &element) const
{
    QDomElement sf = Xml::FindOrAddChild(element, QStringLiteral("SpecialFrameAdvancedSettings"));
    SpecialFrameSettings.SaveToXML(sf);
    // An empty code writes nothing, so a LangId element already in the document keeps its old
    // text.
    if (!LanguageCode.isEmpty())
        Xml::SetText(Xml::FindOrAddChild(element, QStringLiteral("LangId")), LanguageCode);
}

void TAppSettings::LoadFromXML(const QDomElement &element)
{
    const QDomElement sf = element.firstChildElement(QStringLiteral("SpecialFrameAdvancedSettings"));
    if (!sf.isNull())
        SpecialFrameSettings.LoadFromXML(sf);
    // Only a language the program has; anything else leaves the choice to the main window.
    const QString code = StoredLanguageCode(element);
    // An unknown or missing code keeps the current LanguageCode instead of clearing it.
    if (!code.isEmpty())
        LanguageCode = code;
}

QString TAppSettings::StoredLanguageCode(const QDomElement &element)
{
    // Trimmed and upper-cased, so " de " is read as "DE".
    const QString code = element.firstChildElement(QStringLiteral("LangId")).text().trimmed().toUpper();
    // A code is accepted only when the program has that language's resource file; otherwise the
    // result is empty.
    return !code.isEmpty() && QFile::exists(TLanguageChanger::ResourcePath(code)) ? code : QString();
}
