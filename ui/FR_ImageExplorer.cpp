/*
 * A picture explorer built on TfPreviewExplorer, which calls FileChosen with the path picked in
 * its list. This class loads that file into its preview, shows its pixel size and keeps its path.
 * The placement actions and the colour box in the toolbar store nothing here. Once a file is
 * chosen, they only raise the file change again, and the owner reads Placement and BackColor when
 * it handles that change.
 */
#include "ui/FR_ImageExplorer.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Uicons.h"
#include "core/forms/Ulistviewhelpers.h"
#include "generation/Upictureloader.h"
#include "ui/TPictureView.h"
#include "ui/Uplacementactions.h"
#include "ui/logic/Uexplorerrules.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolBar>

namespace {
constexpr int MsgPictureUnreadable = 365;
constexpr int TilePlacement = 3;
} // namespace

TfImageExplorer::TfImageExplorer(QWidget *parent)
    : TfPreviewExplorer("fImageExplorer", {".bmp", ".jpg", ".jpeg", ".ico", ".gif", ".png"}, parent)
{
    m_view = new TPictureView(PreviewPanel());
    m_view->setObjectName(QStringLiteral("imgPreview"));
    m_view->installEventFilter(this);
    m_size = new QLabel(PreviewPanel());
    m_size->setObjectName(QStringLiteral("lbSize"));
    m_size->setAlignment(Qt::AlignCenter);
    m_previewLayout = new QBoxLayout(QBoxLayout::TopToBottom, PreviewPanel());
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_previewLayout->addWidget(m_view, 1);
    m_previewLayout->addWidget(m_size);

    ToolBar()->addSeparator();
    ToolBar()->setIconSize(QSize(24, 16));
    m_placements = MakePlacementActions(this);
    for (QAction *action : m_placements->actions()) {
        ToolBar()->addAction(action);
        // A placement click counts as an input change: with a file chosen, it raises the file
        // change again so the owner rereads the placement.
        connect(action, &QAction::triggered, this, &TfImageExplorer::InputChanged);
    }
    // The first placement starts checked, so Placement returns that action's code rather than the
    // fallback.
    m_placements->actions().first()->setChecked(true);
    ToolBar()->addSeparator();
    m_color = new TColorBox(ToolBar());
    m_color->setObjectName(QStringLiteral("cbBackColor"));
    // Starts with the default background colour of TEffectImageOptions.
    m_color->SetSelected(TEffectImageOptions().BackColor);
    ToolBar()->addWidget(m_color);
    connect(m_color, &TColorBox::Changed, this, &TfImageExplorer::InputChanged);

    m_selectAll = new QAction(ResourceIcon("select_all"), QString(), this);
    m_selectAll->setObjectName(QStringLiteral("acSelectAll"));
    m_selectAll->setShortcut(QKeySequence::SelectAll);
    // The select-all key sequence fires only while focus is inside this explorer, through the
    // action added to the widget below.
    m_selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ToolBar()->addSeparator();
    ToolBar()->addAction(m_selectAll);
    addAction(m_selectAll);
    connect(m_selectAll, &QAction::triggered, this, &TfImageExplorer::SelectAll);
    // Single selection at the start, which also disables select-all.
    SetMultiSelect(false);
    ApplyLanguage();
}

int TfImageExplorer::Placement() const
{
    const QAction *checked = m_placements->checkedAction();
    return checked ? checked->data().toInt() : TilePlacement;
}

uint32_t TfImageExplorer::BackColor() const
{
    return m_color->Selected();
}

void TfImageExplorer::GetSelectedFiles(QStringList &files) const
{
    files.clear();
    // Entries are walked in list order, so the files come out in that order whatever order they
    // were selected in.
    for (const QModelIndex &entry : Entries())
        if (Selection()->isSelected(entry) && !IsFolder(entry))
            files << PathOf(entry);
}

void TfImageExplorer::SetMultiSelect(bool multiSelect)
{
    SetExtendedSelection(multiSelect);
    m_selectAll->setEnabled(multiSelect);
}

void TfImageExplorer::SelectAll()
{
    // In single-selection mode nothing is selected, whether the call comes from the action or from
    // elsewhere.
    if (!m_selectAll->isEnabled())
        return;
    QItemSelection all;
    const QModelIndexList entries = Entries();
    if (!entries.isEmpty())
        all.select(entries.first(), entries.last());
    m_ignoreSelection = true;
    Selection()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_ignoreSelection = false;
}

bool TfImageExplorer::LoadPreview(const QString &path)
{
    TBitmap24 picture;
    QSize size;
    // A failed load leaves the preview and m_pictureSize as they were.
    if (!LoadPreviewPicture(picture, path, m_view->size(), size))
        return false;
    m_pictureSize = size;
    m_view->SetPicture(std::move(picture));
    return true;
}

void TfImageExplorer::FileChosen(const QString &path)
{
    // A picture that does not load leaves the one before it chosen and shown.
    if (!LoadPreview(path)) {
        ShowErrorMessage(LngMessages[MsgPictureUnreadable] + QStringLiteral(": ") + path);
        return;
    }
    m_fileName = path;
    // The line shows the picture's own size from the loader, for example 1920 x 1080, not the size
    // decoded for the preview.
    m_size->setText(QStringLiteral("%1 x %2").arg(m_pictureSize.width()).arg(m_pictureSize.height()));
    RaiseFileChange();
}

void TfImageExplorer::InputChanged()
{
    // Before any file is chosen, placement and colour changes raise nothing.
    if (!m_fileName.isEmpty())
        RaiseFileChange();
}

void TfImageExplorer::PreviewMoved(bool bottom)
{
    // The size line goes to the preview's right edge when the preview is at the bottom, else below.
    m_previewLayout->setDirection(bottom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

bool TfImageExplorer::eventFilter(QObject *watched, QEvent *event)
{
    // A preview decoded small is decoded again when its panel grows beyond it.
    if (watched == m_view && event->type() == QEvent::Resize && !m_fileName.isEmpty()) {
        // Example: a 2000-pixel-wide picture decoded at 400 while the view fitted 400 is decoded
        // again once the view fits 800 of it. A picture already decoded at its full width is never
        // decoded again.
        const int decoded = m_view->Picture().Width();
        const int shown = FitPictureRect(m_pictureSize, m_view->size()).width();
        if (decoded < m_pictureSize.width() && decoded < shown)
            LoadPreview(m_fileName);
    }
    return TfPreviewExplorer::eventFilter(watched, event);
}

void TfImageExplorer::ApplyLanguage()
{
    TfPreviewExplorer::ApplyLanguage();
    RefreshColorBoxStyle(m_color);
}
