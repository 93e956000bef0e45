// The rules of the effect chooser and the effect editor, without a window.

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "generation/Uteffectfiller.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TGifWriter.h"
#include "tests/support/TEnglishDM.h"
#include "ui/logic/Ueffectflow.h"
#include "ui/logic/Ueffecttiles.h"
#include "ui/logic/Umainactions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Scans the whole catalogue and returns the first effect with a matching Id. An absent id throws
// std::out_of_range, so the test fails instead of going on without the effect.
const TEffect &Find(const std::vector<TEffect> &effects, eEffectType id)
{
    for (const TEffect &e : effects)
        if (e.Id == id)
            return e;
    throw std::out_of_range("no such effect");
}

std::vector<int32_t> Options(const TEffect &effect, const char *name)
{
    // Settings.at throws when the effect has no setting of that name, so asking for strip options
    // on an effect without them fails loudly.
    const auto &options = effect.Settings.at(name).Options;
    // When Options is unset, this gives an empty list, so a comparison with an expected list fails
    // plainly instead of dereferencing nothing.
    return options ? *options : std::vector<int32_t>{};
}

// Serves as the existence check for CollectSourceInputs. A path counts as present only when it
// starts with "/there/", so "/gone/…", "" and a default path all count as missing without touching
// the disk.
bool Exists(const QString &path)
{
    return path.startsWith(QLatin1String("/there/"));
}

// A two-frame animation whose first frame is one colour with a block of another, of one pixel or
// of 2 x 2.
QString WriteAnimation(const QString &path, int width, uint32_t colour, int block = 1)
{
    // The frame is width x 8 with a 0x00FFFF block whose corner is at (2,2). With block 2 it
    // covers (2,2), (3,2), (2,3) and (3,3), which lie on even offsets, so the whole frame still
    // splits into 2 x 2 blocks. With block 1 it is a single pixel that breaks them.
    TGifWriter gif;
    TBitmap24 frame(width, 8);
    frame.Fill(colour);
    for (int y = 2; y < 2 + block; ++y)
        for (int x = 2; x < 2 + block; ++x)
            frame.SetPixel(x, y, 0x00FFFF);
    gif.AddFrame(frame, 10);
    // The second frame is all black, so the file is a real animation and readers must pick its
    // first frame.
    frame.Fill(0x000000);
    gif.AddFrame(frame, 10);
    QString error;
    // A failed save is reported but the path is still returned, so the caller's later reads show
    // the failure too.
    EXPECT_TRUE(gif.Save(path, error)) << error.toStdString();
    return path;
}
} // namespace

TEST(EffectRules, StripCountsSplitTheDisplayIntoStripsOfAtLeastEightPixels)
{
    using V = std::vector<int32_t>;
    // The counts are those n that divide 160 exactly with 160 / n of at least 8, largest first. 20
    // gives strips of 8 and 16 gives strips of 10, while 32 would give strips of 5 and is left
    // out.
    EXPECT_EQ(StripCounts(160), (V{20, 16, 10, 8, 5, 4, 2, 1}));
    EXPECT_EQ(StripCounts(16), (V{2, 1}));
    EXPECT_EQ(StripCounts(64), (V{8, 4, 2, 1}));
    EXPECT_EQ(StripCounts(32), (V{4, 2, 1}));
    // Seven pixels cannot hold even one strip of eight, so no count is offered.
    EXPECT_EQ(StripCounts(7), V{});
}

