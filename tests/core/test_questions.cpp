/*
 * Drives the question helpers through a recording presenter: answers queued with Answer are taken
 * in order by each Ask call, and each question asked is recorded with its kind, text and caption.
 * The second test checks how the do-not-ask flag is passed back to the caller.
 */
#include "core/Umsgroutines.h"
#include "tests/support/TRecordingPresenter.h"

#include <gtest/gtest.h>

TEST(QuestionSeam, AnswersComeFromTheQueueAndUnansweredOnesGoNowhere)
{
    TRecordingPresenter recorder;
    recorder.Answer(eAnswer::Yes);
    recorder.Answer(eAnswer::Cancel);
    // The queue holds Yes then Cancel, and this first question takes the Yes.
    EXPECT_EQ(AskYesNo("delete?"), eAnswer::Yes);
    // Cancel is no answer of a Yes/No box.
    EXPECT_EQ(AskYesNo("again?", eMessageKind::Warning), eAnswer::No);
    EXPECT_EQ(AskYesNoCancel("save?"), eAnswer::Cancel);
    // With the queue empty, AskQuestion returns false. All four questions are still recorded, with
    // AskQuestion's text as Text and its explanation as Caption.
    EXPECT_FALSE(AskQuestion("question", "explanation"));
    ASSERT_EQ(recorder.Messages().size(), 4u);
    EXPECT_EQ(recorder.Messages()[0].Kind, eMessageKind::Question);
    EXPECT_EQ(recorder.Messages()[3].Text, "question");
    EXPECT_EQ(recorder.Messages()[3].Caption, "explanation");
}

TEST(QuestionSeam, DoNotAskClearsTheFlagOnlyWithYes)
{
    TRecordingPresenter recorder;
    bool askAgain = true;
    // The second argument to Answer ticks the do-not-ask box. With No the caller's flag stays
    // true; with Yes it is cleared.
    recorder.Answer(eAnswer::No, true);
    EXPECT_FALSE(AskQuestion("q", "e", true, &askAgain));
    EXPECT_TRUE(askAgain);
    recorder.Answer(eAnswer::Yes, true);
    EXPECT_TRUE(AskQuestion("q", "e", true, &askAgain));
    EXPECT_FALSE(askAgain);
}
