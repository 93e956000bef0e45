#pragma once
// The help window: one for the whole run, owned by the data module. It shows the help topic of
// the form that asked for it, in the language loaded, and stays on top of the program. It is read
// beside the window that asked for it, also when that one is modal, and Esc or its close button
// hides it.

#include <QDeadlineTimer>
#include <QWidget>

class TLanguageChanger;
class QLabel;
class QTextBrowser;

// The strip across the top of the help window with its "HELP" title.
class THelpTitleStrip : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TfHelp : public QWidget
{
    Q_OBJECT
public:
    explicit TfHelp(const TLanguageChanger &changer, QWidget *parent = nullptr);

    // Loads the topic of the form ("fCompoSetting", ...) in the loaded language; a topic that
    // does not exist in that language empties the text.
    void ShowTopic(const QString &topic);
    // Translates the caption and shows the window over the active one. A hidden window is first
    // placed beside that one, wholly inside the screen's free area; a shown one stays where it is.
    void ShowHelp();
    QString Text() const;
    static QString TopicResource(const QString &topic, const QString &languageCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A modal window blocks every window but those that belong to it: the help window asked for
    // from one belongs to it while it is shown.
    void FollowModalWindow(QWidget *modal);
    void PlaceBeside(const QWidget *opener);
    // The window manager frames the window only once it is shown; a frame that then reaches out
    // of the free area is moved back in.
    void KeepInside();

    QDeadlineTimer m_keepInsideUntil{0};
    const TLanguageChanger &m_changer;
    THelpTitleStrip *m_title;
    QLabel *m_picture;
    QTextBrowser *m_text;
};
