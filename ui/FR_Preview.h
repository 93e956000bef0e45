#pragma once
// The preview player: shows frames as the display shows them, enlarged by a whole-number zoom
// (1 to 20) with an LED grid over them. It plays the frames of one spot in a loop, each for its
// own time, or shows one picture that an editor hands in. Special frames get their time, date,
// temperature and clock drawn over their background in element order.
//
// Other windows dock it: the main window's preview page keeps the player controls, the editor
// previews hide them (SetPlayerVisible(false)). An owner that sets OnPaintOverlay draws into an
// overlay of the enlarged size (white is transparent) each time the picture is placed.

#include "platform/TBitmap24.h"
#include "ui/Uplaybackschedule.h"
#include "ui/Upreviewcanvas.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QSlider;
class QToolButton;
class TComposition;
class TSpot;

// The enlarged picture inside the scroll area.
class TPreviewImage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    const QImage &Image() const { return m_image ? *m_image : m_none; }
    void SetImage(const QImage *image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *m_image = nullptr;
    QImage m_none;
};

class TfPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TfPreview(QWidget *parent = nullptr);

    // Binds spot spotIndex of the composition. The player looks the spot up by its index each
    // time, so a changed spot list can never leave it on a spot that moved or is gone; still, the
    // owner unbinds (SetSpot(nullptr)) before it changes spots or frames and binds again after.
    void SetSpot(const TComposition *composition, int spotIndex);
    // Binds a spot the caller keeps outside any spot list (a work spot) and keeps alive while
    // it is bound; null unbinds. A spot inside a composition is bound by its index instead.
    void SetSpot(const TSpot *spot);

    void Play();
    void Pause();
    void Stop();
    // Shows or hides the player buttons; the frames track bar is hidden either way.
    void SetPlayerVisible(bool visible);
    // Stops playback and shows one picture.
    void ShowBitmap(const TBitmap24 &picture);
    // With a bound spot: a black picture of the display's size and no frame count.
    void ClearView();
    void ApplyLanguage();

    int Zoom() const { return m_canvas.Zoom(); }
    bool IsPlaying() const { return Timer.isActive(); }
    // The steady clock that times playback; tests fix it.
    void SetClock(const IClock &clock) { m_schedule.SetClock(clock); }

    std::function<void(TfPreview *sender, QImage &overlay)> OnPaintOverlay;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    const TSpot *BoundSpot() const;
    QSize DisplaySize() const;
    void Bind();
    // The frame picture at the bound spot's display size (empty for a size no picture can have).
    void SizeFramePicture();
    void PlayFrame(bool restart);
    void TimerTimer();
    void TrackChanged(int position);
    void ShowFrame(int index);
    void DrawPicture();
    void FitZoom();
    void PlacePicture();
    void ChangeZoom(int step);
    void ChooseGrid(int grid);
    void SetTrackPosition(int position);
    void UpdateFrameCount();

    const TComposition *m_composition = nullptr;
    int m_spotIndex = -1;
    const TSpot *m_spot = nullptr;
    int m_position = 0; // the frame the next step shows
    int m_current = 0;  // the frame shown
    // The picture size the zoom was fitted to; empty until it is fitted and after every resize.
    QSize m_zoomFittedTo;
    TBitmap24 m_framePicture;
    QImage m_ownerOverlay;
    TPreviewCanvas m_canvas;
    TPlaybackSchedule m_schedule;

    QScrollArea *scbPreview;
    TPreviewImage *imgPreview;
    QLabel *lbFrameCount;
    QLabel *lbZoom;
    QWidget *spbZoom;
    QToolButton *btnZoomIn;
    QToolButton *btnZoomOut;
    QToolButton *btnGrid;
    QMenu *pmGrid;
    QActionGroup *m_gridGroup;
    QWidget *pPlayer;
    QAction *acPlay;
    QAction *acPause;
    QAction *acStop;
    QSlider *tbFrames;
    QTimer Timer{this};
};
