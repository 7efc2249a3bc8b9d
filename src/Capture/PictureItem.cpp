/*
 * Paints one image scaled to cover the item, and asks for a repaint when a new one is set.
 */
#include "PictureItem.h"

#include <QPainter>

#include <algorithm>

PictureItem::PictureItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setClip(true);
}

void PictureItem::setImage(const QImage& image)
{
    if (m_image.isNull() && image.isNull()) {
        return;
    }
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

void PictureItem::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    // The larger ratio covers both sides: a 200 x 100 image in a 100 x 100 item gives max(0.5, 1)
    // = 1, so it is drawn from x = -50 and the clip hides 50 on each side.
    const double scale = std::max(width() / m_image.width(), height() / m_image.height());
    const QSizeF drawn(m_image.width() * scale, m_image.height() * scale);
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}
