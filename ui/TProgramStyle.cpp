#include "ui/TProgramStyle.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace {
QIcon ChevronIcon(const char *kind, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png")
                                .arg(QLatin1String(kind))
                                .arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (picture.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
} // namespace

TProgramStyle::TProgramStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

QIcon TProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    int which = -1;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        which = rtl ? 1 : 0;
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        which = 2;
    }
    if (which < 0)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    QIcon &icon = m_chevrons[which];
    if (icon.isNull())
        icon = which == 0 ? ChevronIcon("h", {8, 16, 32}) : which == 1 ? ChevronIcon("h-rtl", {8, 16, 32})
                                                                        : ChevronIcon("v", {5, 10, 20});
    // Should the style's pictures ever move, the standard way still finds them.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

void UseProgramStyle()
{
    if (!qobject_cast<TProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new TProgramStyle(QApplication::style()->name()));
}
