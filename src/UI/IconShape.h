#pragma once

#include "Icons.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Draws one icon shape (Icons::Shape) in the item's rectangle. With `lineWidth` 0 the shape is filled, as a shape
// placed on its own is; with a positive `lineWidth` its outline is stroked with that width, the cap and join styles
// and the miter limit. The paint is `color`, or, when `gradientEndColor` is set, a linear gradient from `color` at
// the leading edge to `gradientEndColor` at the trailing edge of the item.
class IconShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Icons::Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY paintChanged)
    Q_PROPERTY(QColor gradientEndColor READ gradientEndColor WRITE setGradientEndColor RESET resetGradientEndColor
                   NOTIFY paintChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY paintChanged)
    Q_PROPERTY(Qt::PenCapStyle capStyle READ capStyle WRITE setCapStyle NOTIFY paintChanged)
    Q_PROPERTY(Qt::PenJoinStyle joinStyle READ joinStyle WRITE setJoinStyle NOTIFY paintChanged)
    Q_PROPERTY(qreal miterLimit READ miterLimit WRITE setMiterLimit NOTIFY paintChanged)

public:
    explicit IconShape(QQuickItem* parent = nullptr);

    Icons::Shape shape() const { return m_shape; }
    void setShape(Icons::Shape shape);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor gradientEndColor() const { return m_gradientEndColor; }
    void setGradientEndColor(const QColor& color);
    void resetGradientEndColor();
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    Qt::PenCapStyle capStyle() const { return m_capStyle; }
    void setCapStyle(Qt::PenCapStyle style);
    Qt::PenJoinStyle joinStyle() const { return m_joinStyle; }
    void setJoinStyle(Qt::PenJoinStyle style);
    qreal miterLimit() const { return m_miterLimit; }
    void setMiterLimit(qreal limit);

    // The path as painted: the shape in the item's own rectangle.
    QPainterPath currentPath() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void shapeChanged();
    void paintChanged();

private:
    Icons::Shape m_shape = Icons::Shape::ArrowLeft;
    QColor m_color = Qt::black;
    QColor m_gradientEndColor;
    qreal m_lineWidth = 0;
    Qt::PenCapStyle m_capStyle = Qt::FlatCap;
    Qt::PenJoinStyle m_joinStyle = Qt::MiterJoin;
    qreal m_miterLimit = 10;
};
