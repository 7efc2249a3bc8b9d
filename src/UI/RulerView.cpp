/*
 * Converts between scroll offsets and values in both directions. Offsets from the Flickable enter
 * through scrolled(), which updates the shown value and may report it, while scrollTo() turns a
 * value into a request for an offset. Changes to range, size or style mark a layout as due, and
 * the polish step centres a value again. Two flags shared by these paths keep the ruler's own
 * offset changes from being reported as a person's.
 */
#include "RulerView.h"

#include <algorithm>
#include <cmath>

namespace {

// The ruler decelerates like a fast-stopping scroll view: speed falls by 1 % per millisecond, so a flick travels
// its release velocity times 1 / (1000 * -ln 0.99) seconds.
constexpr qreal kDecelerationSeconds = 0.09950330853168;

} // namespace

RulerView::RulerView(QQuickItem* parent) : QQuickItem(parent), m_style(new RulerStyle(this))
{
    // The starting value waits as well, so the first layout centres it even if value is never set.
    m_pendingCentre = m_value;
    connect(m_style, &RulerStyle::changed, this, [this] {
        Q_EMIT layoutChanged();
        requestLayout();
    });
}

void RulerView::setFrom(int from)
{
    if (m_from == from) {
        return;
    }
    m_from = from;
    // Marked due before the signals go out, because a binding on contentLength can make the
    // Flickable clamp its offset at once and call scrolled().
    requestLayout();
    Q_EMIT rangeChanged();
    Q_EMIT layoutChanged();
}

void RulerView::setTo(int to)
{
    if (m_to == to) {
        return;
    }
    m_to = to;
    requestLayout();
    Q_EMIT rangeChanged();
    Q_EMIT layoutChanged();
}

void RulerView::setValue(int value)
{
    if (m_value == value) {
        return; // the value the ruler holds already, often its own report coming back
    }
    m_value = value;
    Q_EMIT valueChanged();
    if (!m_hasLaidOut) {
        m_pendingCentre = value;
        requestLayout();
    } else if (!m_layoutDue) {
        scrollTo(value, false);
    }
}

qreal RulerView::length() const
{
    return geometry().length();
}

qreal RulerView::contentLength() const
{
    return geometry().contentLength();
}

Ruler::Geometry RulerView::geometry() const
{
    return Ruler::Geometry(m_from, m_to, m_style->style(), size());
}

int RulerView::valueAtOffset(qreal offset) const
{
    return geometry().valueAtOffset(offset, m_shownValue);
}

void RulerView::scrolled(qreal offset)
{
    if (!std::isfinite(offset)) {
        return;
    }
    setOffset(offset);
    const int value = valueAtOffset(offset);
    if (value == m_shownValue) {
        return;
    }
    setShownValue(value);
    if (m_isSettingOffset || m_layoutDue || !m_hasLaidOut) {
        return;
    }
    if (m_value != value) {
        // Stored before the signals, so a handler that writes the same value back ends at the
        // early return in setValue() and does not recentre the ruler mid-drag.
        m_value = value;
        Q_EMIT valueChanged();
        Q_EMIT moved();
    }
}

void RulerView::dragEnded()
{
    scrollTo(valueAtOffset(m_offset), true);
}

qreal RulerView::projectedOffset(qreal offset, qreal velocity) const
{
    // A release at 1000 points per second travels about 99.5 points further.
    return offset + velocity * kDecelerationSeconds;
}

qreal RulerView::snappedOffset(qreal target) const
{
    if (!std::isfinite(target)) {
        return target;
    }
    const Ruler::Geometry g = geometry();
    return g.centringOffset(g.valueAtOffset(target, m_shownValue));
}

void RulerView::scrollTo(int value, bool animated)
{
    const Ruler::Geometry g = geometry();
    if (!g.canScroll()) {
        m_pendingCentre = value;
        return;
    }
    const qreal offset = g.centringOffset(value);
    // The flag covers only calls to scrolled() made while the signal is being delivered; animation
    // steps that arrive later are handled as ordinary movement.
    m_isSettingOffset = true;
    Q_EMIT scrollRequested(offset, animated);
    m_isSettingOffset = false;
    setOffset(offset);
    setShownValue(value);
}

void RulerView::layout()
{
    m_layoutDue = false;
    if (!(length() > 0)) {
        return; // a value waiting to be centred keeps waiting for a size
    }
    if (m_pendingCentre) {
        const int value = *m_pendingCentre;
        // Cleared before scrollTo(), which stores the value again when the pitch is not positive.
        m_pendingCentre.reset();
        m_hasLaidOut = true;
        scrollTo(value, false);
    } else if (m_hasLaidOut) {
        scrollTo(m_value, false);
    }
}

void RulerView::componentComplete()
{
    QQuickItem::componentComplete();
    requestLayout();
}

void RulerView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (newGeometry.size() != oldGeometry.size()) {
        // Set before the base call, since that announces the new width and height and bindings may
        // move the Flickable during it.
        m_layoutDue = true;
    }
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        Q_EMIT layoutChanged();
        requestLayout();
    }
}

void RulerView::updatePolish()
{
    layout();
}

void RulerView::requestLayout()
{
    m_layoutDue = true;
    // Qt runs updatePolish() before the next frame, so several changes in a row share one layout
    // pass.
    polish();
}

void RulerView::setOffset(qreal offset)
{
    if (m_offset != offset) {
        m_offset = offset;
        Q_EMIT offsetChanged();
    }
}

void RulerView::setShownValue(int value)
{
    if (m_shownValue != value) {
        m_shownValue = value;
        Q_EMIT shownValueChanged();
    }
}
