/*
 * Edits one special frame: a display-sized background with up to four element pictures (time,
 * date, temperature, clock) laid over it. The constructor builds the element pages, the background
 * page, the scrollable display and the order list, translates them, then calls Open. Open fills
 * the controls from the frame and the stored settings, lays out the elements and only then
 * connects the handlers, so loading writes nothing back. Afterwards each control writes into the
 * frame through ReadElement, and RedrawElement paints the scaled element pictures, also every
 * RedrawMs. OK copies the background pixels into the frame and remembers the look; NewFrame and
 * EditFrame run the dialog modally.
 */
#include "ui/FR_SpecialFrameAdvanced.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/FR_Question.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Uicons.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TBitmapStretch.h"
#include "ui/FR_ImageChooser.h"
#include "ui/Utabvisibility.h"
#include "ui/logic/Uspecialframebackground.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

namespace {
// The language section the form is translated with, by object name.
const QString Section = QStringLiteral("fSpecialFrameAdvanced");
// Message numbers of the question and its explanation shown on OK when no element is shown.
constexpr int MsgQuestionEmpty = 237, MsgExplainEmpty = 238;
// First of consecutive messages; an element's name is message MsgElementNames + element number, as
// Open reads it for the order list.
constexpr int MsgElementNames = 219; // time, date, temperature, clock
// Error text shown when the background can't be built; the picture path is its argument.
constexpr int MsgPictureNotLoaded = 352;
// The clock page needs room for more than the smallest clock.
constexpr int ClockPageMinSide = 32;
// Interval of the timer that paints every element picture anew while the dialog is open.
constexpr int RedrawMs = 500;
// Text colour of order entries whose element is not shown.
const QColor OffEntryColor(0xC0, 0xC0, 0xC0);

// Icon names by element number, used for the option tabs and the order list entries.
const char *const ElementIcons[SpecialFrameElementCount] = {"sf_time", "sf_date", "sf_temperature",
                                                            "sf_clock"};
// Painting functions by element number; RedrawElement invokes the element's entry with the drawing
// object, the work bitmap and the frame.
constexpr SpecialFramePainter Painters[SpecialFrameElementCount] = {
    &TSpecialFrameDrawing::DrawSpecialFrameTime, &TSpecialFrameDrawing::DrawSpecialFrameDate,
    &TSpecialFrameDrawing::DrawSpecialFrameTemperature, &TSpecialFrameDrawing::DrawSpecialFrameClock};

// A colour box choice equal to TransparentColor comes back as VisibleFuchsia; any other colour
// passes unchanged. This keeps an element colour apart from the TransparentColor fill each work
// bitmap gets before painting.
uint32_t Visible(uint32_t color)
{
    return color == TransparentColor ? VisibleFuchsia : color;
}

// The colour in the form the frame fields store, after Visible.
TBGR StoredColor(const TColorBox *box)
{
    return TBGR::FromValue(Visible(box->Selected()));
}

// Created without text and not kept in a member, so only its object name identifies it.
QLabel *Label(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QComboBox *ListBox(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

TColorBox *ColorBox(QWidget *parent, const QString &name)
{
    auto *box = new TColorBox(parent);
    box->setObjectName(name);
    return box;
}

QCheckBox *CheckBox(QWidget *parent, const QString &name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// Entries "1" up to SpecialFrameMaxSize; the entry at index n - 1 stands for size n.
QStringList SizeEntries()
{
    QStringList sizes;
    for (int n = 1; n <= SpecialFrameMaxSize; ++n)
        sizes << QString::number(n);
    return sizes;
}

// Size to combo index, clamped first: size 3 gives index 2, size 0 gives index 0, a size above
// SpecialFrameMaxSize gives the last index.
int SizeIndex(int size)
{
    return std::clamp(size, 1, SpecialFrameMaxSize) - 1;
}

// Fuchsia becomes transparent, as the element pictures are shown over the display.
QImage TransparentImage(const TBitmap24 &picture)
{
    // ARGB32 makes each pixel one 32-bit QRgb with an alpha channel, so writing 0 gives a fully
    // transparent pixel; the alpha byte is masked off in the comparison below.
    QImage image = picture.ToImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Reading the scan line as QRgb is valid only because of the ARGB32 conversion above.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
    }
    return image;
}
} // namespace

// The element picture sits over the display as a child of pDisplay; the size-all cursor marks it
// as draggable. Its mouse and context menu events are handled by the dialog's event filter, not
// here.
TElementImage::TElementImage(QWidget *parent, int element) : QWidget(parent), m_element(element)
{
    setCursor(Qt::SizeAllCursor);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Takes the already scaled picture and schedules a repaint.
void TElementImage::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

// Drawn unscaled at the top left: RedrawElement has already stretched the picture by the display
// scale, and ReadElement sized the widget to match.
void TElementImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

TDisplayBox::TDisplayBox(QWidget *parent) : QWidget(parent) {}

// The background at display resolution; ApplyScale sizes the widget to the scaled display.
void TDisplayBox::SetPicture(const TBitmap24 &picture)
{
    m_picture = picture.ToImage();
    update();
}

void TDisplayBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Without smoothing every display pixel is a square of the scale's side.
    p.drawImage(rect(), m_picture);
}

// Works on the frame it is given, so the caller decides whether a copy or the real frame is
// edited. The element pages are built in element order and then the background page, which fixes
// the tab order.
TfSpecialFrameAdvanced::TfSpecialFrameAdvanced(QWidget *owner, bool editMode, TFrm &frame)
    : QDialog(owner), m_frame(frame), m_editMode(editMode)
{
    setObjectName(QStringLiteral("fSpecialFrameAdvanced"));
    // ElementSize and the element fields read m_frame.SpecialFrame, so a frame without special
    // data is made special first.
    if (!m_frame.SpecialFrame)
        m_frame.SetSpecial(true);
    const TSizeHelper &size = DM->Composition.Size;
    // A display side of 0 becomes 1, so the background and the scaled box never have zero size.
    m_width = std::max(1, size.PixelWidth);
    m_height = std::max(1, size.PixelHeight);
    m_displayType = size.DisplayType;

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    BuildTextPage(esfeTime, "tbTime", "Time", TimeFormats);
    BuildTextPage(esfeDate, "tbDate", "Date", DateFormats);
    BuildTextPage(esfeTemperature, "tbTemp", "Temp", TempFormats);
    BuildClockPage();
    BuildBackgroundPage();
    BuildDisplay();
    BuildOrderList();

    QAction *acDefaults = MakeAction(this, "acDefaults", QStringLiteral("Default settings"));
    QAction *acOk = MakeAction(this, "acOk", QStringLiteral("OK"));
    QAction *acCancel = MakeAction(this, "acCancel", QStringLiteral("Cancel"));
    connect(acDefaults, &QAction::triggered, this, &TfSpecialFrameAdvanced::DefaultSettingsClick);
    connect(acOk, &QAction::triggered, this, &TfSpecialFrameAdvanced::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    // Defaults goes first in the row, left of OK and Cancel.
    QHBoxLayout *buttons = MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk);
    buttons->insertWidget(0, MakeActionButton(this, "btnDefaults", acDefaults));

    auto *displayRow = new QHBoxLayout;
    displayRow->addWidget(sbDisplay, 1);
    displayRow->addWidget(tbScale);
    auto *orderColumn = new QGridLayout;
    // The list spans rows 1 to 3 beside the up and down buttons in rows 1 and 2; row 3 stretches
    // so the buttons stay at the top. findChild finds them as BuildOrderList gave them this dialog
    // as parent.
    orderColumn->addWidget(Label(this, QStringLiteral("lbOrder")), 0, 0, 1, 2);
    orderColumn->addWidget(lbOrder, 1, 0, 3, 1);
    orderColumn->addWidget(findChild<QToolButton *>(QStringLiteral("btnOrderUp")), 1, 1);
    orderColumn->addWidget(findChild<QToolButton *>(QStringLiteral("btnOrderDown")), 2, 1);
    orderColumn->setRowStretch(3, 1);
    // The display takes what room there is; the options keep the height they need.
    pcOptions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // With an ignored vertical policy the list takes the height of the options row instead of
    // making it taller.
    lbOrder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(pcOptions, 1);
    optionsRow->addLayout(orderColumn);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(displayRow, 1);
    outer->addLayout(optionsRow);
    outer->addLayout(buttons);

    // Started at the end of Open and stopped in done.
    tmRedraw = new QTimer(this);
    tmRedraw->setObjectName(QStringLiteral("tmRedraw"));
    tmRedraw->setInterval(RedrawMs);
    connect(tmRedraw, &QTimer::timeout, this, &TfSpecialFrameAdvanced::RedrawElements);

    // Translation comes after all controls exist, since it reaches them by object name; Open runs
    // last because it needs the layout, the controls and the timer.
    TranslateControl(DM->LanguageChanger, this, Section);
    resize(940, 700);
    Open();
}

TfSpecialFrameAdvanced::~TfSpecialFrameAdvanced() = default;

// Builds the page of a text element; the prefix forms the object names, so "Temp" gives
// cbTempShow, cbTempSize and so on. The tab shows only the element's icon here.
void TfSpecialFrameAdvanced::BuildTextPage(int element, const char *page, const char *prefix,
                                           const QStringList &formats)
{
    const QString p = QString::fromLatin1(prefix);
    TElementControls &c = m_elements[size_t(element)];
    c.Page = new QWidget(pcOptions);
    c.Page->setObjectName(QString::fromLatin1(page));
    c.Show = CheckBox(c.Page, QStringLiteral("cb%1Show").arg(p));
    c.ShowIcon = CheckBox(c.Page, QStringLiteral("cb%1Icon").arg(p));
    c.ShowFrame = CheckBox(c.Page, QStringLiteral("cb%1ShowFrame").arg(p));
    c.Size = ListBox(c.Page, QStringLiteral("cb%1Size").arg(p), SizeEntries());
    c.Format = ListBox(c.Page, QStringLiteral("cb%1Format").arg(p), formats);
    c.Color = ColorBox(c.Page, QStringLiteral("cb%1Color").arg(p));
    auto *grid = new QGridLayout(c.Page);
    grid->addWidget(c.Show, 0, 0);
    grid->addWidget(c.ShowIcon, 0, 1);
    grid->addWidget(c.ShowFrame, 0, 2);
    grid->addWidget(Label(c.Page, QStringLiteral("lb%1Size").arg(p)), 1, 0);
    grid->addWidget(c.Size, 1, 1);
    grid->addWidget(Label(c.Page, QStringLiteral("lb%1Format").arg(p)), 2, 0);
    grid->addWidget(c.Format, 2, 1);
    grid->addWidget(Label(c.Page, QStringLiteral("lb%1Color").arg(p)), 3, 0);
    grid->addWidget(c.Color, 3, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    // Checked by default; Open changes it only for an element the frame already shows.
    c.ShowIcon->setChecked(true);
    pcOptions->addTab(c.Page, QIcon(ResourceIcon(ElementIcons[element])), QString());
}

// The clock page has no icon, outline or single colour box: those members of its controls stay
// unset, which ConnectHandlers and RedrawElement test for. Its Format box holds the clock shapes,
// whose index plus one is the stored ClockStyle.
void TfSpecialFrameAdvanced::BuildClockPage()
{
    TElementControls &c = m_elements[esfeClock];
    c.Page = new QWidget(pcOptions);
    c.Page->setObjectName(QStringLiteral("tbClock"));
    c.Show = CheckBox(c.Page, QStringLiteral("cbClockShow"));
    cbClockTransparent = CheckBox(c.Page, QStringLiteral("cbClockTransparent"));
    c.Size = ListBox(c.Page, QStringLiteral("cbClockSize"), SizeEntries());
    QStringList shapes;
    for (int i = 0; i < ClockShapeCount; ++i)
        shapes << ClockShapeName(i);
    c.Format = ListBox(c.Page, QStringLiteral("cbClockShape"), shapes);
    cbClockFrameColor = ColorBox(c.Page, QStringLiteral("cbClockFrameColor"));
    cbClockBodyColor = ColorBox(c.Page, QStringLiteral("cbClockBodyColor"));
    cbHourColor = ColorBox(c.Page, QStringLiteral("cbHourColor"));
    cbMinuteColor = ColorBox(c.Page, QStringLiteral("cbMinuteColor"));
    cbSecondColor = ColorBox(c.Page, QStringLiteral("cbSecondColor"));
    tbOpacity = new QSlider(Qt::Horizontal, c.Page);
    tbOpacity->setObjectName(QStringLiteral("tbOpacity"));
    // Opacity as a percentage from 1 to 100; OpacityPercent and OpacityFromPercent convert to and
    // from the stored value.
    tbOpacity->setRange(1, 100);
    auto *opacityValue = Label(c.Page, QStringLiteral("lbOpacityValue"));
    // Wide enough for the widest text, so the slider does not shift as the number changes.
    opacityValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    connect(tbOpacity, &QSlider::valueChanged, opacityValue,
            [opacityValue](int value) { opacityValue->setText(QStringLiteral("%1 %").arg(value)); });

    auto *grid = new QGridLayout(c.Page);
    grid->addWidget(c.Show, 0, 0);
    grid->addWidget(cbClockTransparent, 0, 1, 1, 3);
    grid->addWidget(Label(c.Page, QStringLiteral("lbClockSize")), 1, 0);
    grid->addWidget(c.Size, 1, 1);
    grid->addWidget(Label(c.Page, QStringLiteral("lbClockShape")), 1, 2);
    grid->addWidget(c.Format, 1, 3);
    grid->addWidget(Label(c.Page, QStringLiteral("lbClockFrameColor")), 2, 0);
    grid->addWidget(cbClockFrameColor, 2, 1);
    grid->addWidget(Label(c.Page, QStringLiteral("lbClockBodyColor")), 2, 2);
    grid->addWidget(cbClockBodyColor, 2, 3);
    grid->addWidget(Label(c.Page, QStringLiteral("lbHourColor")), 3, 0);
    grid->addWidget(cbHourColor, 3, 1);
    grid->addWidget(Label(c.Page, QStringLiteral("lbMinuteColor")), 3, 2);
    grid->addWidget(cbMinuteColor, 3, 3);
    grid->addWidget(Label(c.Page, QStringLiteral("lbSecondColor")), 4, 0);
    grid->addWidget(cbSecondColor, 4, 1);
    grid->addWidget(Label(c.Page, QStringLiteral("lbOpacity")), 5, 0);
    auto *opacityRow = new QHBoxLayout;
    opacityRow->addWidget(tbOpacity, 1);
    opacityRow->addWidget(opacityValue);
    grid->addLayout(opacityRow, 5, 1, 1, 3);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(6, 1);
    pcOptions->addTab(c.Page, ResourceIcon(ElementIcons[esfeClock]), QString());
}

// Each background type has its own sub-tab with a radio button; all three radios share one button
// group, so exactly one type is chosen whichever tab is in view. Gradient is chosen until the
// settings are loaded.
void TfSpecialFrameAdvanced::BuildBackgroundPage()
{
    tbBackground = new QWidget(pcOptions);
    tbBackground->setObjectName(QStringLiteral("tbBackground"));
    pcBackground = new QTabWidget(tbBackground);
    pcBackground->setObjectName(QStringLiteral("pcBackground"));
    auto *types = new QButtonGroup(this);

    auto *gradient = new QWidget(pcBackground);
    gradient->setObjectName(QStringLiteral("tbGradient"));
    rbGradient = new QRadioButton(gradient);
    rbGradient->setObjectName(QStringLiteral("rbGradient"));
    cbColor1 = ColorBox(gradient, QStringLiteral("cbColor1"));
    cbColor2 = ColorBox(gradient, QStringLiteral("cbColor2"));
    btnGradientDirection = new QToolButton(gradient);
    btnGradientDirection->setObjectName(QStringLiteral("btnGradientDirection"));
    btnGradientDirection->setIconSize(QSize(24, 24));
    btnSwapColors = new QToolButton(gradient);
    btnSwapColors->setObjectName(QStringLiteral("btnSwapColors"));
    btnSwapColors->setIcon(ResourceIcon("swap_colors"));
    btnSwapColors->setIconSize(QSize(24, 24));
    auto *g = new QGridLayout(gradient);
    g->addWidget(rbGradient, 0, 0, 1, 4);
    g->addWidget(Label(gradient, QStringLiteral("lbColor1")), 1, 0);
    g->addWidget(cbColor1, 1, 1);
    g->addWidget(btnGradientDirection, 1, 2, 2, 1);
    g->addWidget(btnSwapColors, 1, 3, 2, 1);
    g->addWidget(Label(gradient, QStringLiteral("lbColor2")), 2, 0);
    g->addWidget(cbColor2, 2, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);

    auto *color = new QWidget(pcBackground);
    color->setObjectName(QStringLiteral("tbColor"));
    rbColor = new QRadioButton(color);
    rbColor->setObjectName(QStringLiteral("rbColor"));
    cbColor3 = ColorBox(color, QStringLiteral("cbColor3"));
    auto *c = new QGridLayout(color);
    c->addWidget(rbColor, 0, 0, 1, 2);
    c->addWidget(Label(color, QStringLiteral("lbColor3")), 1, 0);
    c->addWidget(cbColor3, 1, 1);
    c->setColumnStretch(2, 1);
    c->setRowStretch(2, 1);

    auto *picture = new QWidget(pcBackground);
    picture->setObjectName(QStringLiteral("tbPicture"));
    rbPicture = new QRadioButton(picture);
    rbPicture->setObjectName(QStringLiteral("rbPicture"));
    m_chooser = new TfImageChooser(picture);
    m_chooser->SetBackgroundFillAvailable(false);
    auto *p = new QVBoxLayout(picture);
    p->addWidget(rbPicture);
    p->addWidget(m_chooser, 1);

    for (QRadioButton *radio : {rbGradient, rbColor, rbPicture})
        types->addButton(radio);
    rbGradient->setChecked(true);
    pcBackground->addTab(gradient, QString());
    pcBackground->addTab(color, QString());
    pcBackground->addTab(picture, QString());
    auto *layout = new QVBoxLayout(tbBackground);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pcBackground);
    pcOptions->addTab(tbBackground, QString());
}

// The scroll area does not resize its widget: ApplyScale sizes pDisplay and centres the display
// box in it. The element pictures are children of pDisplay created after the box, so they lie
// above it.
void TfSpecialFrameAdvanced::BuildDisplay()
{
    sbDisplay = new QScrollArea(this);
    sbDisplay->setObjectName(QStringLiteral("sbDisplay"));
    sbDisplay->setWidgetResizable(false);
    sbDisplay->setMinimumHeight(200);
    QPalette dark = sbDisplay->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    sbDisplay->setPalette(dark);
    sbDisplay->setBackgroundRole(QPalette::Window);
    pDisplay = new QWidget;
    pDisplay->setObjectName(QStringLiteral("pDisplay"));
    pbDisplay = new TDisplayBox(pDisplay);
    pbDisplay->setObjectName(QStringLiteral("pbDisplay"));
    sbDisplay->setWidget(pDisplay);
    // The viewport filter handles resizing and Ctrl+wheel zoom; each element picture gets the same
    // filter for dragging and its menu.
    sbDisplay->viewport()->installEventFilter(this);

    static const char *const names[SpecialFrameElementCount] = {"imgTime", "imgDate", "imgTemp", "imgClock"};
    pmElement = new QMenu(this);
    pmElement->setObjectName(QStringLiteral("pmElement"));
    QAction *horizontal = MakeAction(pmElement, "miHorizontalAlign", QStringLiteral("Horizontal alignment"));
    QAction *vertical = MakeAction(pmElement, "miVerticalAlign", QStringLiteral("Vertical alignment"));
    pmElement->addAction(horizontal);
    pmElement->addAction(vertical);
    // m_menuElement is set by the context menu event just before the menu runs.
    connect(horizontal, &QAction::triggered, this, [this] { CentreElement(m_menuElement, true); });
    connect(vertical, &QAction::triggered, this, [this] { CentreElement(m_menuElement, false); });
    for (int e = 0; e < SpecialFrameElementCount; ++e) {
        auto *image = new TElementImage(pDisplay, e);
        image->setObjectName(QString::fromLatin1(names[e]));
        image->installEventFilter(this);
        // Hidden until its element is shown.
        image->hide();
        m_elements[size_t(e)].Image = image;
    }

    tbScale = new QSlider(Qt::Vertical, this);
    tbScale->setObjectName(QStringLiteral("tbScale"));
    tbScale->setRange(1, MaxSpecialFrameScale);
    tbScale->setInvertedAppearance(true);
    tbScale->setTickPosition(QSlider::TicksBothSides);
}

// Entries are reordered by dragging inside the list or by the two buttons; both paths end in
// OrderChanged.
void TfSpecialFrameAdvanced::BuildOrderList()
{
    lbOrder = new QListWidget(this);
    lbOrder->setObjectName(QStringLiteral("lbElementOrder"));
    lbOrder->setDragDropMode(QAbstractItemView::InternalMove);
    lbOrder->setDefaultDropAction(Qt::MoveAction);
    lbOrder->setMaximumWidth(160);
    lbOrder->setIconSize(QSize(16, 16));
    connect(lbOrder->model(), &QAbstractItemModel::rowsMoved, this, [this] { OrderChanged(); });
    for (const auto &[name, step] : {std::pair{"btnOrderUp", -1}, std::pair{"btnOrderDown", 1}}) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(step < 0 ? Qt::UpArrow : Qt::DownArrow);
        // The init-capture copies step, since a structured binding can't be captured by name in
        // C++17.
        connect(button, &QToolButton::clicked, this, [this, step = step] { MoveOrderEntry(step); });
    }
}

// Loads everything into the controls and the frame; handlers are connected only near the end, so
// ShowClick is called directly here.
void TfSpecialFrameAdvanced::Open()
{
    TSpecialFrame &f = Frame();
    pcOptions->setCurrentIndex(0);
    pcBackground->setCurrentIndex(0);
    // A display smaller than ClockPageMinSide on either side hides the clock page.
    if (m_width < ClockPageMinSide || m_height < ClockPageMinSide)
        SetTabShown(pcOptions, m_elements[esfeClock].Page, false);

    // An edited frame keeps its stored order; a new frame starts with time, date, temperature,
    // clock.
    const TElementList order = m_editMode ? ElementListFromOrder(f.ElementOrder)
                                          : TElementList{esfeTime, esfeDate, esfeTemperature, esfeClock};
    for (int element : order) {
        auto *item = new QListWidgetItem(LngMessages[MsgElementNames + element], lbOrder);
        item->setData(Qt::UserRole, element);
        // Without drop-enabled entries a drag lands between entries, never on one.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    }
    // Raised in list order, so the last entry ends on top.
    for (int element : order)
        m_elements[size_t(element)].Image->raise();

    // Sized before LoadFromFrame copies the frame's pixels into it.
    m_background.Resize(m_width, m_height);
    if (m_editMode)
        LoadFromFrame();
    LoadFromSettings(!m_editMode);
    // Shown is 0 when off, 2 with icon and 1 without; the icon box is set only for a shown
    // element, others keep the checked default.
    for (int e : {esfeTime, esfeDate, esfeTemperature}) {
        const uint8_t shown = *ElementFields(f, e).Shown;
        if (shown != 0)
            m_elements[size_t(e)].ShowIcon->setChecked(shown == 2);
    }
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        if (ElementShown(f, e)) {
            m_elements[size_t(e)].Show->setChecked(true);
            ShowClick(e, true);
        }

    // The client of the scroll area without scroll bars, before it is first shown.
    layout()->activate();
    m_scale = InitialSpecialFrameScale({m_width, m_height}, sbDisplay->contentsRect().size());
    tbScale->setValue(m_scale);

    // A new frame takes its order from the list and its background from the controls
    // LoadFromSettings filled.
    if (!m_editMode) {
        f.ElementOrder = ElementOrderFromList(OrderList());
        RebuildBackground();
    }
    // Positions are computed for every element of a new frame, but only for the hidden ones of an
    // edited frame, whose shown elements keep their stored places.
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        if (!m_editMode || !ElementShown(f, e))
            LayoutElement(f, e, m_width, m_height);
    // Set from the frame again after the layout step, so the boxes show the sizes the frame now
    // holds.
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        m_elements[size_t(e)].Size->setCurrentIndex(SizeIndex(*ElementFields(f, e).Size));
    UpdateOrderItems();
    ConnectHandlers();
    // ApplyScale does nothing before this point, so resize events during building are ignored.
    m_opened = true;
    ApplyScale();
    tmRedraw->start();
}

// Fills the look controls from the edited frame and copies its pixels into the background.
void TfSpecialFrameAdvanced::LoadFromFrame()
{
    TSpecialFrame &f = Frame();
    for (int e : {esfeTime, esfeDate, esfeTemperature}) {
        const TElementFields fields = ElementFields(f, e);
        TElementControls &c = m_elements[size_t(e)];
        c.Color->SetSelected(fields.Color->Value());
        // A stored format past the list selects the last entry.
        c.Format->setCurrentIndex(std::min(int(*fields.Format), c.Format->count() - 1));
    }
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        m_elements[size_t(e)].Size->setCurrentIndex(SizeIndex(*ElementFields(f, e).Size));
    cbClockFrameColor->SetSelected(f.ClockFrameColor.Value());
    cbClockBodyColor->SetSelected(f.ClockBodyColor.Value());
    cbHourColor->SetSelected(f.HourColor.Value());
    cbMinuteColor->SetSelected(f.MinuteColor.Value());
    cbSecondColor->SetSelected(f.SecondColor.Value());
    cbClockTransparent->setChecked(f.ClockTransparent != 0);
    tbOpacity->setValue(OpacityPercent(f.ClockOpacity));
    // ClockStyle counts from 1: style 3 selects shape index 2, and 0 or a value past
    // ClockShapeCount selects the first.
    m_elements[esfeClock].Format->setCurrentIndex(
        f.ClockStyle >= 1 && f.ClockStyle <= ClockShapeCount ? f.ClockStyle - 1 : 0);
    // Pixels of another display size (a frame read from an older file) are not the background:
    // it is drawn anew from the background controls.
    if (m_frame.PixelsFit(m_width * m_height))
        std::copy(m_frame.Pixels.begin(), m_frame.Pixels.end(), m_background.Bits());
    else
        m_background.Fill(0);
}

// The outline boxes always come from the settings; colours and clock look only when withLook is
// set, i.e. for a new frame. The background controls always come from the settings, even when
// editing.
void TfSpecialFrameAdvanced::LoadFromSettings(bool withLook)
{
    const TAppSettings::TSpecialFrameSettings &s = DM->AppSettings.SpecialFrameSettings;
    m_elements[esfeTime].ShowFrame->setChecked(s.TimeShowFrame);
    m_elements[esfeDate].ShowFrame->setChecked(s.DateShowFrame);
    m_elements[esfeTemperature].ShowFrame->setChecked(s.TempShowFrame);
    if (withLook) {
        m_elements[esfeTime].Color->SetSelected(s.TimeColor);
        m_elements[esfeDate].Color->SetSelected(s.DateColor);
        m_elements[esfeTemperature].Color->SetSelected(s.TempColor);
        cbClockTransparent->setChecked(s.BodyTransparency);
        tbOpacity->setValue(OpacityPercent(s.Opacity));
        cbClockFrameColor->SetSelected(s.FrameColor);
        cbClockBodyColor->SetSelected(s.BodyColor);
        cbHourColor->SetSelected(s.HourColor);
        cbMinuteColor->SetSelected(s.MinuteColor);
        cbSecondColor->SetSelected(s.SecondColor);
    }
    const TBackgroundSettings &b = s.Background;
    cbColor1->SetSelected(b.Color1);
    cbColor2->SetSelected(b.Color2);
    cbColor3->SetSelected(b.Color3);
    m_gradientDirection = ShownGradientDirection(b.GradientDirection);
    ShowGradientDirection();
    m_chooser->SetPicture(b.PictureBackground, b.PictureDisplayMode, b.PicturePath);
    (b.Type == SpecialBackgroundPicture ? rbPicture
     : b.Type == SpecialBackgroundColor ? rbColor
                                        : rbGradient)
        ->setChecked(true);
    // An edited frame whose pixels did not fit keeps no background, so it is built from these
    // controls.
    if (m_editMode && !m_frame.PixelsFit(m_width * m_height))
        RebuildBackground();
}

// Connects every control to the frame and display. A size change is applied even to a hidden
// element, while format, icon and colour changes only act on shown ones.
void TfSpecialFrameAdvanced::ConnectHandlers()
{
    for (int e = 0; e < SpecialFrameElementCount; ++e) {
        TElementControls &c = m_elements[size_t(e)];
        connect(c.Show, &QCheckBox::toggled, this, [this, e](bool on) { ShowClick(e, on); });
        connect(c.Size, &QComboBox::currentIndexChanged, this, [this, e] { ElementChanged(e, true); });
        connect(c.Format, &QComboBox::currentIndexChanged, this, [this, e] { ElementChanged(e, false); });
        // Only the text elements have an icon box; the outline and colour boxes belong to the same
        // pages.
        if (c.ShowIcon) {
            connect(c.ShowIcon, &QCheckBox::toggled, this, [this, e] { ElementChanged(e, false); });
            connect(c.ShowFrame, &QCheckBox::toggled, this, [this, e] { RedrawElement(e); });
            connect(c.Color, &TColorBox::Changed, this, [this, e] { ElementChanged(e, false); });
        }
    }
    for (TColorBox *box : {cbClockFrameColor, cbClockBodyColor, cbHourColor, cbMinuteColor, cbSecondColor})
        connect(box, &TColorBox::Changed, this, [this] { ElementChanged(esfeClock, false); });
    connect(cbClockTransparent, &QCheckBox::toggled, this, [this] { ElementChanged(esfeClock, false); });
    connect(tbOpacity, &QSlider::valueChanged, this, [this] { ElementChanged(esfeClock, false); });
    // Ctrl+wheel in the display moves this slider, so both paths end here.
    connect(tbScale, &QSlider::valueChanged, this, [this](int scale) {
        m_scale = scale;
        ApplyScale();
    });

    for (QRadioButton *radio : {rbGradient, rbColor, rbPicture})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RebuildBackground();
        });
    for (TColorBox *box : {cbColor1, cbColor2, cbColor3})
        connect(box, &TColorBox::Changed, this, &TfSpecialFrameAdvanced::RebuildBackground);
    connect(btnGradientDirection, &QToolButton::clicked, this, [this] {
        // Toggles between the two directions; any other stored direction becomes left to right.
        m_gradientDirection =
            m_gradientDirection == GradientLeftToRight ? GradientTopToBottom : GradientLeftToRight;
        ShowGradientDirection();
        RebuildBackground();
    });
    connect(btnSwapColors, &QToolButton::clicked, this, &TfSpecialFrameAdvanced::SwapGradientColors);
    m_chooser->OnChange = [this](QObject *) { RebuildBackground(); };
}

