/*
 * Shows the chosen .avi movie in a black preview panel through TMoviePreview, whose reports carry
 * the number of the opening they belong to. FileChosen keeps the number that Open returns, and
 * Opened and ShowFrame drop any report with another number, so a movie already replaced by a newer
 * choice never shows its info or frames. m_device follows the opening that succeeded, and Closed
 * resets it. An event filter keeps the decoded size equal to the panel's size.
 */
#include "ui/FR_MovieExplorer.h"

#include "core/Uglobaldefs.h"
#include "ui/TPictureView.h"

#include <QEvent>
#include <QLabel>
#include <limits>

TfMovieExplorer::TfMovieExplorer(QWidget *parent) : TfPreviewExplorer("fMovieExplorer", {".avi"}, parent)
{
    m_view = AddPreviewWithInfoLine("pMovie", m_info);
    m_view->setAutoFillBackground(true);
    QPalette black = m_view->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_view->setPalette(black);
    m_view->installEventFilter(this);

    connect(&m_preview, &TMoviePreview::Opened, this, &TfMovieExplorer::Opened);
    connect(&m_preview, &TMoviePreview::Closed, this, &TfMovieExplorer::Closed);
    connect(&m_preview, &TMoviePreview::FrameReady, this, &TfMovieExplorer::ShowFrame);
    ApplyLanguage();
}

QString TfMovieExplorer::InfoText() const
{
    return m_info->text();
}

void TfMovieExplorer::FileChosen(const QString &path)
{
    // The preview closes the movie it shows before it opens the next.
    m_fileName = path;
    m_info->clear();
    m_view->Clear();
    m_opening = m_preview.Open(path, m_view->size());
    RaiseFileChange();
}

void TfMovieExplorer::Opened(int opening, bool ok, qint64 lengthMs, qint64 frameCount)
{
    if (opening != m_opening)
        return;
    // A failed opening leaves 0, the value DeviceNumber gives when nothing is open.
    m_device = ok ? opening : 0;
    // The info text takes ints, so a length or frame count beyond the int range leaves the info
    // line empty, as FileChosen cleared it.
    constexpr qint64 most = std::numeric_limits<int>::max();
    if (ok && lengthMs <= most && frameCount <= most)
        m_info->setText(MovieInfoText(int(lengthMs), int(frameCount)));
}

void TfMovieExplorer::Closed(int opening)
{
    // Only the opening that stands open is reset; a late close report of an older opening leaves
    // the current number alone.
    if (opening == m_device)
        m_device = 0;
}

void TfMovieExplorer::ShowFrame(int opening, const QImage &frame)
{
    if (opening != m_opening)
        return;
    TBitmap24 picture;
    if (picture.FromImage(frame))
        m_view->SetPicture(std::move(picture));
}

void TfMovieExplorer::StopPreview()
{
    m_preview.Stop();
}

bool TfMovieExplorer::eventFilter(QObject *watched, QEvent *event)
{
    // The video fills the panel at whatever size it has.
    if (watched == m_view && event->type() == QEvent::Resize)
        m_preview.SetSize(m_view->size());
    return TfPreviewExplorer::eventFilter(watched, event);
}
