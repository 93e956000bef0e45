/*
 * Edits a one-element special frame in a modal dialog. The constructor builds the style list, the
 * pictogram box, two colour panels and a preview. FillStyles then fills the list by the template's
 * element, and ApplyStyle applies the first row. Every later change rewrites m_frame or a colour
 * and calls RedrawPreview, which paints the gradient and then the element into m_preview: a style
 * row, the pictogram box, or a colour picked by a panel click that eventFilter catches. The static
 * NewFrame runs the dialog and, on OK, builds a generator frame from the edited copy and the two
 * colours.
 */
#include "ui/FR_SpecialFrameSimple.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "ui/TPictureView.h"
#include "ui/logic/Uspecialframebackground.h"
#include "ui/logic/Uspecialframerules.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int MsgCaptionTime = 212, MsgCaptionTemperature = 213, MsgCaptionDate = 214, MsgCaptionClock = 215;
constexpr int MsgChooseStyle = 350;
constexpr int MsgClockTooSmall = 351;
constexpr int MsgError = 172;

// Colours are packed with red in the low byte, green in the next and blue in the third, so
// 0x0000FF gives pure red; the top byte is ignored.
QColor ToQColor(uint32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The colour shows only because ColorPanel turns on auto fill, which paints the Window role.
void PaintPanel(QFrame *panel, uint32_t color)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    panel->setPalette(palette);
}

// A plain frame has no click signal, so the dialog installs itself as event filter on each panel
// to open the colour dialog.
QFrame *ColorPanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setFixedSize(48, 22);
    return panel;
}
} // namespace

// m_frame is a copy of the template, so nothing done here reaches the caller's frame until
// NewFrame copies it out after OK. Height comes before width in the arguments, the reverse of the
// order Resize takes.
TfSpecialFrameSimple::TfSpecialFrameSimple(QWidget *owner, int pixelHeight, int pixelWidth,
                                           const TSpecialFrame &templ)
    : QDialog(owner), m_width(pixelWidth), m_height(pixelHeight), m_frame(templ)
{
    setObjectName(QStringLiteral("fSpecialFrameSimple"));
    m_preview.Resize(pixelWidth, pixelHeight);

    auto *styleLabel = new QLabel(this);
    styleLabel->setObjectName(QStringLiteral("Label1"));
    lbStyles = new QListWidget(this);
    lbStyles->setObjectName(QStringLiteral("lbStyles"));
    styleLabel->setBuddy(lbStyles);
    cbShowIcon = new QCheckBox(this);
    cbShowIcon->setObjectName(QStringLiteral("cbShowIcon"));
    cbShowIcon->setChecked(true);

    auto *background = new QGroupBox(this);
    background->setObjectName(QStringLiteral("gbBackground"));
    auto *colors = new QGridLayout(background);
    pnColor1 = ColorPanel(background, "pnColor1");
    pnColor2 = ColorPanel(background, "pnColor2");
    auto *top = new QLabel(background);
    top->setObjectName(QStringLiteral("Label2"));
    auto *bottom = new QLabel(background);
    bottom->setObjectName(QStringLiteral("Label3"));
    colors->addWidget(top, 0, 0);
    colors->addWidget(pnColor1, 0, 1);
    colors->addWidget(bottom, 1, 0);
    colors->addWidget(pnColor2, 1, 1);
    colors->setColumnStretch(2, 1);
    PaintPanel(pnColor1, m_color1);
    PaintPanel(pnColor2, m_color2);
    pnColor1->installEventFilter(this);
    pnColor2->installEventFilter(this);

    pbPreview = new TPictureView(this);
    pbPreview->setObjectName(QStringLiteral("pbPreview"));
    pbPreview->setMinimumSize(320, 180);
    pbPreview->setAutoFillBackground(true);
    QPalette dark = pbPreview->palette();
    dark.setColor(QPalette::Window, Qt::black);
    pbPreview->setPalette(dark);

    auto *left = new QVBoxLayout;
    left->addWidget(styleLabel);
    left->addWidget(lbStyles, 1);
    left->addWidget(cbShowIcon);
    left->addWidget(background);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(pbPreview, 1);

    QAction *acOk = MakeAction(this, "acOk", QStringLiteral("OK"));
    QAction *acCancel = MakeAction(this, "acCancel", QStringLiteral("Cancel"));
    connect(acOk, &QAction::triggered, this, &TfSpecialFrameSimple::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk));

    // FillStyles starts the timer only for a time or a clock. The slot also waits for
    // m_redrawAllowed, so nothing is drawn before ApplyStyle has given the frame a style.
    tmRedraw = new QTimer(this);
    tmRedraw->setObjectName(QStringLiteral("tmRedraw"));
    tmRedraw->setInterval(1000);
    connect(tmRedraw, &QTimer::timeout, this, [this] {
        if (m_redrawAllowed)
            RedrawPreview();
    });

    // Without the data module the dialog stays untranslated, and RedrawPreview draws only the
    // gradient.
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fSpecialFrameSimple"));
    FillStyles();
    // A click on a new row fires both signals, so the style is applied twice. A click on the
    // current row applies it again.
    connect(lbStyles, &QListWidget::itemClicked, this, &TfSpecialFrameSimple::ApplyStyle);
    connect(lbStyles, &QListWidget::currentRowChanged, this, &TfSpecialFrameSimple::ApplyStyle);
    connect(lbStyles, &QListWidget::itemDoubleClicked, this, &TfSpecialFrameSimple::acOkExecute);
    connect(cbShowIcon, &QCheckBox::toggled, this, &TfSpecialFrameSimple::ShowIconClick);
    // The explicit ApplyStyle covers row 0 already being current, when no signal fires. With an
    // empty list both do nothing, since currentRow stays -1.
    lbStyles->setCurrentRow(0);
    ApplyStyle();
}

