/*
 * Builds the form for a display's kind, board type and size in boards, with live board count and
 * surface, used either as a dialog or docked in the wizard. The four kind buttons and the
 * board-type combo call ApplyKindRules, which shows or hides the groups and, for a cross, forces
 * the size. Typing a size calls only UpdateLabels. SetValues loads a display with signals blocked
 * and then applies the rules once. Validate leaves the checking to CheckKindAndSize and puts the
 * focus on the field it blames.
 */
#include "devices/forms/FR_DisplaysKindAndSize.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udisplaykindsize.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int DialogWidth = 532;
constexpr int DialogHeight = 342;
constexpr QSize PictureSize(60, 44);

// One face of a kind: modules as lit squares, the corners of a cross left out.
void PaintFace(QPainter &p, QPoint origin, bool cross, const QColor &led)
{
    // Cells are spaced 9 px apart, each 8 px square with a 2 px dark border around a 4 px lit
    // centre; a regular face of 4 by 2 cells spans 36 by 18 px.
    constexpr int Cell = 9;
    const int columns = cross ? 3 : 4;
    const int rows = cross ? 3 : 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Skips the four corners and keeps the middle row and column: five cells in a plus.
            if (cross && r != 1 && c != 1)
                continue;
            const QRect cell(origin + QPoint(c * Cell, r * Cell), QSize(Cell - 1, Cell - 1));
            p.fillRect(cell, QColor(40, 40, 40));
            p.fillRect(cell.adjusted(2, 2, -2, -2), led);
        }
}

