/*
 * Builds a panel with a plain-text box beside a tab widget whose pages hold the colours,
 * background, font, alignment grid, shadow grid and offset buttons. The constructor runs each
 * Build*Page helper once, and each helper connects its controls to lambdas that end in Notify,
 * which forwards to OnChange unless m_loading is set. LoadSettings binds m_options to a record and
 * shows it with m_loading set, and StoreSettings reads the controls back into that same record.
 * Grid cells, style buttons, offset moves and background radio buttons also write straight into
 * the bound record, so their changes land before StoreSettings runs. SelectFont matches only the
 * list's entries, so FillFontList has to run first.
 */
#include "ui/FR_TextProperties.h"

#include "core/Umsgroutines.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Uicons.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Uteffect.h"
#include "ui/FR_ImageChooser.h"
#include "ui/TPictureView.h"
#include "ui/TPropertyCell.h"
#include "ui/Utabvisibility.h"
#include "ui/logic/Utextpropertiesrules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("fTextProperties");
const QString DefaultFace = QStringLiteral("Verdana");
constexpr int TextBoxPixels = 21;
constexpr int FontItemHeight = 20;
constexpr int CellSide = 34;
// The alignment grid stands for the display, so its cells are wider than high.
constexpr QSize AlignmentCell(46, 24);
// Drawn in the list's own font: their names would come out as symbols.
constexpr int SymbolFontRole = Qt::UserRole + 1;
// Grid markings: SkyBlue for the chosen alignment cell, Grey for the chosen shadow cell and Silver
// for the other shadow cells.
const QColor SkyBlue(166, 202, 240), Grey(128, 128, 128), Silver(192, 192, 192);

// Stored smoothing values; cbQuality keeps them as item data, so its display order can differ from
// these numbers.
enum eQuality : uint8_t
{
    eqNone = 3,
    eqAntialiased = 4,
    eqClearType = 5
};

// Each family's name in that family, single line, vertically centred.
class TFontItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw the item's background and selection without text, then draws the family
    // name itself, in that family unless the item is flagged as a symbol font.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString name = item.text;
        // Cleared so that the style's pass draws no text; otherwise the name would appear twice,
        // once in the list font.
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QFont font = option.font;
        if (!index.data(SymbolFontRole).toBool())
            font.setFamily(name);
        painter->save();
        painter->setFont(font);
        // Selected rows take the highlighted-text colour so the name stays readable on the
        // highlight.
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        // The text starts 3 pixels in, and TextDontClip lets long names run past the cell instead
        // of being cut off.
        painter->drawText(item.rect.adjusted(3, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, name);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the base width but fixes every row at FontItemHeight, so very tall or very short
        // families still give even rows.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FontItemHeight};
    }
};

// A family counts as a symbol font if it declares the Symbol writing system or lacks Latin; a
// family with only Greek and Cyrillic is therefore drawn in the list font too.
bool IsSymbolFont(const QString &family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Symbol) || !systems.contains(QFontDatabase::Latin);
}

QToolButton *Button(QWidget *parent, QAction *action)
{
    auto *button = new QToolButton(parent);
    // Drops the first two characters of the action's name: "acFlip" gives "btnFlip".
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
    // The default action supplies the icon and checkable state, and the button follows the
    // action's checked state.
    button->setDefaultAction(action);
    button->setIconSize(QSize(20, 20));
    return button;
}

QLabel *Label(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The buddy lets the label's mnemonic move focus to its control.
    label->setBuddy(buddy);
    return label;
}

QWidget *Tab(QTabWidget *tabs, const char *name)
{
    auto *page = Named(new QWidget(tabs), name);
    // Tabs get no title here, and the order of the Tab calls fixes the tab order.
    tabs->addTab(page, QString());
    return page;
}

TColorBox *ColorBox(QWidget *parent, const char *name, uint32_t color)
{
    auto *box = Named(new TColorBox(parent), name);
    box->SetSelected(color);
    return box;
}
} // namespace

