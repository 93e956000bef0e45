#pragma once
// Keystrokes into a text box whose preview follows every change: the time of one keystroke to
// the preview, at the display's own size or at the zoom the preview fitted.

#include <benchmark/benchmark.h>

#include <string>

class QPlainTextEdit;
class TfPreview;

// Fills the box with a short text, zooms the preview out to the display's own pixels when
// ownSize is set, then types and takes back one letter in batches (repainting the preview's
// picture after each when paint is set). The best mean seconds of a keystroke over the
// benchmark's iterations: the machine is shared, so the best batch is what the code costs.
double BestKeystrokeSeconds(benchmark::State &state, QPlainTextEdit *text, TfPreview *preview, bool ownSize,
                            bool paint);

// The four cases of such a benchmark, prefix + "/preview_zoom1", "/preview_zoom1_painted",
// "/preview_fitted_grid" and "/preview_fitted_grid_painted", in milliseconds.
void RegisterKeystrokeBenchmarks(const std::string &prefix,
                                 void (*run)(benchmark::State &, bool ownSize, bool paint));
