/*
 * A modal dialog in which several text lines are composed over a gradient, a single colour or a
 * picture, shown at rest in a preview, and turned into frames on demand. Each line control writes
 * through ChangeLine into the selected line of m_holder, and every change ends in RedrawPreview,
 * which copies m_background, draws the lines on the copy and shows it. The background controls
 * redraw m_background through DrawBackground, which must run before the preview is redrawn from
 * it. Generate fills m_spot with frames and plays them; Run hands those frames over when the
 * dialog is accepted.
 */
#include "ui/FR_ManyLines.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Uicons.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TBusyCursor.h"
#include "ui/FR_ImageChooser.h"
#include "ui/FR_Preview.h"
#include "ui/logic/Ueffectflow.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Index into the language messages for the frame-limit warning.
constexpr int MsgFrameLimit = 390;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Lime = 0x00FF00;
// Used for a white separator colour, since the overlay is filled with white before the lines are
// drawn and a pure white line would not differ from it.
constexpr uint32_t VisibleWhite = 0xFEFEFE;
// Least width of the effect combo's drop-down list.
constexpr int EffectListWidth = 200;

// The effect list in its order, each item with its line effect.
constexpr struct
{
    // Message is an index into LngMessages for the item's text; Effect is stored as the item's
    // data.
    int Message;
    uint8_t Effect;
} EffectItems[] = {{77, lefStatic},          {106, lefEntryFromLeft}, {105, lefEntryFromRight},
                   {110, lefExitToLeft},     {109, lefExitToRight},   {101, lefPassLeftToRight},
                   {100, lefPassRightToLeft}};

// Fonts whose names would come out as symbols: they are listed in the list's own font.
bool IsSymbolFont(const QString &family)
{
    static const QStringList known = {QStringLiteral("Wingdings"),
                                      QStringLiteral("Webdings"),
                                      QStringLiteral("MT Extra"),
                                      QStringLiteral("Marlett"),
                                      QStringLiteral("MS Reference Specialty"),
                                      QStringLiteral("Bookshelf Symbol 7")};
    // A family counts as symbol if it is one of the known names, in any case, or if the font
    // database lists the symbol writing system for it.
    return known.contains(family, Qt::CaseInsensitive) ||
           QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

QAction *IconAction(QObject *parent, const char *name, const char *icon, bool checkable = false)
{
    QAction *action = MakeAction(parent, name);
    action->setIcon(ResourceIcon(icon));
    action->setCheckable(checkable);
    return action;
}

QLabel *Label(QWidget *parent, const char *name)
{
    return Named(new QLabel(parent), name);
}

TColorBox *ColorBox(QWidget *parent, const char *name, uint32_t color)
{
    auto *box = Named(new TColorBox(parent), name);
    box->SetSelected(color);
    return box;
}

// The range is set before the value, since a QSpinBox starts with the range 0 to 99 and would
// clamp a value outside it, such as a negative offset.
QSpinBox *SpinEdit(QWidget *parent, const char *name, int minimum, int maximum, int value)
{
    auto *edit = Named(new QSpinBox(parent), name);
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

// Icons are shown at 16 by 16 pixels, with the actions in the order given.
QToolBar *ToolBar(QWidget *parent, const char *name, std::initializer_list<QAction *> actions)
{
    auto *bar = Named(new QToolBar(parent), name);
    bar->setIconSize(QSize(16, 16));
    for (QAction *action : actions)
        bar->addAction(action);
    return bar;
}

TEffectGenerator &Generator()
{
    return *DM->Generator;
}
} // namespace

// m_spot is made with the composition's size. The background is drawn before the two starting
// lines are added, since each add redraws the preview from m_background.
TfManyLines::TfManyLines(QWidget *owner) : QDialog(owner), m_spot(&DM->Composition.Size)
{
    setObjectName(QStringLiteral("fManyLines"));
    setModal(true);
    resize(800, 600);

    // Each of the three bitmaps is prepared by the generator with m_options before any drawing
    // uses it.
    for (TBitmap24 *bitmap : {&m_work, &m_background, &m_previewBitmap})
        Generator().FillBitmap(*bitmap, m_options);

    pcOptions = Named(new QTabWidget(this), "pcOptions");
    pcOptions->addTab(BuildContentPage(), QString());
    pcOptions->addTab(BuildBackgroundPage(), QString());
    m_preview = new TfPreview(this);
    m_preview->SetPlayerVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcOptions);
    layout->addWidget(m_preview, 1);
    layout->addWidget(BuildBottomBar());
    ConnectLineControls();

    TranslateControl(DM->LanguageChanger, this, objectName());
    // The preview calls back to paint the separator lines over the picture.
    m_preview->OnPaintOverlay = [this](TfPreview *sender, QImage &overlay) {
        PaintSeparators(sender, overlay);
    };
    DrawBackground();
    acAddLineExecute();
    acAddLineExecute();
}

