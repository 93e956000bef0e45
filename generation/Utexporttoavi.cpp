/*
 * Exports a composition's frames, except special ones, into an AVI file through TAviWriter. Export
 * first asks the prompts for the rate and the encoder. It checks every exported frame's size and
 * counts them, then opens the writer and writes the frames spot by spot while reporting progress.
 * Finish completes the file. Each failure leaves its text in m_errorText, while a cancel leaves it
 * empty.
 */
#include "generation/Utexporttoavi.h"

#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"

#include <QStringList>
#include <algorithm>

namespace {
constexpr int MaxRate = 60;
constexpr int MsgSizeRefused = 335;
constexpr int MsgSizesTaken = 336;
constexpr int MsgWriteFailed = 375;

QString SizeText(int width, int height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

// An encoder's refusal of the display's size in the operator's words, with the sizes it takes.
QString SizeRefusal(const TAviEncoder &encoder, int width, int height, const std::vector<QSize> &taken)
{
    QStringList sizes;
    for (const QSize &size : taken)
        sizes << SizeText(size.width(), size.height());
    return FormatMessageTexts(MsgSizeRefused, {encoder.Description, SizeText(width, height)}) +
           QLatin1Char('\n') + FormatMessageTexts(MsgSizesTaken, {sizes.join(QStringLiteral(", "))});
}

bool Exported(const TFrm &frame)
{
    return !frame.Special;
}

// The writer's failure; one of the file names the file and the system's reason.
QString WriterError(const TAviWriter &writer, const QString &fileName)
{
    // When the file itself failed, the text names the file, adds a line break and then the
    // writer's reason; otherwise it is the writer's own text alone.
    return writer.FileFailed()
               ? FormatMessageTexts(MsgWriteFailed, {fileName}) + QLatin1Char('\n') + writer.ErrorText()
               : writer.ErrorText();
}
} // namespace

// For example, "  24 " when confirmed gives 24, "90" gives 60, "0" gives 1, and "abc" or a
// cancelled prompt gives 60.
int AviFrameRate(bool confirmed, const QString &text)
{
    bool number = false;
    const int rate = text.trimmed().toInt(&number);
    if (!confirmed || !number)
        return MaxRate;
    return std::clamp(rate, 1, MaxRate);
}

TExportToAvi::TExportToAvi(const QString &fileName, const TComposition &composition,
                           IAviExportPrompts &prompts)
    : m_fileName(fileName), m_composition(composition), m_prompts(prompts)
{
}

bool TExportToAvi::Export(const TProgress &progress)
{
    // Cleared first, so a cancel at either prompt or at the progress leaves no text from an
    // earlier run.
    m_errorText.clear();
    QString typed;
    const bool confirmed = m_prompts.AskFrameRate(typed);
    const int rate = AviFrameRate(confirmed, typed);
    const std::vector<TAviEncoder> encoders = AviEncoders();
    int chosen = 0;
    // An index outside the list is handled like a cancel: false with no error text.
    if (!m_prompts.ChooseEncoder(encoders, chosen) || chosen < 0 || size_t(chosen) >= encoders.size())
        return false;

    const int pixels = m_composition.Size.PixelCount();
    // Counted in a first pass so that progress knows the total before the file exists.
    int total = 0;
    for (const TSpot &spot : m_composition.Spots)
        for (const TFrm &frame : spot.Frames)
            if (Exported(frame)) {
                // Checked before any file is made: a frame of another size cannot be written.
                if (!frame.PixelsFit(pixels)) {
                    m_errorText = QStringLiteral("a frame does not have the composition's size");
                    return false;
                }
                ++total;
            }

    TAviWriter writer;
    const TAviEncoder &encoder = encoders[size_t(chosen)];
    const int width = m_composition.Size.PixelWidth, height = m_composition.Size.PixelHeight;
    if (!writer.Open(m_fileName, width, height, rate, encoder.Name)) {
        // The writer lists taken sizes only when the encoder opened at some of its fixed sizes, so
        // the refusal names them; otherwise the writer's reason is used.
        m_errorText = writer.SizesTaken().empty() ? WriterError(writer, m_fileName)
                                                  : SizeRefusal(encoder, width, height, writer.SizesTaken());
        return false;
    }
    // Reported once the file is open with zero written, so a cancel here already needs the writer
    // to discard the file.
    if (progress && !progress(0, total))
        return false;
    for (const TSpot &spot : m_composition.Spots)
        for (const TFrm &frame : spot.Frames) {
            if (!Exported(frame))
                continue;
            if (!writer.WriteFrame(frame.Pixels.data())) {
                m_errorText = WriterError(writer, m_fileName);
                return false;
            }
            if (progress && !progress(writer.FramesWritten(), total))
                return false; // the writer discards the file
        }
    if (!writer.Finish()) {
        m_errorText = WriterError(writer, m_fileName);
        return false;
    }
    return true;
}
