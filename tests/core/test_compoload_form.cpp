/*
 * Checks the dialog that opens a composition file. SetUp saves a one-spot, three-frame composition
 * to a temporary folder. Each test runs the dialog modally on that path, then checks its result
 * code, the composition it filled, and the labels and progress bars it leaves behind.
 */
#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "core/forms/FR_CompoLoad.h"
#include "tests/support/TEnglishDM.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class CompoLoadFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TComposition source;
        source.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
        source.AddSpot();
        source.Spots[0].Name = "Intro";
        // Three frames of the display's pixel count, so the loaded spot must report 3 frames and
        // the frame bar must reach 3.
        for (int i = 0; i < 3; ++i)
            source.Spots[0].Frames.emplace_back(source.Size.PixelCount(), 17);
        path = dir.filePath("show.tvxpx5");
        ASSERT_TRUE(source.SaveToFile(path));
    }
    // Looks a child widget up by type and object name, giving nullptr when there is no such child.
    template <typename T> T *Child(QWidget &form, const char *name)
    {
        return form.findChild<T *>(QString::fromLatin1(name));
    }
    TEnglishDM dm;
    QTemporaryDir dir;
    QString path;
};
} // namespace

TEST_F(CompoLoadFormTest, LoadsAfterTheStartDelayAndShowsTheLastSpot)
{
    TComposition c;
    TfCompoLoad form(nullptr, path, c);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowTitle(), "Opening composition");
    EXPECT_EQ(Child<QLabel>(form, "lbCompoCaption")->text(), "Opening composition:");
    EXPECT_EQ(Child<QLabel>(form, "lbSpotCaption")->text(), "Spot:");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(form.exec(), TfCompoLoad::LoadSucceeded);
    // exec must not return before 500 ms have passed, as the test name requires of the start
    // delay.
    EXPECT_GE(clock.elapsed(), 500);
    ASSERT_EQ(c.GetSpotCount(), 1);
    EXPECT_EQ(c.Spots[0].GetFrameCount(), 3);
    // The spot label joins the spot's number, its name and its frame count.
    EXPECT_EQ(Child<QLabel>(form, "lbSpot")->text(), "1 : Intro (klatek: 3)");
    EXPECT_TRUE(Child<QLabel>(form, "lbCompoName")->text().endsWith("show.tvxpx5"));
    const auto *spots = Child<QProgressBar>(form, "pbSpots");
    EXPECT_EQ(spots->maximum(), 1);
    EXPECT_EQ(spots->value(), 1);
    const auto *frames = Child<QProgressBar>(form, "pbFrames");
    EXPECT_EQ(frames->maximum(), 3);
    EXPECT_EQ(frames->value(), 3);
}

TEST_F(CompoLoadFormTest, DamagedFileEndsWithTwoAndOneDefaultSpot)
{
    // Cutting the saved file to its first 60 bytes makes the load fail, yet the composition is
    // still left with one spot holding no frames.
    QFile::resize(path, 60);
    TComposition c;
    TfCompoLoad form(nullptr, path, c);
    EXPECT_EQ(form.exec(), TfCompoLoad::LoadFailed);
    ASSERT_EQ(c.GetSpotCount(), 1);
    EXPECT_EQ(c.Spots[0].GetFrameCount(), 0);
}