TfManyLines::~TfManyLines() = default;

void TfManyLines::showEvent(QShowEvent *event)
{
    // No smaller than its contents in the language shown, once they are filled.
    setMinimumSize(QSize(840, 400).expandedTo(minimumSizeHint()));
    QDialog::showEvent(event);
}

QWidget *TfManyLines::BuildContentPage()
{
    auto *page = Named(new QWidget, "tbContent");
    acAddLine = IconAction(this, "acAddLine", "line_add");
    acDeleteLine = IconAction(this, "acDeleteLine", "line_delete");
    // Delete and Down start disabled; UpdateLineActions sets them once lines exist.
    acDeleteLine->setEnabled(false);
    acLineUp = IconAction(this, "acLineUp", "line_up");
    acLineDown = IconAction(this, "acLineDown", "line_down");
    acLineDown->setEnabled(false);
    lvLines = Named(new QListWidget(page), "lvLines");
    lvLines->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLines->setFixedWidth(220);
    auto *lines = new QVBoxLayout;
    lines->addWidget(ToolBar(page, "tbLines", {acAddLine, acDeleteLine, acLineUp, acLineDown}));
    lines->addWidget(lvLines, 1);

    edText = Named(new QLineEdit(page), "edText");
    cbFont = Named(new QComboBox(page), "cbFont");
    // Each family is listed; all but symbol fonts show their name in their own face.
    for (const QString &family : QFontDatabase::families()) {
        cbFont->addItem(family);
        if (!IsSymbolFont(family))
            cbFont->setItemData(cbFont->count() - 1, QFont(family), Qt::FontRole);
    }
    cbColor = ColorBox(page, "cbColor", White);
    seSize = SpinEdit(page, "seSize", 6, 72, 10);
    seSpace = SpinEdit(page, "seSpace", 0, 36, 1);
    acFontBold = IconAction(this, "acFontBold", "font_bold", true);
    acFontItalic = IconAction(this, "acFontItalic", "font_italic", true);
    acFontUnderline = IconAction(this, "acFontUnderline", "font_underline", true);
    acFontStrikeOut = IconAction(this, "acFontStrikeOut", "font_strikeout", true);
    acTextAlignLeft = IconAction(this, "acTextAlignLeft", "align_left", true);
    acTextAlignCenter = IconAction(this, "acTextAlignCenter", "align_center", true);
    acTextAlignRight = IconAction(this, "acTextAlignRight", "align_right", true);
    auto *alignments = new QActionGroup(this);
    for (QAction *action : {acTextAlignLeft, acTextAlignCenter, acTextAlignRight})
        alignments->addAction(action);
    // Left alignment is checked to start; the group keeps one alignment checked at a time.
    acTextAlignLeft->setChecked(true);
    cbEffect = Named(new QComboBox(page), "cbEffect");
    for (const auto &item : EffectItems)
        cbEffect->addItem(LngMessages[item.Message], item.Effect);
    cbEffect->view()->setMinimumWidth(EffectListWidth);

    auto *grid = new QGridLayout;
    grid->addWidget(Label(page, "lbText"), 0, 0);
    grid->addWidget(edText, 0, 1, 1, 3);
    grid->addWidget(Label(page, "lbFont"), 1, 0);
    grid->addWidget(cbFont, 1, 1);
    grid->addWidget(Label(page, "lbColor"), 1, 2);
    grid->addWidget(cbColor, 1, 3);
    grid->addWidget(Label(page, "lbSize"), 2, 0);
    grid->addWidget(seSize, 2, 1);
    grid->addWidget(Label(page, "lbSpace"), 2, 2);
    grid->addWidget(seSpace, 2, 3);
    grid->addWidget(Label(page, "lbStyle"), 3, 0);
    grid->addWidget(ToolBar(page, "tbStyle", {acFontBold, acFontItalic, acFontUnderline, acFontStrikeOut}), 3,
                    1);
    grid->addWidget(Label(page, "lbAlignment"), 3, 2);
    grid->addWidget(ToolBar(page, "tbAlignment", {acTextAlignLeft, acTextAlignCenter, acTextAlignRight}), 3,
                    3);
    grid->addWidget(Label(page, "lbEffect"), 4, 0);
    grid->addWidget(cbEffect, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(lines);
    layout->addLayout(grid, 1);
    return page;
}

QWidget *TfManyLines::BuildBackgroundPage()
{
    auto *page = Named(new QWidget, "tbBkg");
    rbGradient = Named(new QRadioButton(page), "rbGradient");
    rbColor = Named(new QRadioButton(page), "rbColor");
    rbPicture = Named(new QRadioButton(page), "rbPicture");
    // The colour kind is checked to start, matching the page chosen for the stack below.
    rbColor->setChecked(true);
    auto *kinds = new QVBoxLayout;
    for (QRadioButton *button : {rbGradient, rbColor, rbPicture}) {
        kinds->addWidget(button);
        // toggled fires for the button turned off as well; only the one turned on redraws, so each
        // switch redraws once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                BackgroundKindClick();
        });
    }
    kinds->addStretch(1);

    pcBackground = Named(new QStackedWidget(page), "pcBackground");
    auto *gradient = Named(new QWidget, "tbGradient");
    cbColor1 = ColorBox(gradient, "cbColor1", 0x955901);
    cbColor2 = ColorBox(gradient, "cbColor2", 0x462A01);
    acFlip = IconAction(this, "acFlip", "colors_swap");
    acGradient = IconAction(this, "acGradient", "gradient_across", true);
    auto *gradientGrid = new QGridLayout(gradient);
    gradientGrid->addWidget(Label(gradient, "lbColor1"), 0, 0);
    gradientGrid->addWidget(cbColor1, 0, 1);
    gradientGrid->addWidget(Label(gradient, "lbColor2"), 1, 0);
    gradientGrid->addWidget(cbColor2, 1, 1);
    gradientGrid->addWidget(ToolBar(gradient, "tbGradient", {acFlip, acGradient}), 2, 1);
    gradientGrid->setColumnStretch(2, 1);
    gradientGrid->setRowStretch(3, 1);

    auto *color = Named(new QWidget, "tbColor");
    cbColor3 = ColorBox(color, "cbColor3", 0x955901);
    auto *colorGrid = new QGridLayout(color);
    colorGrid->addWidget(Label(color, "lbColor3"), 0, 0);
    colorGrid->addWidget(cbColor3, 0, 1);
    colorGrid->setColumnStretch(2, 1);
    colorGrid->setRowStretch(1, 1);

    auto *picture = Named(new QWidget, "tbPicture");
    m_chooser = new TfImageChooser(picture);
    // Any change in the chooser redraws the background first, then the preview built from it.
    m_chooser->OnChange = [this](QObject *) {
        DrawBackground();
        RedrawPreview();
    };
    auto *pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(m_chooser);
    pcBackground->addWidget(gradient);
    pcBackground->addWidget(color);
    pcBackground->addWidget(picture);
    // Pages are added gradient, colour, picture and chosen by the mlb kind values, which therefore
    // have to follow that order.
    pcBackground->setCurrentIndex(mlbColor);

    connect(acFlip, &QAction::triggered, this, &TfManyLines::acFlipExecute);
    connect(acGradient, &QAction::toggled, this, &TfManyLines::acGradientExecute);
    // A change in any of the three colours redraws the background, then the preview.
    for (TColorBox *box : {cbColor1, cbColor2, cbColor3})
        connect(box, &TColorBox::Changed, this, [this] {
            DrawBackground();
            RedrawPreview();
        });

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(kinds);
    layout->addWidget(pcBackground, 1);
    return page;
}

