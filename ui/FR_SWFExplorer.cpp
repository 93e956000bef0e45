/*
 * Plays the chosen Flash file in the preview panel. FileChosen opens it in the player and writes
 * the header's frame count and rate to the info line. It starts PlayTimer at the player's frame
 * interval when there is more than one frame, and each tick advances the player and repaints.
 * ShowFrame paints the current frame into a new bitmap of the view's size on the colour box's
 * colour. A colour change or a view resize repaints through that same method.
 */
#include "ui/FR_SWFExplorer.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Ulistviewhelpers.h"
#include "generation/Uswfinfo.h"
#include "platform/swf/TSwfPlayer.h"
#include "ui/TPictureView.h"

#include <QEvent>
#include <QLabel>
#include <QToolBar>

namespace {
constexpr int MsgSwfInfoFailure = 240;
constexpr int MsgSwfDamaged = 325;
} // namespace

TfSWFExplorer::TfSWFExplorer(QWidget *parent)
    : TfPreviewExplorer("fSWFExplorer", {".swf"}, parent), m_player(std::make_unique<TSwfPlayer>())
{
    m_view = AddPreviewWithInfoLine("pFlash", m_info);
    m_view->installEventFilter(this);
    PlayTimer.setObjectName(QStringLiteral("PlayTimer"));
    // A precise timer keeps ticks close to the frame interval, so playback holds the file's rate.
    PlayTimer.setTimerType(Qt::PreciseTimer);
    connect(&PlayTimer, &QTimer::timeout, this, &TfSWFExplorer::PlayTimerTimer);

    ToolBar()->addSeparator();
    m_color = new TColorBox(ToolBar());
    m_color->setObjectName(QStringLiteral("cbBackColor"));
    m_color->SetSelected(0);
    ToolBar()->addWidget(m_color);
    // Our player takes colour values as they are: no exchange of red and blue is needed.
    connect(m_color, &TColorBox::Changed, this, &TfSWFExplorer::ShowFrame);
    ApplyLanguage();
}

TfSWFExplorer::~TfSWFExplorer() = default;

uint32_t TfSWFExplorer::BackColor() const
{
    return m_color->Selected();
}

QString TfSWFExplorer::InfoText() const
{
    return m_info->text();
}

void TfSWFExplorer::FileChosen(const QString &path)
{
    // It is stopped first, so no tick advances or paints while the new file is being opened.
    PlayTimer.stop();
    m_fileName = path;
    const bool opened = m_player->Open(path);
    int frameCount = 0;
    float frameRate = 0;
    // The counts of the file before never stand beside a file whose header cannot be read.
    if (ReadSWFInfo(path, frameCount, frameRate)) {
        m_info->setText(SWFInfoText(frameCount, TSwfPlayer::PlayingRate(frameRate)));
        if (opened && m_player->Damaged())
            ShowWarningMessage(LngMessages[MsgSwfDamaged]);
    } else {
        m_info->clear();
        ShowErrorMessage(LngMessages[MsgSwfInfoFailure]);
    }
    ShowFrame();
    // A file that failed to open, or that has a single frame, gets no timer, and the one painted
    // frame stays.
    if (opened && m_player->FrameCount() > 1)
        PlayTimer.start(m_player->FrameInterval());
    RaiseFileChange();
}

void TfSWFExplorer::PlayTimerTimer()
{
    m_player->NextFrame();
    ShowFrame();
}

void TfSWFExplorer::ShowFrame()
{
    if (!m_player->IsOpen()) {
        m_view->Clear();
        return;
    }
    // The size is at least 1 by 1, because the view can have zero width or height before it is
    // laid out.
    TBitmap24 frame(std::max(1, m_view->width()), std::max(1, m_view->height()));
    m_player->Paint(frame, BackColor());
    m_view->SetPicture(std::move(frame));
}

bool TfSWFExplorer::eventFilter(QObject *watched, QEvent *event)
{
    // The frame is drawn at the panel's size, so a new size draws it again.
    if (watched == m_view && event->type() == QEvent::Resize && m_player->IsOpen())
        ShowFrame();
    return TfPreviewExplorer::eventFilter(watched, event);
}

void TfSWFExplorer::ApplyLanguage()
{
    TfPreviewExplorer::ApplyLanguage();
    RefreshColorBoxStyle(m_color);
}
