/*
 * Renders a frame picture enlarged by a whole zoom factor into a 32-bit image. Each pixel's z x z
 * cell can be darkened by a grid pattern read from a sheet of tiles, and an owner overlay is then
 * copied on top. SetZoom and SetGrid come before Draw. The darkening factors are cached across
 * calls while the grid, the zoom and the width stay the same.
 */
#include "ui/Upreviewcanvas.h"

#include <algorithm>
#include <cstring>

bool FrameBitsToBitmap(const TFrm &frame, TBitmap24 &bitmap)
{
    // An empty bitmap is left untouched.
    if (bitmap.IsEmpty())
        return false;
    // A frame whose pixels do not fill the bitmap blacks the bitmap out and fails.
    if (!frame.PixelsFit(bitmap.Width() * bitmap.Height())) {
        bitmap.Fill(0);
        return false;
    }
    std::memcpy(bitmap.Bits(), frame.Pixels.data(), bitmap.ByteCount());
    return true;
}

TPreviewCanvas::TPreviewCanvas(const QImage &gridSheet)
{
    // The sheet holds one tile column per grid and one tile row per zoom from 2 to MaxZoom. A
    // smaller sheet is dropped, so m_sheet stays null and grids are off.
    const int width = SheetTileStep * GridCount;
    const int height = SheetTileStep * (MaxZoom - 1);
    if (gridSheet.width() >= width && gridSheet.height() >= height)
        m_sheet = gridSheet.convertToFormat(QImage::Format_ARGB32);
}

void TPreviewCanvas::SetZoom(int zoom)
{
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
}

void TPreviewCanvas::SetGrid(int grid)
{
    // Grid 0 means no grid; values outside 0 to GridCount are ignored.
    if (grid >= 0 && grid <= GridCount)
        m_grid = grid;
}

bool TPreviewCanvas::ZoomAllowed(QSize source, int zoom)
{
    if (source.isEmpty() || zoom < MinZoom || zoom > MaxZoom)
        return false;
    // The multiplication is done in 64 bits so large sides cannot overflow before the checks.
    const int64_t w = int64_t(source.width()) * zoom, h = int64_t(source.height()) * zoom;
    // Each enlarged side must be at most 32767, and the total pixels at most MaxPixels.
    return w <= 32767 && h <= 32767 && w * h <= MaxPixels;
}

int TPreviewCanvas::FittedZoom(QSize picture, QSize client)
{
    // Picks the largest zoom, from MaxZoom down to 2, whose enlargement is strictly smaller than
    // the client on both sides. A 100 x 50 picture in a 450 x 300 client gets 4, since 500 is not
    // below 450.
    for (int n = MaxZoom; n >= 2; --n)
        if (int64_t(n) * picture.height() < client.height() &&
            int64_t(n) * picture.width() < client.width() && ZoomAllowed(picture, n))
            return n;
    return MinZoom;
}

int TPreviewCanvas::TileAlpha(int grid, int zoom, int x, int y) const
{
    if (m_sheet.isNull() || grid < 1 || grid > GridCount || zoom < 2 || zoom > MaxZoom)
        return 0;
    // Grid g at zoom z uses the tile in column g - 1 and row z - 2 of the sheet. The tile pixel's
    // alpha is how much it darkens.
    return qAlpha(m_sheet.pixel(SheetTileStep * (grid - 1) + x, SheetTileStep * (zoom - 2) + y));
}

bool TPreviewCanvas::PreparePicture(QSize source)
{
    // A zoom that is not allowed drops the image, so Draw draws nothing.
    if (!ZoomAllowed(source, m_zoom)) {
        m_picture = QImage();
        return false;
    }
    const QSize size = EnlargedSize(source, m_zoom);
    // The image is kept when its size is unchanged, and only reallocated when the size differs.
    if (m_picture.size() != size)
        m_picture = QImage(size, QImage::Format_RGB32);
    return !m_picture.isNull();
}

void TPreviewCanvas::Clear(QSize source)
{
    if (PreparePicture(source))
        m_picture.fill(Qt::black);
}