QWidget *TfManyLines::BuildBottomBar()
{
    auto *bar = Named(new QWidget(this), "pBottom");
    // The offset may move the lines up or down by at most the generator's height.
    const int h = Generator().Height;
    seOffset = SpinEdit(bar, "seOffset", -h, h, 0);
    cbShowLine = Named(new QCheckBox(bar), "cbShowLine");
    cbLineColor = ColorBox(bar, "cbLineColor", Lime);
    acGenerate = IconAction(this, "acGenerate", "generate");
    acGenerate->setShortcut(QKeySequence(Qt::Key_F9));
    // Added to the dialog so that F9 works anywhere in it.
    addAction(acGenerate);
    acOK = MakeAction(this, "acOK");
    acCancel = MakeAction(this, "acCancel");
    connect(acGenerate, &QAction::triggered, this, &TfManyLines::acGenerateExecute);
    connect(acOK, &QAction::triggered, this, &QDialog::accept);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    // The offset belongs to the whole holder, not to a line, so it applies with no line selected.
    connect(seOffset, &QSpinBox::valueChanged, this, [this](int value) {
        m_holder.Offset = value;
        RedrawPreview();
    });
    connect(cbShowLine, &QCheckBox::toggled, this, &TfManyLines::RedrawPreview);
    connect(cbLineColor, &TColorBox::Changed, this, &TfManyLines::RedrawPreview);

    auto *row = MakeButtonRow(bar, {{"btnGenerate", acGenerate}, {"btnOK", acOK}, {"btnCancel", acCancel}});
    row->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    // Offset label, offset, show-line box, colour label and colour box go in front of the buttons,
    // in positions 0 to 4.
    for (QWidget *widget : std::initializer_list<QWidget *>{Label(bar, "lbOffset"), seOffset, cbShowLine,
                                                            Label(bar, "lbLineColor"), cbLineColor})
        row->insertWidget(at++, widget);
    bar->setLayout(row);
    return bar;
}

