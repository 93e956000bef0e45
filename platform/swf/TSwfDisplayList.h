#pragma once
// What is on the stage at a frame: the characters defined so far (the dictionary) and the
// objects placed at their depths, sprites with display lists of their own.

#include "platform/swf/TSwfMovie.h"

#include <QImage>
#include <map>
#include <memory>
#include <unordered_map>

struct TSwfSpriteState;

struct TSwfObject
{
    const TSwfCharacter *Character = nullptr;
    uint16_t CharacterId = 0;
    QTransform Matrix;
    TSwfCxform Cxform;
    uint16_t Ratio = 0;
    uint16_t ClipDepth = 0;
    std::unique_ptr<TSwfSpriteState> Sprite; // for sprites and buttons
};

using TSwfDisplayList = std::map<uint16_t, TSwfObject>;

struct TSwfSpriteState
{
    const TSwfTimeline *Timeline = nullptr;
    int Frame = 0;
    TSwfDisplayList Objects;
};

struct TSwfDictionaryEntry
{
    const TSwfCharacter *Character = nullptr;
    // A bitmap is decoded the first time it is drawn and kept while its definition stands.
    bool Decoded = false;
    QImage Image;
};

using TSwfDictionary = std::unordered_map<uint16_t, TSwfDictionaryEntry>;
