#pragma once
// The movie extractor: runs the movie extraction thread, which reads the movie that the
// generator's first picture names and hands every frame to the generator, and shows the frames,
// the movie's length and the progress as they come. Cancel (also Esc and closing) asks the
// thread to stop and the dialog ends when the thread reports its end, with the frames read so
// far; before the thread has started, Cancel ends the dialog at once with Rejected.

#include "generation/uTMovieExtractorThread.h"
#include "ui/FR_SimpleContentExtractor.h"

class TfMovieContentExtractor : public TfSimpleContentExtractor, private IMovieExtractionReport
{
    Q_OBJECT
public:
    TfMovieContentExtractor(QWidget *owner, TEffectGenerator &generator);

    // The generator's movie source: shows the extractor modally; when it ends with Rejected the
    // generator's frames are emptied.
    static void Run(QWidget *owner, TEffectGenerator &generator);

    void reject() override;

protected:
    void Extract() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void MovieOpened(const QString &info, int frameCount) override;
    void FrameRead(const TBitmap24 &frame) override;
    void Progress(int position, int maximum) override;
    void MovieRead(const QString &info, int frameCount) override;
    void ExtractionEnded() override;

    // Running until it reports its end; never touched after that, as it deletes itself.
    TMovieExtractorThread *m_thread = nullptr;
};