// Computed from the frame fields, so it reflects what ReadElement wrote last.
QSize TfSpecialFrameAdvanced::ElementSize(int element) const
{
    return ElementPictureSize(*m_frame.SpecialFrame, element);
}

// Writes one element's controls into the frame, then sizes its work bitmap and picture. Size index
// 0 stores size 1; a format box with no selection stores 0. Shown is only refined, never turned on
// here: 2 with icon, 1 without. The clock stores its side from the size, its colours, and its
// style only while shown. Example: a 20 by 8 picture at scale 3 gives a 60 by 24 image widget.
void TfSpecialFrameAdvanced::ReadElement(int element)
{
    TSpecialFrame &f = Frame();
    TElementControls &c = m_elements[size_t(element)];
    const auto size = uint8_t(c.Size->currentIndex() + 1);
    const auto format = uint8_t(std::max(c.Format->currentIndex(), 0));
    const TElementFields fields = ElementFields(f, element);
    *fields.Size = size;
    if (element != esfeClock) {
        *fields.Format = format;
        *fields.Color = StoredColor(c.Color);
        if (*fields.Shown != 0)
            *fields.Shown = c.ShowIcon->isChecked() ? 2 : 1;
    } else {
        f.ClockWidth = f.ClockHeight = SpecialFrameClockSide(size);
        f.ClockFrameColor = StoredColor(cbClockFrameColor);
        f.ClockBodyColor = StoredColor(cbClockBodyColor);
        f.HourColor = StoredColor(cbHourColor);
        f.MinuteColor = StoredColor(cbMinuteColor);
        f.SecondColor = StoredColor(cbSecondColor);
        // The bar is coarser than the stored value: a value it shows as it stands is kept.
        if (OpacityPercent(f.ClockOpacity) != tbOpacity->value())
            f.ClockOpacity = OpacityFromPercent(tbOpacity->value());
        f.ClockTransparent = cbClockTransparent->isChecked() ? 1 : 0;
        if (c.Show->isChecked())
            f.ClockStyle = uint8_t(format + 1);
    }
    const QSize picture = ElementSize(element);
    c.Work.Resize(picture.width(), picture.height());
    c.Image->resize(picture * m_scale);
}

