#pragma once

#include "RulerGeometry.h"
#include "RulerStyle.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Paints the ruler behind its Flickable: the band, the ticks in view with their captions, the start marker with its
// caption and the centre marker, for the current scroll offset. The scene is worked out on the GUI thread whenever
// an input changes (the tick captions come from a QML function), and paint() only draws it.
class RulerCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(int to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(int startValue READ startValue WRITE setStartValue NOTIFY inputsChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(qreal offset READ offset WRITE setOffset NOTIFY inputsChanged)
    Q_PROPERTY(RulerStyle* style READ style WRITE setStyle NOTIFY inputsChanged)

public:
    explicit RulerCanvas(QQuickItem* parent = nullptr);

    int from() const { return m_from; }
    void setFrom(int from);
    int to() const { return m_to; }
    void setTo(int to);
    int startValue() const { return m_startValue; }
    void setStartValue(int value);
    int value() const { return m_value; }
    void setValue(int value);
    qreal offset() const { return m_offset; }
    void setOffset(qreal offset);
    RulerStyle* style() const { return m_style; }
    void setStyle(RulerStyle* style);

    // What the next paint draws.
    const Ruler::Scene& scene() const { return m_scene; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void inputsChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void rebuild();

    int m_from = 0;
    int m_to = 1;
    int m_startValue = 0;
    int m_value = 0;
    qreal m_offset = 0;
    QPointer<RulerStyle> m_style;
    Ruler::Scene m_scene;
    QFont m_captionFont;
    QColor m_captionColor;
};
