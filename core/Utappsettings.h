#pragma once
// The application settings kept between runs.

#include <QString>

struct TAppSettings
{
    QString LanguageCode = QStringLiteral("EN");
};
