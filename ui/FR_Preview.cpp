/*
 * Plays the frames of one spot in a zoomable, gridded preview. A spot is bound either by index
 * into a composition, looked up again on each use, or by direct pointer; Bind then resets the
 * position, frame picture, zoom and slider. Each shown frame is decoded into m_framePicture, drawn
 * by TPreviewCanvas at the current zoom and grid, and handed to TPreviewImage inside a black
 * scroll area. Playback uses a single-shot precise timer rearmed after each frame from that
 * frame's Time through m_schedule, while the slider holds the frame to play next.
 */
#include "ui/FR_Preview.h"

#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "core/forms/Udrawnicons.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Uspecialframedrawing.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Message number given to FormatMessage together with the spot's frame count.
constexpr int MsgFrameCount = 225;
constexpr int IconSide = 16;

enum class eIcon
{
    Play,
    Pause,
    Stop,
    Grid
};

// Paints the icon on a transparent IconSide square; Grid turns antialiasing off so its one-pixel
// lines stay sharp.
QIcon DrawIcon(eIcon kind)
{
    QPixmap pixmap(IconSide, IconSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    switch (kind) {
    case eIcon::Play: {
        QPainterPath path;
        path.moveTo(4, 2);
        path.lineTo(14, 8);
        path.lineTo(4, 14);
        path.closeSubpath();
        p.fillPath(path, QColor(0, 140, 0));
        break;
    }
    case eIcon::Pause:
        p.fillRect(QRectF(3, 2, 4, 12), ink);
        p.fillRect(QRectF(9, 2, 4, 12), ink);
        break;
    case eIcon::Stop:
        p.fillRect(QRectF(3, 3, 10, 10), QColor(180, 20, 20));
        break;
    case eIcon::Grid:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(1, 1, 14, 14), QColor(230, 120, 0));
        p.setPen(ink);
        // i takes 1, 8 and 15: two outer lines and one middle line each way, which split the
        // square into four cells.
        for (int i = 1; i <= 15; i += 7) {
            p.drawLine(i, 1, i, 15);
            p.drawLine(1, i, 15, i);
        }
        break;
    }
    return QIcon(pixmap);
}

QAction *MakeAction(QObject *parent, const char *name, eIcon icon)
{
    auto *action = new QAction(DrawIcon(icon), QString(), parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QToolButton *MakeButton(QWidget *parent, const char *name, QAction *action = nullptr)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    if (action)
        button->setDefaultAction(action);
    return button;
}

QLabel *MakeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

// Only the pointer is kept, so the image must stay alive while it is shown; the widget takes the
// image's size, which the scroll area then scrolls over or centres.
void TPreviewImage::SetImage(const QImage *image)
{
    m_image = image;
    const QSize size = Image().size();
    if (this->size() != size)
        resize(size);
    update();
}

void TPreviewImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!Image().isNull())
        p.drawImage(0, 0, Image());
}

