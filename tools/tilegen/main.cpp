// Draws the animated pictures of the effect tiles: for every variant of every effect of the
// catalogue, "<key>-<variant + 1>.gif", the variant's frames as the program's own generator makes
// them of a short text (or of pictures drawn here) on a display of 64 x 32 pixels; and for the
// five special-frame tiles "eefFrmSpec-<kind + 1>.gif", the elements drawn with the special-frame
// fonts over the default background, the time and the clock running. Each display pixel becomes
// 2 x 2 pixels, so a picture fills the tile's 128 x 64. Beside each picture its first frame, the
// tile's still picture, is left in a form that reads without decoding.
//
// px5_tilegen <output folder> <folder of the special-frame fonts>

#include "core/Uglobaldefs.h"
#include "core/Uspecialframefonts.h"
#include "core/Utcomposition.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TBitmapOps.h"
#include "platform/TGifWriter.h"
#include "ui/logic/Ueffectflow.h"
#include "ui/logic/Ueffecttiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {
constexpr int DisplayModulesAcross = 4, DisplayModulesDown = 4; // 64 x 32 pixels of 16 x 8 modules
constexpr int Scale = 2;
constexpr int MaxFrames = 48;
constexpr int SecondsShown = 8;
constexpr uint32_t Yellow = 0x00FFFF, BackTop = 0x955901, BackBottom = 0x462A01;

// The same pictures every run: the renderers' noise and snow from a fixed seed.
class TSeededRandom : public IRandomSource
{
public:
    void Randomize() override { m_state = 0x9E3779B97F4A7C15ull; }
    uint32_t Below(uint32_t n) override
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return uint32_t((uint64_t(uint32_t((m_state * 0x2545F4914F6CDD1DULL) >> 32)) * n) >> 32);
    }

private:
    uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

class TTileClock : public IClock
{
public:
    QDateTime LocalTime() const override { return Time; }
    int64_t SteadyMs() const override { return 0; }
    QDateTime Time{QDate(2024, 5, 17), QTime(10, 8, 0)};
};

TBitmap24 Doubled(const TBitmap24 &frame)
{
    TBitmap24 big(frame.Width() * Scale, frame.Height() * Scale);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            big.SetPixel(x, y, frame.Pixel(x / Scale, y / Scale));
    return big;
}

