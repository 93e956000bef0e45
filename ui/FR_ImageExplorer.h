#pragma once
// The picture explorer: lists pictures (.bmp, .jpg, .jpeg, .ico, .gif, .png), previews the one
// chosen with its size in pixels, and offers its placement and a background colour. Effects that
// take a set of pictures select several (SetMultiSelect).

#include "platform/TBitmap24.h"
#include "ui/FR_PreviewExplorer.h"

class QBoxLayout;
class QLabel;
class TColorBox;
class TPictureView;

class TfImageExplorer : public TfPreviewExplorer
{
    Q_OBJECT
public:
    explicit TfImageExplorer(QWidget *parent = nullptr);

    // The chosen picture; empty until one is chosen.
    QString FileName() const { return m_fileName; }
    // The placement code of the checked placement action (0 fill, 1 fit, 2 stretch, 3 tile,
    // 4 centre); 3 when none is checked.
    int Placement() const;
    uint32_t BackColor() const;
    TColorBox *ColorBox() const { return m_color; }
    // Empties the list and adds the selected files (not folders) in list order.
    void GetSelectedFiles(QStringList &files) const;
    void SetMultiSelect(bool multiSelect);
    void ApplyLanguage() override;

protected:
    void FileChosen(const QString &path) override;
    void PreviewMoved(bool bottom) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LoadPreview(const QString &path);
    void SelectAll();
    void InputChanged();

    QString m_fileName;
    QSize m_pictureSize;
    TPictureView *m_view;
    QLabel *m_size;
    QBoxLayout *m_previewLayout;
    QActionGroup *m_placements;
    QAction *m_selectAll;
    TColorBox *m_color;
};