TfPreview::TfPreview(QWidget *parent)
    : QWidget(parent), m_canvas([] {
          // Decoded at build time; the picture is shared by every player, not copied.
          const std::vector<const TDrawnIcon *> drawn = DrawnPictures(PreviewGridSheetName);
          return drawn.empty() ? QImage() : drawn.front()->Image();
      }())
{
    setObjectName(QStringLiteral("fPreview"));
    MarkSelfTranslating(this);

    scbPreview = new QScrollArea(this);
    scbPreview->setObjectName(QStringLiteral("scbPreview"));
    scbPreview->setFrameShape(QFrame::NoFrame);
    scbPreview->setAlignment(Qt::AlignCenter);
    // Not resizable: the preview widget keeps the zoomed picture's size instead of being stretched
    // to the view.
    scbPreview->setWidgetResizable(false);
    QPalette black = scbPreview->palette();
    black.setColor(QPalette::Window, Qt::black);
    scbPreview->setPalette(black);
    scbPreview->setBackgroundRole(QPalette::Window);
    scbPreview->viewport()->setPalette(black);
    scbPreview->viewport()->setAutoFillBackground(true);
    imgPreview = new TPreviewImage;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->resize(0, 0);
    scbPreview->setWidget(imgPreview);

    lbFrameCount = MakeLabel(this, "lbFrameCount");
    lbZoom = MakeLabel(this, "lbZoom");
    spbZoom = new QWidget(this);
    spbZoom->setObjectName(QStringLiteral("spbZoom"));
    btnZoomIn = MakeButton(spbZoom, "btnZoomIn");
    btnZoomIn->setArrowType(Qt::UpArrow);
    btnZoomOut = MakeButton(spbZoom, "btnZoomOut");
    btnZoomOut->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {btnZoomIn, btnZoomOut})
        b->setFixedSize(18, 11);
    auto *spin = new QVBoxLayout(spbZoom);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(btnZoomIn);
    spin->addWidget(btnZoomOut);
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { ChangeZoom(+1); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { ChangeZoom(-1); });

    btnGrid = MakeButton(this, "btnGrid");
    btnGrid->setIcon(DrawIcon(eIcon::Grid));
    btnGrid->setPopupMode(QToolButton::InstantPopup);
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    m_gridGroup = new QActionGroup(this);
    const char *gridItems[] = {"miGrid1", "miGrid2", "miGrid3", "miGrid4", "miGridOff"};
    // The first GridCount items map to grids 1 upward and the rest to 0, which turns the grid off;
    // with GridCount 4 the five items give 1, 2, 3, 4 and 0. The item matching the canvas's grid
    // starts checked.
    for (int i = 0; i < 5; ++i) {
        auto *item = new QAction(this);
        item->setObjectName(QString::fromLatin1(gridItems[i]));
        item->setCheckable(true);
        const int grid = i < TPreviewCanvas::GridCount ? i + 1 : 0;
        item->setChecked(grid == m_canvas.Grid());
        m_gridGroup->addAction(item);
        pmGrid->addAction(item);
        connect(item, &QAction::triggered, this, [this, grid] { ChooseGrid(grid); });
    }
    btnGrid->setMenu(pmGrid);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(lbFrameCount);
    tools->addStretch(1);
    tools->addWidget(lbZoom);
    tools->addWidget(spbZoom);
    tools->addWidget(btnGrid);

    acPlay = MakeAction(this, "acPlay", eIcon::Play);
    acPause = MakeAction(this, "acPause", eIcon::Pause);
    acStop = MakeAction(this, "acStop", eIcon::Stop);
    connect(acPlay, &QAction::triggered, this, &TfPreview::Play);
    connect(acPause, &QAction::triggered, this, &TfPreview::Pause);
    connect(acStop, &QAction::triggered, this, &TfPreview::Stop);
    pPlayer = new QWidget(this);
    pPlayer->setObjectName(QStringLiteral("pPlayer"));
    // The buttons stay centred: the stretches on both sides share the rest of the width.
    auto *player = new QHBoxLayout(pPlayer);
    player->setContentsMargins(0, 0, 0, 0);
    player->addStretch(1);
    player->addWidget(MakeButton(pPlayer, "btnPlay", acPlay));
    player->addWidget(MakeButton(pPlayer, "btnPause", acPause));
    player->addWidget(MakeButton(pPlayer, "btnStop", acStop));
    player->addStretch(1);

    tbFrames = new QSlider(Qt::Horizontal, this);
    tbFrames->setObjectName(QStringLiteral("tbFrames"));
    tbFrames->setRange(0, 0);
    connect(tbFrames, &QSlider::valueChanged, this, &TfPreview::TrackChanged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(scbPreview, 1);
    layout->addLayout(tools);
    layout->addWidget(pPlayer);
    layout->addWidget(tbFrames);

    Timer.setObjectName(QStringLiteral("Timer"));
    // Single-shot: each tick rearms it with the wait for the next frame, so frames of different
    // durations are timed one by one.
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, &TfPreview::TimerTimer);

    lbZoom->setText(QStringLiteral("%1x").arg(m_canvas.Zoom()));
    ApplyLanguage();
}

void TfPreview::ApplyLanguage()
{
    // DM may be absent. The frame count is retranslated only while the label shows something, so a
    // cleared label stays empty.
    if (DM)
        TranslateControl(DM->LanguageChanger, this, objectName());
    if (!lbFrameCount->text().isEmpty())
        UpdateFrameCount();
}

// A composition binding takes precedence; an index outside its spot list gives null, and so does
// having no binding at all.
const TSpot *TfPreview::BoundSpot() const
{
    if (m_composition) {
        const auto &spots = m_composition->Spots;
        return m_spotIndex >= 0 && m_spotIndex < int(spots.size()) ? &spots[size_t(m_spotIndex)] : nullptr;
    }
    return m_spot;
}

QSize TfPreview::DisplaySize() const
{
    const TSpot *spot = BoundSpot();
    // Empty when there is no spot or the spot has no size.
    return spot && spot->Size ? QSize(spot->Size->PixelWidth, spot->Size->PixelHeight) : QSize();
}

