// Every encoder the codec dialog offers, at a display's size and at an odd one: its file, read back
// by the program's own movie reader, gives every frame, the very frames for a lossless encoder and
// frames close to them for a lossy one; a size the encoder cannot take fails with a message and
// leaves no file. Slow: it runs under its own label.
#include "platform/TAviWriter.h"
#include "platform/TMovieReader.h"
#include "tests/support/TFfmpegTool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

// The encoder's name in a failure's heading.
static void PrintTo(const TAviEncoder &encoder, std::ostream *out)
{
    *out << (encoder.Name.isEmpty() ? "uncompressed" : encoder.Name.toStdString());
}

namespace {
struct TSize
{
    int Width, Height;
};
constexpr TSize Display{64, 32};
constexpr TSize Odd{37, 11};
constexpr int Frames = 6;
constexpr double MinPsnr = 30;

// What each encoder is to do: lossless ones give back the very frames; some refuse a size. One
// that takes neither size is shown to work at a size it takes, so none is offered that never works.
struct TExpected
{
    bool Lossless = false;
    bool TakesDisplay = true;
    bool TakesOdd = true;
    TSize Takes{0, 0};
};
constexpr TExpected Lossy{}, Lossless{true}, LossyEvenOnly{false, true, false},
    LosslessEvenOnly{true, true, false};
constexpr TExpected OnlyAt(TSize size)
{
    return {false, false, false, size};
}

const std::map<QString, TExpected> &Expectations()
{
    static const std::map<QString, TExpected> table = {
        {"", Lossless}, // uncompressed
        {"amv", LossyEvenOnly},
        {"asv1", Lossy},
        {"asv2", Lossy},
        {"ayuv", Lossy},
        {"cfhd", LossyEvenOnly},
        {"cinepak", LossyEvenOnly}, // whole 4 x 4 blocks only
        {"cljr", LossyEvenOnly},
        {"dpx", Lossless},
        {"dvvideo", OnlyAt({720, 576})}, // the television sizes only
        {"ffv1", Lossless},
        {"ffvhuff", Lossless},
        {"flashsv", Lossless},
        {"flv", Lossy},
        {"h261", OnlyAt({176, 144})}, // 176 x 144 and 352 x 288 only
        {"h263", OnlyAt({128, 96})},  // five sizes from 128 x 96 on
        {"h263p", LossyEvenOnly},
        {"huffyuv", Lossless},
        {"jpeg2000", Lossy},
        {"jpegls", Lossless},
        {"libaom-av1", Lossy},
        {"libopenjpeg", LosslessEvenOnly},
        {"librav1e", LossyEvenOnly},
        {"libsvtav1", OnlyAt({64, 64})}, // 64 x 64 at least
        {"libtheora", Lossy},
        {"libvpx", Lossy},
        {"libvpx-vp9", Lossy},
        {"libx264", Lossy},
        {"libx264rgb", Lossy},
        {"libxvid", LossyEvenOnly},
        {"ljpeg", Lossless},
        {"magicyuv", Lossless},
        {"mjpeg", Lossy},
        {"mpeg1video", Lossy},
        {"mpeg2video", Lossy},
        {"mpeg4", Lossy},
        {"msmpeg4", Lossy},
        {"msmpeg4v2", Lossy},
        {"png", Lossless},
        {"r10k", Lossless},
        {"r210", Lossless},
        {"snow", Lossy},
        {"targa", Lossless},
        {"utvideo", Lossless},
        {"v210", LossyEvenOnly},
        {"v308", LossyEvenOnly},
        {"v408", Lossy},
        {"v410", LosslessEvenOnly},
        {"wmv1", LossyEvenOnly},
        {"wmv2", LossyEvenOnly},
        {"y41p", LossyEvenOnly},
        {"yuv4", Lossy},
        {"zlib", Lossless},
        {"zmbv", Lossless},
    };
    return table;
}

// Moving colour gradients, as a picture or a movie on a display shows them; made by the ffmpeg
// program, so the frames come from a tool no one here wrote, once for each size.
QByteArray Pictures(TSize size)
{
    static std::map<std::pair<int, int>, QByteArray> made;
    QByteArray &frames = made[{size.Width, size.Height}];
    if (!frames.isEmpty())
        return frames;
    const QString source =
        QStringLiteral("gradients=s=%1x%2:r=25:n=6:speed=0.05:x0=%3:y0=%4:x1=%5:y1=%6:"
                       "c0=0xE03020:c1=0x2040C0:c2=0x30A040:c3=0xF0D060:c4=0x803080:c5=0x40C0D0")
            .arg(size.Width)
            .arg(size.Height)
            .arg(size.Width / 8)
            .arg(size.Height / 8)
            .arg(size.Width - 1 - size.Width / 8)
            .arg(size.Height - 1 - size.Height / 8);
    RunFfmpeg({"-f", "lavfi", "-i", source, "-frames:v", QString::number(Frames), "-f", "rawvideo",
               "-pix_fmt", "bgr24", "-"},
              &frames);
    return frames;
}

double Psnr(const QByteArray &a, const QByteArray &b)
{
    double squares = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
        squares += d * d;
    }
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(a.size()) / squares);
}

