#pragma once
// An explorer with a preview panel beside the list (at its right, the default) or below it, with
// a splitter between them.

#include "ui/FR_SimpleExplorer.h"

class QLabel;
class TPictureView;

class TfPreviewExplorer : public TfSimpleExplorer
{
    Q_OBJECT
public:
    // True shows the tabs "Explorer" and "Settings"; false hides both and shows the explorer
    // page alone.
    void SetSettingsTabVisible(bool visible);
    bool PreviewAtBottom() const { return m_bottom; }
    void SetPreviewAtBottom(bool bottom);

protected:
    TfPreviewExplorer(const char *name, QStringList extensions, QWidget *parent);
    // The panel the derived explorer lays its preview out in.
    QWidget *PreviewPanel() const { return m_preview; }
    // Fills the panel with a picture view of the name above an information line ("lbInfo").
    TPictureView *AddPreviewWithInfoLine(const char *viewName, QLabel *&infoLine);
    virtual void PreviewMoved(bool bottom) { Q_UNUSED(bottom); }
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_preview;
    QAction *m_previewBottom;
    QAction *m_previewRight;
    bool m_bottom = false;
    bool m_placed = false;
};
