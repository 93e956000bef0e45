#pragma once
// A list of icons of one size, addressed by index like the image lists the windows take their
// action and button images from. An index without an icon gives a null icon.

#include <QColor>
#include <QIcon>
#include <QSize>
#include <vector>

class TImageList
{
public:
    TImageList(int width, int height) : m_size(width, height) {}
    QSize Size() const { return m_size; }
    int Count() const { return static_cast<int>(m_icons.size()); }
    QIcon Icon(int index) const;
    void SetIcon(int index, const QIcon &icon);

private:
    QSize m_size;
    std::vector<QIcon> m_icons;
};

// Fills the list from the pictures ":/icons/<folder>/<index>.svg" of the program's resources; each
// is drawn when it is first shown, at the size it is shown.
void LoadImageListPictures(TImageList &list, const QString &folder);

// The flag of a language of the language list ("PL", "EN", "FR", "IT"), drawn at the size.
QIcon LanguageFlagIcon(const QString &code, QSize size);
// A filled circle with a darker rim, as the console marks its lines.
QIcon DiscIcon(const QColor &color, QSize size);