std::string TestName(const testing::TestParamInfo<TAviEncoder> &info)
{
    std::string name = info.param.Name.isEmpty() ? "uncompressed" : info.param.Name.toStdString();
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class AviEncoderPlayback : public testing::TestWithParam<TAviEncoder>
{
protected:
    // Writes the pictures with the encoder and reads the file back; false when the writer
    // refused, with its message in *error.
    bool WriteAndRead(TSize size, const QByteArray &pictures, QByteArray &read, QString &error)
    {
        const size_t frameBytes = size_t(size.Width) * size_t(size.Height) * 3;
        TAviWriter writer;
        bool written = writer.Open(path, size.Width, size.Height, 25, GetParam().Name);
        for (int i = 0; written && i < Frames; ++i)
            written =
                writer.WriteFrame(reinterpret_cast<const uint8_t *>(pictures.constData()) + i * frameBytes);
        written = written && writer.Finish();
        error = writer.ErrorText();
        if (!written)
            return false;
        TMovieReader reader;
        EXPECT_TRUE(reader.Open(path)) << reader.ErrorText().toStdString();
        std::vector<uint8_t> frame(frameBytes);
        while (reader.ReadFrame(frame.data(), size.Width, size.Height))
            read.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frameBytes));
        EXPECT_FALSE(reader.Damaged());
        return true;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("encoded.avi");
};

TEST_P(AviEncoderPlayback, GivesTheFramesBackOrRefusesTheSize)
{
    const auto expected = Expectations().find(GetParam().Name);
    ASSERT_NE(expected, Expectations().end()) << "not in the table: how does it fare?";
    std::vector<std::pair<TSize, bool>> sizes = {{Display, expected->second.TakesDisplay},
                                                 {Odd, expected->second.TakesOdd}};
    if (expected->second.Takes.Width)
        sizes.emplace_back(expected->second.Takes, true);
    for (const auto &[size, takes] : sizes) {
        SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
        const QByteArray pictures = Pictures(size);
        ASSERT_EQ(pictures.size(), qsizetype(size.Width) * size.Height * 3 * Frames);
        QByteArray read;
        QString error;
        const bool written = WriteAndRead(size, pictures, read, error);
        if (!takes) {
            EXPECT_FALSE(written);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::Files | QDir::Hidden)) << "a file was left";
            continue;
        }
        ASSERT_TRUE(written) << error.toStdString();
        ASSERT_EQ(read.size(), pictures.size())
            << "frames read: " << read.size() / (pictures.size() / Frames);
        const double psnr = Psnr(pictures, read);
        RecordProperty("psnr_" + std::to_string(size.Width) + "x" + std::to_string(size.Height),
                       std::to_string(psnr));
        if (expected->second.Lossless)
            EXPECT_TRUE(read == pictures) << "PSNR " << psnr;
        else
            EXPECT_GE(psnr, MinPsnr);
        QFile::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEncoder, AviEncoderPlayback, testing::ValuesIn(AviEncoders()), TestName);
} // namespace