void TfManyLines::ConnectLineControls()
{
    connect(acAddLine, &QAction::triggered, this, &TfManyLines::acAddLineExecute);
    connect(acDeleteLine, &QAction::triggered, this, &TfManyLines::acDeleteLineExecute);
    connect(acLineUp, &QAction::triggered, this, &TfManyLines::acLineUpExecute);
    connect(acLineDown, &QAction::triggered, this, &TfManyLines::acLineDownExecute);
    // Return in the text box adds a new line.
    connect(edText, &QLineEdit::returnPressed, this, &TfManyLines::acAddLineExecute);
    connect(lvLines, &QListWidget::itemSelectionChanged, this, &TfManyLines::LineSelected);
    // textEdited comes from typing, not from setText in LineSelected; the list item takes the new
    // text too.
    connect(edText, &QLineEdit::textEdited, this, [this](const QString &text) {
        ChangeLine([&](TMLSingleLine &line) {
            line.Text = text;
            lvLines->item(SelectedRow())->setText(text);
        });
    });
    // Programmatic index changes also fire currentIndexChanged, which is why LineSelected blocks
    // the combo's signals while it loads a line.
    connect(cbFont, &QComboBox::currentIndexChanged, this,
            [this] { ChangeLine([this](TMLSingleLine &line) { line.Font.Face = cbFont->currentText(); }); });
    connect(cbColor, &TColorBox::Changed, this,
            [this] { ChangeLine([this](TMLSingleLine &line) { line.Font.Color = cbColor->Selected(); }); });
    connect(seSize, &QSpinBox::valueChanged, this,
            [this](int size) { ChangeLine([size](TMLSingleLine &line) { line.Font.PointSize = size; }); });
    connect(seSpace, &QSpinBox::valueChanged, this,
            [this](int space) { ChangeLine([space](TMLSingleLine &line) { line.Spacing = space; }); });
    connect(cbEffect, &QComboBox::currentIndexChanged, this, [this] {
        ChangeLine(
            [this](TMLSingleLine &line) { line.LineEffect = uint8_t(cbEffect->currentData().toInt()); });
    });
    // Each style action owns one bit: 1 bold, 2 italic, 4 underline, 8 strike-out. Example: style
    // 3 with bold unchecked gives 3 & ~1 = 2.
    const std::pair<QAction *, uint8_t> styles[] = {
        {acFontBold, 1}, {acFontItalic, 2}, {acFontUnderline, 4}, {acFontStrikeOut, 8}};
    for (const auto &[action, bit] : styles)
        connect(action, &QAction::toggled, this, [this, bit](bool on) {
            ChangeLine([bit, on](TMLSingleLine &line) {
                line.Font.Style = uint8_t(on ? line.Font.Style | bit : line.Font.Style & ~bit);
            });
        });
    const std::pair<QAction *, int> alignments[] = {
        {acTextAlignLeft, laLeft}, {acTextAlignCenter, laCenter}, {acTextAlignRight, laRight}};
    for (const auto &[action, alignment] : alignments)
        connect(action, &QAction::triggered, this, [this, alignment] {
            ChangeLine([alignment](TMLSingleLine &line) { line.Alignment = alignment; });
        });
}

