// Draws the six special-frame font pictures TVX_1.bmp to TVX_6.bmp: one row of 18 glyph cells
// of the font's glyph size on fuchsia. Cells 0 to 14 (digits, colon, point, degree, C, dash) are
// pure white, since the drawing code recolours exactly the white pixels; cells 15 to 17 are the
// time, temperature and date pictograms in their own colours. Nothing is anti-aliased, so no
// pixel lands between a glyph colour and the transparent fuchsia.
//
// The digits are seven-segment shapes: they stay readable down to 3 x 5 pixels and look like
// the LED clocks the displays imitate.

#include "core/Uglobaldefs.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {
const QColor Fuchsia(255, 0, 255);
const QColor White(255, 255, 255);

// Segment bits: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
enum : unsigned
{
    A = 1,
    B = 2,
    C = 4,
    D = 8,
    E = 16,
    F = 32,
    G = 64
};
const unsigned DigitSegments[10] = {A | B | C | D | E | F, B | C,         A | B | G | E | D,
                                    A | B | G | C | D,     F | G | B | C, A | F | G | C | D,
                                    A | F | G | E | C | D, A | B | C,     A | B | C | D | E | F | G,
                                    A | B | C | D | F | G};

struct TCell
{
    QPainter &p;
    int x0, w, h, t; // cell left, glyph size, stroke thickness

    void Rect(int x, int y, int rw, int rh, const QColor &c = White) const
    {
        p.fillRect(x0 + x, y, rw, rh, c);
    }

    void Segments(unsigned s) const
    {
        const int mid = (h - t) / 2;
        if (s & A)
            Rect(0, 0, w, t);
        if (s & G)
            Rect(0, mid, w, t);
        if (s & D)
            Rect(0, h - t, w, t);
        if (s & F)
            Rect(0, 0, t, mid + t);
        if (s & B)
            Rect(w - t, 0, t, mid + t);
        if (s & E)
            Rect(0, mid, t, h - mid);
        if (s & C)
            Rect(w - t, mid, t, h - mid);
    }

    void Dot(int cy) const { Rect((w - t) / 2, cy, t, t); }

    void Degree() const
    {
        const int s = std::max(2, std::min(w, h) / 2);
        const int rt = std::max(1, t - 1);
        Rect(0, 0, s, rt);
        Rect(0, s - rt, s, rt);
        Rect(0, 0, rt, s);
        Rect(s - rt, 0, rt, s);
    }

    // Drawn in a box one pixel in from each edge where the cell allows it.
    QRect Box() const { return w >= 6 ? QRect(x0 + 1, 1, w - 2, h - 2) : QRect(x0, 0, w, h); }

    void Clock() const
    {
        const QRect r = Box();
        const int side = std::min(r.width(), r.height());
        const QRect face(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 0));
        p.drawEllipse(face.adjusted(0, 0, -1, -1));
        const QPoint c = face.center();
        const int hand = std::max(1, side / 8);
        p.fillRect(c.x(), face.top() + side / 5, hand, c.y() - face.top() - side / 5 + 1, QColor(40, 40, 40));
        p.fillRect(c.x(), c.y(), side / 3 + 1, hand, QColor(40, 40, 40));
    }

    void Thermometer() const
    {
        const QRect r = Box();
        const int bulb = std::max(2, std::min(r.width(), r.height() / 3));
        const int stem = std::max(1, bulb / 2);
        const int cx = r.x() + r.width() / 2;
        p.fillRect(cx - stem / 2, r.top(), stem, r.height() - bulb / 2, QColor(200, 200, 200));
        p.fillRect(cx - stem / 2, r.top() + r.height() / 3, stem, r.height() - r.height() / 3 - bulb / 2,
                   QColor(230, 30, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 30, 30));
        p.drawEllipse(QRect(cx - bulb / 2, r.bottom() - bulb + 1, bulb, bulb).adjusted(0, 0, -1, -1));
    }

    void Calendar() const
    {
        const QRect r = Box();
        const int band = std::max(1, r.height() / 4);
        p.fillRect(r, QColor(235, 235, 235));
        p.fillRect(r.x(), r.y(), r.width(), band, QColor(220, 30, 30));
        // A grid of days where there is room for one.
        if (r.width() >= 8) {
            const int cellW = r.width() / 4, cellH = (r.height() - band) / 3;
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col)
                    p.fillRect(r.x() + col * cellW + cellW / 3, r.y() + band + row * cellH + cellH / 3,
                               std::max(1, cellW / 3), std::max(1, cellH / 3), QColor(60, 60, 60));
        }
    }
};

QImage DrawFont(int w, int h)
{
    QImage img(w * GlobalDefs::SpecialFrameGlyphCount, h, QImage::Format_RGB888);
    img.fill(Fuchsia);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int t = std::max(1, (w + 2) / 5);
    auto cell = [&](int k) { return TCell{p, k * w, w, h, t}; };
    for (int d = 0; d < 10; ++d)
        cell(d).Segments(DigitSegments[d]);
    cell(10).Dot(h / 3 - t / 2);
    cell(10).Dot(h - h / 3 - (t + 1) / 2);
    cell(11).Dot(h - t);
    cell(12).Degree();
    cell(13).Segments(A | D | E | F);
    cell(14).Segments(G);
    cell(15).Clock();
    cell(16).Thermometer();
    cell(17).Calendar();
    return img;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int n = 1; n <= 6; ++n) {
        const int *size = GlobalDefs::SpecialFrameFontSizes[n - 1];
        const QString name = out.filePath(QStringLiteral("TVX_%1.bmp").arg(n));
        if (!DrawFont(size[0], size[1]).save(name, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
