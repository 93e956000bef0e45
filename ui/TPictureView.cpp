/*
 * Keeps the picture as given, plus a copy scaled to the widget. Fit recomputes the rectangle and
 * the copy on each new picture, each clear and each resize, and paintEvent only draws the copy.
 */
#include "ui/TPictureView.h"

#include "platform/TBitmapStretch.h"
#include "ui/logic/Uexplorerrules.h"

#include <QPainter>

TPictureView::TPictureView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(16, 16);
}

void TPictureView::SetPicture(TBitmap24 picture)
{
    m_picture = std::move(picture);
    Fit();
}

void TPictureView::Clear()
{
    m_picture.Clear();
    Fit();
}

void TPictureView::Fit()
{
    m_shownRect = FitPictureRect(QSize(m_picture.Width(), m_picture.Height()), size());
    // The old copy is dropped first; when the fitted rectangle is empty it stays null and nothing
    // is painted.
    m_shown = QImage();
    if (!m_shownRect.isEmpty()) {
        TBitmap24 fitted(m_shownRect.width(), m_shownRect.height());
        // Area stretching scales the whole picture into the fitted size in one pass.
        StretchRect(fitted, 0, 0, fitted.Width(), fitted.Height(), m_picture, 0, 0, m_picture.Width(),
                    m_picture.Height(), eStretchMode::Area);
        m_shown = fitted.ToImage();
    }
    update();
}

void TPictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_shown.isNull())
        p.drawImage(m_shownRect.topLeft(), m_shown);
}

void TPictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Without a picture there is nothing to rescale, so the resize does no work.
    if (!m_picture.IsEmpty())
        Fit();
}