TfTextProperties::TfTextProperties(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fTextProperties"));
    MarkSelfTranslating(this);

    mText = Named(new QPlainTextEdit(this), "mText");
    QFont textFont(DefaultFace);
    textFont.setPixelSize(TextBoxPixels);
    mText->setFont(textFont);
    // setPlainText in LoadSettings also fires this signal, and m_loading keeps that from reaching
    // OnChange.
    connect(mText, &QPlainTextEdit::textChanged, this, [this] { Notify(mText); });

    pcProperties = Named(new QTabWidget(this), "pcProperties");
    // Every tab in sight: the panel is at least as wide as its tabs.
    pcProperties->setUsesScrollButtons(false);
    tbTextColor = Tab(pcProperties, "tbTextColor");
    tbImgBackground = Tab(pcProperties, "tbImgBackground");
    tbTextSize = Tab(pcProperties, "tbTextSize");
    tbTextAlignment = Tab(pcProperties, "tbTextAlignment");
    tbText3D = Tab(pcProperties, "tbText3D");
    tbOffset = Tab(pcProperties, "tbOffset");
    tbEffectSettings = Tab(pcProperties, "tbEffectSettings");
    // Left empty so the owner can dock effect settings into it through EffectSettingsPage; zero
    // margins make the docked page fill the tab.
    new QVBoxLayout(tbEffectSettings);
    tbEffectSettings->layout()->setContentsMargins(0, 0, 0, 0);
    SetEffectSettingsTabVisible(false);
    BuildTextColorPage();
    BuildBackgroundPage();
    BuildFontPage();
    BuildAlignmentPage();
    Build3DPage();
    BuildOffsetPage();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Stretch factors 1 and 2 give the text box one third of any extra width and the tabs two
    // thirds.
    layout->addWidget(mText, 1);
    layout->addWidget(pcProperties, 2);
    // Runs after every named widget exists, so the translation reaches all of them.
    ApplyLanguage();
}

QAction *TfTextProperties::Action(const char *name, const char *icon, bool checkable)
{
    auto *action = Named(new QAction(this), name);
    // The icon name gets the "textprops/" prefix, so "swap_colors" loads "textprops/swap_colors".
    action->setIcon(ResourceIcon((QByteArrayLiteral("textprops/") + icon).constData()));
    action->setCheckable(checkable);
    return action;
}

