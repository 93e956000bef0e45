// Moving text or pictures: passing across the display, and entering or leaving it.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "platform/TBitmapOps.h"
#include "platform/TBitmapStretch.h"

#include <algorithm>
#include <utility>

namespace {
// Every frame of the moves lasts this long.
constexpr uint32_t FrameTime = GlobalDefs::MinFrameTime;

bool IsHorizontal(int32_t direction)
{
    return direction == 0 || direction == 1;
}

// The rectangle's span along the movement becomes [v, v + extent).
void PlaceAlong(TRect &r, bool horizontal, int v, int extent)
{
    if (horizontal) {
        r.Left = v;
        r.Right = v + extent;
    } else {
        r.Top = v;
        r.Bottom = v + extent;
    }
}

// The positions of a block that passes from one value to another, one pixel a frame, both ends included.
template <class TFrame> void Pass(int from, int to, TFrame frame)
{
    const int step = from <= to ? 1 : -1;
    for (int v = from;; v += step) {
        frame(v);
        if (v == to)
            break;
    }
}
} // namespace

// Width is that of the widest line. Height is the height of the whole Text1.Text times the line
// count, counting an empty list as one line.
QSize TEffectGenerator::MovingTextSize(const QStringList &lines) const
{
    const QString &text = Creation->Text1.Text;
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, TextWidth(*Metrics, WorkFont, line));
    return QSize(width, TextHeight(*Metrics, WorkFont, text) * int(std::max<qsizetype>(1, lines.size())));
}

// Moves the text, or the picture with its text, across the whole display one pixel per frame.
// Direction 0 moves left, 1 right, 2 down and 3 up. Values outside 0..3 make no frames.
void TEffectGenerator::GenerateMove(uint8_t &result)
{
    int32_t direction = 0;
    if (!Param("Direction", direction, result))
        return;
    if (direction < 0 || direction > 3)
        return;
    const bool horizontal = IsHorizontal(direction);
    const QString &text = Creation->Text1.Text;
    const QSize block = MovingTextSize(
        text.contains(QStringLiteral("\r\n")) ? text.split(QStringLiteral("\r\n")) : QStringList{text});
    // Empty text contributes no extent, so only the picture decides the moving size.
    const int tw = text.isEmpty() ? 0 : block.width(), th = text.isEmpty() ? 0 : block.height();
    TBitmap24 p;
    SizeBitmap(p);

    // Text is repainted over a fresh background in every frame, with only its rectangle moving.
    if (Creation->ContentKind == eckText) {
        TRect r = TextRect;
        auto frame = [&](int v) {
            PlaceAlong(r, horizontal, v, horizontal ? tw : th);
            PaintBackground(p);
            PaintTextInRect(p, r);
            AddBitmapFrame(&p, FrameTime);
        };
        if (direction == 0)
            Pass(Width, -tw, frame);
        else if (direction == 1)
            Pass(-tw, Width, frame);
        else if (direction == 2)
            Pass(-th, Height, frame);
        else
            Pass(Height, -th, frame);
        return;
    }
    if (Creation->ContentKind != eckPicture)
        return;

    const TEffectImageOptions &picture = Creation->Picture1;
    TBitmap24 m;
    // Placements 0 and 1 scale the picture to the display height or width on a canvas at least as
    // large as the display and the text block. Placements 2 and 3 fill a display-sized canvas.
    // Other placements keep the natural size, on a canvas as wide as the picture (horizontal) or
    // as tall as it.
    switch (picture.Placement) {
    case 0:
    case 1: {
        LoadNamedPicture(picture);
        SizeBitmapTo(m, std::max(Width, tw), std::max(Height, th));
        m.Fill(picture.BackColor);
        const int pw = WorkBitmap.Width(), ph = WorkBitmap.Height();
        // An unreadable picture leaves the background alone.
        if (pw > 0 && ph > 0) {
            // Example: placement 0, Height 240 and a 160x80 picture give scale 3 and 480x240,
            // centred on m.
            const double scale = picture.Placement == 1 ? double(Width) / pw : double(Height) / ph;
            const int sw = int(pw * scale), sh = int(ph * scale);
            StretchRect(m, (m.Width() - sw) / 2, (m.Height() - sh) / 2, sw, sh, WorkBitmap, 0, 0, pw, ph,
                        eStretchMode::Area);
        }
        break;
    }
    case 2:
    case 3:
        FillBitmap(m, picture);
        PlacePicture(m, picture.Placement);
        break;
    default: {
        LoadNamedPicture(picture);
        const int pw = WorkBitmap.Width(), ph = WorkBitmap.Height();
        if (horizontal)
            SizeBitmapTo(m, std::max(pw, tw), Height);
        else
            SizeBitmapTo(m, std::max(Width, tw), ph);
        m.Fill(picture.BackColor);
        CopyRect(m, (m.Width() - pw) / 2, (m.Height() - ph) / 2, WorkBitmap, 0, 0, pw, ph);
        break;
    }
    }
    if (!text.isEmpty()) {
        const int left = (m.Width() - tw) / 2;
        // Text is centred across m and keeps TextRect's vertical span.
        PaintTextInRect(m, {left, TextRect.Top, left + tw, TextRect.Bottom});
    }
    const int mw = m.Width(), mh = m.Height();
    auto frame = [&](int x, int y) {
        p.Fill(picture.BackColor);
        CopyRect(p, x, y, m, 0, 0, mw, mh);
        AddBitmapFrame(&p, FrameTime);
    };
    // Example: Width 320 and mw 320 make direction 0 run x from 320 to -320, which is 641 frames.
    if (direction == 0)
        Pass(Width, -mw, [&](int x) { frame(x, (Height - mh) / 2); });
    else if (direction == 1)
        Pass(-mw, Width, [&](int x) { frame(x, (Height - mh) / 2); });
    else if (direction == 2)
        Pass(-mh, Height, [&](int y) { frame((Width - mw) / 2, y); });
    else
        Pass(Height, -mh, [&](int y) { frame((Width - mw) / 2, y); });
}

