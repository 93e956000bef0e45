// Painting the main window's frames strip and spot list: what is shown must cost the same
// whatever the spot or the composition holds beyond it. Each benchmark paints the short and the
// long case alternately in the same run and prints their ratio, beside the ratio of the long
// case to copying the pixels it shows.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_Main.h"
#include "ui/TPaintBox.h"
#include "ui/TSpotListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <algorithm>

namespace {
// 6 x 1 modules: 96 x 8 pixels, wide enough that every cell is the display's width + 10 wide,
// however many digits the frame numbers have.
constexpr int Modules = 6;

struct TBenchWindow
{
    TTempHome home;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
    TBenchWindow()
    {
        dm = std::make_unique<TDM>();
        dm->StartAborted = true;
        dm->AppSettings.LanguageCode = QStringLiteral("EN");
        dm->Configured = true;
        dm->Composition.SetDisplaySettings(Modules, 1, edtRectangle, ebtTVX30);
        dm->Generator->SetDisplayGeometry(&dm->Composition.Size);
        window = std::make_unique<TfMain>(QStringList{QStringLiteral("pixmere5")});
        // At its smallest the strip shows fewer cells than the short spot has frames.
        window->resize(1024, 768);
        window->show();
        QCoreApplication::processEvents();
    }
    TComposition &Composition() { return dm->Composition; }
    TPaintBox *Strip() { return window->findChild<TPaintBox *>(QStringLiteral("pbFrames")); }
    TSpotListView *Spots() { return window->findChild<TSpotListView *>(QStringLiteral("lvSpots")); }
};

std::unique_ptr<TBenchWindow> Bench;

TFrm Frame(const TSizeHelper &size, uint32_t i)
{
    TFrm frame(size.PixelCount(), 40 + i % 100);
    std::fill(frame.Pixels.begin(), frame.Pixels.end(), uint8_t(i * 37));
    frame.Selected = i % 3 == 0;
    return frame;
}

constexpr int PaintsPerCase = 50;

// Seconds of one paint of the widget's region, as its paint event would paint it on the screen.
double PaintSeconds(QWidget *widget, QImage &picture, const QRegion &region)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < PaintsPerCase; ++i)
        widget->render(&picture, QPoint(), region, QWidget::DrawChildren);
    return double(t.nsecsElapsed()) / 1e9 / PaintsPerCase;
}

// Spot 0 with few frames, spot 1 with the most a spot takes; the strip shows each from the middle.
void BM_StripPaint(benchmark::State &state)
{
    TComposition &composition = Bench->Composition();
    while (composition.GetSpotCount() < 2)
        composition.AddSpot();
    const int counts[] = {10, GlobalDefs::MaxFrameCount};
    for (int s = 0; s < 2; ++s) {
        composition.Spots[size_t(s)].Frames.clear();
        for (int i = 0; i < counts[s]; ++i)
            composition.Spots[size_t(s)].Frames.push_back(Frame(composition.Size, uint32_t(i)));
    }
    Bench->window->RefreshSpotList();
    TPaintBox *strip = Bench->Strip();
    QImage picture(strip->size(), QImage::Format_ARGB32_Premultiplied);
    auto *list = Bench->Spots();
    QScrollBar *bar = Bench->window->findChild<QScrollBar *>(QStringLiteral("sbFrames"));
    double seconds[2] = {0, 0};
    int64_t runs = 0;
    for (auto _ : state) {
        for (int s = 0; s < 2; ++s) {
            list->setCurrentItem(list->topLevelItem(s));
            bar->setValue(bar->maximum() / 2);
            seconds[s] += PaintSeconds(strip, picture, QRegion(strip->rect()));
        }
        ++runs;
    }
    const int shown = std::min(counts[0], strip->width() / (composition.Size.PixelWidth + 10 + 5));
    state.counters["cells"] = shown;
    state.counters["ms_10"] = seconds[0] / double(runs) * 1e3;
    state.counters["long_to_short"] = seconds[1] / seconds[0];
    ReportRatio(state, seconds[1] / double(runs),
                MemcpySeconds(size_t(shown) * size_t(composition.Size.PixelCount()) * 3), "memcpy");
}

// The same five rows painted in a list of 5 spots and in one of 512.
void BM_SpotListPaint(benchmark::State &state)
{
    TComposition &composition = Bench->Composition();
    auto *list = Bench->Spots();
    QImage picture(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion rows(0, 0, list->viewport()->width(), 5 * TSpotListView::RowHeight);
    const int counts[] = {5, 512};
    double seconds[2] = {0, 0};
    int64_t runs = 0;
    for (auto _ : state) {
        for (int s = 0; s < 2; ++s) {
            composition.Spots.resize(1);
            while (composition.GetSpotCount() < counts[s])
                composition.AddSpot();
            Bench->window->RefreshSpotList();
            list->scrollToTop();
            seconds[s] += PaintSeconds(list->viewport(), picture, rows);
        }
        ++runs;
    }
    state.counters["ms_5"] = seconds[0] / double(runs) * 1e3;
    state.counters["long_to_short"] = seconds[1] / seconds[0];
    ReportRatio(state, seconds[1] / double(runs), MemcpySeconds(size_t(picture.sizeInBytes())), "memcpy");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench = std::make_unique<TBenchWindow>();
    benchmark::RegisterBenchmark("StripPaint/10_against_65535_frames", BM_StripPaint)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpotListPaint/5_against_512_spots", BM_SpotListPaint)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench.reset();
    return 0;
}
