/*
 * Keeps a ready-made scene in step with the ruler's inputs and draws it. Setters, size changes and
 * style changes all lead to rebuild(), which has the geometry code compute the scene and then
 * requests a repaint. paint() works from the stored scene, font and colour alone.
 */
#include "RulerCanvas.h"

#include <QPainter>

RulerCanvas::RulerCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The canvas listens to its own signal, so a setter has just to store and emit. The rebuild
    // runs at once, within the setter.
    connect(this, &RulerCanvas::inputsChanged, this, &RulerCanvas::rebuild);
}

void RulerCanvas::setFrom(int from)
{
    if (m_from != from) {
        m_from = from;
        Q_EMIT inputsChanged();
    }
}

void RulerCanvas::setTo(int to)
{
    if (m_to != to) {
        m_to = to;
        Q_EMIT inputsChanged();
    }
}

void RulerCanvas::setStartValue(int value)
{
    if (m_startValue != value) {
        m_startValue = value;
        Q_EMIT inputsChanged();
    }
}

void RulerCanvas::setValue(int value)
{
    if (m_value != value) {
        m_value = value;
        Q_EMIT inputsChanged();
    }
}

void RulerCanvas::setOffset(qreal offset)
{
    if (m_offset != offset) {
        m_offset = offset;
        Q_EMIT inputsChanged();
    }
}

void RulerCanvas::setStyle(RulerStyle* style)
{
    if (m_style == style) {
        return;
    }
    if (m_style) {
        // Without this the former style would go on triggering rebuilds.
        disconnect(m_style, nullptr, this, nullptr);
    }
    m_style = style;
    if (style) {
        // A change inside the style goes straight to rebuild(), since no property of the canvas
        // itself has changed.
        connect(style, &RulerStyle::changed, this, &RulerCanvas::rebuild);
    }
    Q_EMIT inputsChanged();
}

void RulerCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The scene is in the item's own coordinates, so moving the item leaves it valid.
    if (newGeometry.size() != oldGeometry.size()) {
        rebuild();
    }
}

void RulerCanvas::rebuild()
{
    if (m_style) {
        const Ruler::Geometry geometry(m_from, m_to, m_style->style(), size());
        m_scene = Ruler::buildScene(geometry, m_offset, m_startValue, m_value, m_style->captions());
        // Copied here so that paint() does not depend on the style object, which may be destroyed
        // in between.
        m_captionFont = m_style->captionFont();
        m_captionColor = m_style->captionColor();
    } else {
        // Also reached when the style was destroyed, as the guarded pointer is then null. The
        // empty scene clears what was drawn.
        m_scene = {};
    }
    update();
}

void RulerCanvas::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setFont(m_captionFont);
    const auto drawCaption = [&](const Ruler::Caption& caption) {
        painter->setPen(m_captionColor);
        // The origin is the text's top left corner. The rectangle has no size, so TextDontClip is
        // what lets the text show.
        painter->drawText(QRectF(caption.origin, QSizeF(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                          caption.text);
        // Back to no pen, or the bars and caps drawn next would get an outline in the caption
        // colour.
        painter->setPen(Qt::NoPen);
    };
    const auto drawBar = [&](const Ruler::Bar& bar) {
        painter->setBrush(bar.color);
        painter->drawRect(bar.rect);
        for (const QRectF& cap : bar.caps) {
            painter->drawEllipse(cap);
        }
    };

    // Painting order is stacking order: the band lies under the ticks, the start marker covers
    // both and the centre marker ends on top.
    if (m_scene.band) {
        painter->fillRect(*m_scene.band, m_scene.bandColor);
    }
    for (const Ruler::Tick& tick : std::as_const(m_scene.ticks)) {
        painter->fillRect(tick.rect, tick.color);
        if (tick.caption) {
            drawCaption(*tick.caption);
        }
    }
    if (m_scene.startMarker) {
        drawBar(*m_scene.startMarker);
        if (m_scene.startCaption) {
            drawCaption(*m_scene.startCaption);
        }
    }
    if (m_scene.centreMarker) {
        drawBar(*m_scene.centreMarker);
    }
}
