// The effect chooser of the main window: the special-frame tiles and a row of variant tiles per
// effect on the edit page, the variant tiles of the effect editor, and the special frames that
// the special tiles add to the selected spot.

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "ui/FRM_Effect.h"
#include "ui/FR_Main.h"
#include "ui/FR_ManyLines.h"
#include "ui/FR_Preview.h"
#include "ui/TPaintBox.h"
#include "ui/Uspecialframeeditors.h"
#include "ui/logic/Ueffectflow.h"
#include "ui/logic/Ueffecttiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {
// Indices into LngMessages; the tiles read these texts when created and again in
// RefreshEffectTiles.
constexpr int MsgSpecialFrame = 253;
constexpr int MsgSpotWouldOverflow = 395;
// Each variant tile in the effect editor is this many pixels narrower than the sbEditorEffects
// box.
constexpr int VariantTileMargin = 20;

// Normal top, hover top and border colours, passed to SetColors in that order; only the special
// tiles get them, while the effect tiles keep TfrmEffect's own colours.
const TTileColors SpecialTileColors{QColor(48, 42, 216), QColor(3, 56, 147), QColor(192, 192, 192)};

// Pictures are looked up in the gfx folder beside the executable, whatever the working directory
// is.
QString TilePicturePath(const QString &fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gfx/") + fileName);
}

// The scrolled surface of a tile box grows to hold its tiles.
void FitTileBox(QScrollArea *box)
{
    // QRect::right() and bottom() lie one pixel inside the far edge, hence the +1, and TileTop
    // adds below the tiles the same gap the special row has above. Only direct TfrmEffect children
    // count; with none, the united rectangle is empty and the minimum comes to 0 by TileTop. The
    // resizable box shows scroll bars once this minimum exceeds its viewport.
    QWidget *surface = box->widget();
    QRect all;
    for (QWidget *tile : surface->findChildren<TfrmEffect *>(QString(), Qt::FindDirectChildrenOnly))
        all = all.united(tile->geometry());
    surface->setMinimumSize(all.right() + 1, all.bottom() + 1 + TileTop);
}
} // namespace

// Only the width is set and the tile keeps its own height. WrapDescription runs after the text and
// width are in place, so it wraps at the final width before callers read the height for layout.
// show() is needed because a child added to an already shown parent stays hidden.
TfrmEffect *TfMain::AddEffectTile(QWidget *box, const QString &title, const QString &description,
                                  const QString &name, int effectNumber, int variantIndex,
                                  const QString &picture, int left, int top, int width,
                                  TfrmEffect::TClickHandler onClick, const TTileColors *colors)
{
    auto *tile = new TfrmEffect(box);
    tile->SetTitle(title);
    tile->SetDescription(description);
    tile->setObjectName(name);
    tile->EffectNumber = effectNumber;
    tile->VariantIndex = variantIndex;
    tile->move(left, top);
    tile->resize(width, tile->height());
    tile->OnClick = std::move(onClick);
    tile->SetPicture(TilePicturePath(picture));
    tile->WrapDescription();
    if (colors)
        tile->SetColors(colors->NormalTop, colors->HoverTop, colors->Border);
    tile->show();
    return tile;
}

// Special tiles carry effect number -1 and their kind as variant index, at fixed places in the top
// row. Effect tiles carry their effect index plus one and start at 0,0 until LayOutEffectRows
// places them. Each tile pointer is stored in its variant, where the layout and refresh code cast
// it back; FSpecialTiles must have room for every spec.
void TfMain::CreateEffectTiles()
{
    QWidget *box = sbEffects->widget();
    const auto &specs = SpecialTileSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
        FSpecialTiles[i] = AddEffectTile(
            box, LngMessages[MsgSpecialFrame], LngMessages[specs[i].Description],
            QString::fromLatin1(specs[i].Name), -1, specs[i].Kind, SpecialTilePictureName(specs[i].Kind),
            specs[i].Left, TileTop, specs[i].Width,
            [this](int effect, int kind) { SpecialFrameTileClick(effect, kind); }, &SpecialTileColors);
    std::vector<TEffect> &effects = DM->Generator->Effects;
    for (size_t e = 0; e < effects.size(); ++e)
        for (size_t v = 0; v < effects[e].Variants.size(); ++v)
            effects[e].Variants[v].Tile = AddEffectTile(
                box, LngMessages[effects[e].Caption], LngMessages[effects[e].Variants[v].Caption],
                CatalogueTileName(int(e), int(v)), int(e) + 1, int(v),
                EffectTilePictureName(effects[e].Key, int(v)), 0, 0, TileWidth,
                [this](int effect, int variant) { EffectTileClick(effect, variant); });
    LayOutEffectRows();
}

void TfMain::LayOutEffectRows()
{
    const std::vector<TEffect> &effects = DM->Generator->Effects;
    // Heights are gathered per effect and per variant, so the places come back in the same shape
    // and are read as rows[e][v]; the rows start below the first special tile plus TileTop.
    std::vector<std::vector<int>> heights;
    for (const TEffect &effect : effects) {
        std::vector<int> row;
        for (const TEffectVar &variant : effect.Variants)
            row.push_back(static_cast<TfrmEffect *>(variant.Tile)->height());
        heights.push_back(std::move(row));
    }
    // The scrolled surface holds the tiles where they are, whatever part of it is shown.
    const auto rows = LayoutTileRows(heights, FSpecialTiles[0]->height() + TileTop);
    for (size_t e = 0; e < effects.size(); ++e)
        for (size_t v = 0; v < effects[e].Variants.size(); ++v) {
            const TTilePlace &place = rows[e][v];
            static_cast<TfrmEffect *>(effects[e].Variants[v].Tile)
                ->setGeometry(place.Left, place.Top, place.Width, place.Height);
        }
    // The surface then grows to the new extent so that the lowest row stays reachable by
    // scrolling.
    FitTileBox(sbEffects);
}

