// The memory-card estimate against the display simulator's UDP side on 127.0.0.1.

#include "devices/forms/FR_EstMemAmount.h"
#include "devices/forms/FR_GetCardSize.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The label and value are copied out of each pie slice, so they are still there when the chart is
// redrawn.
struct TSlice
{
    QString Label;
    qreal Value;
};

class EstMemAmountTest : public testing::Test
{
protected:
    EstMemAmountTest()
    {
        TPX5Display display;
        display.IP = QStringLiteral("127.0.0.1");
        display.Name = QStringLiteral("hall");
        DM->Displays = {display};
        AddSpot("intro", 10);
    }

    void AddSpot(const QString &name, size_t frames)
    {
        DM->Composition.AddSpot();
        DM->Composition.Spots.back().Name = name;
        // New frames are copies of TFrm(1, 40).
        DM->Composition.Spots.back().Frames.resize(frames, TFrm(1, 40));
    }

    std::unique_ptr<TfEstMemAmount> Estimate(const TDisplaySimulator &sim, int timeoutMs = 10000)
    {
        auto form = std::make_unique<TfEstMemAmount>(nullptr);
        // The card-size query is sent to the simulator's UDP port with the given timeout. The
        // first row is selected so that Estimate has a display to ask.
        form->CardSizeQuery().QueryPort = sim.Udp().Port();
        form->CardSizeQuery().TimeoutMs = timeoutMs;
        auto *list = Child<QTreeWidget>(*form, "lvDisplays");
        list->setCurrentItem(list->topLevelItem(0));
        form->resize(900, 420);
        form->show();
        return form;
    }

    static std::vector<TSlice> Run(TfEstMemAmount &form)
    {
        auto *series =
            qobject_cast<QPieSeries *>(Child<QChartView>(form, "Chart")->chart()->series().value(0));
        auto *estimate = Child<QAction>(form, "acEstimate");
        estimate->trigger();
        // The action is disabled while the query runs and enabled again when it ends. Only then
        // are the slices read.
        EXPECT_FALSE(estimate->isEnabled()) << "one query at a time";
        EXPECT_TRUE(SpinUntil([&] { return estimate->isEnabled(); }));
        std::vector<TSlice> slices;
        for (const QPieSlice *slice : series->slices())
            slices.push_back({slice->label(), slice->value()});
        return slices;
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
};

} // namespace

TEST_F(EstMemAmountTest, EachSpotTakesItsShareOfTheCardTheDisplayNames)
{
    TDisplaySimulator sim;
    auto form = Estimate(sim);
    const QTreeWidgetItem *row = Child<QTreeWidget>(*form, "lvDisplays")->topLevelItem(0);
    EXPECT_EQ(row->text(0), "127.0.0.1");
    EXPECT_EQ(row->text(1), "hall");
    std::vector<TSlice> slices = Run(*form);
    ASSERT_EQ(slices.size(), 2u);
    // The simulator's card gives 1048576 KB. Taking 500 and intro's 485 leaves 1047591.
    EXPECT_EQ(slices[0].Value, 485);
    EXPECT_EQ(slices[0].Label, "0.05 % intro");
    EXPECT_EQ(slices[1].Value, 1047591);
    EXPECT_EQ(slices[1].Label, "99.95 % Remaining space");
    EXPECT_EQ(form->windowTitle(), "Estimate the controller's memory use");
    EXPECT_TRUE(presenter.Messages().empty());

    // A composition larger than the card: nothing is left, and the legend says by how much.
    AddSpot("long", 11000);
    // A card of 512 MB is 524288 KB, and 500 less is 523788. Intro's 485 plus long's 533500 is
    // 533985, which is 10197 more than the card holds.
    sim.Udp().SetAnswers({SimRecord(ditCardSize, 512, 4)});
    slices = Run(*form);
    ASSERT_EQ(slices.size(), 3u);
    // 11000 frames take 533500, which is 48.5 each, the same rate as intro's 485 for 10 frames.
    EXPECT_EQ(slices[1].Value, 533500);
    EXPECT_EQ(slices[2].Value, 0);
    EXPECT_TRUE(slices[2].Label.endsWith("No space left: 10197 KB too much"))
        << slices[2].Label.toStdString();
    SaveScreenshot(form.get(), "estimate_pie");
}