// Gives -1 with no selection.
int TfManyLines::SelectedRow() const
{
    const QList<QListWidgetItem *> selected = lvLines->selectedItems();
    return selected.isEmpty() ? -1 : lvLines->row(selected.first());
}

TMLSingleLine *TfManyLines::SelectedLine()
{
    const int row = SelectedRow();
    // A row beyond the holder's lines gives null.
    return row >= 0 && row < int(m_holder.Lines.size()) ? &m_holder.Lines[size_t(row)] : nullptr;
}

// Applies the change to the selected line and redraws; with no line selected nothing changes.
template <typename TChange> void TfManyLines::ChangeLine(TChange change)
{
    if (TMLSingleLine *line = SelectedLine()) {
        change(*line);
        RedrawPreview();
    }
}

void TfManyLines::RedrawPreview()
{
    // The lines at rest take the place of the frames generated before, which are no longer shown
    // nor those of the lines: OK hands over none of them.
    if (!m_spot.Frames.empty()) {
        m_preview->Pause();
        m_preview->SetSpot(nullptr);
        m_spot.Frames.clear();
        m_preview->SetSpot(&m_spot);
    }
    // m_background stays untouched: the lines go on a copy, and the shown bitmap is a further copy
    // of it.
    m_work = m_background;
    DrawLinesAtRest(m_work, m_holder);
    m_previewBitmap = m_work;
    m_preview->ShowBitmap(m_previewBitmap);
}

bool TfManyLines::DrawBackground()
{
    TManyLinesBackground background;
    // The kind follows the radio buttons, colour when neither of the other two is checked.
    background.Kind = rbGradient->isChecked() ? mlbGradient : rbPicture->isChecked() ? mlbPicture : mlbColor;
    background.GradientFirst = cbColor1->Selected();
    background.GradientSecond = cbColor2->Selected();
    background.GradientDown = acGradient->isChecked();
    background.Color = cbColor3->Selected();
    background.Picture.BackColor = m_chooser->BackColor();
    background.Picture.Placement = m_chooser->Placement();
    // Filling with the colour alone leaves the picture out.
    if (!m_chooser->ColorOnly())
        background.Picture.Path = m_chooser->Path();
    // Returns what DrawManyLinesBackground reports; a false result makes generation report an
    // unread picture.
    return DrawManyLinesBackground(m_background, background, Generator());
}