// Shown is set to 1 before ReadElement, which only refines a nonzero Shown to 2 when the icon box
// is checked; in the other order a newly shown element would stay off.
void TfSpecialFrameAdvanced::ShowClick(int element, bool on)
{
    *ElementFields(Frame(), element).Shown = on ? 1 : 0;
    if (on)
        ReadElement(element);
    m_elements[size_t(element)].Image->setVisible(on);
    UpdateOrderItems();
    RedrawElement(element);
}

// Format, colour and icon changes of a hidden element are ignored; a size change passes
// evenWhenOff so the size is stored anyway.
void TfSpecialFrameAdvanced::ElementChanged(int element, bool evenWhenOff)
{
    if (!evenWhenOff && !ElementShown(Frame(), element))
        return;
    ReadElement(element);
    RedrawElement(element);
}

// Paints the element at display resolution into its work bitmap, stretches it by the scale with
// nearest pixels so each display pixel becomes a square, turns fuchsia transparent and, when the
// outline box is checked, draws a white outline. An empty work bitmap clears the picture instead.
// A hidden element gets only the transparent fill.
void TfSpecialFrameAdvanced::RedrawElement(int element)
{
    TElementControls &c = m_elements[size_t(element)];
    if (c.Work.IsEmpty()) {
        c.Image->SetPicture(QImage());
        return;
    }
    c.Work.Fill(TransparentColor);
    if (ElementShown(Frame(), element))
        std::invoke(Painters[element], *DM->SpecialFrameDrawing, c.Work, Frame(), true);
    TBitmap24 scaled(c.Work.Width() * m_scale, c.Work.Height() * m_scale);
    StretchRect(scaled, 0, 0, scaled.Width(), scaled.Height(), c.Work, 0, 0, c.Work.Width(), c.Work.Height(),
                eStretchMode::Nearest);
    QImage image = TransparentImage(scaled);
    if (c.ShowFrame && c.ShowFrame->isChecked()) {
        QPainter p(&image);
        // Width 0 is a one-pixel cosmetic pen; time has a dotted outline, the other text elements
        // dash-dot.
        p.setPen(QPen(Qt::white, 0, element == esfeTime ? Qt::DotLine : Qt::DashDotLine));
        // Width and height minus one keep the right and bottom edges inside the image.
        p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    }
    c.Image->SetPicture(image);
}

