#pragma once
// A balloon tip under a field: an error icon, a bold title and a text, shown until the operator
// types, clicks elsewhere or a few seconds pass.

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLabel;

class TBalloonHint : public QFrame
{
    Q_OBJECT
public:
    explicit TBalloonHint(QWidget *owner);
    void ShowAt(QWidget *field, const QString &title, const QString &text);
    QString Title() const;
    QString Text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_text;
    QTimer m_hideTimer;
    QPointer<QWidget> m_field;
};
