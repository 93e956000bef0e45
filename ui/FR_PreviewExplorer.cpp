/*
 * Adds a preview panel as the second pane of the list splitter, two checkable toolbar actions that
 * move it right of or below the list, and a helper that fills the panel with a picture view over a
 * centred information line. SetPreviewAtBottom turns the splitter, gives the panel a third of its
 * length and reports the move through the virtual PreviewMoved. That third needs the explorer's
 * real size, so showEvent repeats the placement until it has run once while the explorer was
 * visible. The settings tab starts hidden.
 */
#include "ui/FR_PreviewExplorer.h"

#include "core/forms/Uicons.h"
#include "ui/TPictureView.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

TfPreviewExplorer::TfPreviewExplorer(const char *name, QStringList extensions, QWidget *parent)
    : TfSimpleExplorer(name, std::move(extensions), parent), m_preview(new QWidget)
{
    m_preview->setObjectName(QStringLiteral("pPreview"));
    ListSplitter()->addWidget(m_preview);
    // With stretch 2 to 1, the list takes two parts of any growth of the splitter for each part
    // the preview takes.
    ListSplitter()->setStretchFactor(0, 2);
    ListSplitter()->setStretchFactor(1, 1);

    ToolBar()->addSeparator();
    auto *group = new QActionGroup(this);
    m_previewBottom = new QAction(ResourceIcon("preview_bottom"), QString(), this);
    m_previewBottom->setObjectName(QStringLiteral("acPreviewBottom"));
    m_previewRight = new QAction(ResourceIcon("preview_right"), QString(), this);
    m_previewRight->setObjectName(QStringLiteral("acPreviewRight"));
    for (QAction *action : {m_previewBottom, m_previewRight}) {
        action->setCheckable(true);
        group->addAction(action);
        ToolBar()->addAction(action);
    }
    // Right is the starting side, which matches m_bottom starting false; the exclusive group keeps
    // one of the two actions checked.
    m_previewRight->setChecked(true);
    connect(m_previewBottom, &QAction::triggered, this, [this] { SetPreviewAtBottom(true); });
    connect(m_previewRight, &QAction::triggered, this, [this] { SetPreviewAtBottom(false); });
    SetSettingsTabVisible(false);
}

TPictureView *TfPreviewExplorer::AddPreviewWithInfoLine(const char *viewName, QLabel *&infoLine)
{
    auto *view = new TPictureView(m_preview);
    view->setObjectName(QString::fromLatin1(viewName));
    infoLine = new QLabel(m_preview);
    infoLine->setObjectName(QStringLiteral("lbInfo"));
    infoLine->setAlignment(Qt::AlignCenter);
    // Qt installs a layout only on a widget that has none yet, so each panel can be filled this
    // way only once.
    auto *layout = new QVBoxLayout(m_preview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 1);
    layout->addWidget(infoLine);
    return view;
}

void TfPreviewExplorer::SetSettingsTabVisible(bool visible)
{
    Pages()->tabBar()->setVisible(visible);
    // Hidden tabs cannot be clicked, so the explorer page at index 0 is made current; otherwise
    // the settings page could stay in front with no way back.
    if (!visible)
        Pages()->setCurrentIndex(0);
}

void TfPreviewExplorer::SetPreviewAtBottom(bool bottom)
{
    m_bottom = bottom;
    (bottom ? m_previewBottom : m_previewRight)->setChecked(true);
    QSplitter *splitter = ListSplitter();
    splitter->setOrientation(bottom ? Qt::Vertical : Qt::Horizontal);
    // A third of the list panel, measured along the way the panels now stand.
    const int extent = bottom ? splitter->height() : splitter->width();
    // For example, a splitter 600 pixels long gives 400 to the list and 200 to the preview; at 100
    // pixels the split is 67 and 33, with the rounding going to the list.
    splitter->setSizes({extent - extent / 3, extent / 3});
    // Sizes set while the explorer is hidden are not final, so the placement counts as done only
    // when it ran on a visible explorer.
    m_placed = isVisible();
    PreviewMoved(bottom);
}

void TfPreviewExplorer::showEvent(QShowEvent *event)
{
    TfSimpleExplorer::showEvent(event);
    // The panel's third needs the size the explorer has once it is shown.
    if (!m_placed)
        SetPreviewAtBottom(m_bottom);
}