// Called by the timer and after every scale change.
void TfSpecialFrameAdvanced::RedrawElements()
{
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        RedrawElement(e);
}

// Display coordinates times the scale, offset by the display box: X 10 at scale 4 with the box at
// x 30 gives x 70.
void TfSpecialFrameAdvanced::PlaceElement(int element)
{
    const TElementFields fields = ElementFields(Frame(), element);
    m_elements[size_t(element)].Image->move(pbDisplay->x() + *fields.X * m_scale,
                                            pbDisplay->y() + *fields.Y * m_scale);
}

// Resizes the display box to the scale and centres it in the viewport; a box larger than the
// viewport starts at 0 and its scroll bar is set to the middle. Example: box width 640 in a 500
// wide viewport gives left 0 and scroll value 70; width 300 gives left 100.
void TfSpecialFrameAdvanced::ApplyScale()
{
    if (!m_opened)
        return;
    const QSize box(m_width * m_scale, m_height * m_scale);
    pbDisplay->resize(box);
    pbDisplay->SetPicture(m_background);
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        ReadElement(e);
    const QSize client = sbDisplay->viewport()->size();
    const int left = box.width() > client.width() ? 0 : (client.width() - box.width()) / 2;
    const int top = box.height() > client.height() ? 0 : (client.height() - box.height()) / 2;
    pDisplay->resize(std::max(box.width(), client.width()), std::max(box.height(), client.height()));
    pbDisplay->move(left, top);
    if (box.width() > client.width())
        sbDisplay->horizontalScrollBar()->setValue((box.width() - client.width()) / 2);
    if (box.height() > client.height())
        sbDisplay->verticalScrollBar()->setValue((box.height() - client.height()) / 2);
    for (int e = 0; e < SpecialFrameElementCount; ++e)
        PlaceElement(e);
    RedrawElements();
}

