#pragma once
// The rules of the effect editor that need no widget: which sources an effect offers and which
// one it opens with, how tall the editors are, the strip counts a display can be split into,
// how the chosen sources become the generator's inputs, and whether the generated frames may go
// into the spot.

#include "generation/Uteffect.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The source the editor opens with: the first of text, picture, two pictures, Flash and movie
// that the mask offers (two lines is never chosen); 0 when it offers none of them.
uint8_t FirstSource(uint8_t mask);
// The choice of source is shown only when the mask offers more than one.
bool SourceChoiceVisible(uint8_t mask);
// Plasma, shutters, stripes, flare and image transform draw no background behind the text.
bool HasTextBackground(eEffectType id);
// The height of the editors' panel for the source shown; two pictures with settings need the
// settings panel's height and a margin, the explorers of pictures, Flash files and movies room
// for their folders and files.
int EditorsHeight(uint8_t source, bool hasSettings, int settingsNeededHeight);

// Shutters, stripes and both reveals split the display into strips.
bool TakesStripCounts(eEffectType id);
// The strip counts that split span pixels into equal strips at least 8 pixels wide, most first.
std::vector<int32_t> StripCounts(int span);
// Offers those counts for the display's width ("StripesH") and height ("StripesV") in an effect
// that takes them and offers none yet; the lists are emptied when the display size changes.
void FillStripOptions(TEffect &effect, int pixelWidth, int pixelHeight);

// Which source button is checked, in the order the editor reads them.
struct TSourceChecks
{
    bool Text = false;
    bool Picture = false;
    bool TwoPictures = false;
    bool Flash = false;
    bool Movie = false;
};
uint8_t ContentKindOf(const TSourceChecks &checks);

// A picture of a two-picture effect as its chooser holds it.
struct TPictureOption
{
    QString Path;
    int Placement = 2;
    uint32_t BackColor = 0x955901;
    bool ColorOnly = false;
};

// What the source editors hold; the parts of explorers not made yet stay empty.
struct TEditorSources
{
    QString PictureFile;
    QStringList SelectedPictures;
    int PicturePlacement = 3;
    uint32_t PictureBackColor = 0x955901;
    TPictureOption First, Second;
    QString FlashFile;
    uint32_t FlashBackColor = 0;
    QString MovieFile;
};

// The chosen variant's parameters, the effect's settings, the variant and the source go into the
// generator's inputs.
void PrepareEffectInputs(TEffect &effect, int variant, uint8_t contentKind, TEffectCreationHelper &inputs);
// The picture inputs of a picture, two-picture, Flash or movie source; the missing-data code when
// a file the source needs does not exist. Text inputs are the text panel's business.
uint8_t CollectSourceInputs(uint8_t contentKind, const TEditorSources &sources, TEffectCreationHelper &inputs,
                            const std::function<bool(const QString &)> &fileExists);
// Exchanges the two pictures with their placement and colour.
void SwapPictures(TEffectCreationHelper &inputs);
// The message for pictures a generation could not read: the first ones by name, the rest counted.
QString UnreadPicturesText(const QStringList &paths);

// What OK does with the generated frames.
enum class eInsertOutcome
{
    NoFrames, // nothing was generated: say so, the editor stays
    NoSpot,   // no spot to insert into: the editor closes, nothing inserted
    Inserted, // the frames go to the end of the spot
    OverLimit // the spot would hold more than 65535 frames: say so, the editor and frames stay
};
eInsertOutcome InsertOutcome(bool spotSelected, size_t spotFrames, size_t generatedFrames);
