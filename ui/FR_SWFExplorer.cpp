#include "ui/FR_SWFExplorer.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Ulistviewhelpers.h"
#include "generation/Uswfinfo.h"
#include "ui/TPictureView.h"

#include <QLabel>
#include <QToolBar>

namespace {
constexpr int MsgSwfInfoFailure = 240;
}

TfSWFExplorer::TfSWFExplorer(QWidget *parent) : TfPreviewExplorer("fSWFExplorer", {".swf"}, parent)
{
    m_view = AddPreviewWithInfoLine("pFlash", m_info);

    ToolBar()->addSeparator();
    m_color = new TColorBox(ToolBar());
    m_color->setObjectName(QStringLiteral("cbBackColor"));
    m_color->SetSelected(0);
    ToolBar()->addWidget(m_color);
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
    m_fileName = path;
    int frameCount = 0;
    float frameRate = 0;
    // The counts of the file before never stand beside a file whose header cannot be read.
    if (ReadSWFInfo(path, frameCount, frameRate)) {
        m_info->setText(SWFInfoText(frameCount, frameRate));
    } else {
        m_info->clear();
        ShowErrorMessage(LngMessages[MsgSwfInfoFailure]);
    }
    RaiseFileChange();
}

void TfSWFExplorer::ApplyLanguage()
{
    TfPreviewExplorer::ApplyLanguage();
    RefreshColorBoxStyle(m_color);
}
