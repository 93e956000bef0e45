/*
 * Times keystrokes into a text box whose preview follows the text, and registers the four zoom and
 * paint cases with Google Benchmark. The caller's run function builds the form and calls
 * BestKeystrokeSeconds with its text box and preview.
 */
#include "BenchKeystrokes.h"

#include "ui/FR_Preview.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>

double BestKeystrokeSeconds(benchmark::State &state, QPlainTextEdit *text, TfPreview *preview, bool ownSize,
                            bool paint)
{
    text->setPlainText(QStringLiteral("Sale 50%"));
    text->moveCursor(QTextCursor::End);
    auto *image = preview->findChild<TPreviewImage *>(QStringLiteral("imgPreview"));
    // The first picture fitted the zoom; the operator may zoom out to the display's own pixels.
    while (ownSize && preview->Zoom() > 1)
        preview->findChild<QToolButton *>(QStringLiteral("btnZoomOut"))->click();
    // Batch is even, so every batch ends with the text as it began: even keystrokes type A, odd
    // ones erase it.
    constexpr int Batch = 64;
    double best = 1e9;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Batch; ++i) {
            // Typing and taking back one letter keeps the text as long as it was.
            QTest::keyClick(text, i % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace);
            if (paint)
                image->repaint();
        }
        // Mean per keystroke of this batch; for example, 64 keystrokes in 32 ms give 0.5 ms, and
        // the lowest batch is kept.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9 / Batch);
    }
    // Records the zoom that was actually reached, so the fitted and own-size cases can be told
    // apart in the output.
    state.counters["zoom"] = preview->Zoom();
    return best;
}

void RegisterKeystrokeBenchmarks(const std::string &prefix,
                                 void (*run)(benchmark::State &, bool ownSize, bool paint))
{
    struct TCase
    {
        const char *Name;
        bool OwnSize, Paint;
    };
    for (const TCase &c :
         {TCase{"/preview_zoom1", true, false}, TCase{"/preview_zoom1_painted", true, true},
          TCase{"/preview_fitted_grid", false, false}, TCase{"/preview_fitted_grid_painted", false, true}})
        benchmark::RegisterBenchmark((prefix + c.Name).c_str(), run, c.OwnSize, c.Paint)
            ->Unit(benchmark::kMillisecond);
}