void TfManyLines::PaintSeparators(TfPreview *sender, QImage &overlay)
{
    // The overlay is cleared to white each time; with the box unchecked nothing else is drawn.
    overlay.fill(Qt::white);
    if (!cbShowLine->isChecked())
        return;
    uint32_t color = cbLineColor->Selected();
    if (color == White)
        color = VisibleWhite;
    QPainter painter(&overlay);
    // The colour holds red in its low byte, then green, then blue; Lime 0x00FF00 gives a green
    // pen.
    QPen pen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    const int z = sender->Zoom();
    const int bottom = z * Generator().Height;
    int y = z * m_holder.Offset;
    painter.drawLine(0, y, overlay.width(), y);
    for (const TMLSingleLine &line : m_holder.Lines) {
        y += z * (line.InkHeight + line.Spacing + 1);
        painter.drawLine(0, y, overlay.width(), y);
        // Drawing stops after the first line below the picture's zoomed height.
        if (y > bottom)
            break;
    }
}

void TfManyLines::LineSelected()
{
    UpdateLineActions();
    const TMLSingleLine *line = SelectedLine();
    if (!line)
        return;
    // Signals are blocked so that loading the line's values does not write them back through
    // ChangeLine.
    const QSignalBlocker b1(cbEffect), b2(edText), b3(cbFont), b4(seSize), b5(seSpace), b6(cbColor);
    cbEffect->setCurrentIndex(std::max(0, cbEffect->findData(line->LineEffect)));
    edText->setText(line->Text);
    // A text equal to LngMessages[290] is selected whole, so typing replaces it.
    if (line->Text == LngMessages[290])
        edText->selectAll();
    SelectFontItem(line->Font);
    QAction *alignment = line->Alignment == laCenter  ? acTextAlignCenter
                         : line->Alignment == laRight ? acTextAlignRight
                                                      : acTextAlignLeft;
    const QSignalBlocker b7(alignment);
    alignment->setChecked(true);
    const std::pair<QAction *, uint8_t> styles[] = {
        {acFontBold, 1}, {acFontItalic, 2}, {acFontUnderline, 4}, {acFontStrikeOut, 8}};
    for (const auto &[action, bit] : styles) {
        const QSignalBlocker blocker(action);
        // The masked bit converts to true when set.
        action->setChecked(line->Font.Style & bit);
    }
    seSize->setValue(line->Font.PointSize);
    seSpace->setValue(line->Spacing);
    cbColor->SetSelected(line->Font.Color);
}

void TfManyLines::SelectFontItem(const TFontSpec &font)
{
    // Face names match case-insensitively; if the face is missing, the family that QFontInfo
    // resolves for CanvasFont is looked up, and when that also fails, index -1 leaves the combo
    // with no current item.
    int index = cbFont->findText(font.Face, Qt::MatchFixedString);
    // A face the system does not have is drawn in the one it stands in for.
    if (index < 0)
        index = cbFont->findText(QFontInfo(CanvasFont(font)).family(), Qt::MatchFixedString);
    cbFont->setCurrentIndex(index);
}

void TfManyLines::UpdateLineActions()
{
    const int count = lvLines->count();
    const int row = SelectedRow();
    // Up needs a row above, Down a row below: with 3 lines and row 2 selected, Up is on and Down
    // off.
    acDeleteLine->setEnabled(count > 0);
    acLineUp->setEnabled(row > 0);
    acLineDown->setEnabled(row >= 0 && row < count - 1);
}

void TfManyLines::acAddLineExecute()
{
    // AddLine gives the new line's index; making its item current fires LineSelected, which loads
    // its values into the controls.
    const int index = m_holder.AddLine();
    auto *item = new QListWidgetItem(m_holder.Lines[size_t(index)].Text);
    lvLines->addItem(item);
    lvLines->setCurrentItem(item);
    UpdateLineActions();
    RedrawPreview();
}

void TfManyLines::acDeleteLineExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Example: deleting row 2 of 3 leaves 2 rows, and row min(2, 1) = 1 is selected afterwards;
    // deleting the only line leaves none selected.
    m_holder.DeleteLine(row);
    {
        // Blocked so LineSelected does not run while list and holder are between states.
        const QSignalBlocker blocker(lvLines);
        delete lvLines->takeItem(row);
        lvLines->clearSelection();
    }
    // The line that took the place (or the new last one) is selected and its values shown, so
    // that the controls edit a line that exists.
    if (const int count = lvLines->count(); count > 0)
        lvLines->setCurrentRow(std::min(row, count - 1));
    UpdateLineActions();
    RedrawPreview();
}

