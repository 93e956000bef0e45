/*
 * Replaces only the toolbar extension chevrons among the standard icons, and only when the wrapped
 * style is Fusion. Each chevron is built on first request from the drawn pictures and cached in
 * the mutable m_chevrons. When no pictures are found, the wrapped style's own icon is used.
 */
#include "ui/TProgramStyle.h"

#include "core/forms/Udrawnicons.h"

#include <QApplication>
#include <QPixmap>
#include <QStyleOption>

namespace {
// The chevron's pictures as the build took them from the Fusion style.
QIcon DrawnChevron(int which)
{
    QIcon icon;
    for (const TDrawnIcon *picture : DrawnPictures(StyleChevronName(which)))
        icon.addPixmap(QPixmap::fromImage(picture->Image()));
    return icon;
}
} // namespace

TProgramStyle::TProgramStyle(const QString &baseKey)
    : QProxyStyle(baseKey), m_fusion(baseKey.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
{
}

QIcon TProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                  const QWidget *widget) const
{
    // Index into m_chevrons: 0 horizontal left to right, 1 horizontal right to left, 2 vertical;
    // -1 marks an icon that is not replaced.
    int which = -1;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        // Takes the direction from the option when one is given, otherwise from the application.
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        which = rtl ? 1 : 0;
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        which = 2;
    }
    // Other styles draw chevrons of their own.
    if (which < 0 || !m_fusion)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // A reference into the cache, so the icon built here is kept for later calls.
    QIcon &icon = m_chevrons[which];
    if (icon.isNull())
        icon = DrawnChevron(which);
    // When no drawn pictures exist the cached icon stays null, the wrapped style answers, and the
    // lookup is tried again on the next call.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

void UseProgramStyle()
{
    // Wraps the current style under its own name, only when it is not already a TProgramStyle.
    if (!qobject_cast<TProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new TProgramStyle(QApplication::style()->name()));
}
