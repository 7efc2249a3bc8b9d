#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// Geometry of the ruler picker, free of Qt Quick: where each value lies along the ruler, which value a scroll
// offset centres, and what one redraw paints (only the ticks in view). RulerView and RulerCanvas use it.
namespace Ruler {

enum class Axis
{
    Horizontal,
    Vertical
};

// A filled strip from the start value to the centre line; `breadth` is its extent across the axis.
struct Band
{
    QColor color;
    qreal breadth = 0;
};

// A bar across the strip: `thickness` along the axis, `length` across it, with round caps of `capDiameter` at
// both ends when that is positive.
struct Marker
{
    QColor color;
    qreal thickness = 0;
    qreal length = 0;
    qreal capDiameter = 0;
};

// How the ruler looks. The defaults are the standard style that every caller starts from.
struct Style
{
    Axis axis = Axis::Horizontal;
    qreal pitch = 12;        // distance between neighbouring values along the axis
    qreal thickness = 2;     // tick width along the axis
    qreal minorBreadth = 30; // tick lengths across the axis
    qreal majorBreadth = 50;
    int majorEvery = 10;                 // k is major when it is a multiple of this; below 1 no tick is major
    std::optional<qreal> contentBreadth; // the strip's extent across the axis; absent: the view's own
    QColor tickColor = QColor(0xDA, 0xDA, 0xDA);
    std::optional<QColor> travelledTickColor; // ticks strictly between the start value and the selected value
    std::optional<Band> band;
    std::optional<Marker> startMarker;
    std::optional<Marker> centreMarker;
};

// Positions along and across the ruler for one range lo..hi, style and view size.
class Geometry
{
public:
    Geometry(int lo, int hi, const Style& style, const QSizeF& size);

    int lo() const { return m_lo; }
    int hi() const { return m_hi; }
    const Style& style() const { return m_style; }

    // L: the view's extent along the axis.
    qreal length() const;
    // C: the strip's extent across the axis (contentBreadth, else the view's own).
    qreal crossExtent() const;
    // How far the ruler scrolls: pitch times (hi - lo), never negative.
    qreal contentLength() const;
    // pitch times (k - lo): where value k lies on the content.
    qreal contentCoordinate(qreal value) const;
    // The scroll offset that puts `value` under the centre line.
    qreal centringOffset(qreal value) const;
    // Whether offsets can be set at all: a positive length and a positive pitch.
    bool canScroll() const;
    // The value centred at scroll offset `offset`: rounded to the nearest value (halves away from zero) and kept
    // within lo..hi; lo when the pitch is not positive. When the rounded value is not finite or does not fit a
    // 64-bit integer, `fallback` kept within lo..hi.
    int valueAtOffset(qreal offset, int fallback) const;
    // The point of the view for a coordinate `along` the axis and `across` it.
    QPointF point(qreal along, qreal across) const;
    // The rectangle spanning `along0..along1` along the axis and `across0..across1` across it.
    QRectF span(qreal along0, qreal along1, qreal across0, qreal across1) const;

private:
    int m_lo;
    int m_hi;
    Style m_style;
    QSizeF m_size;
};

// The first and last value drawn at a scroll offset: the ticks in view plus one on each side, within lo..hi.
// Empty (last < first) when nothing is in view.
struct TickWindow
{
    qint64 first = 0;
    qint64 last = -1;
};
TickWindow tickWindow(const Geometry& geometry, qreal offset);

struct Caption
{
    QString text;
    QPointF origin; // top-left corner of the text
};

struct Tick
{
    int value = 0;
    QRectF rect;
    QColor color;
    bool major = false;
    std::optional<Caption> caption;
};

struct Bar
{
    QRectF rect;
    QColor color;
    QList<QRectF> caps; // bounding boxes of the two round caps, if any
};

// Everything one redraw paints, in painting order: band, ticks with their captions, start marker with the start
// caption, centre marker.
struct Scene
{
    std::optional<QRectF> band;
    QColor bandColor;
    QList<Tick> ticks;
    std::optional<Bar> startMarker;
    std::optional<Caption> startCaption;
    std::optional<Bar> centreMarker;
};

// The texts of a redraw and how to measure them (width, height).
struct CaptionSource
{
    std::function<std::optional<QString>(int)> tickCaption; // empty function: no tick captions
    std::optional<QString> startCaption;
    std::function<QSizeF(const QString&)> measure;
};

// What to paint at scroll offset `offset` with `value` selected. Nothing when the pitch is not positive, the
// offset is not finite or the view has no length.
Scene buildScene(const Geometry& geometry, qreal offset, int startValue, int value, const CaptionSource& captions);

// Top-left corner of a major tick's caption: centred 4 points above a horizontal tick, 8 points past the end of a
// vertical one and centred on it.
QPointF tickCaptionOrigin(const Geometry& geometry, qreal along, qreal tickLength, const QSizeF& textSize);
// Top-left corner of the start caption: centred 4 points below a horizontal strip, 8 points past a vertical one.
QPointF startCaptionOrigin(const Geometry& geometry, qreal along, const QSizeF& textSize);

} // namespace Ruler