void TfSpecialFrameSimple::FillStyles()
{
    // Any element other than temperature, date or clock falls to the time formats. For example,
    // esfeDate gives DateFormats and the caption MsgCaptionDate.
    const int element = SimpleFrameElement(m_frame);
    QStringList styles;
    int caption = MsgCaptionTime;
    switch (element) {
    case esfeTemperature:
        styles = TempFormats;
        caption = MsgCaptionTemperature;
        break;
    case esfeDate:
        styles = DateFormats;
        caption = MsgCaptionDate;
        break;
    case esfeClock:
        for (int i = 0; i < ClockShapeCount; ++i)
            styles << ClockShapeName(i);
        caption = MsgCaptionClock;
        // For a clock the box stays hidden and checked, so ShowIconClick never runs.
        cbShowIcon->hide();
        break;
    default:
        styles = TimeFormats;
        break;
    }
    lbStyles->addItems(styles);
    setWindowTitle(LngMessages[caption]);
    // Only a time and a clock change while they are shown.
    if (element == esfeTime || element == esfeClock)
        tmRedraw->start();
}

void TfSpecialFrameSimple::ApplyStyle()
{
    // The row index is passed as the style number, so the list order must match the order
    // ApplySimpleStyle expects; it is -1 when no row is current.
    const int style = lbStyles->currentRow();
    if (style < 0)
        return;
    ApplySimpleStyle(m_frame, style, m_width, m_height);
    m_redrawAllowed = true;
    RedrawPreview();
}

void TfSpecialFrameSimple::ShowIconClick(bool checked)
{
    // The pictogram flag goes with the display size, so the element can be laid out anew.
    SetSimplePictogram(m_frame, checked, m_width, m_height);
    RedrawPreview();
}

void TfSpecialFrameSimple::ChooseColor(int panel)
{
    // Panel 1 selects the first colour; any other value selects the second.
    uint32_t &color = panel == 1 ? m_color1 : m_color2;
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    // A cancelled colour dialog gives an invalid colour, leaving both the colour and the panel as
    // they were.
    if (!chosen.isValid())
        return;
    // Repacks in the order ToQColor reads: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    color = uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
    PaintPanel(panel == 1 ? pnColor1 : pnColor2, color);
    RedrawPreview();
}

void TfSpecialFrameSimple::RedrawPreview()
{
    // The gradient is painted over the whole bitmap first, erasing the element drawn last time.
    FillVerticalGradient(m_preview, m_color1, m_color2);
    if (DM) {
        TSpecialFrameDrawing &drawing = *DM->SpecialFrameDrawing;
        if (m_frame.TempShown)
            drawing.DrawSpecialFrameTemperature(m_preview, m_frame, false);
        if (m_frame.DateShown)
            drawing.DrawSpecialFrameDate(m_preview, m_frame, false);
        if (m_frame.TimeShown)
            drawing.DrawSpecialFrameTime(m_preview, m_frame, false);
        // A nonzero clock style stands for a shown clock; each flag draws on its own.
        if (m_frame.ClockStyle)
            drawing.DrawSpecialFrameClock(m_preview, m_frame, false);
    }
    pbPreview->SetPicture(m_preview);
}

bool TfSpecialFrameSimple::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on either panel is taken and stopped there; every other event
    // goes to the base filter.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == pnColor1 || watched == pnColor2) {
            ChooseColor(watched == pnColor1 ? 1 : 2);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfSpecialFrameSimple::acOkExecute()
{
    // OK needs a selected item, not just a current row; otherwise the dialog stays open after the
    // message.
    if (lbStyles->selectedItems().isEmpty()) {
        ShowErrorMessage(LngMessages[MsgChooseStyle]);
        return;
    }
    accept();
}

std::optional<TFrm> TfSpecialFrameSimple::NewFrame(QWidget *owner, const TSpecialFrame &templ)
{
    if (!DM)
        return std::nullopt;
    const TSizeHelper &size = DM->Composition.Size;
    // A clock of no size would go to the display as one it cannot draw.
    if (!SimpleFrameFits(templ, size.PixelWidth, size.PixelHeight)) {
        ShowErrorMessage(LngMessages[MsgClockTooSmall]);
        return std::nullopt;
    }
    // The editor is sized to the composition's display, and the same size is used for the frame's
    // pixels below.
    TfSpecialFrameSimple editor(owner, size.PixelHeight, size.PixelWidth, templ);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    TFrm frame = DM->Generator->NewFrame();
    frame.SetSpecial(true);
    *frame.SpecialFrame = editor.SpecialFrame();
    frame.Time = NewSpecialFrameTime;
    // The frame's pixels hold only the gradient; the element travels in SpecialFrame and is not
    // drawn into them.
    TBitmap24 background(size.PixelWidth, size.PixelHeight);
    FillVerticalGradient(background, editor.Color1(), editor.Color2());
    // If the bitmap cannot be turned into frame bits, the new frame is dropped and nothing is
    // returned.
    if (!DM->Generator->BitmapToFrameBits(background, frame.Pixels)) {
        ShowErrorMessage(LngMessages[MsgError]);
        return std::nullopt;
    }
    return frame;
}