void TfManyLines::acLineUpExecute()
{
    const int row = SelectedRow();
    if (row > 0)
        MoveSelectedLine(row, row - 1);
}

void TfManyLines::acLineDownExecute()
{
    const int row = SelectedRow();
    if (row >= 0 && row + 1 < lvLines->count())
        MoveSelectedLine(row, row + 1);
}

// Moves one step in the holder and in the list; with the list's signals blocked, LineSelected is
// called by hand to refresh the controls and actions.
void TfManyLines::MoveSelectedLine(int row, int to)
{
    if (to < row)
        m_holder.MoveLineUp(row);
    else
        m_holder.MoveLineDown(row);
    {
        const QSignalBlocker blocker(lvLines);
        lvLines->insertItem(to, lvLines->takeItem(row));
        lvLines->setCurrentRow(to);
    }
    LineSelected();
    DrawBackground();
    RedrawPreview();
}

void TfManyLines::acFlipExecute()
{
    const uint32_t first = cbColor1->Selected();
    {
        // Blocked so the swap redraws once, after both colours are set.
        const QSignalBlocker b1(cbColor1), b2(cbColor2);
        cbColor1->SetSelected(cbColor2->Selected());
        cbColor2->SetSelected(first);
    }
    DrawBackground();
    RedrawPreview();
}

void TfManyLines::acGradientExecute()
{
    // The icon shows the gradient's direction: down when checked, across when not.
    acGradient->setIcon(ResourceIcon(acGradient->isChecked() ? "gradient_down" : "gradient_across"));
    DrawBackground();
    RedrawPreview();
}

void TfManyLines::BackgroundKindClick()
{
    DrawBackground();
    pcBackground->setCurrentIndex(rbGradient->isChecked()  ? mlbGradient
                                  : rbPicture->isChecked() ? mlbPicture
                                                           : mlbColor);
    RedrawPreview();
}

void TfManyLines::acGenerateExecute()
{
    // The preview lets go of the frames before they are replaced.
    m_preview->Pause();
    m_preview->SetSpot(nullptr);
    TManyLinesOutcome outcome;
    bool background = false;
    {
        // The busy cursor lasts only while background and frames are made, and is gone before any
        // message.
        TBusyCursor busy;
        // One background for the whole movement: nothing changes it while the frames are made.
        background = DrawBackground();
        if (background)
            outcome = GenerateManyLines(Generator(), m_holder, m_background, m_spot);
    }
    // When the frame list fills, the frames made so far are kept and the warning gives the made,
    // needed and maximum counts; other failures show their error code.
    if (!background) {
        // Frames without the picture asked for are no success.
        m_spot.Frames.clear();
        ShowErrorMessage(UnreadPicturesText({m_chooser->Path()}));
    } else if (outcome.Code == ercFrameListFull)
        ShowWarningMessage(
            FormatMessage(MsgFrameLimit, outcome.Made, outcome.Needed, int(GlobalDefs::MaxFrameCount)));
    else if (outcome.Code != ercSuccess)
        ShowErrorCodeMessage(outcome.Code);
    // The preview gets the spot back and plays whatever frames it holds, also after an error.
    m_preview->SetSpot(&m_spot);
    m_preview->Play();
}

// Runs the dialog maximized. The preview lets go of the spot before its frames are moved out; on
// OK the frames go to the caller, who gets none if the lines changed after generating, and on
// cancel the generator's frames are cleared.
bool TfManyLines::Run(QWidget *owner, std::vector<TFrm> &frames)
{
    TfManyLines editor(owner);
    editor.setWindowState(editor.windowState() | Qt::WindowMaximized);
    const bool ok = editor.exec() == QDialog::Accepted;
    editor.m_preview->SetSpot(nullptr);
    if (ok)
        frames = std::move(editor.m_spot.Frames);
    else
        Generator().Frames.clear();
    return ok;
}
