#pragma once
// The main window's status bar: seven panels, "Current composition", then the display size, the
// display kind and the module type, each after its label. The four fixed texts come from the
// language file and are drawn bold in navy.

#include <QStatusBar>
#include <array>

class QLabel;

class TMainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 7;
    explicit TMainStatusBar(QWidget *parent);
    QLabel *Panel(int index) const { return m_panels[size_t(index)]; }
    // Panels 1 to 6 as wide as their texts, with some air; panel 0 keeps its width.
    void UpdatePanelWidths();
    // The width of a panel for a text of the given width.
    static int PanelWidth(int textWidth, int borderWidth);

private:
    std::array<QLabel *, PanelCount> m_panels;
};
