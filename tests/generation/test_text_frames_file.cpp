/*
 * Builds a 2 x 2 display composition and generates seven text effects into one spot each, using a
 * fixed random source. It then saves the composition to a temporary file, loads it back, and
 * requires the same display size, the same spot count and, frame by frame, the same time and pixel
 * bytes. The generator's creation helper is shared by all passes, so each pass overwrites the
 * effect id, variant and params and empties the frame list before it generates.
 */
#include "core/Uglobaldefs.h"
#include "core/Utcompoloader.h"
#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TFixedRandom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Frames of the text effects, moved into spots, survive the composition file unchanged.
TEST(TextFramesFile, GeneratedFramesSaveAndReadBackExactly)
{
    InitBoardDimensions();
    TComposition compo;
    compo.SetDisplaySettings(2, 2, edtRectangle, ebtTVX30);
    // A display of zero pixel width would leave nothing to generate, so the test stops here rather
    // than compare empty frames.
    ASSERT_GT(compo.Size.PixelWidth, 0);
    TEffectGenerator gen;
    gen.Random = std::make_unique<TFixedRandom>();
    gen.SetDisplayGeometry(&compo.Size);
    // A reference into the generator's own creation helper, so the fields set through it are what
    // Generate reads.
    TEffectCreationHelper &in = *gen.Creation;
    in.Text1.Text = QStringLiteral("Hi\r\nthere");
    in.Text1.TextLength = uint32_t(in.Text1.Text.size());

    struct Effect
    {
        eEffectType id;
        int variant;
        TEffectParams params;
    };
    const Effect effects[] = {
        {eefStatic, 3, {}},
        {eefStatic, 4, {}},
        {eefPlasma, 2, {}},
        {eefBlink, 2, {{"Repeats", 1}, {"FRG", 1}, {"BKG", 1}}},
        {eefMove, 3, {{"Direction", 3}}},
        {eefMove_In_Out, 1, {{"Direction", 1}, {"Show", 1}}},
        {eefZoom, 3, {{"From", 1}, {"To", 0}}},
    };
    for (const Effect &e : effects) {
        compo.AddSpot();
        in.EffectId = e.id;
        in.VariantIndex = e.variant;
        in.Params = e.params;
        // Emptied so that AddFramesToSpot hands this spot only this effect's frames and none of
        // the previous pass's.
        gen.Frames.clear();
        uint8_t result = 0;
        gen.Generate(result);
        ASSERT_EQ(result, ercSuccess) << int(e.id);
        ASSERT_FALSE(gen.Frames.empty()) << int(e.id);
        // compo.Spots.back() is the spot added at the top of this pass, so spot s holds the frames
        // of effects[s].
        gen.AddFramesToSpot(compo.Spots.back(), true);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.tvxpx5"));
    ASSERT_TRUE(compo.SaveToFile(path));
    TComposition back;
    ASSERT_TRUE(LoadComposition(back, path));
    ASSERT_EQ(back.Spots.size(), compo.Spots.size());
    EXPECT_EQ(back.Size, compo.Size);
    for (size_t s = 0; s < compo.Spots.size(); ++s) {
        // saved is the composition still in memory and read is the one parsed from the file, so
        // any difference comes from the save and load.
        const std::vector<TFrm> &saved = compo.Spots[s].Frames, &read = back.Spots[s].Frames;
        ASSERT_EQ(read.size(), saved.size()) << s;
        for (size_t f = 0; f < saved.size(); ++f) {
            EXPECT_EQ(read[f].Time, saved[f].Time) << s << "/" << f;
            EXPECT_EQ(read[f].Pixels, saved[f].Pixels) << s << "/" << f;
        }
    }
}