// The catalogue's strip effects get the counts of the display they are first chosen on, and
// those of the new size once a size change has emptied them; other effects get none.
TEST(EffectRules, StripOptionsFollowTheDisplaySize)
{
    TEffectGenerator generator;
    for (TEffect &effect : generator.Effects)
        FillStripOptions(effect, 160, 16);
    for (const eEffectType id : {eefShutters, eefStripes, eefReveal3, eefReveal4}) {
        const TEffect &effect = Find(generator.Effects, id);
        EXPECT_EQ(Options(effect, "StripesH"), (std::vector<int32_t>{20, 16, 10, 8, 5, 4, 2, 1})) << id;
        EXPECT_EQ(Options(effect, "StripesV"), (std::vector<int32_t>{2, 1})) << id;
    }
    // The index picks one of the strip effects checked above, so this part depends on the
    // catalogue's order.
    TEffect &stripes = generator.Effects[13];
    FillStripOptions(stripes, 64, 32);
    // A second fill for 64 x 32 leaves the counts from 16 in place, because they are already set.
    EXPECT_EQ(Options(stripes, "StripesV"), (std::vector<int32_t>{2, 1})) << "kept until the size changes";
    // Resetting empties the strip options, so the next fill takes the new size: 64 gives 8, 4, 2,
    // 1 and 32 gives 4, 2, 1.
    generator.ResetStripesSettings();
    FillStripOptions(stripes, 64, 32);
    EXPECT_EQ(Options(stripes, "StripesH"), (std::vector<int32_t>{8, 4, 2, 1}));
    EXPECT_EQ(Options(stripes, "StripesV"), (std::vector<int32_t>{4, 2, 1}));

    TEffect &flare = generator.Effects[11];
    FillStripOptions(flare, 160, 16);
    // Filling adds nothing to an effect that has no strip setting; the count stays zero.
    EXPECT_EQ(flare.Settings.count("StripesH"), 0u);
}

// Every effect of the catalogue opens with a source it offers; the choice shows only when there
// is one to make.
TEST(EffectRules, EachEffectOpensWithItsFirstSource)
{
    TEffectGenerator generator;
    for (const TEffect &effect : generator.Effects) {
        const uint8_t first = FirstSource(effect.ContentMask);
        // A catalogue effect with no sources must get 0 rather than some default kind.
        if (effect.ContentMask == 0) {
            EXPECT_EQ(first, 0) << effect.Key.toStdString();
            continue;
        }
        // The chosen source is always one of the bits the effect offers.
        EXPECT_NE(first & effect.ContentMask, 0) << effect.Key.toStdString();
        EXPECT_EQ(SourceChoiceVisible(effect.ContentMask), effect.ContentMask == (eckText | eckPicture))
            << effect.Key.toStdString();
    }
    EXPECT_EQ(FirstSource(eckPicture), eckPicture);
    // eckTwoLines is never picked as a first source. With eckMovie beside it the movie wins, and
    // alone it gives 0.
    EXPECT_EQ(FirstSource(eckTwoLines | eckMovie), eckMovie);
    EXPECT_EQ(FirstSource(eckTwoLines), 0);
    // These are fixed heights: text gives 200, two pictures give 315 or 184 depending on the flag,
    // and each explorer kind gives 300 whatever the last argument is, even 0.
    EXPECT_EQ(EditorsHeight(eckText, true, 300), 200);
    EXPECT_EQ(EditorsHeight(eckTwoPictures, true, 300), 315);
    EXPECT_EQ(EditorsHeight(eckTwoPictures, false, 300), 184);
    for (const uint8_t explorer : {eckPicture, eckFlash, eckMovie})
        EXPECT_EQ(EditorsHeight(explorer, false, 0), 300) << int(explorer);
    EXPECT_FALSE(HasTextBackground(eefStripes));
    EXPECT_TRUE(HasTextBackground(eefMove));
}

TEST(EffectRules, ContentKindIsTheLastCheckedSourceInTheEditorsOrder)
{
    // There are five flags in the editors' order, and the last one set decides. No flags give 0.
    // The first flag alone gives text, the second overrides it with a picture, the fifth outranks
    // the third with a movie, and the fourth outranks the third with Flash.
    EXPECT_EQ(ContentKindOf({}), 0);
    EXPECT_EQ(ContentKindOf({true, false, false, false, false}), eckText);
    EXPECT_EQ(ContentKindOf({true, true, false, false, false}), eckPicture);
    EXPECT_EQ(ContentKindOf({false, false, true, false, true}), eckMovie);
    EXPECT_EQ(ContentKindOf({false, false, true, true, false}), eckFlash);
}

