#pragma once
// Helpers shared by the list views and colour boxes of several windows.

#include <QComboBox>
#include <QString>

class QTreeWidget;

// Every column ends as wide as the wider of its header and its contents.
void AutoSizeListViewColumns(QTreeWidget *view);

// The select all, unselect all and invert selection commands of the lists with tick boxes.
enum class eTickChange
{
    TickAll,
    UntickAll,
    Invert
};
void ChangeTicks(QTreeWidget *view, int column, eTickChange change);

// A drop-down list sized to its entries measures them once, when it is first shown; one whose
// entries take another language later is measured again whenever they change.
void FitComboToEntries(QComboBox *combo);

// A combo box of the standard colours whose names come from the message table, so they follow
// the loaded language. The first entry is the operator's own colour, chosen in the colour dialog
// when the operator picks that entry.
class TColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TColorBox(QWidget *parent = nullptr);
    // Colour value red + 256 * green + 65536 * blue.
    uint32_t Selected() const;
    void SetSelected(uint32_t color);
    void RebuildNames();

signals:
    // The operator picked a colour of the list or chose an own colour.
    void Changed();

private:
    void Picked(int index);

    uint32_t m_ownColor = 0;
};

// Fetches the colour names again (after the language changed).
void RefreshColorBoxStyle(TColorBox *box);
