#pragma once

#include <QPainterPath>
#include <QRectF>

#include <cmath>

// Internal to the icon files: how the icon paths are written down.
namespace Icons::detail {

// Control-point distance of a quarter circle drawn as one cubic curve, per unit of radius.
constexpr qreal kKappa = 0.5522847498;

enum class Turn
{
    Clockwise,
    CounterClockwise
};

// Builds one icon path. Points are given in design units (1 for plain fractions, 24 for shapes drawn on a 24-unit
// grid) and become fractions of the rectangle rounded to five decimals, then points in the rectangle's own space.
// Curves take the end point first and the two control points after it.
class PathBuilder
{
public:
    PathBuilder(const QRectF& rect, qreal unit) : m_width(rect.width()), m_height(rect.height()), m_unit(unit)
    {
        m_path.setFillRule(Qt::WindingFill);
    }

    // Absolute coordinates scaled by `scale`, without rounding (the composed icons).
    static PathBuilder absolute(qreal scale)
    {
        PathBuilder builder(QRectF(0, 0, scale, scale), 1);
        builder.m_round = false;
        return builder;
    }

    PathBuilder& move(qreal x, qreal y)
    {
        m_path.moveTo(point(x, y));
        return *this;
    }

    PathBuilder& line(qreal x, qreal y)
    {
        m_path.lineTo(point(x, y));
        return *this;
    }

    PathBuilder& curve(qreal x, qreal y, qreal c1x, qreal c1y, qreal c2x, qreal c2y)
    {
        m_path.cubicTo(point(c1x, c1y), point(c2x, c2y), point(x, y));
        return *this;
    }

    // A quadratic curve to (x, y) with control point (cx, cy), stored as the equivalent cubic.
    PathBuilder& quad(qreal x, qreal y, qreal cx, qreal cy)
    {
        m_path.quadTo(point(cx, cy), point(x, y));
        return *this;
    }

    PathBuilder& close()
    {
        m_path.closeSubpath();
        return *this;
    }

    // An ellipse inscribed in the box from (x0, y0) to (x1, y1).
    PathBuilder& ellipse(qreal x0, qreal y0, qreal x1, qreal y1)
    {
        m_path.addEllipse(QRectF(point(x0, y0), point(x1, y1)));
        return *this;
    }

    // A closed circle of four cubic curves, starting at its rightmost point.
    PathBuilder& circle(qreal cx, qreal cy, qreal r, Turn turn = Turn::Clockwise)
    {
        const qreal k = r * kKappa;
        QPainterPath sub;
        sub.moveTo(point(cx + r, cy));
        sub.cubicTo(point(cx + r, cy + k), point(cx + k, cy + r), point(cx, cy + r));
        sub.cubicTo(point(cx - k, cy + r), point(cx - r, cy + k), point(cx - r, cy));
        sub.cubicTo(point(cx - r, cy - k), point(cx - k, cy - r), point(cx, cy - r));
        sub.cubicTo(point(cx + k, cy - r), point(cx + r, cy - k), point(cx + r, cy));
        sub.closeSubpath();
        return add(sub, turn);
    }

    // A closed rectangle from (x0, y0) to (x1, y1) with corners of radius r, starting after its top-left corner.
    PathBuilder& roundedRect(qreal x0, qreal y0, qreal x1, qreal y1, qreal r, Turn turn = Turn::Clockwise)
    {
        const qreal k = r * kKappa;
        QPainterPath sub;
        sub.moveTo(point(x0 + r, y0));
        sub.lineTo(point(x1 - r, y0));
        sub.cubicTo(point(x1 - r + k, y0), point(x1, y0 + r - k), point(x1, y0 + r));
        sub.lineTo(point(x1, y1 - r));
        sub.cubicTo(point(x1, y1 - r + k), point(x1 - r + k, y1), point(x1 - r, y1));
        sub.lineTo(point(x0 + r, y1));
        sub.cubicTo(point(x0 + r - k, y1), point(x0, y1 - r + k), point(x0, y1 - r));
        sub.lineTo(point(x0, y0 + r));
        sub.cubicTo(point(x0, y0 + r - k), point(x0 + r - k, y0), point(x0 + r, y0));
        sub.closeSubpath();
        return add(sub, turn);
    }

    QPainterPath path() const { return m_path; }

private:
    QPointF point(qreal x, qreal y) const { return {fraction(x) * m_width, fraction(y) * m_height}; }

    qreal fraction(qreal value) const
    {
        const qreal f = value / m_unit;
        return m_round ? std::round(f * 100000.0) / 100000.0 : f;
    }

    PathBuilder& add(const QPainterPath& sub, Turn turn)
    {
        m_path.addPath(turn == Turn::Clockwise ? sub : sub.toReversed());
        return *this;
    }

    QPainterPath m_path;
    qreal m_width;
    qreal m_height;
    qreal m_unit;
    bool m_round = true;
};

// Shapes drawn on a 24-unit grid: 2 units is a margin of one twelfth of the side.
inline PathBuilder grid(const QRectF& rect)
{
    return PathBuilder(rect, 24);
}

// Shapes given directly as fractions of the rectangle.
inline PathBuilder fractions(const QRectF& rect)
{
    return PathBuilder(rect, 1);
}

} // namespace Icons::detail