// A source whose file is missing gives the missing-data code and leaves the pictures alone.
TEST(EffectRules, SourcesNeedTheirFilesExceptAColourOnlyPicture)
{
    struct Case
    {
        const char *name;
        uint8_t kind;
        TEditorSources sources;
        uint8_t result;
    };
    TEditorSources picture, twoPictures, colourOnly, missingSecond, flash, movie;
    picture.PictureFile = "/there/a.png";
    picture.PicturePlacement = 4;
    picture.PictureBackColor = 0x112233;
    twoPictures.First = {"/there/1.png", 1, 0x10, false};
    twoPictures.Second = {"/there/2.png", 0, 0x20, false};
    // The first picture has no file and its last field set. This colour-only picture counts as
    // complete even though its path is empty.
    colourOnly.First = {"", 2, 0x30, true};
    colourOnly.Second = {"/there/2.png", 3, 0x40, false};
    missingSecond.First = twoPictures.First;
    missingSecond.Second = {"/gone/2.png", 0, 0x20, false};
    flash.FlashFile = "/there/a.swf";
    flash.FlashBackColor = 0xFF;
    movie.MovieFile = "/there/a.avi";
    for (const Case &c : {
             Case{"no picture", eckPicture, TEditorSources{}, ercMissingData},
             Case{"picture", eckPicture, picture, ercSuccess},
             Case{"two pictures", eckTwoPictures, twoPictures, ercSuccess},
             Case{"colour only", eckTwoPictures, colourOnly, ercSuccess},
             Case{"second missing", eckTwoPictures, missingSecond, ercMissingData},
             Case{"no Flash file", eckFlash, movie, ercMissingData},
             Case{"Flash", eckFlash, flash, ercSuccess},
             Case{"no movie", eckMovie, flash, ercMissingData},
             Case{"movie", eckMovie, movie, ercSuccess},
         }) {
        SCOPED_TRACE(c.name);
        TEffectCreationHelper inputs;
        // "before" marks the inputs, so a failing collection can be seen to leave picture 1
        // untouched.
        inputs.Picture1.Path = "before";
        EXPECT_EQ(CollectSourceInputs(c.kind, c.sources, inputs, Exists), c.result);
        if (c.result != ercSuccess) {
            EXPECT_EQ(inputs.Picture1.Path, "before");
        }
    }

    TEffectCreationHelper inputs;
    // Fresh inputs are used here. The colour-only call below reuses them and overwrites both
    // pictures.
    ASSERT_EQ(CollectSourceInputs(eckPicture, picture, inputs, Exists), ercSuccess);
    EXPECT_EQ(inputs.Picture1.Path, "/there/a.png");
    EXPECT_EQ(inputs.Picture1.Placement, 4);
    EXPECT_EQ(inputs.Picture1.BackColor, 0x112233u);
    ASSERT_EQ(CollectSourceInputs(eckTwoPictures, colourOnly, inputs, Exists), ercSuccess);
    // A colour-only picture carries an empty path but keeps its back colour.
    EXPECT_EQ(inputs.Picture1.Path, "");
    EXPECT_EQ(inputs.Picture1.BackColor, 0x30u);
    EXPECT_EQ(inputs.Picture2.Path, "/there/2.png");
    EXPECT_EQ(inputs.Picture2.Placement, 3);
    // Swapping exchanges the whole pictures, with path, placement and back colour moving together.
    SwapPictures(inputs);
    EXPECT_EQ(inputs.Picture1.Path, "/there/2.png");
    EXPECT_EQ(inputs.Picture1.Placement, 3);
    EXPECT_EQ(inputs.Picture2.BackColor, 0x30u);

    // A set of pictures takes the selection in list order, the first as picture 1.
    TEditorSources set;
    set.SelectedPictures = {"/there/b.png", "/there/c.png"};
    // With PictureSet on, the selected list is taken instead of the single picture file, and its
    // first entry also becomes picture 1.
    inputs.PictureSet = true;
    ASSERT_EQ(CollectSourceInputs(eckPicture, set, inputs, Exists), ercSuccess);
    EXPECT_EQ(inputs.Pictures, set.SelectedPictures);
    EXPECT_EQ(inputs.Picture1.Path, "/there/b.png");
}

