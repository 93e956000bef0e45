#pragma once
// The about box: a borderless window with the program's picture, its logo and five lines. Enter,
// Esc, Space or the close picture close it; it can be dragged by its background and its texts.

#include <QDialog>

class QLabel;

class TFAbout : public QDialog
{
    Q_OBJECT
public:
    TFAbout(QWidget *owner, const QString &additional, const QString &rights, const QString &version,
            const QString &applicationName, const QString &fifth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap m_background;
    QLabel *imLogo;
    QLabel *imClose;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
