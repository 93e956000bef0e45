/*
 * Builds the seven label panels of the main status bar and sizes them to their texts. The
 * constructor creates the panels in order and draws the label panels bold in navy. Widths come
 * from each panel's current text, so UpdatePanelWidths has to run again after the texts change.
 */
#include "ui/TMainStatusBar.h"

#include <QLabel>

namespace {
constexpr int FirstPanelWidth = 150;
constexpr int BorderWidth = 2;
const QColor LabelColor(0, 0, 128);

bool IsLabel(int index)
{
    // Panel 0 and the odd panels 1, 3 and 5 are labels; panels 2, 4 and 6 hold values.
    return index == 0 || index % 2 == 1;
}
} // namespace

TMainStatusBar::TMainStatusBar(QWidget *parent) : QStatusBar(parent)
{
    for (int i = 0; i < PanelCount; ++i) {
        // Children of the bar in panel order, so the language file's panel numbers find them.
        auto *panel = new QLabel(this);
        panel->setTextFormat(Qt::PlainText);
        panel->setWordWrap(false);
        if (IsLabel(i)) {
            QFont bold = panel->font();
            bold.setBold(true);
            panel->setFont(bold);
            QPalette palette = panel->palette();
            palette.setColor(QPalette::WindowText, LabelColor);
            panel->setPalette(palette);
        }
        // The first panel is centred and every other panel is right-aligned, both centred
        // vertically.
        panel->setAlignment((i == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        addWidget(panel);
        m_panels[size_t(i)] = panel;
    }
    // Panel 0 gets a fixed width here, and UpdatePanelWidths never changes it.
    m_panels[0]->setFixedWidth(FirstPanelWidth);
}

int TMainStatusBar::PanelWidth(int textWidth, int borderWidth)
{
    // Adds 15 percent to text plus border: a text 100 wide with border 2 gives int(102 * 1.15) =
    // 117.
    return static_cast<int>((textWidth + borderWidth) * 1.15);
}

void TMainStatusBar::UpdatePanelWidths()
{
    // Starts at 1 so panel 0 keeps the width the constructor set.
    for (int i = 1; i < PanelCount; ++i) {
        QLabel *panel = m_panels[size_t(i)];
        panel->setFixedWidth(PanelWidth(panel->fontMetrics().horizontalAdvance(panel->text()), BorderWidth));
    }
}
