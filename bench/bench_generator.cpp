// Generating an effect's whole frame list against copying the same frame bytes once, on a small
// display and on one near the largest the controller takes; and the live text preview against
// copying one frame. Decoded pictures and the coverage of large text at each place are kept
// between generations, so each generation benchmark also reports its first run, with nothing kept
// yet (ratio_cold). Beside that selection with inputs of its own, every variant of the catalogue
// is generated with the inputs the main window gives a new effect (AsTheWindowMakesIt), one after
// another as an operator would try them, with the page faults of each generation.

#include "BenchFloor.h"

#include "core/Uglobaldefs.h"
#include "core/forms/uDM.h"
#include "generation/TPictureCache.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TTempHome.h"
#include "ui/FRM_Effect.h"
#include "ui/FR_ImageChooser.h"
#include "ui/FR_ImageExplorer.h"
#include "ui/FR_Main.h"
#include "ui/logic/Ueffectflow.h"
#include "ui/logic/Ueffecttiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {
struct TBenchEffect
{
    const char *Name;
    eEffectType Id;
    int Variant;
    TEffectParams Params;
    TEffectSettings Settings = {};
    // Display-sized picture files of a picture-set effect.
    int Pictures = 0;
};

// One line per renderer variant; later renderers add theirs here.
const TBenchEffect Effects[] = {
    {"Static/plain", eefStatic, 0, {}},
    {"Static/fade", eefStatic, 1, {}},
    {"Static/still_background", eefStatic, 2, {}},
    {"Static/blur", eefStatic, 3, {}},
    {"Static/scramble", eefStatic, 4, {}},
    {"Static/grey_noise", eefStatic, 5, {}},
    {"Static/colour_noise", eefStatic, 6, {}},
    {"Plasma/0", eefPlasma, 0, {}},
    {"Plasma/5", eefPlasma, 5, {}},
    {"Blink/foreground", eefBlink, 0, {{"Repeats", 4}, {"FRG", 1}, {"BKG", 0}}},
    {"Blink/background", eefBlink, 1, {{"Repeats", 4}, {"FRG", 0}, {"BKG", 1}}},
    {"Blink/both", eefBlink, 2, {{"Repeats", 4}, {"FRG", 1}, {"BKG", 1}}},
    {"Move/right_to_left", eefMove, 0, {{"Direction", 0}}},
    {"Move/left_to_right", eefMove, 1, {{"Direction", 1}}},
    {"Move/top_to_bottom", eefMove, 2, {{"Direction", 2}}},
    {"Move/bottom_to_top", eefMove, 3, {{"Direction", 3}}},
    {"MoveInOut/entry_right", eefMove_In_Out, 0, {{"Direction", 0}, {"Show", 0}}},
    {"MoveInOut/entry_left", eefMove_In_Out, 1, {{"Direction", 1}, {"Show", 1}}},
    {"MoveInOut/entry_top", eefMove_In_Out, 2, {{"Direction", 2}, {"Show", 1}}},
    {"MoveInOut/entry_bottom", eefMove_In_Out, 3, {{"Direction", 3}, {"Show", 0}}},
    {"Zoom/0_to_1", eefZoom, 0, {{"From", 0}, {"To", 1}}},
    {"Zoom/1_to_3", eefZoom, 1, {{"From", 1}, {"To", 3}}},
    {"Zoom/3_to_1", eefZoom, 2, {{"From", 3}, {"To", 1}}},
    {"Zoom/1_to_0", eefZoom, 3, {{"From", 1}, {"To", 0}}},
    {"Shutters/left_to_right", eefShutters, 0, {{"Direction", 1}}},
    {"Shutters/right_to_left", eefShutters, 1, {{"Direction", 0}}},
    {"Shutters/top_to_bottom", eefShutters, 2, {{"Direction", 2}}},
    {"Shutters/bottom_to_top", eefShutters, 3, {{"Direction", 3}}},
    {"Stripes/disappear_across", eefStripes, 0, {{"Direction", 1}}},
    {"Stripes/expose_across", eefStripes, 1, {{"Direction", 0}}},
    {"Stripes/disappear_down", eefStripes, 2, {{"Direction", 2}}},
    {"Stripes/expose_down", eefStripes, 3, {{"Direction", 3}}},
    {"Flare/left_to_right", eefFlare, 0, {{"Direction", 1}}},
    {"Flare/right_to_left", eefFlare, 1, {{"Direction", 0}}},
    {"Flare/top_to_bottom", eefFlare, 2, {{"Direction", 2}}},
    {"Flare/bottom_to_top", eefFlare, 3, {{"Direction", 3}}},
    {"ImageTransform/cross_fade", eefImageTransform, 0, {{"Direction", 1}}},
    {"ImageTransform/wipe_1", eefImageTransform, 1, {{"Direction", 1}}},
    {"ImageTransform/wipe_0", eefImageTransform, 2, {{"Direction", 0}}},
    {"ImageTransform/wipe_2", eefImageTransform, 3, {{"Direction", 2}}},
    {"ImageTransform/wipe_3", eefImageTransform, 4, {{"Direction", 3}}},
    {"ImageTransform/dissolve", eefImageTransform, 5, {{"Direction", 3}}},
    {"Reveal3/from_left", eefReveal3, 0, {{"Direction", 1}, {"Show", 1}}},
    {"Reveal3/from_right", eefReveal3, 1, {{"Direction", 0}, {"Show", 1}}},
    {"Reveal3/from_top", eefReveal3, 2, {{"Direction", 2}, {"Show", 1}}},
    {"Reveal3/from_bottom_hiding", eefReveal3, 7, {{"Direction", 3}, {"Show", 0}}},
    {"Reveal4/show", eefReveal4, 0, {{"Show", 1}}},
    {"Reveal4/hide", eefReveal4, 1, {{"Show", 0}}},
    {"Pictures/20", eefPictures, 1, {{"Speed", 500}}, {}, 20},
    {"Rotate/clockwise_10", eefRotate, 0, {{"Clockwise", 0}, {"FramesCount", 10}}},
    {"Rotate/counterclockwise_100", eefRotate, 5, {{"Clockwise", 1}, {"FramesCount", 100}}},
    {"TextReflect/right_to_left",
     eefTextReflect,
     0,
     {{"Direction", 0}},
     {{"Transparency", {estSlider, 236, 32, nullptr, {}}}}},
    {"TextReflect/top_to_bottom",
     eefTextReflect,
     2,
     {{"Direction", 2}},
     {{"Transparency", {estSlider, 236, 32, nullptr, {}}}}},
    {"LasVegas/ramp", eefLasVegas, 0, {{"Clockwise", 0}}},
    {"LasVegas/random", eefLasVegas, 7, {{"Clockwise", 1}}},
    {"Laser/from_left", eefLaser, 1, {{"Direction", 1}}},
    {"Laser/from_bottom", eefLaser, 3, {{"Direction", 3}}},
    {"Winter/1", eefWinter, 0, {{"Duration", 1}}},
    {"Winter/3", eefWinter, 2, {{"Duration", 3}}},
    {"RandomDisappear/20", eefRandomDisappear, 0, {{"Show", 1}, {"Treshold", 20}}},
    {"RandomDisappear/60", eefRandomDisappear, 3, {{"Show", 0}, {"Treshold", 60}}},
    {"Mosaic/coarser", eefMosaic, 0, {{"Show", 1}}},
    {"Mosaic/clearer", eefMosaic, 1, {{"Show", 0}}},
};

