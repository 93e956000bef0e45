#pragma once
// The composition's display kind, size and module type, and its mode. The display list offers
// the settings of a known display to copy; the kind and size are edited and checked by the
// docked kind-and-size form.

#include <QDialog>

#include <array>

class QAction;
class QRadioButton;
class QTreeWidget;
class TfDisplaysKindAndSize;

class TfCompoSetting : public QDialog
{
    Q_OBJECT
public:
    explicit TfCompoSetting(QWidget *owner);

    // 0 automatic, 1 daily, 2 weekly, 3 manual 1, 4 manual 2.
    int GetMode() const;
    TfDisplaysKindAndSize &KindAndSize() const { return *m_kindAndSize; }

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void FillDisplayList();
    void acDownloadExecute();
    void acOkExecute();

    QTreeWidget *lvDisplays;
    TfDisplaysKindAndSize *m_kindAndSize;
    std::array<QRadioButton *, 5> m_modes;
    QAction *acDownload;
    QAction *acOk;
    QAction *acCancel;
    QAction *acHelp;
};