// m_menuElement may hold no element, hence the range check.
void TfSpecialFrameAdvanced::CentreElement(int element, bool horizontal)
{
    if (element < 0 || element >= SpecialFrameElementCount)
        return;
    const QSize size = ElementSize(element);
    const TElementFields fields = ElementFields(Frame(), element);
    if (horizontal)
        *fields.X = CentredPosition(m_width, size.width());
    else
        *fields.Y = CentredPosition(m_height, size.height());
    PlaceElement(element);
}

// Starts from the default order and overwrites it with the list's entries, at most
// SpecialFrameElementCount of them.
TElementList TfSpecialFrameAdvanced::OrderList() const
{
    TElementList list{esfeTime, esfeDate, esfeTemperature, esfeClock};
    for (int i = 0; i < lbOrder->count() && i < SpecialFrameElementCount; ++i)
        list[size_t(i)] = lbOrder->item(i)->data(Qt::UserRole).toInt();
    return list;
}

void TfSpecialFrameAdvanced::OrderChanged()
{
    const TElementList list = OrderList();
    Frame().ElementOrder = ElementOrderFromList(list);
    // The last entry ends on top, as the display draws it last.
    for (int element : list)
        m_elements[size_t(element)].Image->raise();
}

// Does nothing without a current row or at either end. Taking and inserting an item are a removal
// and an insertion, not a move, so rowsMoved does not fire and OrderChanged is called here.
void TfSpecialFrameAdvanced::MoveOrderEntry(int step)
{
    const int from = lbOrder->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= lbOrder->count())
        return;
    QListWidgetItem *item = lbOrder->takeItem(from);
    lbOrder->insertItem(to, item);
    lbOrder->setCurrentRow(to);
    OrderChanged();
}

