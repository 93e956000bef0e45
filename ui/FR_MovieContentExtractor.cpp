/*
 * Drives the movie extraction dialog: the constructor shows a red Cancel button wired to reject,
 * Extract starts the extraction thread, and the thread's reports on opening, each frame, progress
 * and the end update the info line, the progress bar and the shown frame. While the thread runs,
 * reject and closing only ask it to stop. Its end report clears the thread pointer and accepts the
 * dialog, so the frames read so far stay with the generator.
 */
#include "ui/FR_MovieContentExtractor.h"

#include "generation/Uteffectgenerator.h"

#include <QCloseEvent>
#include <QPushButton>

TfMovieContentExtractor::TfMovieContentExtractor(QWidget *owner, TEffectGenerator &generator)
    : TfSimpleContentExtractor(owner, generator)
{
    QPushButton *cancel = CancelButton();
    cancel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    cancel->show();
    connect(cancel, &QPushButton::clicked, this, &TfMovieContentExtractor::reject);
}

void TfMovieContentExtractor::Run(QWidget *owner, TEffectGenerator &generator)
{
    TfMovieContentExtractor dialog(owner, generator);
    // Rejected comes only from a reject or close while no thread is running; an extraction that
    // reports its end accepts instead.
    if (dialog.exec() == QDialog::Rejected)
        generator.Frames.clear();
}

void TfMovieContentExtractor::Extract()
{
    m_thread = new TMovieExtractorThread(this, &m_generator);
}

void TfMovieContentExtractor::reject()
{
    // The thread holds this dialog until it reports its end: ask it to stop, never wait for it.
    if (m_thread) {
        m_thread->Terminate();
        return;
    }
    StopStartTimer();
    QDialog::reject();
}

void TfMovieContentExtractor::closeEvent(QCloseEvent *event)
{
    if (m_thread) {
        m_thread->Terminate();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfMovieContentExtractor::MovieOpened(const QString &info, int frameCount)
{
    SetInfo(info);
    SetProgressRange(frameCount);
}

void TfMovieContentExtractor::FrameRead(const TBitmap24 &frame)
{
    ShowContent(frame);
}

void TfMovieContentExtractor::Progress(int position, int maximum)
{
    SetProgressMaximum(maximum);
    SetProgress(position);
}

void TfMovieContentExtractor::MovieRead(const QString &info, int frameCount)
{
    SetInfo(info);
    SetProgressMaximum(frameCount);
}

void TfMovieContentExtractor::ExtractionEnded()
{
    // Cleared before accept so that a later reject or close ends the dialog itself instead of
    // reaching a thread that has deleted itself.
    m_thread = nullptr;
    accept();
}