// Moves the content in to its centre position or out from it. With Show 0 the sequence is
// reversed.
void TEffectGenerator::GenerateMoveInOut(uint8_t &result)
{
    int32_t direction = 0, show = 0;
    if (!Param("Direction", direction, result) || !Param("Show", show, result))
        return;
    const bool text = Creation->ContentKind == eckText;
    const TEffectTextOptions &options = Creation->Text1;
    int tw = Width, th = Height;
    if (text) {
        QString lines = options.Text;
        if (lines.contains(QStringLiteral("\r\n"))) {
            // Dropping \n and splitting at \r gives the CRLF lines; a lone \r also splits.
            lines.remove(u'\n');
            const QSize block = MovingTextSize(lines.split(u'\r'));
            tw = block.width();
            th = block.height();
        } else {
            tw = TextWidth(*Metrics, WorkFont, lines);
            th = TextHeight(*Metrics, WorkFont, lines);
        }
    }
    const bool horizontal = IsHorizontal(direction);
    // The rectangle starts at the text block's size and is then stretched across the whole display
    // on the axis not moved.
    TRect r{0, TextRect.Top, tw, th};
    if (horizontal)
        r.Bottom = Height;
    else
        r.Right = Width;

    const uint32_t back = Creation->Picture1.BackColor;
    TBitmap24 p, still;
    SizeBitmap(p);
    FillBitmap(still, Creation->Picture1);
    // Composed once; picture content is moved as this whole still.
    PaintBackground(still);
    if (!options.Text.isEmpty())
        PaintText(still);

    // An entry (Direction 1 and 2) ends on the centre, where an exit (0 and 3) starts; its first
    // frame shows the block's first line of pixels, so the frame counts stay as they are.
    int start = 0, count = 0;
    if (direction == 1) {
        start = -tw + 1;
        // Example: Width 320 and tw 100 give start -99 and count 210, so v runs to 110 = (320 -
        // 100) / 2, the centre.
        count = (Width - tw) / 2 + tw;
    } else if (direction == 0) {
        start = (Width - tw) / 2;
        // Example: Width 320 and tw 100 start at 110 with count 210. The last v is 319, leaving
        // one column of the block inside.
        count = Width - (Width - tw) / 2;
    } else if (direction == 2) {
        start = -th + 1;
        count = th + (Height - th) / 2;
    } else if (direction == 3) {
        start = (Height - th) / 2;
        count = Height - (Height - th) / 2;
    }
    std::vector<TFrm> frames;
    for (int i = 0; i < count; ++i) {
        const int v = start + i;
        if (text) {
            PlaceAlong(r, horizontal, v, horizontal ? tw : th);
            PaintBackground(p);
            PaintTextInRect(p, r);
        } else {
            p.Fill(back);
            // For pictures, tw is Width, so an entry starts at -Width + 1 and takes Width frames.
            CopyRect(p, horizontal ? v : 0, horizontal ? 0 : v, still, 0, 0, Width, Height);
        }
        AppendBitmapFrame(&p, &frames, FrameTime);
    }
    if (show == 0)
        std::reverse(frames.begin(), frames.end());
    Frames = std::move(frames);
}
