// Revealing or hiding the content cell by cell and tile by tile. Both build their sequence in a
// list of their own, since hiding is the reversed reveal.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "platform/TBitmapBlend.h"
#include "platform/TBitmapOps.h"
#include "platform/TBitmapStretch.h"

#include <algorithm>
#include <vector>

namespace {
constexpr uint32_t ClosingTime = 300;
constexpr uint8_t HalfTone = 127;

// The colour the content is revealed from or hidden into.
uint32_t PlainColor(const TEffectCreationHelper &c)
{
    return c.ContentKind == eckText ? c.Text1.BackColor1 : c.Picture1.BackColor;
}

struct TCell
{
    int Delay = 0;
    int Progress = 0;
};

struct TTile
{
    int Delay = 0;
    int Stage = 3;
};

// The inset of each side of a tile of the given side at its shrinking stage: half size at
// stage 2, a quarter at stage 1.
int TileInset(int side, int stage)
{
    switch (stage) {
    case 2:
        return side / 4;
    case 1:
        return side / 8 + side / 4;
    default:
        return 0;
    }
}

} // namespace

void TEffectGenerator::GenerateReveal3(uint8_t &result)
{
    int32_t direction, show, across, down;
    if (!Param("Direction", direction, result) || !Param("Show", show, result) ||
        !Setting("StripesH", across, result) || !Setting("StripesV", down, result))
        return;
    TStripLayout layout;
    if (!StripLayout(direction, across, down, true, layout, result))
        return;
    const bool columns = layout.Columns;
    const int span = layout.Span, n = layout.Count, c = layout.Size, last = 2 * c, delay = last / 8;

    TBitmap24 shown, content;
    SizeBitmap(shown);
    PaintBackground(shown);
    PaintText(shown);
    content = shown;
    shown.Fill(PlainColor(*Creation));

    // 1 and 2 work from the first cell on, 0 and 3 from the last cell back; every cell after the
    // first one worked on starts later.
    const bool fromStart = direction == 1 || direction == 2;
    auto cellAt = [&](int j) { return fromStart ? j : n - 1 - j; };
    std::vector<TCell> states(static_cast<size_t>(n));
    for (int j = 1; j < n; ++j)
        states[size_t(cellAt(j))].Delay = delay;
    auto reveal = [&](int from, int lines, bool halfTone) {
        const int x = columns ? from : 0, y = columns ? 0 : from;
        const int w = columns ? lines : Width, h = columns ? Height : lines;
        if (halfTone)
            BlendConstant(shown, x, y, content, x, y, w, h, HalfTone);
        else
            CopyRect(shown, x, y, content, x, y, w, h);
    };

    std::vector<TFrm> frames;
    bool pending = true;
    while (pending) {
        for (int j = 0; j < n; ++j) {
            const int k = cellAt(j);
            TCell &cell = states[size_t(k)];
            if (cell.Delay > 0) {
                --cell.Delay;
                break;
            }
            if (cell.Progress > last)
                continue;
            const int lines = cell.Progress / 2;
            // From the cell's near edge (1, 2), or towards the far end of the display (0, 3),
            // so a remainder lies at the right or bottom for 1 and 2, at the left or top otherwise.
            const int from = fromStart ? k * c : span - (n - 1 - k) * c - lines;
            reveal(from, lines, false);
            if (cell.Progress % 2 == 1)
                reveal(fromStart ? from + lines : from - 1, 1, true);
            ++cell.Progress;
        }
        if (!FrameAccepted(AppendBitmapFrame(&shown, &frames, GlobalDefs::MinFrameTime), result))
            return;
        pending = std::any_of(states.begin(), states.end(),
                              [&](const TCell &cell) { return cell.Progress <= last; });
    }
    if (show != 0 && !FrameAccepted(AppendBitmapFrame(&shown, &frames, ClosingTime), result))
        return;
    if (show == 0)
        std::reverse(frames.begin(), frames.end());
    Frames = std::move(frames);
}

void TEffectGenerator::GenerateReveal4(uint8_t &result)
{
    int32_t show, across, down;
    if (!Param("Show", show, result) || !Setting("StripesH", across, result) ||
        !Setting("StripesV", down, result))
        return;
    if (!StripCountFits(across, Width, result) || !StripCountFits(down, Height, result))
        return;
    const int tw = Width / across, th = Height / down, count = across * down;

    TBitmap24 content, shown;
    RenderTextFrame(&content);
    SizeBitmap(shown);
    const uint32_t plain = PlainColor(*Creation);

    Random->Randomize();
    std::vector<TTile> tiles(static_cast<size_t>(count));
    for (TTile &tile : tiles)
        tile.Delay = 1 + int(Random->Below(uint32_t(count / 4)));

    std::vector<TFrm> frames;
    for (;;) {
        shown.Fill(plain);
        for (int i = 0; i < count; ++i) {
            // Row by row from the top left; a remainder at the right or bottom stays plain.
            const int x = (i % across) * tw, y = (i / across) * th;
            TTile &tile = tiles[size_t(i)];
            if (tile.Delay > 0) {
                CopyRect(shown, x, y, content, x, y, tw, th);
                --tile.Delay;
            } else if (tile.Stage > 0) {
                const int ix = TileInset(tw, tile.Stage), iy = TileInset(th, tile.Stage);
                StretchRect(shown, x + ix, y + iy, tw - 2 * ix, th - 2 * iy, content, x, y, tw, th,
                            eStretchMode::Area);
            }
        }
        if (!FrameAccepted(AppendBitmapFrame(&shown, &frames, GlobalDefs::MinFrameTime), result))
            return;
        if (std::none_of(tiles.begin(), tiles.end(), [](const TTile &tile) { return tile.Stage > 0; }))
            break;
        for (TTile &tile : tiles)
            if (tile.Delay == 0 && tile.Stage > 0)
                --tile.Stage;
    }
    if (show == 0)
        std::reverse(frames.begin(), frames.end());
    if (!FrameAccepted(AppendBitmapFrame(show != 0 ? &shown : &content, &frames, ClosingTime), result))
        return;
    Frames = std::move(frames);
}
