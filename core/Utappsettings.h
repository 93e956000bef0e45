#pragma once
// The application settings kept between runs in the settings file, with their XML form.

#include <QString>
#include <cstdint>

class QDomElement;

// Background of special frames.
struct TBackgroundSettings
{
    uint8_t Type = 0; // 0 gradient, 1 single colour, 2 picture
    uint8_t PictureDisplayMode = 2;
    uint8_t GradientDirection = 0;
    uint32_t Color1 = 0x955901;
    uint32_t Color2 = 0x462A01;
    uint32_t Color3 = 0x955901;
    uint32_t PictureBackground = 0x955901;
    QString PicturePath;
    bool operator==(const TBackgroundSettings &) const = default;
};

struct TAppSettings
{
    // The look last used for special frames, offered again by the special-frame editors.
    struct TSpecialFrameSettings
    {
        bool TimeShowFrame = false;
        bool DateShowFrame = false;
        bool TempShowFrame = false;
        bool BodyTransparency = false;
        bool EmptyFrameRepeatQuestion = true;
        uint8_t Opacity = 255;
        TBackgroundSettings Background;
        uint32_t TimeColor = 0xFFFFFF;
        uint32_t DateColor = 0xFFFFFF;
        uint32_t TempColor = 0xFFFFFF;
        uint32_t FrameColor = 0xBD6500;
        uint32_t BodyColor = 0x53340D;
        uint32_t HourColor = 0x9B9C9A;
        uint32_t MinuteColor = 0xDB790C;
        uint32_t SecondColor = 0xFFFFFF;

        // Updates the children of "SpecialFrameAdvancedSettings" in place, adding missing ones.
        void SaveToXML(QDomElement &element) const;
        // A missing child keeps its values; so does an attribute that is missing or out of range.
        void LoadFromXML(const QDomElement &element);
        bool operator==(const TSpecialFrameSettings &) const = default;
    };

    TSpecialFrameSettings SpecialFrameSettings;
    // "PL", "EN", "FR" or "IT"; empty until a language was chosen.
    QString LanguageCode;

    // Updates "AppSettings" in place; "LangId" is written only when a language was chosen.
    void SaveToXML(QDomElement &element) const;
    void LoadFromXML(const QDomElement &element);
    // The language code "AppSettings" holds, when the program has that language; else empty.
    static QString StoredLanguageCode(const QDomElement &element);
    bool operator==(const TAppSettings &) const = default;
};
