#pragma once
// The display kind, module type and size in modules, with the module count and the surface shown
// as they are typed and the board limit checked on Confirm. A dialog of its own, or a page that
// the composition settings and the new-display wizard dock.

#include "core/forms/TDockableDialog.h"

#include <cstdint>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

class TfDisplaysKindAndSize : public TDockableDialog
{
    Q_OBJECT
public:
    TfDisplaysKindAndSize(QWidget *owner, const bool &asDialog);

    // Fills the fields without running their change handlers; 255 (or any value beyond the
    // lists) leaves the kind or the module type unchosen.
    void SetValues(const int &width, const int &height, const uint8_t &kind, const uint8_t &moduleType);
    // 0 to 3, -1 while no kind is chosen.
    int GetKind() const;
    // The module type of the chosen item, -1 while none is chosen.
    int GetBoardType() const;
    // The field's number, 1 when it holds none.
    int GetWidth() const;
    int GetHeight() const;
    // The checks of Confirm; a failure is shown and the field at fault gets the focus.
    bool Validate();

private:
    void ApplyKindRules();
    void UpdateLabels();
    void acOkExecute();
    uint8_t Kind() const;
    uint8_t BoardType() const;

    QRadioButton *rbRegular;
    QRadioButton *rb2Side;
    QRadioButton *rbCross;
    QRadioButton *rbCross2Side;
    QGroupBox *gbBoardType;
    QComboBox *cbBoardType;
    QGroupBox *gbSize;
    QLineEdit *edWidth;
    QLineEdit *edHeight;
    QWidget *pCount;
    QLabel *lbBoardCount;
    QGroupBox *gbSurface;
    QLabel *lbSurf;
    QWidget *pBottom;
    QAction *acOk;
    QAction *acCancel;
};
