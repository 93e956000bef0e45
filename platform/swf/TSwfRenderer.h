#pragma once
// Draws a display list with QPainter: shapes, morphs, bitmaps, text, sprites and masks.

#include "platform/swf/TSwfDisplayList.h"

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
    void Draw(QImage &image, const TSwfDisplayList &list, const QTransform &stage, double pixelScale);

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
    const QImage *Bitmap(uint16_t id);
    const TSwfFontDef *Font(uint16_t id) const;

    const TSwfMovie &m_movie;
    TSwfDictionary &m_dictionary;
    bool &m_damaged;
    double m_pixelScale = 1;
    // Edges a frame may draw; a file past it is cut short there and counts as damaged.
    size_t m_budget = 0;
    bool Spend(size_t edges);
};
