#include "ui/FR_SWFContentExtractor.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "generation/Uswfinfo.h"
#include "generation/Uteffectgenerator.h"
#include "platform/swf/TSwfPlayer.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

namespace {
constexpr int MsgSwfInfoError = 46;
constexpr int MsgSwfDamaged = 325;
} // namespace

TfSWFContentExtractor::TfSWFContentExtractor(QWidget *owner, TEffectGenerator &generator)
    : TfSimpleContentExtractor(owner, generator)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void TfSWFContentExtractor::Run(QWidget *owner, TEffectGenerator &generator)
{
    TfSWFContentExtractor dialog(owner, generator);
    dialog.exec();
}

void TfSWFContentExtractor::closeEvent(QCloseEvent *event)
{
    if (m_finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TfSWFContentExtractor::Extract()
{
    const TEffectImageOptions &options = m_generator.Creation->Picture1;
    int count = 0;
    float rate = 0;
    TSwfPlayer player;
    if (!ReadSWFInfo(options.Path, count, rate) || !player.Open(options.Path)) {
        ShowErrorMessage(LngMessages[MsgSwfInfoError]);
        Finish();
        return;
    }
    // Of a damaged file only the frames that could be read are made.
    if (player.Damaged())
        count = std::min(count, player.FrameCount());
    TBitmap24 frame;
    m_generator.FillBitmap(frame, options);
    int frameTime = 0;
    SetInfo(SWFInfoText(count, TSwfPlayer::PlayingRate(rate), &frameTime));
    frameTime = std::max(frameTime, int(GlobalDefs::MinFrameTime));
    QCoreApplication::processEvents();
    SetProgressRange(count);
    for (int i = 0; i < count; ++i) {
        // A header that counts more frames than the file holds shows its last frame again.
        player.GotoFrame(i);
        QCoreApplication::processEvents();
        player.Paint(frame, options.BackColor);
        ShowContent(frame);
        m_generator.PaintText(frame);
        // A full frame list refuses the rest; the file is still shown to its end.
        m_generator.AddBitmapFrame(&frame, uint32_t(frameTime));
        SetProgress(i + 1);
        QCoreApplication::processEvents();
    }
    if (player.Damaged())
        ShowWarningMessage(LngMessages[MsgSwfDamaged]);
    Finish();
}

void TfSWFContentExtractor::Finish()
{
    m_finished = true;
    accept();
}
