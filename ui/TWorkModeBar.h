#pragma once
// The toolbars of the work modes across the top of the main window. Their buttons are drawn as
// tabs standing on the page below: the checked mode's tab stands up and open, the others sit
// lower, filled silver; the caption turns blue under the mouse.

#include <QTimer>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class TImageList;

class TWorkModeButton : public QToolButton
{
    Q_OBJECT
public:
    TWorkModeButton(const TImageList &images, const TImageList &disabledImages, QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetHovered(bool hovered);
    // The window system does not always report the pointer leaving (a modal window or a menu
    // opening meanwhile, the pointer leaving the window): while hovered the pointer is looked at.
    void CheckPointer();

    const TImageList &m_images;
    const TImageList &m_disabledImages;
    bool m_hovered = false;
    QTimer m_pointerCheck;
};

class TWorkModeBar : public QWidget
{
    Q_OBJECT
public:
    TWorkModeBar(const TImageList &images, const TImageList &disabledImages, QWidget *parent);
    // A button for the action; its picture is the action's "ImageIndex" in the bar's lists.
    TWorkModeButton *AddAction(QAction *action);
    // Room left of the first button.
    void SetIndent(int indent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TImageList &m_images;
    const TImageList &m_disabledImages;
    QHBoxLayout *m_layout;
};