// Estimate pressed from the keyboard has the focus again once the card size has come.
TEST_F(EstMemAmountTest, EstimatePressedByKeyHasTheFocusAgainAfterTheQuery)
{
    TDisplaySimulator sim;
    auto form = Estimate(sim);
    auto *button = Child<QPushButton>(*form, "btnEstimate");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(SpinUntil([&] { return button->isEnabled(); }));
    EXPECT_TRUE(presenter.Messages().empty());
    // After the query, the focus is back on the button that started it.
    EXPECT_EQ(form->focusWidget(), button);
}

TEST_F(EstMemAmountTest, WithoutACardSizeTheOperatorChoosesOne)
{
    struct TCase
    {
        const char *Name;
        std::vector<QByteArray> Answers;
        QString Host;
        int TimeoutMs;
        QString Message; // empty: none
    };
    // Each case fails to give a usable card size in its own way. Silence and an empty address show
    // an error first, while a size of 0 only opens the chooser.
    const TCase cases[] = {
        {"silence", {}, "127.0.0.1", 300, "The device did not return data"},
        {"card size 0", {SimRecord(ditCardSize, 0, 4)}, "127.0.0.1", 10000, QString()},
        {"no address", {}, "", 10000, "Unable to connect"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        presenter.Clear();
        DM->Displays[0].IP = c.Host;
        TDisplaySimulator sim;
        sim.Udp().SetAnswers(c.Answers);
        auto form = Estimate(sim, c.TimeoutMs);
        int chooserShown = 0;
        TModalWatcher<TfGetCardSize> chooser([&](TfGetCardSize &dialog) {
            ++chooserShown;
            auto *sizes = Child<QComboBox>(dialog, "cbSize");
            EXPECT_EQ(sizes->currentText(), "512 MB");
            EXPECT_EQ(sizes->count(), 5);
            // The first time, the third size, 2048 MB, is chosen. The second time, the chooser is
            // cancelled.
            if (chooserShown == 1) {
                SaveScreenshot(&dialog, "estimate_choose_size");
                sizes->setCurrentIndex(2);
                EXPECT_EQ(dialog.CardSize(), 2048u);
                dialog.accept();
            } else {
                dialog.reject();
            }
            return true;
        });
        std::vector<TSlice> slices = Run(*form);
        EXPECT_EQ(chooserShown, 1);
        ASSERT_EQ(slices.size(), 2u);
        // 2048 MB is 2097152 KB. Taking 500 and intro's 485 leaves the remaining slice.
        EXPECT_EQ(slices[1].Value, 2048 * 1024 - 500 - 485);
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(presenter.Messages().empty());
        } else {
            ASSERT_EQ(presenter.Messages().size(), 1u);
            EXPECT_EQ(presenter.Messages()[0].Text, c.Message);
            EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
        }
        // Cancel in the chooser ends the estimate without a chart.
        slices = Run(*form);
        EXPECT_EQ(chooserShown, 2);
        EXPECT_TRUE(slices.empty());
    }
}

TEST_F(EstMemAmountTest, RefusesWithoutADisplayOrAFrame)
{
    TDisplaySimulator sim;
    // This form is built without Estimate, so no display row is selected. Estimate refuses before
    // any query is sent.
    TfEstMemAmount form(nullptr);
    Child<QAction>(form, "acEstimate")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Text, "Select the display");
    EXPECT_EQ(sim.Udp().Queries(), 0);

    presenter.Clear();
    DM->Composition.Spots.clear();
    // With no spots, the estimate stops with an info message.
    EstimateMemoryUsage(nullptr);
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Info);
    EXPECT_EQ(presenter.Messages()[0].Text, "An empty composition cannot be checked");
}

TEST_F(EstMemAmountTest, ClosingDuringAQueryDropsIt)
{
    TDisplaySimulator sim;
    // No answers are set, so the query keeps waiting until it is closed or its timeout ends.
    sim.Udp().SetAnswers({});
    auto form = Estimate(sim);
    Child<QAction>(*form, "acEstimate")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return sim.Udp().Queries() == 1; }));
    // The override cursor shows the query is under way.
    EXPECT_TRUE(QApplication::overrideCursor());
    form->close();
    // Nothing can come of it any more: no message, no chooser over a closed window.
    EXPECT_FALSE(form->CardSizeQuery().Running());
    EXPECT_FALSE(QApplication::overrideCursor());
}
