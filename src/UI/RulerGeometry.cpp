/*
 * Converts between ruler values, scroll offsets and pixels, and lays out what the ruler shows.
 * Content coordinates start at 0 for the lowest value; subtracting the scroll offset gives canvas
 * coordinates. Positions are worked out as along and across the axis, and point() and span() turn
 * them into x and y for either orientation. buildScene() combines these steps: tickWindow() limits
 * the ticks to those near the view, and the caption and marker helpers place the rest.
 */
#include "RulerGeometry.h"

#include <algorithm>
#include <cmath>

namespace Ruler {

Geometry::Geometry(int lo, int hi, const Style& style, const QSizeF& size)
    : m_lo(lo), m_hi(hi), m_style(style), m_size(size)
{}

qreal Geometry::length() const
{
    return m_style.axis == Axis::Horizontal ? m_size.width() : m_size.height();
}

qreal Geometry::crossExtent() const
{
    if (m_style.contentBreadth) {
        return *m_style.contentBreadth;
    }
    return m_style.axis == Axis::Horizontal ? m_size.height() : m_size.width();
}

qreal Geometry::contentLength() const
{
    // Converted before subtracting, so a wide range cannot overflow int. A high end below the low
    // end gives length 0.
    return m_style.pitch * std::max<qreal>(qreal(m_hi) - qreal(m_lo), 0);
}

qreal Geometry::contentCoordinate(qreal value) const
{
    return m_style.pitch * (value - qreal(m_lo));
}

qreal Geometry::centringOffset(qreal value) const
{
    // The offset that puts the value at the middle of the view. With lo 40, pitch 10 and length
    // 300, value 55 gives 150 - 150 = 0, and value 40 gives -150, so negative offsets are normal.
    return contentCoordinate(value) - length() / 2;
}

bool Geometry::canScroll() const
{
    return length() > 0 && m_style.pitch > 0;
}

int Geometry::valueAtOffset(qreal offset, int fallback) const
{
    // Inverse of centringOffset(): with lo 40, pitch 10 and length 300, offset 4 gives 154 / 10 +
    // 40 = 55.4, which rounds to 55.
    const double raw = m_style.pitch > 0 ? (double(offset) + length() / 2) / m_style.pitch + m_lo : double(m_lo);
    const double rounded = std::round(raw); // halves away from zero
    // 2^63: the first value that no longer fits a signed 64-bit integer.
    constexpr double kInt64Limit = 9223372036854775808.0;
    if (!std::isfinite(rounded) || rounded >= kInt64Limit || rounded < -kInt64Limit) {
        // The upper bound is at least m_lo because std::clamp needs ordered bounds; a reversed
        // range thus yields m_lo.
        return std::clamp(fallback, m_lo, std::max(m_lo, m_hi));
    }
    // Clamped while still a double, since converting one outside the int range is undefined.
    return int(std::clamp<double>(rounded, m_lo, std::max(m_lo, m_hi)));
}

QPointF Geometry::point(qreal along, qreal across) const
{
    return m_style.axis == Axis::Horizontal ? QPointF(along, across) : QPointF(across, along);
}

QRectF Geometry::span(qreal along0, qreal along1, qreal across0, qreal across1) const
{
    // Normalized so that the ends may come in either order.
    return QRectF(point(along0, across0), point(along1, across1)).normalized();
}

TickWindow tickWindow(const Geometry& geometry, qreal offset)
{
    const qreal pitch = geometry.style().pitch;
    // Written as a negation so that a NaN pitch is caught too.
    if (!(pitch > 0) || !std::isfinite(offset)) {
        return {};
    }
    const double lo = geometry.lo();
    const double hi = geometry.hi();
    // One tick more than needed at either end, so strokes reaching in from just outside are kept.
    // With lo 40, hi 200, pitch 10, length 300 and offset 95 the window is 48 to 81.
    const double first = std::max(lo, lo + std::floor(offset / pitch) - 1);
    const double last = std::min(lo + std::ceil((offset + geometry.length()) / pitch) + 1, hi);
    // Happens when the view is scrolled well past an end: in that example offset 5000 gives first
    // 539 against last 200.
    if (last < first) {
        return {};
    }
    return {qint64(first), qint64(last)};
}

QPointF tickCaptionOrigin(const Geometry& geometry, qreal along, qreal tickLength, const QSizeF& textSize)
{
    const qreal c = geometry.crossExtent();
    if (geometry.style().axis == Axis::Horizontal) {
        // Centred on the tick and 4 above its upper end. With c 100, tick length 30 and text 20x12
        // at 50, the origin is (40, 54).
        return {along - textSize.width() / 2, c - tickLength - textSize.height() - 4};
    }
    return {tickLength + 8, along - textSize.height() / 2};
}

QPointF startCaptionOrigin(const Geometry& geometry, qreal along, const QSizeF& textSize)
{
    const qreal c = geometry.crossExtent();
    if (geometry.style().axis == Axis::Horizontal) {
        // Starts beyond the cross extent, below a horizontal ruler or to the right of a vertical
        // one, away from the tick captions.
        return {along - textSize.width() / 2, c + 4};
    }
    return {c + 8, along - textSize.height() / 2};
}

namespace {

Bar markerBar(const Geometry& geometry, const Marker& marker, qreal along)
{
    const qreal c = geometry.crossExtent();
    // Centred across the ruler, so a marker longer than the extent sticks out equally on both
    // sides: c 60 and length 80 give -10 to 70. Caps are centred on these ends and add their
    // radius.
    const qreal top = (c - marker.length) / 2;
    const qreal bottom = (c + marker.length) / 2;
    Bar bar;
    bar.color = marker.color;
    bar.rect = geometry.span(along - marker.thickness / 2, along + marker.thickness / 2, top, bottom);
    if (marker.capDiameter > 0) {
        const qreal r = marker.capDiameter / 2;
        for (const qreal across : {top, bottom}) {
            const QPointF centre = geometry.point(along, across);
            bar.caps.append(QRectF(centre.x() - r, centre.y() - r, marker.capDiameter, marker.capDiameter));
        }
    }
    return bar;
}

} // namespace

Scene buildScene(const Geometry& geometry, qreal offset, int startValue, int value, const CaptionSource& captions)
{
    Scene scene;
    const Style& style = geometry.style();
    const qreal length = geometry.length();
    // Without a usable pitch, offset or length the scene stays empty.
    if (!(style.pitch > 0) || !std::isfinite(offset) || !(length > 0)) {
        return scene;
    }
    const qreal c = geometry.crossExtent();
    const qreal centre = length / 2;
    const auto canvasCoordinate = [&](qreal k) { return geometry.contentCoordinate(k) - offset; };

    if (style.band) {
        const qreal s = canvasCoordinate(startValue);
        // The band joins the start value to the view's centre, so it has no extent when they
        // coincide.
        if (s != centre) {
            const bool horizontal = style.axis == Axis::Horizontal;
            // Band and ticks grow from the same edge: the far side of the extent (c) when
            // horizontal, 0 when vertical.
            const qreal across0 = horizontal ? c - style.band->breadth : 0;
            const qreal across1 = horizontal ? c : style.band->breadth;
            scene.band = geometry.span(std::min(s, centre), std::max(s, centre), across0, across1);
            scene.bandColor = style.band->color;
        }
    }

    const TickWindow window = tickWindow(geometry, offset);
    const qint64 travelledLow = std::min(startValue, value);
    const qint64 travelledHigh = std::max(startValue, value);
    // A 64-bit counter, so stepping past a high end at the int maximum does not overflow; the
    // window stays within lo and hi, so the cast below fits.
    for (qint64 k = window.first; k <= window.last; ++k) {
        Tick tick;
        tick.value = int(k);
        // Counted from zero, not from the low end: with lo 43 and majorEvery 5 the first major
        // tick is 45. The first test also prevents a division by zero.
        tick.major = style.majorEvery >= 1 && k % style.majorEvery == 0;
        const qreal tickLength = tick.major ? style.majorBreadth : style.minorBreadth;
        // Both ends are excluded: from start 50 to value 53, ticks 51 and 52 get the travelled
        // colour.
        const bool travelled = style.travelledTickColor && travelledLow < k && k < travelledHigh;
        tick.color = travelled ? *style.travelledTickColor : style.tickColor;
        const qreal p = canvasCoordinate(qreal(k));
        const bool horizontal = style.axis == Axis::Horizontal;
        tick.rect = geometry.span(p - style.thickness / 2, p + style.thickness / 2, horizontal ? c - tickLength : 0,
                                  horizontal ? c : tickLength);
        if (tick.major && captions.tickCaption) {
            // The source can return no text, which leaves a major tick without a caption.
            if (const std::optional<QString> text = captions.tickCaption(tick.value)) {
                const QSizeF size = captions.measure ? captions.measure(*text) : QSizeF();
                tick.caption = Caption{*text, tickCaptionOrigin(geometry, p, tickLength, size)};
            }
        }
        scene.ticks.append(tick);
    }

    if (style.startMarker) {
        const qreal s = canvasCoordinate(startValue);
        scene.startMarker = markerBar(geometry, *style.startMarker, s);
        if (captions.startCaption) {
            const QSizeF size = captions.measure ? captions.measure(*captions.startCaption) : QSizeF();
            scene.startCaption = Caption{*captions.startCaption, startCaptionOrigin(geometry, s, size)};
        }
    }
    if (style.centreMarker) {
        // Fixed at the middle of the view whatever the offset, while the start marker scrolls with
        // the content.
        scene.centreMarker = markerBar(geometry, *style.centreMarker, centre);
    }
    return scene;
}

} // namespace Ruler
