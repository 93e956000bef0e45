/*
 * Keeps the effect editor's decisions as plain functions over masks, flags and structs, so that
 * they run without widgets. Source masks choose the first source and decide whether the choice is
 * visible; effect ids decide the text background and the strip counts; and the checked buttons
 * become a content kind. PrepareEffectInputs and CollectSourceInputs then fill a
 * TEffectCreationHelper before generation, and InsertOutcome decides what OK does with the result.
 * Whether a file exists is asked through a callback that the caller passes in.
 */
#include "ui/logic/Ueffectflow.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"

#include <bit>

namespace {
constexpr int TextEditorsHeight = 200;
constexpr int OtherEditorsHeight = 184;
// The explorers' folder tree and file list need room for a good number of rows.
constexpr int ExplorerEditorsHeight = 300;
constexpr int SettingsMargin = 15;
constexpr int MinStripWidth = 8;
constexpr int MsgPictureUnreadable = 365;
constexpr int MsgMorePicturesUnreadable = 460;
constexpr int UnreadPicturesNamed = 3;

// Two lines counts toward showing the source choice, even though FirstSource never opens with it.
constexpr uint8_t OfferedSources = eckText | eckPicture | eckTwoLines | eckTwoPictures | eckFlash | eckMovie;

// A setting the effect lacks is left alone; an existing setting has its option list replaced
// outright.
void FillOptions(TEffect &effect, const char *name, int span)
{
    const auto it = effect.Settings.find(name);
    if (it == effect.Settings.end())
        return;
    it->second.Options = StripCounts(span);
}

// A colour-only picture always takes the back colour but only loses its path; its earlier
// placement stays in the inputs.
void TakePicture(TEffectImageOptions &picture, const TPictureOption &option)
{
    picture.BackColor = option.BackColor;
    if (option.ColorOnly) {
        picture.Path.clear();
        return;
    }
    picture.Path = option.Path;
    picture.Placement = uint8_t(option.Placement);
}
} // namespace

uint8_t FirstSource(uint8_t mask)
{
    // The order settles masks with several sources: a mask holding both picture and movie opens
    // with the picture.
    for (const uint8_t kind : {eckText, eckPicture, eckTwoPictures, eckFlash, eckMovie})
        if (mask & kind)
            return kind;
    return 0;
}

bool SourceChoiceVisible(uint8_t mask)
{
    // Text plus two lines counts as 2, so the choice shows. Bits outside OfferedSources never
    // count.
    return std::popcount(uint8_t(mask & OfferedSources)) > 1;
}

bool HasTextBackground(eEffectType id)
{
    switch (id) {
    case eefPlasma:
    case eefShutters:
    case eefStripes:
    case eefFlare:
    case eefImageTransform:
        return false;
    default:
        return true;
    }
}

int EditorsHeight(uint8_t source, bool hasSettings, int settingsNeededHeight)
{
    if (source == eckText)
        return TextEditorsHeight;
    if (source == eckTwoPictures)
        return hasSettings ? settingsNeededHeight + SettingsMargin : OtherEditorsHeight;
    return ExplorerEditorsHeight;
}

bool TakesStripCounts(eEffectType id)
{
    return id == eefShutters || id == eefStripes || id == eefReveal3 || id == eefReveal4;
}

std::vector<int32_t> StripCounts(int span)
{
    std::vector<int32_t> counts;
    // Widths start at 8 and grow, so the counts come out largest first. A span of 24 has widths 8,
    // 12 and 24 and so the counts 3, 2 and 1; a span below 8 gives an empty list.
    for (int n = MinStripWidth; n <= span; ++n)
        if (span % n == 0)
            counts.push_back(span / n);
    return counts;
}

void FillStripOptions(TEffect &effect, int pixelWidth, int pixelHeight)
{
    if (!TakesStripCounts(effect.Id))
        return;
    const auto across = effect.Settings.find("StripesH");
    // Options are filled only when StripesH has none or an empty list, so choices already offered
    // survive. StripesV is filled on the same test, whatever it holds.
    if (across == effect.Settings.end() || (across->second.Options && !across->second.Options->empty()))
        return;
    FillOptions(effect, "StripesH", pixelWidth);
    FillOptions(effect, "StripesV", pixelHeight);
}