QString BenchFont()
{
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    return id < 0 ? QStringLiteral("DejaVu Sans") : QFontDatabase::applicationFontFamilies(id).value(0);
}

// The settings that the strip, tile and two-picture effects need: 8 strips or tiles each way,
// the text on every frame, a yellow flare; and two readable pictures for the transitions.
void ChooseSettingsAndPictures(TEffectGenerator &gen, const TBenchEffect &effect, const QTemporaryDir &dir)
{
    TEffectCreationHelper &in = *gen.Creation;
    for (TEffect &e : gen.Effects) {
        if (e.Id != effect.Id)
            continue;
        for (auto &[name, setting] : e.Settings)
            setting.Value = name == "Flare" ? 0x00FFFF : name == "TextPlacement" ? 0 : 8;
        in.Settings = &e.Settings;
        if (e.ContentMask & eckTwoPictures)
            in.ContentKind = eckTwoPictures;
    }
    int n = 0;
    for (TEffectImageOptions *picture : {&in.Picture1, &in.Picture2}) {
        QImage image(gen.Width, gen.Height, QImage::Format_RGB32);
        image.fill(n == 0 ? Qt::darkGreen : Qt::darkMagenta);
        picture->Path = dir.filePath(QStringLiteral("picture%1.png").arg(n++));
        image.save(picture->Path);
    }
}

// A generator on a w x h display with a short text in DejaVu Sans over the default gradient.
struct TBenchGenerator
{
    TSizeHelper size;
    TEffectGenerator gen;
    TBenchGenerator(int w, int h)
    {
        // Modules of one 16 x 8 board, so the snow counts the boards across.
        size.Set(w / GlobalDefs::BoardPixelWidth, h / GlobalDefs::BoardPixelHeight, edtRectangle, ebtTVX30);
        gen.SetDisplayGeometry(&size);
        TEffectTextOptions &t = gen.Creation->Text1;
        static const QString font = BenchFont();
        t.FontName = font;
        t.Text = QStringLiteral("Sale 50%");
        t.TextLength = uint32_t(t.Text.size());
    }
};

