#pragma once
// The program's question window: a question in a large font beside a question picture, its
// explanation, and, when asked for, a box that stops the question being asked again. Cream-
// coloured and on top of the program; sized to its texts.

#include <QDialog>

class QCheckBox;
class QFontMetrics;
class QLabel;
class QPushButton;
class QWidget;

class TfQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit TfQuestion(QWidget *owner = nullptr);

    // Asks through the message presenter, which shows this window; tests answer it there. A tick
    // in the "do not ask" box answered Yes clears *askAgain. True for Yes.
    static bool Ask(const QString &question, const QString &explanation, bool showDoNotAsk = false,
                    bool *askAgain = nullptr, const QString &caption = QString());

    // Fills and sizes the window; Exec then shows it modally and is true for Yes.
    void Prepare(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain);
    bool Exec(const QString &question, const QString &explanation, bool showDoNotAsk, bool *askAgain);
    void done(int result) override;

    // Lines a text takes when its words are laid out within the width; a word too wide for any
    // line keeps a line of its own, and line breaks in the text start new lines.
    static int CountLines(const QString &text, const QFontMetrics &metrics, int width);

private:
    QWidget *pHeader;
    QLabel *imQuestion;
    QLabel *lbQuestion;
    QLabel *lbExplanation;
    QCheckBox *cbDoNotAsk;
    QWidget *pFooter;
    QPushButton *btnYes;
    QPushButton *btnNo;
    bool *m_askAgain = nullptr;
};