// A hidden element's entry gets the disabled form of its icon, italic text and OffEntryColor.
void TfSpecialFrameAdvanced::UpdateOrderItems()
{
    for (int i = 0; i < lbOrder->count(); ++i) {
        QListWidgetItem *item = lbOrder->item(i);
        const int element = item->data(Qt::UserRole).toInt();
        const bool on = ElementShown(Frame(), element);
        const QIcon icon = ResourceIcon(ElementIcons[element]);
        item->setIcon(on ? icon : QIcon(icon.pixmap(lbOrder->iconSize(), QIcon::Disabled)));
        QFont font = lbOrder->font();
        font.setItalic(!on);
        item->setFont(font);
        item->setForeground(on ? lbOrder->palette().text() : QBrush(OffEntryColor));
    }
}

// Gathers the background look from the controls, for building and for the stored settings.
TBackgroundSettings TfSpecialFrameAdvanced::BackgroundFromControls() const
{
    TBackgroundSettings b;
    b.Type = rbPicture->isChecked() ? SpecialBackgroundPicture
             : rbColor->isChecked() ? SpecialBackgroundColor
                                    : SpecialBackgroundGradient;
    b.Color1 = cbColor1->Selected();
    b.Color2 = cbColor2->Selected();
    b.Color3 = cbColor3->Selected();
    b.GradientDirection = m_gradientDirection;
    b.PictureBackground = m_chooser->BackColor();
    b.PictureDisplayMode = uint8_t(m_chooser->Placement());
    b.PicturePath = m_chooser->Path();
    return b;
}