void TfPreview::SetSpot(const TComposition *composition, int spotIndex)
{
    m_composition = composition;
    m_spotIndex = spotIndex;
    m_spot = nullptr;
    Bind();
}

void TfPreview::SetSpot(const TSpot *spot)
{
    m_composition = nullptr;
    m_spotIndex = -1;
    m_spot = spot;
    Bind();
}

void TfPreview::Bind()
{
    const TSpot *spot = BoundSpot();
    // Without a spot nothing changes, so the previous picture and slider remain.
    if (!spot)
        return;
    m_current = 0;
    // Sized first because FitZoom and PlacePicture read the frame picture's size.
    SizeFramePicture();
    FitZoom();
    ClearView();
    PlacePicture();
    const int count = spot->GetFrameCount();
    {
        // Blocked so that clamping the value to the new range does not call TrackChanged and show
        // a frame.
        const QSignalBlocker blocker(tbFrames);
        // With no frames the range is 0 to 0.
        tbFrames->setRange(0, std::max(0, count - 1));
    }
    SetTrackPosition(0);
    UpdateFrameCount();
}

void TfPreview::UpdateFrameCount()
{
    const TSpot *spot = BoundSpot();
    lbFrameCount->setText(spot ? FormatMessage(MsgFrameCount, spot->GetFrameCount()) : QString());
}

void TfPreview::ClearView()
{
    if (!BoundSpot())
        return;
    // The frame picture is what is shown: a later zoom or resize must not bring an old frame back.
    SizeFramePicture();
    m_framePicture.Fill(0);
    m_canvas.Clear(DisplaySize());
    imgPreview->SetImage(&m_canvas.Picture());
    // Bind sets the count again right after; ShowBitmap leaves it empty.
    lbFrameCount->clear();
}

void TfPreview::SizeFramePicture()
{
    const QSize size = DisplaySize();
    // A failed resize leaves an empty picture rather than one of the wrong size.
    if (QSize(m_framePicture.Width(), m_framePicture.Height()) != size &&
        !m_framePicture.Resize(size.width(), size.height()))
        m_framePicture.Clear();
}

void TfPreview::SetTrackPosition(int position)
{
    // m_position is the frame the next Play or tick starts from; the blocker keeps this move from
    // calling TrackChanged.
    m_position = position;
    const QSignalBlocker blocker(tbFrames);
    tbFrames->setValue(position);
}

void TfPreview::Play()
{
    PlayFrame(true);
}

// restart starts the schedule at this frame's Time, a tick advances it by that Time; Wait gives
// the delay before the next tick. Example: with 3 frames at position 2, frame 2 is shown and the
// slider goes to (2 + 1) % 3 = 0, so playing loops.
void TfPreview::PlayFrame(bool restart)
{
    const TSpot *spot = BoundSpot();
    const int count = spot ? spot->GetFrameCount() : 0;
    if (count == 0) {
        // A tick finds the spot emptied under it.
        if (spot && !restart)
            ClearView();
        return;
    }
    // A position left out of range by a shrunk spot restarts from frame 0.
    if (m_position < 0 || m_position >= count)
        m_position = 0;
    m_current = m_position;
    const uint32_t time = spot->Frames[size_t(m_current)].Time;
    if (restart)
        m_schedule.Start(time);
    else
        m_schedule.Advance(time);
    ShowFrame(m_current);
    SetTrackPosition((m_current + 1) % count);
    Timer.start(m_schedule.Wait());
}

void TfPreview::TimerTimer()
{
    Timer.stop();
    // false: the schedule advances instead of restarting, and a spot emptied during play clears
    // the view.
    PlayFrame(false);
}

void TfPreview::Pause()
{
    Timer.stop();
}

void TfPreview::Stop()
{
    Timer.stop();
    SetTrackPosition(0);
    const TSpot *spot = BoundSpot();
    if (spot && spot->GetFrameCount() > 0)
        ShowFrame(0);
}

// Reached only by the user moving the slider, as every move made here is blocked; any such move
// stops playback, and an out-of-range position is only stored.
void TfPreview::TrackChanged(int position)
{
    const TSpot *spot = BoundSpot();
    m_position = position;
    if (!spot || position < 0 || position >= spot->GetFrameCount())
        return;
    Timer.stop();
    ShowFrame(position);
}

