/*
 * Paints one vector icon. Each setter stores a changed value and emits a signal, which the
 * constructor ties to update() to request a repaint. paint() then builds the path anew from the
 * item's current size, so no cached path can go stale.
 */
#include "IconShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

IconShape::IconShape(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &IconShape::shapeChanged, this, [this] { update(); });
    connect(this, &IconShape::paintChanged, this, [this] { update(); });
}

void IconShape::setShape(Icons::Shape shape)
{
    if (m_shape == shape) {
        return;
    }
    m_shape = shape;
    Q_EMIT shapeChanged();
}

void IconShape::setColor(const QColor& color)
{
    if (m_color == color) {
        return;
    }
    m_color = color;
    Q_EMIT paintChanged();
}

void IconShape::setGradientEndColor(const QColor& color)
{
    if (m_gradientEndColor == color) {
        return;
    }
    m_gradientEndColor = color;
    Q_EMIT paintChanged();
}

void IconShape::resetGradientEndColor()
{
    // An invalid colour stands for "no gradient"; paint() tests it with isValid().
    setGradientEndColor(QColor());
}

void IconShape::setLineWidth(qreal width)
{
    // The comparison is relative, so any non-zero width differs from 0 and a switch between fill
    // and stroke gets through.
    if (qFuzzyCompare(m_lineWidth, width)) {
        return;
    }
    m_lineWidth = width;
    Q_EMIT paintChanged();
}

void IconShape::setCapStyle(Qt::PenCapStyle style)
{
    if (m_capStyle == style) {
        return;
    }
    m_capStyle = style;
    Q_EMIT paintChanged();
}

void IconShape::setJoinStyle(Qt::PenJoinStyle style)
{
    if (m_joinStyle == style) {
        return;
    }
    m_joinStyle = style;
    Q_EMIT paintChanged();
}

void IconShape::setMiterLimit(qreal limit)
{
    if (qFuzzyCompare(m_miterLimit, limit)) {
        return;
    }
    m_miterLimit = limit;
    Q_EMIT paintChanged();
}

QPainterPath IconShape::currentPath() const
{
    return Icons::path(m_shape, QRectF(0, 0, width(), height()));
}

void IconShape::paint(QPainter* painter)
{
    const QPainterPath shapePath = currentPath();
    QBrush brush(m_color);
    if (m_gradientEndColor.isValid()) {
        // Spans the item's full width, not the shape's bounds, so icons with side margins start
        // and end on blended colours.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, m_color);
        gradient.setColorAt(1, m_gradientEndColor);
        brush = QBrush(gradient);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_lineWidth > 0) {
        // The pen takes the brush, so a gradient colours outlines too. Its width is not scaled
        // with the icon: 2 stays 2 at any item size.
        QPen pen(brush, m_lineWidth, Qt::SolidLine, m_capStyle, m_joinStyle);
        pen.setMiterLimit(m_miterLimit);
        painter->strokePath(shapePath, pen);
    } else {
        painter->fillPath(shapePath, brush);
    }
}