// The pictures a generation could not read: the first three by name, each on its own line, the
// rest counted.
TEST(EffectRules, UnreadPicturesAreNamedAndTheRestCounted)
{
    TEnglishDM dm;
    // The prefix comes from the message table loaded by TEnglishDM, so the expectations follow
    // whatever that entry holds.
    const QString unreadable = LngMessages[365] + QStringLiteral(": ");
    EXPECT_EQ(UnreadPicturesText({"/a.gif"}), unreadable + "/a.gif");
    EXPECT_EQ(UnreadPicturesText({"/a.gif", "/b.bmp", "/c.png"}),
              unreadable + "/a.gif\n" + unreadable + "/b.bmp\n" + unreadable + "/c.png");
    // With five names, the first three are listed and the other two are counted on the last line.
    // The lines are joined by "\n" with none at the end.
    EXPECT_EQ(UnreadPicturesText({"/a.gif", "/b.bmp", "/c.png", "/d.jpg", "/e.ico"}),
              unreadable + "/a.gif\n" + unreadable + "/b.bmp\n" + unreadable +
                  "/c.png\n2 more pictures cannot be read");
}

TEST(EffectRules, PreparedInputsAreTheVariantsAndTheEffectsOwn)
{
    TEffectGenerator generator;
    TEffect &move = generator.Effects[7];
    // The generator's own creation helper is filled, so the check sees what a generation would
    // use.
    TEffectCreationHelper &inputs = *generator.Creation;
    PrepareEffectInputs(move, 2, eckPicture, inputs);
    EXPECT_EQ(inputs.Params, move.Variants[2].Params);
    // Settings points at the effect's own map rather than a copy, so later edits to the effect
    // reach the inputs.
    EXPECT_EQ(inputs.Settings, &move.Settings);
    EXPECT_EQ(inputs.VariantIndex, 2);
    EXPECT_EQ(inputs.ContentKind, eckPicture);
}

TEST(EffectRules, InsertingNeedsFramesASpotAndRoomForAllOfThem)
{
    struct Case
    {
        bool spot;
        size_t spotFrames, generated;
        eInsertOutcome outcome;
    };
    for (const Case c : {
             // No frames is checked before the spot: with neither frames nor a spot the result is
             // NoFrames, not NoSpot.
             Case{true, 10, 0, eInsertOutcome::NoFrames},
             Case{false, 0, 0, eInsertOutcome::NoFrames},
             Case{false, 0, 5, eInsertOutcome::NoSpot},
             Case{true, 65000, 535, eInsertOutcome::Inserted},
             Case{true, 65000, 536, eInsertOutcome::OverLimit},
             Case{true, 65000, 600, eInsertOutcome::OverLimit},
             Case{true, 0, 65535, eInsertOutcome::Inserted},
         })
        EXPECT_EQ(InsertOutcome(c.spot, c.spotFrames, c.generated), c.outcome)
            << c.spot << " " << c.spotFrames << " + " << c.generated;
}

TEST(EffectRules, WhileGeneratingOkAndCancelWait)
{
    // Only the third field differs from the state in the last check. With it set, OK and Cancel
    // are refused while saving stays allowed.
    const TMainWindowState generating{false, true, true};
    EXPECT_FALSE(MainActionAllowed("acInsertFramesOk", generating));
    EXPECT_FALSE(MainActionAllowed("acInsertFramesCancel", generating));
    EXPECT_TRUE(MainActionAllowed("acSave", generating));
    EXPECT_TRUE(MainActionAllowed("acInsertFramesOk", {false, true, false}));
}

TEST(EffectTileRules, NamesAndPictures)
{
    // The effect index and the variant index are written after "FRM" with no separator, so 13 and
    // 2 give "FRM132".
    EXPECT_EQ(CatalogueTileName(13, 2), "FRM132");
    EXPECT_EQ(VariantTileName(3), "FRM3");
    // The special-tile kinds map to numbered pictures, temperature to 1 and advanced to 5.
    EXPECT_EQ(SpecialTilePictureName(estkTemperature), "eefFrmSpec-1.gif");
    EXPECT_EQ(SpecialTilePictureName(estkAdvanced), "eefFrmSpec-5.gif");
    // Picture numbers are one above the variant index: variant 3 gives "-4".
    EXPECT_EQ(EffectTilePictureName("eefMove", 3), "eefMove-4.gif");
}

