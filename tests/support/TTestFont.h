#pragma once
// DejaVu Sans from fonts-dejavu-core, loaded once by path, so text tests draw the same glyphs
// everywhere.

#include <QFontDatabase>
#include <QString>

inline QString DejaVuSans()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}