// On failure the error names the picture path; the display still shows whatever the background
// bitmap holds.
void TfSpecialFrameAdvanced::RebuildBackground()
{
    const TBackgroundSettings settings = BackgroundFromControls();
    if (!BuildSpecialFrameBackground(m_background, settings, *DM->Generator, m_displayType))
        ShowErrorMessage(FormatMessageTexts(MsgPictureNotLoaded, {settings.PicturePath}));
    pbDisplay->SetPicture(m_background);
}

void TfSpecialFrameAdvanced::ShowGradientDirection()
{
    btnGradientDirection->setIcon(
        ResourceIcon(m_gradientDirection == GradientLeftToRight ? "gradient_lr" : "gradient_tb"));
}

void TfSpecialFrameAdvanced::SwapGradientColors()
{
    const uint32_t first = cbColor1->Selected();
    cbColor1->SetSelected(cbColor2->Selected());
    cbColor2->SetSelected(first);
    RebuildBackground();
}

// Remembers the current look as the settings new frames start from.
void TfSpecialFrameAdvanced::StoreSettings()
{
    TAppSettings::TSpecialFrameSettings &s = DM->AppSettings.SpecialFrameSettings;
    s.TimeShowFrame = m_elements[esfeTime].ShowFrame->isChecked();
    s.DateShowFrame = m_elements[esfeDate].ShowFrame->isChecked();
    s.TempShowFrame = m_elements[esfeTemperature].ShowFrame->isChecked();
    s.TimeColor = m_elements[esfeTime].Color->Selected();
    s.DateColor = m_elements[esfeDate].Color->Selected();
    s.TempColor = m_elements[esfeTemperature].Color->Selected();
    s.FrameColor = cbClockFrameColor->Selected();
    s.BodyColor = cbClockBodyColor->Selected();
    s.HourColor = cbHourColor->Selected();
    s.MinuteColor = cbMinuteColor->Selected();
    s.SecondColor = cbSecondColor->Selected();
    s.BodyTransparency = cbClockTransparent->isChecked();
    s.Opacity = OpacityFromPercent(tbOpacity->value());
    s.Background = BackgroundFromControls();
}

