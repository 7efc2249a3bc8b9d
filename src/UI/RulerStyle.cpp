/*
 * Turns property writes from QML into the plain structs that the ruler geometry reads. Setters
 * compare before storing and emit the shared changed() signal only for a real difference.
 * RulerStyle also relays changes of its band and markers, so one signal covers the whole look. A
 * listener then calls style() and captions() for fresh copies.
 */
#include "RulerStyle.h"

#include <QFontMetricsF>

namespace {

// Assigns and reports a change only when the value differs.
template <typename T> bool assign(T& field, const T& value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

void RulerBand::setColor(const QColor& color)
{
    if (assign(m_band.color, color)) {
        Q_EMIT changed();
    }
}

void RulerBand::setBreadth(qreal breadth)
{
    if (assign(m_band.breadth, breadth)) {
        Q_EMIT changed();
    }
}

void RulerMarker::setColor(const QColor& color)
{
    if (assign(m_marker.color, color)) {
        Q_EMIT changed();
    }
}

void RulerMarker::setThickness(qreal thickness)
{
    if (assign(m_marker.thickness, thickness)) {
        Q_EMIT changed();
    }
}

void RulerMarker::setLength(qreal length)
{
    if (assign(m_marker.length, length)) {
        Q_EMIT changed();
    }
}

void RulerMarker::setCapDiameter(qreal diameter)
{
    if (assign(m_marker.capDiameter, diameter)) {
        Q_EMIT changed();
    }
}

RulerStyle::RulerStyle(QObject* parent) : QObject(parent)
{
    m_captionFont.setPixelSize(12);
    m_captionFont.setWeight(QFont::Light);
}

RulerStyle::Axis RulerStyle::axis() const
{
    return m_style.axis == Ruler::Axis::Horizontal ? Horizontal : Vertical;
}

void RulerStyle::setAxis(Axis axis)
{
    if (assign(m_style.axis, axis == Horizontal ? Ruler::Axis::Horizontal : Ruler::Axis::Vertical)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setPitch(qreal pitch)
{
    if (assign(m_style.pitch, pitch)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setThickness(qreal thickness)
{
    if (assign(m_style.thickness, thickness)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setMinorBreadth(qreal breadth)
{
    if (assign(m_style.minorBreadth, breadth)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setMajorBreadth(qreal breadth)
{
    if (assign(m_style.majorBreadth, breadth)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setMajorEvery(int every)
{
    if (assign(m_style.majorEvery, every)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setContentBreadth(qreal breadth)
{
    // Zero, negative and NaN breadths are all stored as absent, so going from 0 to -5 emits
    // nothing and the getter still reads 0.
    if (assign(m_style.contentBreadth, breadth > 0 ? std::optional<qreal>(breadth) : std::nullopt)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setTickColor(const QColor& color)
{
    if (assign(m_style.tickColor, color)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setTravelledTickColor(const QColor& color)
{
    if (assign(m_style.travelledTickColor, color.isValid() ? std::optional<QColor>(color) : std::nullopt)) {
        Q_EMIT changed();
    }
}

void RulerStyle::resetTravelledTickColor()
{
    setTravelledTickColor(QColor());
}

// A null object empties the slot and still emits changed() if something was there. The slot does
// not own what it points to.
template <typename T> void RulerStyle::watch(QPointer<T>& slot, T* object)
{
    if (slot == object) {
        return;
    }
    // Removes both connections made below for the previous object; otherwise a replaced band or
    // marker would still trigger changed().
    if (slot) {
        disconnect(slot, nullptr, this, nullptr);
    }
    slot = object;
    if (object) {
        connect(object, &T::changed, this, &RulerStyle::changed);
        // Qt clears a QPointer before it emits destroyed(), so a listener that calls style() in
        // response already finds this part absent.
        connect(object, &QObject::destroyed, this, &RulerStyle::changed);
    }
    Q_EMIT changed();
}

void RulerStyle::setBand(RulerBand* band)
{
    watch(m_band, band);
}

void RulerStyle::setStartMarker(RulerMarker* marker)
{
    watch(m_startMarker, marker);
}

void RulerStyle::setCentreMarker(RulerMarker* marker)
{
    watch(m_centreMarker, marker);
}

void RulerStyle::setStartCaption(const QString& caption)
{
    if (assign(m_startCaption, caption)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setTickCaption(const QJSValue& function)
{
    // Functions compare by identity here, so a new function object counts as a change even if its
    // body is the same.
    if (m_tickCaption.strictlyEquals(function)) {
        return;
    }
    m_tickCaption = function;
    Q_EMIT changed();
}

void RulerStyle::setCaptionFont(const QFont& font)
{
    if (assign(m_captionFont, font)) {
        Q_EMIT changed();
    }
}

void RulerStyle::setCaptionColor(const QColor& color)
{
    if (assign(m_captionColor, color)) {
        Q_EMIT changed();
    }
}

Ruler::Style RulerStyle::style() const
{
    Ruler::Style style = m_style;
    // The band and markers are copied at call time, so a style taken earlier does not follow later
    // edits to them.
    style.band = m_band ? std::optional(m_band->band()) : std::nullopt;
    style.startMarker = m_startMarker ? std::optional(m_startMarker->marker()) : std::nullopt;
    style.centreMarker = m_centreMarker ? std::optional(m_centreMarker->marker()) : std::nullopt;
    return style;
}

Ruler::CaptionSource RulerStyle::captions() const
{
    Ruler::CaptionSource source;
    if (m_tickCaption.isCallable()) {
        // The closure holds its own handle to the function, so a source already handed out keeps
        // using it after tickCaption is replaced.
        QJSValue function = m_tickCaption;
        source.tickCaption = [function](int value) mutable -> std::optional<QString> {
            const QJSValue text = function.call({QJSValue(value)});
            // A thrown error arrives as an error value. Without these checks, undefined or null
            // would be converted to those very words and drawn; a returned number such as 20
            // becomes the text 20.
            if (text.isError() || text.isUndefined() || text.isNull()) {
                return std::nullopt;
            }
            return text.toString();
        };
    }
    if (!m_startCaption.isEmpty()) {
        source.startCaption = m_startCaption;
    }
    // The metrics belong to the font set at this moment. The height is the font's own whatever the
    // text, so measured captions from one source differ only in width.
    const QFontMetricsF metrics(m_captionFont);
    source.measure = [metrics](const QString& text) {
        return QSizeF(metrics.horizontalAdvance(text), metrics.height());
    };
    return source;
}
