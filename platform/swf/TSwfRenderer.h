#pragma once
// Draws a display list with QPainter: shapes, morphs, bitmaps, text, sprites and masks.

#include "platform/swf/TSwfDisplayList.h"
#include "platform/swf/TSwfViewClip.h"
#include "platform/swf/TSwfWork.h"

#include <QImage>
#include <QPainter>

class TSwfRenderer
{
public:
    // bitmaps are decoded into the dictionary; damaged is set when one cannot be.
    TSwfRenderer(const TSwfMovie &movie, TSwfDictionary &dictionary, bool &damaged)
        : m_movie(movie), m_dictionary(dictionary), m_damaged(damaged)
    {
    }

    // The list onto the image (already filled with the background) under the stage transform;
    // pixelScale is the size of one stage pixel on the image, for strokes that do not scale.
    // What is drawn is paid from allowance; what it cannot pay for is left out, and the file
    // counts as damaged.
    void Draw(QImage &image, const TSwfDisplayList &list, const QTransform &stage, double pixelScale,
              TSwfWork &allowance);

private:
    struct TContext
    {
        QTransform Matrix;
        TSwfCxform Cxform;
        int Nesting = 0;
        bool Mask = false; // drawing a mask: fills in opaque white, no strokes
        int Masks = 0;     // masks around what is drawn
    };
    using TIterator = TSwfDisplayList::const_iterator;

    void DrawRange(QPainter &p, TIterator from, TIterator to, const TContext &c);
    void DrawMasked(QPainter &p, const TSwfObject &mask, TIterator from, TIterator to, const TContext &c);
    void DrawObject(QPainter &p, const TSwfObject &o, const TContext &c);
    void DrawShape(QPainter &p, const TSwfShape &shape, const std::vector<TSwfGroupPaths> &paths,
                   const TContext &c);
    void DrawText(QPainter &p, const TSwfTextDef &text, const TContext &c);
    void DrawEditText(QPainter &p, const TSwfEditTextDef &text, const TContext &c);
    QBrush MakeBrush(const TSwfFillStyle &style, const TContext &c, double &opacity);
    void FillWith(QPainter &p, const QPainterPath &path, const TSwfFillStyle &style, const TContext &c);
    void Stroke(QPainter &p, const QPainterPath &path, const TSwfLineStyle &style, const TContext &c);
    // Every area reaches the painter through here: path under matrix, cut to the view when it
    // reaches past it, paid for with the pixels it covers; false when it cannot be paid for.
    bool Fill(QPainter &p, const QPainterPath &path, const QTransform &matrix, const QBrush &brush,
              double pixels);
    // Limits what is painted after it to path under matrix, cut to the view as Fill cuts.
    bool ClipTo(QPainter &p, const QPainterPath &path, const QTransform &matrix);
    // path under matrix as the painter is to get it: as it is when it lies within the view, else
    // cut to the view in the image's own pixels (transform is then the identity). False when the
    // cut cannot be paid for.
    bool ToView(const QPainterPath &path, const QTransform &matrix, QPainterPath &shown,
                QTransform &transform);
    const QImage *Bitmap(uint16_t id);
    const TSwfFontDef *Font(uint16_t id) const;

    const TSwfMovie &m_movie;
    TSwfDictionary &m_dictionary;
    bool &m_damaged;
    double m_pixelScale = 1;
    TSwfWork *m_left = nullptr;
    QRectF m_image;
    TSwfViewClip m_view{QRectF()};
    double m_imageArea = 1;
    bool Spend(int64_t edges, double pixels = 0);
    // Marks what could not be paid for: the rest of the frame is left out.
    void Refuse();
    // Pays for drawing path under matrix times over, covering pixels: what the rasteriser walks,
    // each element of the path and each pixel of the image that its segments cross in rows and
    // columns (a segment off the image costs only itself).
    bool SpendOn(const QPainterPath &path, const QTransform &matrix, int times, double pixels);
    // The pixels that drawing in rect (in the units of matrix), reaching margin pixels past it,
    // covers on the image.
    double Cover(const QRectF &rect, const QTransform &matrix, double margin = 0) const;
    bool m_refused = false; // something could not be paid for: the rest is left out
};