void TfSpecialFrameAdvanced::DefaultSettingsClick()
{
    // The look of a first run; sizes, formats, positions, opacity and outlines stay.
    const TAppSettings::TSpecialFrameSettings d;
    m_elements[esfeTime].Color->SetSelected(d.TimeColor);
    m_elements[esfeDate].Color->SetSelected(d.DateColor);
    m_elements[esfeTemperature].Color->SetSelected(d.TempColor);
    cbClockFrameColor->SetSelected(d.FrameColor);
    cbClockBodyColor->SetSelected(d.BodyColor);
    cbHourColor->SetSelected(d.HourColor);
    cbMinuteColor->SetSelected(d.MinuteColor);
    cbSecondColor->SetSelected(d.SecondColor);
    cbColor1->SetSelected(d.Background.Color1);
    cbColor2->SetSelected(d.Background.Color2);
    cbColor3->SetSelected(d.Background.Color3);
    m_chooser->SetPicture(d.Background.PictureBackground, d.Background.PictureDisplayMode, QString());
    {
        // One rebuild below, not one for each control.
        const QSignalBlocker blocker(rbGradient);
        rbGradient->setChecked(true);
    }
    // Each element re-reads the default colours into the frame and is painted with them.
    for (int e = 0; e < SpecialFrameElementCount; ++e) {
        ReadElement(e);
        RedrawElement(e);
    }
    // The defaults become the stored settings at once, whether or not the dialog ends with OK.
    StoreSettings();
    RebuildBackground();
}

// Asks before accepting a frame with no element shown, only while the repeat-question setting is
// on; the question gets that setting's address. The background bytes become the frame's pixels,
// then the look is remembered.
void TfSpecialFrameAdvanced::acOkExecute()
{
    TAppSettings::TSpecialFrameSettings &s = DM->AppSettings.SpecialFrameSettings;
    if (s.EmptyFrameRepeatQuestion && !AnyElementShown(Frame()) &&
        !TfQuestion::Ask(LngMessages[MsgQuestionEmpty], LngMessages[MsgExplainEmpty], true,
                         &s.EmptyFrameRepeatQuestion))
        return;
    m_frame.Pixels.assign(m_background.Bits(), m_background.Bits() + m_background.ByteCount());
    StoreSettings();
    accept();
}

// Stops the timer for every way the dialog ends, OK, Cancel or close.
void TfSpecialFrameAdvanced::done(int result)
{
    tmRedraw->stop();
    QDialog::done(result);
}

// On the viewport: a resize re-centres the display, and Ctrl+wheel changes the scale by one step
// in the turn's direction, consumed even when the turn is zero; the slider keeps the scale in
// range. On an element picture: left press starts a drag, move and release snap it to display
// pixels, release stores the position, and the context menu offers centring.
bool TfSpecialFrameAdvanced::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sbDisplay->viewport()) {
        if (event->type() == QEvent::Resize)
            ApplyScale();
        if (event->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                const int turn = wheel->angleDelta().y();
                if (turn != 0)
                    tbScale->setValue(m_scale + (turn > 0 ? 1 : -1));
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    auto *image = qobject_cast<TElementImage *>(watched);
    if (!image)
        return QDialog::eventFilter(watched, event);
    const int element = image->Element();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragElement = element;
        // The grab point inside the picture, so the picture keeps its offset to the pointer while
        // dragged.
        m_grab = mouse->position().toPoint();
        QWidget *page = m_elements[size_t(element)].Page;
        // The element's page comes to the front, except while the background page is open or the
        // element's page is hidden.
        if (pcOptions->currentWidget() != tbBackground && pcOptions->isTabVisible(pcOptions->indexOf(page)))
            pcOptions->setCurrentWidget(page);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move carries no button, so the button test applies only to the release.
        if (m_dragElement != element ||
            (event->type() == QEvent::MouseButtonRelease && mouse->button() != Qt::LeftButton))
            return false;
        // Mapped into pDisplay, where both the pictures and the display box are placed.
        const QPoint pointer = image->mapTo(pDisplay, mouse->position().toPoint());
        const QRect box = pbDisplay->geometry();
        const int left =
            SnapDraggedEdge(pointer.x(), m_grab.x(), m_scale, box.left(), box.left() + box.width());
        const int top =
            SnapDraggedEdge(pointer.y(), m_grab.y(), m_scale, box.top(), box.top() + box.height());
        image->move(left, top);
        if (event->type() == QEvent::MouseButtonRelease) {
            const TElementFields fields = ElementFields(Frame(), element);
            *fields.X = DisplayPositionOfEdge(left, box.left(), m_scale);
            *fields.Y = DisplayPositionOfEdge(top, box.top(), m_scale);
            m_dragElement = -1;
        }
        return true;
    }
    case QEvent::ContextMenu:
        m_menuElement = element;
        pmElement->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Returns nothing without DM or when the dialog is cancelled; an accepted frame gets
// NewSpecialFrameTime as its time.
std::optional<TFrm> TfSpecialFrameAdvanced::NewFrame(QWidget *owner)
{
    if (!DM)
        return std::nullopt;
    TFrm frame = DM->Generator->NewFrame();
    frame.SetSpecial(true);
    TfSpecialFrameAdvanced editor(owner, false, frame);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    frame.Time = NewSpecialFrameTime;
    return frame;
}

// Only a special frame with special data is edited. The dialog works on a copy, and the frame is
// replaced only when OK is pressed, so Cancel leaves it as it was.
bool TfSpecialFrameAdvanced::EditFrame(QWidget *owner, TFrm &frame)
{
    if (!DM || !frame.Special || !frame.SpecialFrame)
        return false;
    TFrm copy = frame;
    TfSpecialFrameAdvanced editor(owner, true, copy);
    if (editor.exec() != QDialog::Accepted)
        return false;
    frame = std::move(copy);
    return true;
}