void TfTextProperties::BuildTextColorPage()
{
    cbTextColor = ColorBox(tbTextColor, "cbTextColor", 0xFFFFFF);
    cbShadowColor = ColorBox(tbTextColor, "cbShadowColor", 0);
    auto *grid = new QGridLayout(tbTextColor);
    grid->addWidget(Label(tbTextColor, "lbTextColor", cbTextColor), 0, 0);
    grid->addWidget(cbTextColor, 0, 1);
    grid->addWidget(Label(tbTextColor, "lbShadowColor", cbShadowColor), 1, 0);
    grid->addWidget(cbShadowColor, 1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    for (TColorBox *box : {cbTextColor, cbShadowColor})
        connect(box, &TColorBox::Changed, this, [this, box] { Notify(box); });
}

void TfTextProperties::BuildBackgroundPage()
{
    auto *kinds = new QVBoxLayout;
    rbGradient = Named(new QRadioButton(tbImgBackground), "rbGradient");
    rbColor = Named(new QRadioButton(tbImgBackground), "rbColor");
    rbPicture = Named(new QRadioButton(tbImgBackground), "rbPicture");
    rbSelectedFrame = Named(new QRadioButton(tbImgBackground), "rbSelectedFrame");
    pcBackground = Named(new QStackedWidget(tbImgBackground), "pcBackground");
    // The tag is both the radio button's page index in pcBackground and its BackgroundKind value,
    // so this button order must match the page order below and the cases in LoadSettings.
    int tag = 0;
    for (QRadioButton *button : {rbGradient, rbColor, rbPicture, rbSelectedFrame}) {
        kinds->addWidget(button);
        // Only the button that becomes checked reacts; the sibling's toggled(false) is ignored, so
        // each switch reports once.
        connect(button, &QRadioButton::toggled, this, [this, button, tag](bool on) {
            if (on)
                BackgroundChosen(button, tag);
        });
        ++tag;
    }
    kinds->addStretch(1);

    auto *gradient = new QWidget(pcBackground);
    cbColor1 = ColorBox(gradient, "cbColor1", 0x955901);
    cbColor2 = ColorBox(gradient, "cbColor2", 0x462A01);
    acFlip = Action("acFlip", "swap_colors");
    acGradient = Action("acGradient", "gradient_v", true);
    acGradient->setChecked(true);
    // Swaps the two gradient colours through a temporary and reports the swap as one change from
    // acFlip.
    connect(acFlip, &QAction::triggered, this, [this] {
        const uint32_t first = cbColor1->Selected();
        cbColor1->SetSelected(cbColor2->Selected());
        cbColor2->SetSelected(first);
        Notify(acFlip);
    });
    connect(acGradient, &QAction::toggled, this, [this] {
        ShowGradientDirection();
        Notify(acGradient);
    });
    auto *gradientGrid = new QGridLayout(gradient);
    gradientGrid->addWidget(Label(gradient, "lbColor1", cbColor1), 0, 0);
    gradientGrid->addWidget(cbColor1, 0, 1);
    // The flip and direction buttons each span both colour rows.
    gradientGrid->addWidget(Button(gradient, acFlip), 0, 2, 2, 1);
    gradientGrid->addWidget(Label(gradient, "lbColor2", cbColor2), 1, 0);
    gradientGrid->addWidget(cbColor2, 1, 1);
    gradientGrid->addWidget(Button(gradient, acGradient), 0, 3, 2, 1);
    gradientGrid->setColumnStretch(4, 1);
    gradientGrid->setRowStretch(2, 1);

    auto *color = new QWidget(pcBackground);
    cbColor3 = ColorBox(color, "cbColor3", 0x955901);
    auto *colorGrid = new QGridLayout(color);
    colorGrid->addWidget(Label(color, "lbColor3", cbColor3), 0, 0);
    colorGrid->addWidget(cbColor3, 0, 1);
    colorGrid->setColumnStretch(2, 1);
    colorGrid->setRowStretch(1, 1);
    for (TColorBox *box : {cbColor1, cbColor2, cbColor3})
        connect(box, &TColorBox::Changed, this, [this, box] { Notify(box); });

    m_chooser = new TfImageChooser(pcBackground);
    MarkSelfTranslating(m_chooser);
    // Without a picture the text stands on the picture's background colour, which the chooser shows.
    m_chooser->SetBackgroundFillAvailable(false);
    // Chooser edits pass through Notify, so they are held back while a record loads.
    m_chooser->OnChange = [this](QObject *sender) { Notify(sender); };

    imSelFrame = Named(new TPictureView(pcBackground), "imSelFrame");
    // Added in the order gradient, colour, picture, selected frame, giving page indices 0 to 3 to
    // match the radio tags.
    for (QWidget *page :
         {gradient, color, static_cast<QWidget *>(m_chooser), static_cast<QWidget *>(imSelFrame)})
        pcBackground->addWidget(page);

    auto *row = new QHBoxLayout(tbImgBackground);
    row->addLayout(kinds);
    row->addWidget(pcBackground, 1);
    // Runs BackgroundChosen(rbGradient, 0) while m_options is still null and OnChange is still
    // empty, so only the page switches.
    rbGradient->setChecked(true);
}

void TfTextProperties::BuildFontPage()
{
    cbTextFont = Named(new QComboBox(tbTextSize), "cbTextFont");
    cbTextFont->setItemDelegate(new TFontItemDelegate(cbTextFont));
    cbTextFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Sized for 14 characters, so a long family name does not widen the panel.
    cbTextFont->setMinimumContentsLength(14);
    connect(cbTextFont, &QComboBox::currentIndexChanged, this, [this] { Notify(cbTextFont); });

    rbTextAlignAuto = Named(new QRadioButton(tbTextSize), "rbTextAlignAuto");
    rbTextAlignW = Named(new QRadioButton(tbTextSize), "rbTextAlignW");
    rbTextAlignH = Named(new QRadioButton(tbTextSize), "rbTextAlignH");
    rbTextAlignGivenSize = Named(new QRadioButton(tbTextSize), "rbTextAlignGivenSize");
    rbTextAlignAuto->setChecked(true);
    for (QRadioButton *button : {rbTextAlignAuto, rbTextAlignW, rbTextAlignH, rbTextAlignGivenSize})
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on)
                Notify(button);
        });

    edTextFontSize = Named(new QLineEdit(QStringLiteral("16"), tbTextSize), "edTextFontSize");
    // The pattern accepts digits only, but it also accepts an empty box, which StoreSettings
    // refuses.
    edTextFontSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edTextFontSize));
    edTextFontSize->setFixedWidth(44);
    connect(edTextFontSize, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Only texts that FontSizeReported accepts are reported.
        if (FontSizeReported(text))
            Notify(edTextFontSize);
    });
    acFontSizeMinus = Action("acFontSizeMinus", "size_minus");
    acFontSizePlus = Action("acFontSizePlus", "size_plus");
    connect(acFontSizeMinus, &QAction::triggered, this, [this] { StepFontSize(-1); });
    connect(acFontSizePlus, &QAction::triggered, this, [this] { StepFontSize(+1); });

    cbQuality = Named(new QComboBox(tbTextSize), "cbQuality");
    for (const uint8_t quality : {eqAntialiased, eqClearType, eqNone})
        cbQuality->addItem(QString(), int(quality));
    connect(cbQuality, &QComboBox::currentIndexChanged, this, [this] { Notify(cbQuality); });

    acBold = Action("acBold", "style_bold", true);
    acItalic = Action("acItalic", "style_italic", true);
    acStrikeOut = Action("acStrikeOut", "style_strikeout", true);
    acUnderline = Action("acUnderline", "style_underline", true);
    auto *styles = new QHBoxLayout;
    styles->setSpacing(1);
    // Pairs each style action with its flag bit for StyleToggled.
    const std::pair<QAction *, uint8_t> bits[] = {
        {acBold, efsBold}, {acItalic, efsItalic}, {acStrikeOut, efsStrikeOut}, {acUnderline, efsUnderline}};
    for (const auto &[action, bit] : bits) {
        styles->addWidget(Button(tbTextSize, action));
        // Connected to triggered, which only user clicks emit; the setChecked calls in ShowStyles
        // therefore do not write back into the record.
        connect(action, &QAction::triggered, this, [this, action, bit] { StyleToggled(action, bit); });
    }
    styles->addStretch(1);

    auto *size = new QHBoxLayout;
    size->setSpacing(1);
    size->addWidget(rbTextAlignGivenSize);
    size->addWidget(edTextFontSize);
    size->addWidget(Button(tbTextSize, acFontSizeMinus));
    size->addWidget(Button(tbTextSize, acFontSizePlus));
    size->addStretch(1);

    auto *grid = new QGridLayout(tbTextSize);
    grid->setVerticalSpacing(2);
    grid->addWidget(Label(tbTextSize, "lbTextFont", cbTextFont), 0, 0);
    grid->addWidget(cbTextFont, 0, 1);
    grid->addWidget(rbTextAlignAuto, 1, 0);
    grid->addWidget(rbTextAlignW, 1, 1);
    grid->addWidget(rbTextAlignH, 2, 0);
    grid->addLayout(size, 2, 1);
    grid->addWidget(Label(tbTextSize, "lbQuality", cbQuality), 3, 0);
    grid->addWidget(cbQuality, 3, 1, Qt::AlignLeft);
    grid->addLayout(styles, 4, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
}