// Rereads every tile text from LngMessages; only the effect tiles are rewrapped, and the rows are
// laid out again because a new text can change a tile's height.
void TfMain::RefreshEffectTiles()
{
    const auto &specs = SpecialTileSpecs();
    for (size_t i = 0; i < specs.size(); ++i) {
        FSpecialTiles[i]->SetTitle(LngMessages[MsgSpecialFrame]);
        FSpecialTiles[i]->SetDescription(LngMessages[specs[i].Description]);
    }
    for (TEffect &effect : DM->Generator->Effects)
        for (TEffectVar &variant : effect.Variants) {
            auto *tile = static_cast<TfrmEffect *>(variant.Tile);
            tile->SetTitle(LngMessages[effect.Caption]);
            tile->SetDescription(LngMessages[variant.Caption]);
            tile->WrapDescription();
        }
    LayOutEffectRows();
}

// effectIndex is a zero-based index into Effects, not checked here, and is also the effect number
// the tiles pass to GenerateEffectFrames when clicked.
void TfMain::ShowEffectVariants(int effectIndex)
{
    QWidget *box = sbEditorEffects->widget();
    const QList<TfrmEffect *> old = box->findChildren<TfrmEffect *>(QString(), Qt::FindDirectChildrenOnly);
    // The previous effect's tiles are deleted at once, so FitTileBox below measures only the new
    // ones.
    for (auto tile = old.rbegin(); tile != old.rend(); ++tile)
        delete *tile;
    const TEffect &effect = DM->Generator->Effects[size_t(effectIndex)];
    const int width = sbEditorEffects->width() - VariantTileMargin;
    std::vector<TfrmEffect *> tiles;
    std::vector<int> heights;
    for (size_t v = 0; v < effect.Variants.size(); ++v) {
        tiles.push_back(AddEffectTile(
            box, LngMessages[effect.Caption], LngMessages[effect.Variants[v].Caption],
            VariantTileName(int(v)), effectIndex, int(v), EffectTilePictureName(effect.Key, int(v)), 0, 0,
            width, [this](int e, int variant) { GenerateEffectFrames(e, variant); }));
        heights.push_back(tiles.back()->height());
    }
    const auto places = LayoutVariantTiles(heights, width);
    for (size_t v = 0; v < tiles.size(); ++v)
        tiles[v]->setGeometry(places[v].Left, places[v].Top, places[v].Width, places[v].Height);
    FitTileBox(sbEditorEffects);
    // A newly shown effect starts at its first variant.
    sbEditorEffects->verticalScrollBar()->setValue(0);
}

// The effect number is -1 for every special tile and is ignored.
void TfMain::SpecialFrameTileClick(int, int kind)
{
    AddSpecialFrame(kind);
}

// Nothing happens when CompositionChangeAllowed refuses or ::AddSpecialFrame fails. The refreshes
// run inside the TSpotChange scope, and the generator's frames are cleared only on success, after
// that scope has ended.
void TfMain::AddSpecialFrame(int kind)
{
    if (!CompositionChangeAllowed())
        return;
    {
        const TSpotChange change(*this);
        if (!::AddSpecialFrame(this, kind, SelectedSpot()))
            return;
        UpdateFramesScrollBar();
        pbFrames->update();
        UpdateFrameActions();
        RefreshSpotList();
    }
    DM->Generator->Frames.clear();
}

void TfMain::RunManyLines()
{
    std::vector<TFrm> frames;
    if (!TfManyLines::Run(this, frames))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TSpot *spot = SelectedSpot();
    const size_t spotFrames = spot ? spot->Frames.size() : 0;
    // With no spot selected, the held count is 0. Only the Inserted outcome moves the frames to
    // the end of the spot; any other outcome drops them. An OverLimit warning shows the sum, e.g.
    // 900 held plus 200 new gives 1100.
    const eInsertOutcome outcome = InsertOutcome(spot != nullptr, spotFrames, frames.size());
    if (outcome == eInsertOutcome::Inserted) {
        const TSpotChange change(*this);
        spot->Frames.insert(spot->Frames.end(), std::make_move_iterator(frames.begin()),
                            std::make_move_iterator(frames.end()));
        spot->SetModified();
        UpdateFramesScrollBar();
        pbFrames->update();
        UpdateFrameActions();
    }
    RefreshSpotList();
    // Whatever the outcome, the work spot and generator frames are emptied and the edit page is
    // shown before the cursor is restored.
    FWorkSpot.Frames.clear();
    DM->Generator->Frames.clear();
    pcMain->setCurrentWidget(tbEdtAndPrv);
    QApplication::restoreOverrideCursor();
    // The editor is gone: the operator learns why the frames did not arrive.
    if (outcome == eInsertOutcome::OverLimit)
        ShowWarningMessage(FormatMessage(MsgSpotWouldOverflow, int(spotFrames + frames.size())));
}
