#pragma once
// The Flash extractor: steps our Flash player through the file that the generator's first
// picture names, frame by frame on the main thread, and adds each frame, with the effect's text
// over it, to the generator's frames. It cannot be cancelled: Esc and closing are refused, so
// the frames are never left half made.

#include "ui/FR_SimpleContentExtractor.h"

class TfSWFContentExtractor : public TfSimpleContentExtractor
{
    Q_OBJECT
public:
    TfSWFContentExtractor(QWidget *owner, TEffectGenerator &generator);

    // The generator's Flash source: shows the extractor modally until its frames are made.
    static void Run(QWidget *owner, TEffectGenerator &generator);

    void reject() override {}

protected:
    void Extract() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Finish();

    bool m_finished = false;
};
