#pragma once
// The help window: one for the whole run, owned by the data module. It shows the help topic of
// the form that asked for it, in the language loaded, and stays on top of the program.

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
    // Translates the caption and shows the window without taking it away from where it is.
    void ShowHelp();
    QString Text() const;
    static QString TopicResource(const QString &topic, const QString &languageCode);

private:
    const TLanguageChanger &m_changer;
    THelpTitleStrip *m_title;
    QLabel *m_picture;
    QTextBrowser *m_text;
};
