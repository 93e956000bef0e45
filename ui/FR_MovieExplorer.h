#pragma once
// The movie explorer: lists movies (.avi), plays the one chosen in a loop in its preview panel
// and shows its length and frame count. The movie is decoded off the window's thread
// (TMoviePreview); one movie is open at a time.

#include "platform/TMoviePreview.h"
#include "ui/FR_PreviewExplorer.h"

class QLabel;
class TPictureView;

class TfMovieExplorer : public TfPreviewExplorer
{
    Q_OBJECT
public:
    explicit TfMovieExplorer(QWidget *parent = nullptr);

    // The chosen movie; empty until one is chosen.
    QString FileName() const { return m_fileName; }
    // The number of the open preview, 0 when none is open.
    int DeviceNumber() const { return m_device; }
    QString InfoText() const;
    // Stops the preview; the movie stays open until another is chosen or the explorer goes.
    void StopPreview();
    // The preview, for those who wait on its reports.
    const TMoviePreview &Preview() const { return m_preview; }

protected:
    void FileChosen(const QString &path) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Opened(int opening, bool ok, qint64 lengthMs, qint64 frameCount);
    void Closed(int opening);
    void ShowFrame(int opening, const QImage &frame);

    QString m_fileName;
    TMoviePreview m_preview;
    int m_opening = 0; // the opening asked for last
    int m_device = 0;  // the opening that stands open
    TPictureView *m_view;
    QLabel *m_info;
};