// The fastest run against the copy, which is the fastest of a few copies, so a loaded machine's
// pauses fall out of both sides alike; the mean of all runs beside it.
struct TRunTimes
{
    double Total = 0, Best = 0, First = 0;
    int64_t Runs = 0;
    void Add(double seconds)
    {
        Total += seconds;
        if (Runs == 0)
            First = seconds;
        Best = Runs++ == 0 ? seconds : std::min(Best, seconds);
    }
    void Report(benchmark::State &state, double floor, bool reportFirst = false) const
    {
        const double mean = Runs > 0 ? Total / double(Runs) : 0;
        state.counters["ratio_mean"] = floor > 0 ? mean / floor : 0;
        if (reportFirst)
            state.counters["ratio_cold"] = floor > 0 ? First / floor : 0;
        ReportRatio(state, Best, floor, "memcpy");
    }
};

void BM_Generate(benchmark::State &state, const TBenchEffect *effect, int w, int h)
{
    TBenchGenerator b(w, h);
    TEffectCreationHelper &in = *b.gen.Creation;
    in.EffectId = effect->Id;
    in.VariantIndex = effect->Variant;
    in.Params = effect->Params;
    QTemporaryDir dir;
    ChooseSettingsAndPictures(b.gen, *effect, dir);
    // An entry's own settings replace the catalogue's where it names them.
    TEffectSettings settings = !effect->Settings.empty() ? effect->Settings
                               : in.Settings             ? *in.Settings
                                                         : TEffectSettings{};
    in.Settings = &settings;
    if (effect->Pictures > 0) {
        QImage picture(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y, qRgb(x * 5 % 256, y * 3 % 256, (x + y) % 256));
        for (int i = 0; i < effect->Pictures; ++i) {
            in.Pictures.append(dir.filePath(QStringLiteral("%1.png").arg(i)));
            picture.save(in.Pictures.back());
        }
        in.ContentKind = eckPicture;
    }
    TRunTimes times;
    size_t frames = 0;
    TPictureCache::Shared().Clear();
    for (auto _ : state) {
        b.gen.Frames.clear();
        QElapsedTimer timer;
        timer.start();
        uint8_t result = 0;
        b.gen.Generate(result);
        times.Add(double(timer.nsecsElapsed()) / 1e9);
        frames = b.gen.Frames.size();
        benchmark::DoNotOptimize(b.gen.Frames.data());
    }
    const size_t bytes = frames * size_t(w) * size_t(h) * 3;
    state.counters["frames"] = double(frames);
    times.Report(state, MemcpySeconds(bytes), true);
}

// Every variant of the catalogue as the main window makes it for a new effect: its tiles are
// clicked in the editor, which builds the generator's inputs from its default text options and
// settings with a short text typed in (and pictures chosen where the source needs them); then the
// generation is repeated with those inputs.
struct TMainWindowBench
{
    TTempHome home;
    TRecordingPresenter presenter;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
    QString pictures;
    int effect = -1;