const uint8_t *TPreviewCanvas::GridFactors(int enlargedWidth)
{
    // The factors are rebuilt only when the grid, zoom or width differ from the cached ones.
    if (m_factorsGrid != m_grid || m_factorsZoom != m_zoom || m_factorsWidth != enlargedWidth) {
        const int z = m_zoom;
        const size_t rowBytes = size_t(enlargedWidth) * 4;
        // There are z rows of byte factors, one for each row inside a cell, each width * 4 bytes
        // long. A factor of 255 leaves a byte as it is.
        m_factors.assign(rowBytes * size_t(z), 255);
        for (int ty = 0; ty < z; ++ty) {
            uint8_t *row = m_factors.data() + rowBytes * size_t(ty);
            for (int tx = 0; tx < z; ++tx) {
                const uint8_t f = uint8_t(255 - TileAlpha(m_grid, z, tx, ty));
                // Tile column tx repeats every z pixels. Only the three colour bytes are set, so
                // the alpha byte keeps 255.
                for (int x = tx; x < enlargedWidth; x += z)
                    std::memset(row + size_t(x) * 4, f, 3);
            }
        }
        m_factorsGrid = m_grid;
        m_factorsZoom = m_zoom;
        m_factorsWidth = enlargedWidth;
    }
    return m_factors.data();
}

namespace {
// out = in * f / 255, rounded as the blending of the bitmap primitives rounds.
void Darken(uint8_t *out, const uint8_t *in, const uint8_t *f, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const uint16_t v = uint16_t(in[i] * f[i] + 127);
        // Divides by 255 with rounding: in 200, f 128 gives v = 25727, then (25727 + 1 + 100) >> 8
        // = 100.
        out[i] = uint8_t(uint16_t(v + 1 + (v >> 8)) >> 8);
    }
}

void ApplyOverlay(QImage &picture, const QImage &overlay)
{
    if (overlay.size() != picture.size() || overlay.depth() != 32)
        return;
    for (int y = 0; y < picture.height(); ++y) {
        auto *out = reinterpret_cast<uint32_t *>(picture.scanLine(y));
        const auto *in = reinterpret_cast<const uint32_t *>(overlay.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((in[x] & 0xFFFFFF) != 0xFFFFFF)
                out[x] = in[x] | 0xFF000000;
    }
}
} // namespace

void TPreviewCanvas::Draw(const TBitmap24 &picture, const QImage *ownerOverlay)
{
    const QSize source(picture.Width(), picture.Height());
    if (!PreparePicture(source))
        return;
    const int z = m_zoom, width = m_picture.width();
    // The grid applies only with a grid chosen, a zoom above 1 and a usable sheet.
    const bool grid = m_grid != 0 && z > 1 && !m_sheet.isNull();
    const uint8_t *factors = grid ? GridFactors(width) : nullptr;
    const size_t rowBytes = size_t(width) * 4;
    m_line.resize(size_t(width));
    for (int y = 0; y < source.height(); ++y) {
        // Frame pixels are blue, green, red bytes; a 32-bit pixel holds them in the same order.
        const uint8_t *in = picture.Row(y);
        uint32_t *line = m_line.data();
        for (int x = 0; x < source.width(); ++x, in += 3) {
            // Bytes B, G, R become 0xFFRRGGBB.
            const uint32_t px = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
            // Repeats each source pixel z times across the line.
            std::fill_n(line + size_t(x) * z, z, px);
        }
        const auto *lineBytes = reinterpret_cast<const uint8_t *>(line);
        for (int ty = 0; ty < z; ++ty) {
            // Each source row fills z output rows. With a grid, each output row is darkened by the
            // factor row for its place inside the cell.
            uint8_t *out = m_picture.scanLine(y * z + ty);
            if (grid)
                Darken(out, lineBytes, factors + rowBytes * size_t(ty), rowBytes);
            else
                std::memcpy(out, lineBytes, rowBytes);
        }
    }
    // The overlay goes on last, so it covers the grid.
    if (ownerOverlay)
        ApplyOverlay(m_picture, *ownerOverlay);
}