TPropertyCell *TfTextProperties::GridCell(QWidget *page, const char *prefix, int tag, QSize size,
                                          void (TfTextProperties::*mark)(int),
                                          uint8_t TEffectTextOptions::*field)
{
    auto *cell = new TPropertyCell(tag, size, page);
    cell->setObjectName(QLatin1String(prefix) + QString::number(tag));
    // mark recolours the grid, and field is a pointer to member, so clicking alignment cell 7 sets
    // TextPlacement to 7 in the bound record.
    connect(cell, &TPropertyCell::Clicked, this, [this, cell, mark, field](int clicked) {
        (this->*mark)(clicked);
        if (m_options)
            m_options->*field = uint8_t(clicked);
        Notify(cell);
    });
    return cell;
}

void TfTextProperties::BuildAlignmentPage()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    // Cell tag t goes to row t % 3 and column t / 3; tag 5 lands at row 2, column 1, the
    // bottom-centre cell.
    for (int tag = 0; tag < int(m_alignment.size()); ++tag) {
        m_alignment[size_t(tag)] =
            GridCell(tbTextAlignment, "pAlignment", tag, AlignmentCell, &TfTextProperties::MarkAlignment,
                     &TEffectTextOptions::TextPlacement);
        grid->addWidget(m_alignment[size_t(tag)], tag % 3, tag / 3);
    }
    auto *row = new QHBoxLayout(tbTextAlignment);
    row->addLayout(grid);
    row->setAlignment(grid, Qt::AlignTop);
    row->addStretch(1);
    // Tag 4 sits at row 1, column 1, the centre.
    MarkAlignment(4);
}

