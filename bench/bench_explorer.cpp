// Stepping through twenty 12-megapixel JPEG pictures in the picture explorer: each preview, from
// the choice in the list to the painted picture, beside libjpeg alone decoding the same picture
// at the scale the preview needs, in the same run.

#include "BenchFloor.h"

#include "core/forms/uDM.h"
#include "platform/TJpegReader.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_ImageExplorer.h"
#include "ui/TPictureView.h"
#include "ui/logic/Uexplorerrules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {
// Twenty pictures of 4000 x 3000 pixels, the twelve megapixels of each picture.
constexpr int Pictures = 20;
constexpr int Width = 4000, Height = 3000;
// Each picture is timed this many times on both sides, and its best time is kept.
constexpr int Runs = 3;

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// libjpeg alone: the picture in memory decoded at the scale into 24-bit rows. The pictures are
// sound, so libjpeg's default error handling does.
bool DecodeAtScale(const QByteArray &jpeg, int numerator, std::vector<uint8_t> &pixels)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                 (unsigned long)jpeg.size());
    jpeg_read_header(&info, TRUE);
    // Asks for three bytes per pixel in blue, green, red order, which sets the row size computed
    // below.
    info.out_color_space = JCS_EXT_BGR;
    info.scale_num = unsigned(numerator);
    // Output is numerator/8 of the full size; a numerator of 2 turns 4000 x 3000 into 1000 x 750.
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    const size_t row = size_t(info.output_width) * 3;
    pixels.resize(row * info.output_height);
    // One scanline per call, written straight into its row of pixels.
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = pixels.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !pixels.empty();
}

struct TBench
{
    TTempHome home;
    TDM dm;
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/px5-bench-XXXXXX")};
    std::vector<QString> paths;
    std::vector<QByteArray> bytes;
    bool made = false;

    TBench()
    {
        dm.StartAborted = true;
        // Generates the pictures with ffmpeg's testsrc2 source as picture01.jpg to picture20.jpg,
        // the two-digit names rebuilt below.
        made =
            RunFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=s=%1x%2:r=1").arg(Width).arg(Height),
                       "-frames:v", QString::number(Pictures), "-q:v", "3", dir.filePath("picture%02d.jpg")});
        for (int i = 1; made && i <= Pictures; ++i) {
            paths.push_back(dir.filePath(QStringLiteral("picture%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
            QFile file(paths.back());
            // A file that fails to open stops the loop and clears made.
            made = file.open(QIODevice::ReadOnly);
            bytes.push_back(file.readAll());
        }
    }
};

void BM_StepThroughPictures(benchmark::State &state)
{
    TBench bench;
    if (!bench.made) {
        state.SkipWithError("ffmpeg could not make the pictures");
        return;
    }
    TfImageExplorer explorer;
    // A fixed window size keeps the preview's size, and so the decode scale, the same in every
    // run.
    explorer.resize(1200, 500);
    explorer.show();
    explorer.SetFolder(bench.dir.path());
    auto *list = explorer.findChild<QListView *>(QStringLiteral("lvFiles"));
    const auto entries = [list] { return list->model()->rowCount(list->rootIndex()); };
    // The preview is timed only once the list holds all twenty entries; otherwise the benchmark is
    // skipped.
    if (!SpinUntil([&] { return entries() == Pictures; })) {
        state.SkipWithError("the folder did not list its pictures");
        return;
    }
    auto *view = explorer.findChild<TPictureView *>(QStringLiteral("imgPreview"));
    const QRect shown = FitPictureRect({Width, Height}, view->size());
    // The libjpeg side decodes at the same scale the preview is given for this view size, so both
    // produce pictures of the same size.
    const int numerator = JpegScaleFor(Width, Height, shown.width(), shown.height());

    for (auto _ : state) {
        // Per-picture best times, starting high so that the first run always replaces them.
        std::vector<double> ours(Pictures, 1e9), floor(Pictures, 1e9);
        std::vector<uint8_t> pixels;
        bool ok = true;
        for (int run = 0; run < Runs; ++run)
            for (int i = 0; i < Pictures; ++i) {
                QElapsedTimer t;
                t.start();
                // The call comes before && ok, so the decode runs even after an earlier failure.
                ok = DecodeAtScale(bench.bytes[size_t(i)], numerator, pixels) && ok;
                floor[size_t(i)] = std::min(floor[size_t(i)], Seconds(t));
                // The operator steps to the next picture; the preview is painted before it counts.
                const QModelIndex entry = list->model()->index(i, 0, list->rootIndex());
                t.restart();
                // Selecting the row makes the explorer load that picture, and the repaint forces
                // the paint inside the timing.
                list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
                view->repaint();
                ours[size_t(i)] = std::min(ours[size_t(i)], Seconds(t));
                // Checks that the explorer really moved to the selected file.
                ok = explorer.FileName() == bench.paths[size_t(i)] && ok;
            }
        if (!ok) {
            state.SkipWithError("a picture was not previewed");
            return;
        }
        double sum = 0, floorSum = 0, worst = 0;
        for (int i = 0; i < Pictures; ++i) {
            sum += ours[size_t(i)];
            floorSum += floor[size_t(i)];
            // The worst ratio is taken per picture, so one slow preview shows even when the means
            // agree.
            worst = std::max(worst, ours[size_t(i)] / floor[size_t(i)]);
        }
        // The iteration time is the sum of the per-picture best times, while the ratio compares
        // per-picture means; 0.4 s over 20 pictures is 20 ms a picture.
        state.SetIterationTime(sum);
        ReportRatio(state, sum / Pictures, floorSum / Pictures, "Libjpeg");
        state.counters["worst_ratio"] = worst;
        std::printf(
            "%d pictures of %dx%d shown at %dx%d (scale %d/8): preview %.2f ms, libjpeg %.2f ms a picture, "
            "ratio %.2f, worst picture %.2f\n",
            Pictures, Width, Height, shown.width(), shown.height(), numerator, sum / Pictures * 1e3,
            floorSum / Pictures * 1e3, sum / floorSum, worst);
    }
}
} // namespace

BENCHMARK(BM_StepThroughPictures)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The offscreen platform lets the explorer show and paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