// At most MaxFrames of the frames, evenly chosen; each shown as long as the frames it stands for.
// The loop starts at its brightest frame: a tile shows its first frame while it does not play,
// and many effects start from an empty display.
bool SaveFrames(const std::vector<TFrm> &frames, int width, int height, const QString &path)
{
    if (frames.empty()) {
        std::fprintf(stderr, "%s: no frames\n", qPrintable(path));
        return false;
    }
    struct TShown
    {
        size_t Frame;
        uint64_t Ms;
        uint64_t Light;
    };
    std::vector<TShown> chosen;
    const size_t n = frames.size(), shown = std::min<size_t>(n, MaxFrames);
    for (size_t i = 0; i < shown; ++i) {
        const size_t first = i * n / shown, last = (i + 1) * n / shown;
        if (!frames[first].PixelsFit(width * height))
            return false;
        uint64_t ms = 0;
        for (size_t f = first; f < last; ++f)
            ms += frames[f].Time;
        const auto &pixels = frames[first].Pixels;
        chosen.push_back({first, ms, std::accumulate(pixels.begin(), pixels.end(), uint64_t(0))});
    }
    const auto brightest = std::max_element(
        chosen.begin(), chosen.end(), [](const TShown &a, const TShown &b) { return a.Light < b.Light; });
    std::rotate(chosen.begin(), brightest, chosen.end());
    TGifWriter gif;
    for (const TShown &one : chosen) {
        TBitmap24 picture(width, height);
        std::copy(frames[one.Frame].Pixels.begin(), frames[one.Frame].Pixels.end(), picture.Bits());
        gif.AddFrame(Doubled(picture), int(std::max<uint64_t>(2, (one.Ms + 5) / 10)));
    }
    // The tile shows the first frame as the program decodes it, until it plays.
    QString error;
    if (!gif.Save(path, error) || !WriteTileStill(path, QImageReader(path).read(), error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

// A sky from its top colour down to its bottom colour, with a round sun.
void DrawSky(QPainter &p, const QRect &area, const std::pair<QColor, QColor> &colors, const QColor &sun,
             const QPoint &centre, int radius)
{
    QLinearGradient sky(0, area.top(), 0, area.bottom() + 1);
    sky.setColorAt(0, colors.first);
    sky.setColorAt(1, colors.second);
    p.fillRect(area, sky);
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radius, radius);
}

// Pictures of our own for the picture effects: a landscape, a sunset and a chequer board.
QStringList DrawPictures(const QString &folder, int width, int height)
{
    QStringList files;
    for (int n = 0; n < 3; ++n) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (n == 0) {
            DrawSky(p, image.rect(), {QColor(20, 60, 200), QColor(120, 200, 255)}, QColor(255, 220, 40),
                    QPoint(width * 3 / 4, height / 3), height / 5);
            p.setBrush(QColor(30, 150, 40));
            p.drawEllipse(QRect(-width / 4, height * 2 / 3, width * 3 / 2, height));
        } else if (n == 1) {
            DrawSky(p, image.rect(), {QColor(120, 20, 90), QColor(255, 140, 0)}, QColor(255, 250, 200),
                    QPoint(width / 3, height * 3 / 4), height / 3);
        } else {
            const int cell = height / 4;
            for (int y = 0; y < height; y += cell)
                for (int x = 0; x < width; x += cell)
                    p.fillRect(x, y, cell, cell,
                               ((x + y) / cell) % 2 ? QColor(140, 40, 200) : QColor(240, 240, 240));
        }
        p.end();
        const QString file = QDir(folder).filePath(QStringLiteral("picture%1.png").arg(n + 1));
        if (image.save(file))
            files << file;
    }
    return files;
}

// One value for each setting an effect has, as an operator might choose them.
void ChooseSettings(TEffect &effect, int width, int height)
{
    FillStripOptions(effect, width, height);
    for (auto &[name, setting] : effect.Settings) {
        if (setting.Options && !setting.Options->empty() && setting.Kind == estChoice)
            setting.Value = (*setting.Options)[setting.Options->size() / 2];
        else if (name == "Flare")
            setting.Value = Yellow;
        else if (name == "Transparency")
            setting.Value = 32;
        else
            setting.Value = 0;
    }
}

struct TTileMaker
{
    TComposition Composition;
    TEffectGenerator Generator;
    QStringList Pictures;
    QString Folder;

    void Prepare(const QString &pictureFolder)
    {
        InitBoardDimensions();
        Composition.SetDisplaySettings(DisplayModulesAcross, DisplayModulesDown, edtRectangle, ebtTVX30);
        Generator.SetDisplayGeometry(&Composition.Size);
        Generator.Random = std::make_unique<TSeededRandom>();
        TEffectTextOptions &text = Generator.Creation->Text1;
        text.FontName = QStringLiteral("DejaVu Sans");
        text.FontStyle = efsBold;
        Pictures = DrawPictures(pictureFolder, Generator.Width, Generator.Height);
        // The Flash and movie effects get their frames from the logo pictures with the text
        // bouncing over them, as an extractor would hand them over.
        const auto logoFrames = [this](QObject *) {
            TEffectTextOptions &t = Generator.Creation->Text1;
            TBitmap24 frame;
            for (int i = 0; i < 24; ++i) {
                t.OffsetY = (i < 12 ? i : 24 - i) - 6;
                Generator.RenderPreview(frame);
                Generator.AddBitmapFrame(&frame, 80);
            }
            t.OffsetY = 0;
        };
        Generator.OnPicturesFromFlash = logoFrames;
        Generator.OnPicturesFromMovie = logoFrames;
    }

    bool MakeVariant(size_t e, int v)
    {
        TEffect &effect = Generator.Effects[e];
        TEffectCreationHelper &inputs = *Generator.Creation;
        ChooseSettings(effect, Generator.Width, Generator.Height);
        // The many-lines editor makes its own frames; its tile shows two lines passing upwards.
        const bool manyLines = effect.Id == eefManyLines;
        TEffect &rendered = manyLines ? Generator.Effects[7] : effect;
        const int variant = manyLines ? 3 : v;
        const uint8_t source = FirstSource(rendered.ContentMask);
        PrepareEffectInputs(rendered, variant, source, inputs);
        inputs.EffectId = rendered.Id;
        inputs.PictureSet = rendered.PictureSet;
        inputs.Text1.Text = manyLines ? QStringLiteral("LINE 1\r\nLINE 2") : QStringLiteral("LED");
        inputs.Text1.TextLength = uint32_t(inputs.Text1.Text.size());
        inputs.Pictures = Pictures;
        inputs.Picture1 = {Pictures.value(0), 2, BackTop};
        inputs.Picture2 = {Pictures.value(1), 2, BackTop};
        Generator.Frames.clear();
        uint8_t result = 0;
        Generator.Generate(result);
        const QString name = EffectTilePictureName(effect.Key, v);
        if (result != 0) {
            std::fprintf(stderr, "%s: generation gave %d\n", qPrintable(name), result);
            return false;
        }
        return SaveFrames(Generator.Frames, Generator.Width, Generator.Height, QDir(Folder).filePath(name));
    }

    bool MakeSpecial(int kind, TSpecialFrameDrawing &drawing, TTileClock &clock)
    {
        const int w = Generator.Width, h = Generator.Height;
        TSpecialFrame frame;
        if (kind == estkAdvanced) {
            frame.ClockStyle = 2;
            frame.TimeShown = frame.DateShown = 1;
            const int side = LayoutSpecialFrameClock(frame, w / 2 - 4, h);
            LayoutSpecialFrameTime(frame, w - side, h / 2);
            LayoutSpecialFrameDate(frame, w - side, h / 2);
            frame.TimeX = int16_t(frame.TimeX + side);
            frame.DateX = int16_t(frame.DateX + side);
            frame.DateY = int16_t(frame.DateY + h / 2);
        } else if (kind == estkAnalogClock) {
            frame.ClockStyle = 1;
            LayoutSpecialFrameClock(frame, w, h);
        } else if (kind == estkTime) {
            frame.TimeShown = 2;
            frame.TimeFormat = 1;
            LayoutSpecialFrameTime(frame, w, h);
        } else if (kind == estkDate) {
            frame.DateShown = 2;
            LayoutSpecialFrameDate(frame, w, h);
        } else {
            frame.TempShown = 2;
            LayoutSpecialFrameTemperature(frame, w, h);
        }
        const bool running = kind == estkTime || kind == estkAnalogClock || kind == estkAdvanced;
        std::vector<TFrm> frames;
        for (int s = 0; s < (running ? SecondsShown : 1); ++s) {
            clock.Time = clock.Time.addSecs(1);
            TBitmap24 picture(w, h);
            GradientFill(picture, {0, 0, w, h}, BackTop, BackBottom, false);
            DrawSpecialFrameElements(drawing, picture, frame);
            TFrm out(w * h, 1000);
            std::copy(picture.Bits(), picture.Bits() + picture.ByteCount(), out.Pixels.begin());
            frames.push_back(std::move(out));
        }
        return SaveFrames(frames, w, h, QDir(Folder).filePath(SpecialTilePictureName(kind)));
    }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: px5_tilegen <output folder> <font folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s cannot be made\n", argv[1]);
        return 1;
    }
    QTemporaryDir pictures;
    TTileMaker maker;
    maker.Folder = folder;
    maker.Prepare(pictures.path());

    TSpecialFrameDrawing::TFonts fonts;
    TSpecialFrameDrawing::TStrips strips;
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const QString file = QDir(QString::fromLocal8Bit(argv[2])).filePath(SpecialFrameFontFileName(n));
        if (LoadSpecialFrameFont(file, n, fonts[size_t(n - 1)]) != 0) {
            std::fprintf(stderr, "%s cannot be read\n", qPrintable(file));
            return 1;
        }
    }
    for (TBitmap24 &strip : strips)
        strip = NewWorkBitmap();
    TTileClock clock;
    TSpecialFrameDrawing drawing(fonts, strips, clock);

    bool ok = true;
    int written = 0;
    for (int kind = 0; kind < SpecialTileCount; ++kind, ++written)
        ok = maker.MakeSpecial(kind, drawing, clock) && ok;
    for (size_t e = 0; e < maker.Generator.Effects.size(); ++e)
        for (int v = 0; v < int(maker.Generator.Effects[e].Variants.size()); ++v, ++written)
            ok = maker.MakeVariant(e, v) && ok;
    std::printf("%d tile pictures in %s\n", written, argv[1]);
    return ok ? 0 : 1;
}
