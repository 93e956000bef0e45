#pragma once
// The enlarged picture of the preview player: a display-sized picture enlarged by a whole-number
// zoom, one of four LED grids laid over it and, when its owner draws one, an overlay on top.
//
// Grids come from a pattern sheet of 4 x 19 tiles: the tile of grid g (1 to 4) at zoom z (2 to
// 20) is the z x z square at (20 * (g - 1), 20 * (z - 2)); only its alpha is used. Each enlarged
// LED pixel is darkened by the tile's alpha: channel c becomes (c * (255 - a) + 127) / 255, as a
// black overlay blended over it. Zoom 1 shows no grid. The owner overlay shows white as
// transparent; every other colour replaces the picture's pixel.

#include "core/Utfrm.h"
#include "platform/TBitmap24.h"

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

// Copies the frame's pixels into the bitmap when they are exactly the bitmap's size (3 bytes a
// pixel); otherwise the bitmap turns black. Returns whether the frame was copied.
bool FrameBitsToBitmap(const TFrm &frame, TBitmap24 &bitmap);

class TPreviewCanvas
{
public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 20;
    static constexpr int GridCount = 4;
    // Enlarged pictures beyond this many pixels are refused: the zoom stays below them.
    static constexpr int64_t MaxPixels = int64_t(32) << 20;
    static constexpr int SheetTileStep = 20;

    explicit TPreviewCanvas(const QImage &gridSheet = QImage());

    int Zoom() const { return m_zoom; }
    // Clamped to 1 .. 20.
    void SetZoom(int zoom);
    int Grid() const { return m_grid; }
    // 0 for none, 1 to 4; other values are ignored.
    void SetGrid(int grid);

    static QSize EnlargedSize(QSize source, int zoom) { return source * zoom; }
    static bool ZoomAllowed(QSize source, int zoom);
    // The largest zoom from 20 down to 2 at which the picture is smaller than the client in
    // both directions (and allowed), else 1.
    static int FittedZoom(QSize picture, QSize client);
    // The tile's alpha at (x, y) of the tile of grid g at zoom z; 0 without a usable sheet.
    int TileAlpha(int grid, int zoom, int x, int y) const;

    // A black enlarged picture of the source size.
    void Clear(QSize source);
    // The picture enlarged, the grid over it and then the owner overlay when given (of the
    // enlarged size). A size whose enlargement is refused leaves a null picture.
    void Draw(const TBitmap24 &picture, const QImage *ownerOverlay = nullptr);
    const QImage &Picture() const { return m_picture; }

private:
    bool PreparePicture(QSize source);
    // Per tile row, one factor (255 - alpha) for each byte of an enlarged row.
    const uint8_t *GridFactors(int enlargedWidth);

    QImage m_sheet;
    int m_zoom = 1;
    int m_grid = 4;
    QImage m_picture;
    std::vector<uint32_t> m_line;
    std::vector<uint8_t> m_factors;
    int m_factorsGrid = -1, m_factorsZoom = -1, m_factorsWidth = -1;
};
