#pragma once
// The program's style: the application's own style, with the extension chevrons of menu bars and
// toolbars of the Fusion style taken from the pictures the build took from it. The style reads its
// pictures without naming their format, so the first menu bar would load and ask every picture
// plugin of the system at the start.

#include <QIcon>
#include <QProxyStyle>

class TProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit TProgramStyle(const QString &baseKey);
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // Horizontal left to right, horizontal right to left, vertical; each read once.
    mutable QIcon m_chevrons[3];
    bool m_fusion;
};

// Makes TProgramStyle the application's style, once; later calls change nothing.
void UseProgramStyle();
