// The question window: its line count, its do-not-ask box, and the road from the message seam.

#include "core/Ulngmessages.h"
#include "core/forms/FR_Question.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "core/forms/Uwindowtitle.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// CountLines breaks at spaces: a word wider than the limit still takes one line, and the limits
// below are measured in the advance of "word " with its space.
TEST(QuestionWindow, CountsLinesByWords)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const int word = metrics.horizontalAdvance(QStringLiteral("word "));
    EXPECT_EQ(TfQuestion::CountLines(QString(200, QLatin1Char('x')), metrics, 50), 1) << "one long word";
    // The boundary: at exactly three such advances the three words take two lines, and one pixel
    // more keeps them on one.
    EXPECT_EQ(TfQuestion::CountLines(QStringLiteral("word word word"), metrics, 3 * word + 1), 1);
    EXPECT_EQ(TfQuestion::CountLines(QStringLiteral("word word word"), metrics, 3 * word), 2);
    // A limit of one advance leaves room for just one word per line, so four words give four
    // lines.
    EXPECT_EQ(TfQuestion::CountLines(QStringLiteral("word word word word"), metrics, word), 4);
    // Line breaks of the message texts start lines of their own.
    EXPECT_EQ(TfQuestion::CountLines(QStringLiteral("word\r\nword\nword"), metrics, 10 * word), 3);
}

namespace {
// Each test gets its own TEnglishDM; the sizing test switches the language through it.
class QuestionWindowTest : public testing::Test
{
protected:
    TEnglishDM dm;
};
} // namespace

TEST_F(QuestionWindowTest, DoNotAskAnsweredYesClearsTheFlag)
{
    struct Case
    {
        bool tick;
        bool yes;
        bool flagAfter;
    };
    // Only a ticked box answered Yes clears the flag; No leaves it set whether ticked or not, and
    // so does Yes without the tick.
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true},
                         Case{false, false, true}}) {
        // The flag starts true in every case, so a false afterwards can only come from the window.
        bool askAgain = true;
        TfQuestion window;
        // The last two arguments show the box and hand over the flag it writes.
        window.Prepare("Do you want to add a blank special frame?", "No option is selected.", true,
                       &askAgain);
        window.show();
        auto *box = Child<QCheckBox>(window, "cbDoNotAsk");
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "Do not ask me this question");
        if (c.tick)
            box->click();
        // The answer button closes the dialog, Yes accepting and No rejecting it.
        Child<QPushButton>(window, c.yes ? "btnYes" : "btnNo")->click();
        EXPECT_EQ(window.result(), c.yes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(askAgain, c.flagAfter) << "tick " << c.tick << " yes " << c.yes;
    }
}

TEST_F(QuestionWindowTest, SizedToItsTextsAndOnTop)
{
    TfQuestion window;
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // With false and no flag the box stays hidden; the height taken next is the baseline for the
    // longer explanation below.
    window.Prepare("Do you want to set the composition parameters now?", "Short.", false, nullptr);
    EXPECT_FALSE(Child<QCheckBox>(window, "cbDoNotAsk")->isVisibleTo(&window));
    const int shortHeight = window.height();
    // The width never falls below 360 pixels, even for short texts.
    EXPECT_GE(window.width(), 360);
    // A caption longer than that widens the window, so that the title bar shows it whole.
    window.setWindowTitle(QString(60, QLatin1Char('W')));
    window.Prepare("Do you want to set the composition parameters now?", "Short.", false, nullptr);
    EXPECT_GE(window.width(), TitleBarWidth(&window));
    window.setWindowTitle(QApplication::applicationName());
    // With the box shown and LngMessages[208] as explanation the window must grow taller than the
    // baseline.
    window.Prepare("Do you want to set the composition parameters now?", LngMessages[208], true, nullptr);
    EXPECT_GT(window.height(), shortHeight);
    // Every line of the explanation fits its label.
    auto *explanation = Child<QLabel>(window, "lbExplanation");
    EXPECT_GE(explanation->height(), explanation->heightForWidth(explanation->width()));
    EXPECT_EQ(Child<QPushButton>(window, "btnYes")->text(), "Yes");
    SaveScreenshot(&window, "question_EN");

    // The code is set before SetLanguage, which must succeed before LngMessages and the button
    // texts turn French.
    dm.AppSettings.LanguageCode = "FR";
    ASSERT_TRUE(dm.SetLanguage());
    TfQuestion french;
    french.setWindowTitle(LngMessages[206]);
    french.Prepare(LngMessages[237], LngMessages[238], true, nullptr);
    EXPECT_EQ(Child<QPushButton>(french, "btnNo")->text(), "Non");
    SaveScreenshot(&french, "question_FR");
}

TEST_F(QuestionWindowTest, AskGoesThroughThePresenter)
{
    {
        // The recorder serves only this block; Answer gives Yes with the second argument true,
        // after which Ask clears the flag as a ticked box would.
        TRecordingPresenter recorder;
        recorder.Answer(eAnswer::Yes, true);
        bool askAgain = true;
        // Ask returns true for Yes, and the caption passed last arrives as the recorded message's
        // Title.
        EXPECT_TRUE(TfQuestion::Ask("question", "explanation", true, &askAgain, "Composition parameters"));
        EXPECT_FALSE(askAgain);
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(recorder.Messages()[0].Text, "question");
        EXPECT_EQ(recorder.Messages()[0].Title, "Composition parameters");
    }
    // The program's own presenter shows this window.
    auto previous = SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    QString caption;
    // A zero timer fires once Ask's modal loop runs and finds the question window as the active
    // modal widget; it ticks the box and answers Yes as an operator would.
    QTimer::singleShot(0, [&caption] {
        auto *window = qobject_cast<TfQuestion *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        Child<QCheckBox>(*window, "cbDoNotAsk")->click();
        Child<QPushButton>(*window, "btnYes")->click();
    });
    bool askAgain = true;
    EXPECT_TRUE(TfQuestion::Ask("question", "explanation", true, &askAgain, "Caption"));
    EXPECT_FALSE(askAgain);
    EXPECT_EQ(caption, "Caption");
    SetMessagePresenter(previous);
}