    TMainWindowBench()
    {
        dm = std::make_unique<TDM>();
        dm->AppSettings.LanguageCode = QStringLiteral("EN");
        dm->Configured = true;
        dm->Composition.SetDisplaySettings(16, 8, edtRectangle, ebtTVX30); // 256 x 64
        dm->Generator->SetDisplayGeometry(&dm->Composition.Size);
        window = std::make_unique<TfMain>(QStringList{QStringLiteral("pixmere5")});
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        // The pictures an operator would choose for the sources that need them.
        pictures = home.Path() + QStringLiteral("/pictures");
        QDir().mkpath(pictures);
        const QSize size(dm->Composition.Size.PixelWidth, dm->Composition.Size.PixelHeight);
        for (int i = 0; i < 4; ++i) {
            QImage picture(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    picture.setPixel(x, y,
                                     qRgb((x * 5 + 40 * i) % 256, (y * 3 + 90 * i) % 256, (x + y) % 256));
            picture.save(pictures + QStringLiteral("/%1.png").arg(i));
        }
    }
    template <typename T = QWidget> T *Child(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    static void Click(QWidget *tile) { QTest::mouseClick(tile, Qt::LeftButton); }

    // Opens the editor on the effect as an operator does; false with the reason when it cannot.
    bool OpenEffect(int index, std::string &why)
    {
        if (effect == index)
            return true;
        if (effect >= 0)
            Child<QAction>(QStringLiteral("acInsertFramesCancel"))->trigger();
        effect = -1;
        auto *tile = Child<QScrollArea>(QStringLiteral("sbEffects"))
                         ->findChild<TfrmEffect *>(CatalogueTileName(index, 0));
        if (!tile) {
            why = "no tile";
            return false;
        }
        Click(tile);
        QCoreApplication::processEvents();
        for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>(QStringLiteral("mText")))
            if (box->isVisible())
                box->setPlainText(QStringLiteral("Sale 50%"));
        const TEffect &e = dm->Generator->Effects[size_t(index)];
        if (e.ContentMask & eckTwoPictures)
            for (int i = 0; i < 2; ++i) {
                auto *page = Child(QStringLiteral("tbTwoPictures%1").arg(i + 1));
                auto *chooser = page ? page->findChild<TfImageChooser *>() : nullptr;
                if (!chooser) {
                    why = "no picture chooser";
                    return false;
                }
                chooser->SetPicture(chooser->BackColor(), chooser->Placement(),
                                    pictures + QStringLiteral("/%1.png").arg(i));
            }
        if (e.PictureSet && FirstSource(e.ContentMask) == eckPicture) {
            auto *explorer = window->findChild<TfImageExplorer *>();
            if (!explorer) {
                why = "no picture explorer";
                return false;
            }
            explorer->SetFolder(pictures);
            auto *list = explorer->findChild<QListView *>(QStringLiteral("lvFiles"));
            SpinUntil([&] { return list->model()->rowCount(list->rootIndex()) == 4; });
            explorer->findChild<QAction *>(QStringLiteral("acSelectAll"))->trigger();
        }
        effect = index;
        return true;
    }
};
std::unique_ptr<TMainWindowBench> MainBench;

void BM_GenerateAsTheWindowDoes(benchmark::State &state, int effectIndex, int variant)
{
    TMainWindowBench &b = *MainBench;
    const TEffect &effect = b.dm->Generator->Effects[size_t(effectIndex)];
    // These sources do not go through the generator's renderers.
    if (effect.Id == eefManyLines || effect.Id == eefPicturesFromFlash || effect.Id == eefPicturesFromMovie) {
        state.SkipWithError(effect.Id == eefManyLines ? "its frames come from the many-lines editor"
                                                      : "its frames come from a content extractor");
        return;
    }
    std::string why;
    if (!b.OpenEffect(effectIndex, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    b.presenter.Clear();
    // The variant's tile builds the inputs and generates once, as for the operator.
    auto *tile = b.Child<QScrollArea>(QStringLiteral("sbEditorEffects"))
                     ->findChild<TfrmEffect *>(VariantTileName(variant));
    if (!tile) {
        state.SkipWithError("no variant tile");
        return;
    }
    TMainWindowBench::Click(tile);
    if (!b.presenter.Messages().empty()) {
        state.SkipWithError(b.presenter.Messages().back().Text.toStdString().c_str());
        return;
    }
    TEffectGenerator &gen = *b.dm->Generator;
    TRunTimes times;
    size_t frames = 0;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        gen.Frames.clear();
        QElapsedTimer timer;
        timer.start();
        uint8_t result = 0;
        gen.Generate(result);
        times.Add(double(timer.nsecsElapsed()) / 1e9);
        frames = gen.Frames.size();
        benchmark::DoNotOptimize(gen.Frames.data());
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["page_faults"] = double(after.ru_minflt - before.ru_minflt) / double(state.iterations());
    gen.Frames.clear();
    const size_t bytes = frames * size_t(gen.Width) * size_t(gen.Height) * 3;
    state.counters["frames"] = double(frames);
    times.Report(state, MemcpySeconds(bytes));
}

void BM_RenderPreview(benchmark::State &state)
{
    TBenchGenerator b(256, 64);
    TBitmap24 target;
    TRunTimes times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        b.gen.RenderPreview(target);
        times.Add(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(target.Bits());
    }
    times.Report(state, MemcpySeconds(target.ByteCount()));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitBoardDimensions();
    for (auto [w, h] : {std::pair{64, 32}, {256, 64}})
        for (const TBenchEffect &e : Effects) {
            const std::string name =
                std::string("Generate/") + e.Name + "/" + std::to_string(w) + "x" + std::to_string(h);
            benchmark::RegisterBenchmark(name.c_str(), BM_Generate, &e, w, h)->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("RenderPreview/text/256x64", BM_RenderPreview)
        ->Unit(benchmark::kMicrosecond);
    MainBench = std::make_unique<TMainWindowBench>();
    const std::vector<TEffect> &catalogue = MainBench->dm->Generator->Effects;
    for (size_t e = 0; e < catalogue.size(); ++e)
        for (size_t v = 0; v < catalogue[e].Variants.size(); ++v) {
            const std::string name = "AsTheWindowMakesIt/" + catalogue[e].Key.mid(3).toStdString() + "/" +
                                     std::to_string(v) + "/256x64";
            benchmark::RegisterBenchmark(name.c_str(), BM_GenerateAsTheWindowDoes, int(e), int(v))
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MainBench.reset();
    return 0;
}