uint8_t ContentKindOf(const TSourceChecks &checks)
{
    if (checks.Movie)
        return eckMovie;
    if (checks.Flash)
        return eckFlash;
    if (checks.TwoPictures)
        return eckTwoPictures;
    if (checks.Picture)
        return eckPicture;
    if (checks.Text)
        return eckText;
    return 0;
}

void PrepareEffectInputs(TEffect &effect, int variant, uint8_t contentKind, TEffectCreationHelper &inputs)
{
    // at() throws on a variant index out of range, before any input has been changed.
    inputs.Params = effect.Variants.at(size_t(variant)).Params;
    inputs.Settings = &effect.Settings;
    inputs.VariantIndex = variant;
    inputs.ContentKind = contentKind;
}

uint8_t CollectSourceInputs(uint8_t contentKind, const TEditorSources &sources, TEffectCreationHelper &inputs,
                            const std::function<bool(const QString &)> &fileExists)
{
    // An empty path counts as missing without the callback being asked.
    const auto present = [&fileExists](const QString &path) { return !path.isEmpty() && fileExists(path); };
    switch (contentKind) {
    case eckPicture:
        // A picture set takes the selection without checking any file, and an empty selection is
        // accepted; a single picture file must exist.
        if (inputs.PictureSet) {
            inputs.Pictures = sources.SelectedPictures;
            if (!inputs.Pictures.isEmpty())
                inputs.Picture1.Path = inputs.Pictures.first();
        } else {
            if (!present(sources.PictureFile))
                return ercMissingData;
            inputs.Picture1.Path = sources.PictureFile;
        }
        // Placement and back colour are taken in both cases.
        inputs.Picture1.Placement = uint8_t(sources.PicturePlacement);
        inputs.Picture1.BackColor = sources.PictureBackColor;
        return ercSuccess;
    case eckTwoPictures:
        // Both pictures are checked before either one is taken, so a missing second file leaves
        // the inputs untouched.
        for (const TPictureOption *option : {&sources.First, &sources.Second})
            if (!option->ColorOnly && !present(option->Path))
                return ercMissingData;
        TakePicture(inputs.Picture1, sources.First);
        TakePicture(inputs.Picture2, sources.Second);
        return ercSuccess;
    case eckFlash:
        if (!present(sources.FlashFile))
            return ercMissingData;
        inputs.Picture1.Path = sources.FlashFile;
        inputs.Picture1.BackColor = sources.FlashBackColor;
        return ercSuccess;
    case eckMovie:
        if (!present(sources.MovieFile))
            return ercMissingData;
        inputs.Picture1.Path = sources.MovieFile;
        return ercSuccess;
    // Text and any other kind need nothing here.
    default:
        return ercSuccess;
    }
}

void SwapPictures(TEffectCreationHelper &inputs)
{
    std::swap(inputs.Picture1, inputs.Picture2);
}

QString UnreadPicturesText(const QStringList &paths)
{
    QStringList lines;
    // At most three paths are named, so five paths give three named lines and a count of 2.
    for (const QString &path : paths.mid(0, UnreadPicturesNamed))
        lines << LngMessages[MsgPictureUnreadable] + QStringLiteral(": ") + path;
    if (paths.size() > UnreadPicturesNamed)
        lines << FormatMessage(MsgMorePicturesUnreadable, int(paths.size() - UnreadPicturesNamed));
    return lines.join(QLatin1Char('\n'));
}

eInsertOutcome InsertOutcome(bool spotSelected, size_t spotFrames, size_t generatedFrames)
{
    // No frames is reported before a missing spot, and the frame limit is tested last. For
    // example, 65530 frames already in the spot plus 10 new ones are over the limit.
    if (generatedFrames == 0)
        return eInsertOutcome::NoFrames;
    if (!spotSelected)
        return eInsertOutcome::NoSpot;
    if (spotFrames + generatedFrames > GlobalDefs::MaxFrameCount)
        return eInsertOutcome::OverLimit;
    return eInsertOutcome::Inserted;
}