// Six pixels a character: a blank is 6, "abc " 24.
TEST(EffectTileRules, DescriptionsWrapWhereTheSumReachesTheLabel)
{
    const auto width = [](const QString &text) { return 6 * int(text.size()); };
    // An empty description still takes one line.
    EXPECT_EQ(DescriptionLineCount("abc", 140, width), 1);
    EXPECT_EQ(DescriptionLineCount("", 140, width), 1);
    // 5 words of 24: 120 fits, the sixth brings 144 and starts line 2.
    EXPECT_EQ(DescriptionLineCount("abc abc abc abc abc abc", 140, width), 2);
    // A sum that reaches the width exactly starts a new line too.
    EXPECT_EQ(DescriptionLineCount("abc abc abc abc abc", 120, width), 2);
    // Two lines of 13 plus 94 and 10 give 130, the height of a tile with two description lines.
    EXPECT_EQ(TileHeight(2, 13), 2 * 13 + 94 + 10);
}

TEST(EffectTileRules, RowsFollowEachOtherAndEveryTileTakesItsRowsHeight)
{
    // There are three rows of tile heights starting at top 121. Each row is as high as its tallest
    // tile: 130, 117 and 143.
    const auto rows = LayoutTileRows({{117, 130}, {117}, {143, 117, 117}}, 121);
    ASSERT_EQ(rows.size(), 3u);
    // Each column starts 150 to the right of the one before, at 154 and then 304. Each tile is 150
    // wide.
    EXPECT_EQ(rows[0][1].Left, 154);
    EXPECT_EQ(rows[0][1].Width, 150);
    EXPECT_EQ(rows[0][0].Height, 130);
    // Rows stack directly: row 1 starts one row-0 height (130) below 121, and row 2 starts a
    // further 117 below.
    EXPECT_EQ(rows[1][0].Top, 121 + 130);
    EXPECT_EQ(rows[2][0].Top, 121 + 130 + 117);
    EXPECT_EQ(rows[2][2].Left, 304);
    for (const TTilePlace &p : rows[2])
        EXPECT_EQ(p.Height, 143);

    // Variant tiles form one column with a 4-pixel gap above each tile, and each takes the width
    // it is given.
    const auto variants = LayoutVariantTiles({117, 130, 117}, 165);
    EXPECT_EQ(variants[0].Top, 4);
    EXPECT_EQ(variants[1].Top, 4 + 117 + 4);
    EXPECT_EQ(variants[2].Top, 4 + 117 + 4 + 130 + 4);
    EXPECT_EQ(variants[2].Width, 165);
}

// The tiles show the still beside each picture in place of decoding the picture: every still must
// be that picture's first frame as it decodes, pixel for pixel and in the same form.
TEST(EffectTileStills, EveryPictureBesideTheProgramHasItsFirstFrameAsStill)
{
    // The pictures are read from the gfx folder beside the test program.
    const QDir gfx(QCoreApplication::applicationDirPath() + QStringLiteral("/gfx"));
    const QStringList pictures = gfx.entryList({QStringLiteral("*.gif")});
    // There must be more GIFs than special tiles, so a missing or near-empty folder fails here
    // instead of passing with nothing checked.
    ASSERT_GT(pictures.size(), SpecialTileCount);
    for (const QString &name : pictures) {
        const QString path = gfx.filePath(name);
        // QImageReader::read gives the first frame, which is the reference for the still.
        const QImage first = QImageReader(path).read();
        const TTileStill still = ReadTileStill(path);
        ASSERT_FALSE(first.isNull()) << name.toStdString();
        EXPECT_EQ(still.Scale, 2) << name.toStdString() << ": the pictures show display pixels doubled";
        EXPECT_EQ(still.Pixels.format(), first.format()) << name.toStdString();
        // Shown() must rebuild the decoded frame exactly, even though the still is kept at its
        // scale.
        EXPECT_TRUE(still.Shown() == first) << name.toStdString();
        // ReadTilePicture must give the same image as the still.
        EXPECT_TRUE(ReadTilePicture(path).Shown() == first) << name.toStdString();
    }
}