QPixmap KindPicture(uint8_t kind)
{
    QPixmap picture(PictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const bool cross = IsCross(kind);
    const QColor led = cross ? QColor(0, 190, 60) : QColor(255, 140, 0);
    // For a regular double face the back face starts at (18, 6) and ends at x 54, within the 60 px
    // width; for a cross it starts at (20, 2).
    const QPoint front = cross ? QPoint(6, 10) : QPoint(4, 14);
    // The second face stands behind the first, a little up and to the right.
    if (IsDoubleSided(kind))
        PaintFace(p, front + QPoint(14, -8), cross, led.darker(160));
    // The front face is painted last so that it covers the back one.
    PaintFace(p, front, cross, led);
    return picture;
}

QLabel *MakeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit *MakeSizeEdit(QWidget *parent, const char *name)
{
    // Starts at 1 and takes up to three digits, so a field holds 0 to 999 or is empty.
    auto *edit = new QLineEdit(QStringLiteral("1"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(3);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    edit->setFixedWidth(60);
    return edit;
}

QGroupBox *MakeGroup(QWidget *parent, const char *name)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}
} // namespace

TfDisplaysKindAndSize::TfDisplaysKindAndSize(QWidget *owner, const bool &asDialog)
    : TDockableDialog(owner, asDialog)
{
    setObjectName(QStringLiteral("fDisplaysKindAndSize"));
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    connect(acOk, &QAction::triggered, this, &TfDisplaysKindAndSize::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);

    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    auto *kinds = MakeGroup(this, "GroupBox1");
    auto *kindGrid = new QGridLayout(kinds);
    // The array position is the kind number passed to KindPicture; GetKind and SetValues read the
    // buttons in this same order.
    const std::pair<QRadioButton **, const char *> buttons[] = {{&rbRegular, "rbRegular"},
                                                                {&rb2Side, "rb2Side"},
                                                                {&rbCross, "rbCross"},
                                                                {&rbCross2Side, "rbCross2Side"}};
    for (int kind = 0; kind < 4; ++kind) {
        auto *picture = new QLabel(kinds);
        picture->setPixmap(KindPicture(uint8_t(kind)));
        picture->setFixedSize(PictureSize);
        auto *button = new QRadioButton(kinds);
        button->setObjectName(QString::fromLatin1(buttons[kind].second));
        *buttons[kind].first = button;
        kindGrid->addWidget(picture, kind, 0);
        kindGrid->addWidget(button, kind, 1);
        // clicked rather than toggled, so setChecked in SetValues does not run the rules;
        // SetValues runs them itself.
        connect(button, &QRadioButton::clicked, this, &TfDisplaysKindAndSize::ApplyKindRules);
    }
    kindGrid->setColumnStretch(1, 1);
    columns->addWidget(kinds, 1);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    gbBoardType = MakeGroup(this, "gbBoardType");
    auto *typeLayout = new QVBoxLayout(gbBoardType);
    cbBoardType = new QComboBox(gbBoardType);
    cbBoardType->setObjectName(QStringLiteral("cbBoardType"));
    // Smallest pitch first; each item carries its module type.
    for (int type = BoardTypeCount - 1; type >= 0; --type)
        cbBoardType->addItem(QStringLiteral("TVX %1").arg(BoardTypeName(uint8_t(type)).mid(3)), type);
    // No type is chosen at first, so the combo shows its placeholder.
    cbBoardType->setCurrentIndex(-1);
    typeLayout->addWidget(cbBoardType);
    // A change of board type reapplies the rules because a cross's height depends on it.
    connect(cbBoardType, &QComboBox::currentIndexChanged, this, &TfDisplaysKindAndSize::ApplyKindRules);
    right->addWidget(gbBoardType);

    gbSize = MakeGroup(this, "gbSize");
    auto *sizeGrid = new QGridLayout(gbSize);
    edWidth = MakeSizeEdit(gbSize, "edWidth");
    edHeight = MakeSizeEdit(gbSize, "edHeight");
    sizeGrid->addWidget(MakeLabel(gbSize, "Label1"), 0, 0);
    sizeGrid->addWidget(edWidth, 0, 1);
    sizeGrid->addWidget(MakeLabel(gbSize, "Label3"), 0, 2, 2, 1);
    sizeGrid->addWidget(MakeLabel(gbSize, "Label2"), 1, 0);
    sizeGrid->addWidget(edHeight, 1, 1);
    sizeGrid->setColumnStretch(3, 1);
    right->addWidget(gbSize);
    for (QLineEdit *edit : {edWidth, edHeight})
        connect(edit, &QLineEdit::textChanged, this, &TfDisplaysKindAndSize::UpdateLabels);

    // The count stays in sight for a cross, whose size is fixed and hidden.
    pCount = new QWidget(this);
    auto *count = new QHBoxLayout(pCount);
    count->addWidget(MakeLabel(pCount, "Label4"));
    lbBoardCount = MakeLabel(pCount, "lbBoardCount");
    QFont bold = lbBoardCount->font();
    bold.setBold(true);
    lbBoardCount->setFont(bold);
    count->addWidget(lbBoardCount, 1);
    right->addWidget(pCount);

    gbSurface = MakeGroup(this, "gbSurface");
    auto *surface = new QVBoxLayout(gbSurface);
    surface->addWidget(MakeLabel(gbSurface, "Label5"));
    lbSurf = MakeLabel(gbSurface, "lbSurf");
    lbSurf->setFont(bold);
    surface->addWidget(lbSurf, 1);
    right->addWidget(gbSurface);
    right->addStretch(1);

    pBottom = new QWidget(this);
    pBottom->setObjectName(QStringLiteral("pBottom"));
    QHBoxLayout *bottom = MakeButtonRow(pBottom, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk);
    bottom->setContentsMargins(0, 0, 0, 0);
    pBottom->setLayout(bottom);
    outer->addWidget(pBottom);

    if (!asDialog) {
        pBottom->hide();
        outer->setContentsMargins(0, 0, 0, 0);
        MarkSelfTranslating(this);
    }
    // Translation happens only when the data module exists.
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fDisplaysKindAndSize"));
    cbBoardType->setPlaceholderText(LngMessages[244]);
    // Longer captions of other languages widen the dialog rather than being cut.
    if (asDialog)
        setFixedSize(QSize(DialogWidth, DialogHeight).expandedTo(sizeHint()));
    // Applies the rules to the start state, in which no kind is chosen and only the kind group
    // shows.
    ApplyKindRules();
}

uint8_t TfDisplaysKindAndSize::Kind() const
{
    const int kind = GetKind();
    // -1, no button checked, becomes edtNone, the value used here for an unset kind.
    return kind < 0 ? uint8_t(edtNone) : uint8_t(kind);
}

uint8_t TfDisplaysKindAndSize::BoardType() const
{
    const int type = GetBoardType();
    return type < 0 ? uint8_t(ebtNone) : uint8_t(type);
}

int TfDisplaysKindAndSize::GetKind() const
{
    const QRadioButton *order[] = {rbRegular, rb2Side, rbCross, rbCross2Side};
    for (int kind = 0; kind < 4; ++kind)
        if (order[kind]->isChecked())
            return kind;
    return -1;
}

int TfDisplaysKindAndSize::GetBoardType() const
{
    // currentData is the module type stored with the item, not the item's position.
    return cbBoardType->currentIndex() < 0 ? -1 : cbBoardType->currentData().toInt();
}

int TfDisplaysKindAndSize::GetWidth() const
{
    return SizeFieldValue(edWidth->text());
}

int TfDisplaysKindAndSize::GetHeight() const
{
    return SizeFieldValue(edHeight->text());
}

void TfDisplaysKindAndSize::SetValues(const int &width, const int &height, const uint8_t &kind,
                                      const uint8_t &moduleType)
{
    {
        // Signals are blocked so that loading does not run the rules and labels at each step;
        // ApplyKindRules runs once afterwards.
        const QSignalBlocker blockWidth(edWidth), blockHeight(edHeight), blockType(cbBoardType);
        edWidth->setText(QString::number(width));
        edHeight->setText(QString::number(height));
        QRadioButton *order[] = {rbRegular, rb2Side, rbCross, rbCross2Side};
        // Radio buttons of one group cannot all be cleared while they are exclusive.
        for (QRadioButton *button : order)
            button->setAutoExclusive(false);
        // Any kind other than 0 to 3 leaves all four buttons unchecked.
        for (int k = 0; k < 4; ++k)
            order[k]->setChecked(k == kind);
        for (QRadioButton *button : order)
            button->setAutoExclusive(true);
        // The inverse of the combo's reverse order: with 3 items, type 0 is item 2 and type 2 is
        // item 0. A type outside the list clears the choice.
        cbBoardType->setCurrentIndex(moduleType < BoardTypeCount ? cbBoardType->count() - moduleType - 1
                                                                 : -1);
    }
    ApplyKindRules();
}

void TfDisplaysKindAndSize::ApplyKindRules()
{
    const uint8_t kind = Kind();
    const bool chosen = kind != edtNone;
    gbBoardType->setVisible(chosen);
    gbSurface->setVisible(chosen);
    pCount->setVisible(chosen);
    // A cross has a fixed size, so its size group hides while the count and surface stay in view.
    gbSize->setVisible(chosen && !IsCross(kind));
    if (IsCross(kind)) {
        // The forced size is written with signals blocked; UpdateLabels below runs once instead.
        const QSignalBlocker blockWidth(edWidth), blockHeight(edHeight);
        edWidth->setText(QString::number(CrossWidth));
        // CrossHeight takes the board type, so with no type chosen it gets ebtNone.
        edHeight->setText(QString::number(CrossHeight(BoardType())));
    }
    UpdateLabels();
}

void TfDisplaysKindAndSize::UpdateLabels()
{
    const uint8_t kind = Kind();
    const uint8_t type = BoardType();
    if (kind == edtNone) {
        lbBoardCount->clear();
        lbSurf->clear();
        return;
    }
    const int width = GetWidth();
    const int height = GetHeight();
    lbBoardCount->setText(QString::number(ModuleCount(kind, width, height, type)));
    QPalette palette = lbBoardCount->palette();
    // A count over the board limit turns red but is still shown.
    palette.setColor(QPalette::WindowText,
                     BoardLimitExceeded(kind, width, height, type) ? Qt::red : Qt::black);
    lbBoardCount->setPalette(palette);
    // The surface is shown with three decimals in the user's locale.
    lbSurf->setText(QLocale().toString(double(DisplaySurface(kind, width, height, type)), 'f', 3));
}

bool TfDisplaysKindAndSize::Validate()
{
    // The checker gets the field texts as typed rather than the numbers read from them.
    const TKindSizeCheck check = CheckKindAndSize(Kind(), edWidth->text(), edHeight->text(), BoardType());
    if (check.Passed())
        return true;
    ShowErrorMessage(LngMessages[check.Message]);
    QWidget *field = check.Field == eKindSizeField::BoardType ? static_cast<QWidget *>(cbBoardType)
                     : check.Field == eKindSizeField::Height  ? edHeight
                                                              : edWidth;
    // Focus moves only to a field that is shown and enabled; the size fields, for one, are hidden
    // for a cross.
    if (field->isVisibleTo(this) && field->isEnabled())
        field->setFocus();
    return false;
}

void TfDisplaysKindAndSize::acOkExecute()
{
    // Accepts only after Validate passes; otherwise the dialog stays open after the message.
    if (Validate())
        accept();
}