void TfTextProperties::Build3DPage()
{
    chb3D = Named(new QCheckBox(tbText3D), "chb3D");
    chb3D->setChecked(true);
    connect(chb3D, &QCheckBox::toggled, this, [this] { Notify(chb3D); });
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    // The four directions in the corners, the text without a shadow in the middle.
    const QPoint places[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (int tag = 0; tag < int(m_shadow.size()); ++tag) {
        TPropertyCell *cell = GridCell(tbText3D, "pShadow", tag, QSize(CellSide, CellSide),
                                       &TfTextProperties::MarkShadow, &TEffectTextOptions::ShadowDirection);
        // Loads "textprops/shadow_0" through "textprops/shadow_3", one icon per tag.
        cell->SetPicture(ResourceIcon(QStringLiteral("textprops/shadow_%1").arg(tag).toLatin1().constData()));
        grid->addWidget(cell, places[tag].y(), places[tag].x());
        m_shadow[size_t(tag)] = cell;
    }
    auto *centre = new QLabel(tbText3D);
    centre->setPixmap(ResourceIcon("textprops/shadow_centre").pixmap(CellSide - 4, CellSide - 4));
    centre->setAlignment(Qt::AlignCenter);
    grid->addWidget(centre, 1, 1);
    auto *row = new QHBoxLayout(tbText3D);
    row->addWidget(chb3D, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(grid);
    row->setAlignment(grid, Qt::AlignTop);
    row->addStretch(1);
    // Tag 2 is the bottom-left corner.
    MarkShadow(2);
}

void TfTextProperties::BuildOffsetPage()
{
    acTextLeft = Action("acTextLeft", "move_left");
    acTextRight = Action("acTextRight", "move_right");
    acTextUp = Action("acTextUp", "move_up");
    acTextDown = Action("acTextDown", "move_down");
    acTextRevert = Action("acTextRevert", "move_revert");
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    struct TMove
    {
        QAction *action;
        int dx, dy, row, column;
    };
    // Each entry pairs a step with a grid place, making a cross around Revert; Revert's zero step
    // makes MoveText reset the offsets.
    for (const TMove &m :
         {TMove{acTextUp, 0, -1, 0, 1}, TMove{acTextLeft, -1, 0, 1, 0}, TMove{acTextRevert, 0, 0, 1, 1},
          TMove{acTextRight, 1, 0, 1, 2}, TMove{acTextDown, 0, 1, 2, 1}}) {
        grid->addWidget(Button(tbOffset, m.action), m.row, m.column);
        connect(m.action, &QAction::triggered, this, [this, m] { MoveText(m.action, m.dx, m.dy); });
    }
    auto *row = new QHBoxLayout(tbOffset);
    row->addLayout(grid);
    row->setAlignment(grid, Qt::AlignTop);
    row->addStretch(1);
}

void TfTextProperties::FillFontList()
{
    // Blocked so that filling the list does not report a change for each item.
    const QSignalBlocker blocker(cbTextFont);
    cbTextFont->clear();
    for (const QString &family : QFontDatabase::families()) {
        cbTextFont->addItem(family);
        cbTextFont->setItemData(cbTextFont->count() - 1, IsSymbolFont(family), SymbolFontRole);
    }
    SelectFont(DefaultFace);
    // Leaves the panel on its first tab after the fill.
    pcProperties->setCurrentWidget(tbTextColor);
}

void TfTextProperties::SelectFont(const QString &name)
{
    QStringList families;
    for (int i = 0; i < cbTextFont->count(); ++i)
        families << cbTextFont->itemText(i);
    // findText gives -1 when the family is missing, which leaves no item current; StoreSettings
    // then keeps the record's own FontName.
    cbTextFont->setCurrentIndex(cbTextFont->findText(InstalledFontFamily(name, families)));
}

void TfTextProperties::LoadSettings(TEffectTextOptions &options)
{
    // Set first so that the signals from the setters below do not reach OnChange.
    m_loading = true;
    m_options = &options;
    QString text = options.Text;
    // The record keeps CRLF line breaks and the box uses LF: "a\r\nb" is shown as "a\nb".
    mText->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Only the box of the stored kind receives BackColor1; the others keep their values, and an
    // unknown kind leaves the radio buttons as they are.
    switch (options.BackgroundKind) {
    case 0:
        rbGradient->setChecked(true);
        cbColor1->SetSelected(options.BackColor1);
        break;
    case 1:
        rbColor->setChecked(true);
        cbColor3->SetSelected(options.BackColor1);
        break;
    case 2:
        rbPicture->setChecked(true);
        m_chooser->ColorBox()->SetSelected(options.BackColor1);
        break;
    case 3:
        rbSelectedFrame->setChecked(true);
        break;
    default:
        break;
    }
    cbColor2->SetSelected(options.BackColor2);
    cbTextColor->SetSelected(options.TextColor);
    cbShadowColor->SetSelected(options.ShadowColor);
    chb3D->setChecked(options.Shadow);
    SelectFont(options.FontName);
    edTextFontSize->setText(QString::number(options.FontSize));
    QRadioButton *const modes[] = {rbTextAlignAuto, rbTextAlignW, rbTextAlignH, rbTextAlignGivenSize};
    // An out-of-range SizeMode leaves the current size radio unchanged.
    if (options.SizeMode < std::size(modes))
        modes[options.SizeMode]->setChecked(true);
    acGradient->setChecked(options.GradientDirection == 1);
    ShowGradientDirection();
    const TEffectImageOptions &picture = options.BackgroundPicture;
    m_chooser->SetPicture(picture.BackColor, picture.Placement, picture.Path);
    // An unknown quality gives -1, so no item is current and StoreSettings keeps the record's
    // value.
    cbQuality->setCurrentIndex(cbQuality->findData(int(options.Quality)));
    // Shown too, so that two panels bound to the same record agree.
    MarkAlignment(options.TextPlacement);
    MarkShadow(options.ShadowDirection);
    ShowStyles(options.FontStyle);
    m_loading = false;
}

uint8_t TfTextProperties::StoreSettings()
{
    // Checked before anything is written, so an empty size box leaves the record untouched.
    if (edTextFontSize->text().isEmpty())
        return ercMissingData;
    if (!m_options)
        return ercMissingInput;
    TEffectTextOptions &o = *m_options;
    // Converts back to CRLF before counting, so "a\nb" becomes "a\r\nb" with a TextLength of 4
    // UTF-16 units.
    o.Text = mText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    o.TextLength = uint32_t(o.Text.size());
    // The picture is the fallback kind when none of the other three buttons is checked.
    o.BackgroundKind = rbGradient->isChecked()        ? 0
                       : rbColor->isChecked()         ? 1
                       : rbSelectedFrame->isChecked() ? 3
                                                      : 2;
    // Kinds 2 and 3 both take the chooser's background colour.
    o.BackColor1 = o.BackgroundKind == 0   ? cbColor1->Selected()
                   : o.BackgroundKind == 1 ? cbColor3->Selected()
                                           : m_chooser->BackColor();
    o.BackColor2 = cbColor2->Selected();
    o.TextColor = cbTextColor->Selected();
    o.ShadowColor = cbShadowColor->Selected();
    o.Shadow = chb3D->isChecked();
    // A list that was never filled names no font; the record keeps its own.
    if (!cbTextFont->currentText().isEmpty())
        o.FontName = cbTextFont->currentText();
    o.FontSize = StoredFontSize(edTextFontSize->text());
    // The tests run in a different order from the buttons, but the values match the modes array in
    // LoadSettings: Auto 0, W 1, H 2, given size 3.
    o.SizeMode = rbTextAlignAuto->isChecked() ? 0
                 : rbTextAlignH->isChecked()  ? 2
                 : rbTextAlignW->isChecked()  ? 1
                                              : 3;
    o.GradientDirection = acGradient->isChecked() ? 1 : 0;
    // Written whatever the background kind, so the picture choice survives a switch away and back.
    o.BackgroundPicture = {m_chooser->Path(), uint8_t(m_chooser->Placement()), m_chooser->BackColor()};
    // With no smoothing chosen (a record of an unknown quality) the record keeps its own.
    if (cbQuality->currentIndex() >= 0)
        o.Quality = uint8_t(cbQuality->currentData().toInt());
    return ercSuccess;
}

void TfTextProperties::SetBackgroundTabVisible(bool visible)
{
    SetTabShown(pcProperties, tbImgBackground, visible);
}

void TfTextProperties::SetEffectSettingsTabVisible(bool visible)
{
    SetTabShown(pcProperties, tbEffectSettings, visible);
}

void TfTextProperties::RefreshSelectedFrame()
{
    // Re-running BackgroundChosen grabs the frame again and reports the change.
    if (rbSelectedFrame->isChecked())
        BackgroundChosen(rbSelectedFrame, 3);
}

void TfTextProperties::ApplyLanguage()
{
    // With no DM, only the chooser is translated.
    if (DM)
        TranslateControl(DM->LanguageChanger, this, Section);
    m_chooser->ApplyLanguage();
}

void TfTextProperties::RefreshColorBoxes()
{
    for (TColorBox *box : {cbTextColor, cbShadowColor, cbColor1, cbColor2, cbColor3, m_chooser->ColorBox()})
        RefreshColorBoxStyle(box);
}

void TfTextProperties::Notify(QObject *sender)
{
    // Reports only when an owner is listening and no record is loading.
    if (OnChange && !m_loading)
        OnChange(sender);
}

void TfTextProperties::BackgroundChosen(QRadioButton *button, int tag)
{
    // The tag doubles as the page index and the stored kind.
    pcBackground->setCurrentIndex(tag);
    if (m_options)
        m_options->BackgroundKind = uint8_t(tag);
    if (button == rbSelectedFrame)
        BuildFrameBackground();
    Notify(button);
}

void TfTextProperties::BuildFrameBackground()
{
    // With no DM, the view and the record keep their previous frame.
    if (!DM)
        return;
    // Copied into the record before the move into the view, since after the move frame no longer
    // holds the picture.
    TBitmap24 frame = SelectedFrameBackground(DM->Composition);
    if (m_options)
        m_options->FrameBackground = frame;
    imSelFrame->SetPicture(std::move(frame));
}

void TfTextProperties::ShowGradientDirection()
{
    // Checked means GradientDirection 1 with the vertical icon; unchecked means 0 with the
    // horizontal one.
    acGradient->setIcon(
        ResourceIcon(acGradient->isChecked() ? "textprops/gradient_v" : "textprops/gradient_h"));
}

void TfTextProperties::MarkAlignment(int tag)
{
    for (TPropertyCell *cell : m_alignment)
        cell->SetColor(cell->Tag() == tag ? SkyBlue : palette().color(QPalette::Button));
}

void TfTextProperties::MarkShadow(int tag)
{
    for (TPropertyCell *cell : m_shadow)
        cell->SetColor(cell->Tag() == tag ? Grey : Silver);
}

void TfTextProperties::ShowStyles(uint8_t styles)
{
    // setChecked emits no triggered signal, so nothing is written back.
    acBold->setChecked(styles & efsBold);
    acItalic->setChecked(styles & efsItalic);
    acUnderline->setChecked(styles & efsUnderline);
    acStrikeOut->setChecked(styles & efsStrikeOut);
}

void TfTextProperties::StyleToggled(QAction *action, uint8_t bit)
{
    // WithFontStyle sets or clears the one bit according to the action's new checked state.
    if (m_options)
        m_options->FontStyle = WithFontStyle(m_options->FontStyle, bit, action->isChecked());
    Notify(action);
}

void TfTextProperties::MoveText(QAction *action, int dx, int dy)
{
    if (m_options) {
        // Only Revert has a zero step. Other moves add up: pressing Left twice from 0 gives an
        // OffsetX of -2.
        if (dx == 0 && dy == 0) {
            m_options->OffsetX = 0;
            m_options->OffsetY = 0;
        } else {
            m_options->OffsetX += dx;
            m_options->OffsetY += dy;
        }
    }
    Notify(action);
}

void TfTextProperties::StepFontSize(int step)
{
    // When SteppedFontSize gives nothing, the box stays as it is; otherwise setText fires
    // textChanged, which reports the change through the lambda on the size box.
    if (const std::optional<int> size = SteppedFontSize(edTextFontSize->text(), step))
        edTextFontSize->setText(QString::number(*size));
}