// A frame in blocks of 2 x 2 is kept at half size, any other whole.
TEST(EffectTileStills, AStillKeepsItsFrameAtHalfSizeOnlyWhenItsPixelsComeInBlocks)
{
    QTemporaryDir folder;
    for (const int block : {1, 2}) {
        const QString picture =
            WriteAnimation(folder.filePath(QStringLiteral("tile%1.gif").arg(block)), 12, 0x2040C0, block);
        const QImage first = QImageReader(picture).read();
        QString error;
        ASSERT_TRUE(WriteTileStill(picture, first, error)) << error.toStdString();
        const TTileStill still = ReadTileStill(picture);
        // A single odd pixel keeps the still at scale 1 and full size, while 2 x 2 blocks give
        // scale 2.
        EXPECT_EQ(still.Scale, block);
        EXPECT_EQ(still.Pixels.size(), first.size() / block);
        EXPECT_TRUE(still.Shown() == first) << block;
    }
}

// A still that is missing, damaged or made for another picture is not shown: the picture's own
// first frame is.
TEST(EffectTileStills, AStillThatDoesNotFitItsPictureGivesWayToThePicture)
{
    QTemporaryDir folder;
    const QString picture = WriteAnimation(folder.filePath(QStringLiteral("tile.gif")), 12, 0x2040C0);
    const QString other = WriteAnimation(folder.filePath(QStringLiteral("other.gif")), 20, 0x10A010);
    const QImage first = QImageReader(picture).read();
    ASSERT_FALSE(first.isNull());
    // The file is rewritten in place: the whole file is read, changed, then truncated and written
    // back, so shorter data leaves no old tail. An ASSERT failure inside only leaves the lambda.
    const auto rewrite = [](const QString &file, const std::function<void(QByteArray &)> &change) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        change(bytes);
        f.resize(0);
        f.seek(0);
        f.write(bytes);
    };
    // Writes a 32-bit value least significant byte first, starting at offset at.
    const auto setWord = [](QByteArray &bytes, int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
    };
    struct TCase
    {
        const char *Damage;
        std::function<void(const QString &still)> Apply;
    };
    const TCase cases[] = {
        {"missing", [](const QString &still) { QFile::remove(still); }},
        {"cut short", [&](const QString &still) { rewrite(still, [](QByteArray &b) { b.chop(1); }); }},
        {"longer", [&](const QString &still) { rewrite(still, [](QByteArray &b) { b.append('\0'); }); }},
        {"another kind of file",
         [&](const QString &still) { rewrite(still, [](QByteArray &b) { b[3] = 'X'; }); }},
        {"no width",
         [&](const QString &still) { rewrite(still, [&](QByteArray &b) { setWord(b, 16, 0); }); }},
        {"a width past the limit",
         [&](const QString &still) { rewrite(still, [&](QByteArray &b) { setWord(b, 16, 0x40000000); }); }},
        {"no scale",
         [&](const QString &still) { rewrite(still, [&](QByteArray &b) { setWord(b, 28, 0); }); }},
        {"an unknown pixel form",
         [&](const QString &still) {
             // The case labels name the words at 16, 24 and 28 as width, pixel form and scale.
             // Each damage changes one of them to a value the reader must reject.
             rewrite(still, [&](QByteArray &b) { setWord(b, 24, quint32(QImage::Format_Indexed8)); });
         }},
        {"another picture's",
         [&](const QString &still) {
             QString error;
             // A still is written for the 20-wide picture and copied over this one's still, so the
             // file is well formed but made for another picture.
             ASSERT_TRUE(WriteTileStill(other, QImageReader(other).read(), error));
             QFile::remove(still);
             ASSERT_TRUE(QFile::copy(TileStillFileName(other), still));
         }},
    };
    for (const TCase &c : cases) {
        QString error;
        // A fresh still is written for each case, so each damage is tried alone and not on top of
        // the last.
        ASSERT_TRUE(WriteTileStill(picture, first, error)) << error.toStdString();
        // First the test confirms the undamaged still is shown, so a null below can only come from
        // the damage.
        ASSERT_TRUE(ReadTileStill(picture).Shown() == first);
        c.Apply(TileStillFileName(picture));
        EXPECT_TRUE(ReadTileStill(picture).IsNull()) << c.Damage;
        // When the still is rejected, the tile falls back to decoding the picture itself, with the
        // same result.
        EXPECT_TRUE(ReadTilePicture(picture).Shown() == first) << c.Damage;
    }
    // The still file from the last case is still in place. Without the picture, nothing is shown
    // from it.
    QFile::remove(picture);
    EXPECT_TRUE(ReadTilePicture(picture).IsNull()) << "a still without its picture";
}