void TfPreview::ShowFrame(int index)
{
    const TSpot *spot = BoundSpot();
    if (!spot || index < 0 || index >= spot->GetFrameCount())
        return;
    m_current = index;
    const TFrm &frame = spot->Frames[size_t(index)];
    SizeFramePicture();
    FrameBitsToBitmap(frame, m_framePicture);
    // Special frames get extra elements drawn over their bits, only when the data module exists.
    if (frame.Special && frame.SpecialFrame && DM)
        DrawSpecialFrameElements(*DM->SpecialFrameDrawing, m_framePicture, *frame.SpecialFrame);
    DrawPicture();
}

void TfPreview::DrawPicture()
{
    // The owner's overlay goes to the canvas only while an OnPaintOverlay handler is set.
    m_canvas.Draw(m_framePicture, OnPaintOverlay ? &m_ownerOverlay : nullptr);
    imgPreview->SetImage(&m_canvas.Picture());
}

void TfPreview::SetPlayerVisible(bool visible)
{
    pPlayer->setVisible(visible);
    tbFrames->hide();
}

// Shows one picture outside the spot's frames: playback stops and the slider resets before the
// picture replaces the frame picture, then zoom is fitted to its size.
void TfPreview::ShowBitmap(const TBitmap24 &picture)
{
    Timer.stop();
    SetTrackPosition(0);
    ClearView();
    m_framePicture = picture;
    FitZoom();
    PlacePicture();
    DrawPicture();
}

void TfPreview::FitZoom()
{
    // A zoom chosen for another display size may show a larger display too large to draw.
    const QSize picture(m_framePicture.Width(), m_framePicture.Height());
    // Refitted only when the picture's size changes, so a zoom chosen with the buttons survives
    // frames of the same size; resizeEvent clears m_zoomFittedTo to force a refit.
    if (m_framePicture.IsEmpty() || picture == m_zoomFittedTo)
        return;
    m_canvas.SetZoom(TPreviewCanvas::FittedZoom(picture, scbPreview->maximumViewportSize()));
    m_zoomFittedTo = picture;
}

void TfPreview::PlacePicture()
{
    const QSize picture(m_framePicture.Width(), m_framePicture.Height());
    // A zoom the picture cannot take gives a 0 by 0 widget, and nothing is shown.
    const QSize enlarged = TPreviewCanvas::ZoomAllowed(picture, m_canvas.Zoom())
                               ? TPreviewCanvas::EnlargedSize(picture, m_canvas.Zoom())
                               : QSize(0, 0);
    imgPreview->resize(enlarged);
    // A picture larger than the view starts scrolled to its middle; a smaller one is centred.
    const QSize client = scbPreview->viewport()->size();
    // Example: a 1200-pixel-wide picture in an 800-pixel view scrolls to 200; for a smaller
    // picture the negative value is clamped to 0 by the scroll bar.
    scbPreview->horizontalScrollBar()->setValue((enlarged.width() - client.width()) / 2);
    scbPreview->verticalScrollBar()->setValue((enlarged.height() - client.height()) / 2);
    lbZoom->setText(QStringLiteral("%1x").arg(m_canvas.Zoom()));
    if (OnPaintOverlay && !enlarged.isEmpty()) {
        // Recreated and filled white only when its size changes; otherwise the owner paints over
        // its previous drawing.
        if (m_ownerOverlay.size() != enlarged) {
            m_ownerOverlay = QImage(enlarged, QImage::Format_RGB32);
            m_ownerOverlay.fill(Qt::white);
        }
        OnPaintOverlay(this, m_ownerOverlay);
    }
}

void TfPreview::ChangeZoom(int step)
{
    // A step outside MinZoom to MaxZoom, or one too large for a non-empty picture, is ignored.
    const int zoom = m_canvas.Zoom() + step;
    const QSize picture(m_framePicture.Width(), m_framePicture.Height());
    if (zoom < TPreviewCanvas::MinZoom || zoom > TPreviewCanvas::MaxZoom ||
        (!picture.isEmpty() && !TPreviewCanvas::ZoomAllowed(picture, zoom)))
        return;
    m_canvas.SetZoom(zoom);
    PlacePicture();
    DrawPicture();
}

void TfPreview::ChooseGrid(int grid)
{
    m_canvas.SetGrid(grid);
    DrawPicture();
}

void TfPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any resize refits the zoom to the new view, dropping a zoom chosen with the buttons.
    m_zoomFittedTo = QSize();
    FitZoom();
    PlacePicture();
    if (!m_framePicture.IsEmpty())
        DrawPicture();
}
