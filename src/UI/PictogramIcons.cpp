#include "IconPathBuilder.h"
#include "Icons.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Icons {

using namespace detail;

QPainterPath arrowRight(const QRectF& rect)
{
    return fractions(rect)
        .move(0.83333, 0.49999)
        .line(0.16667, 0.49999)
        .move(0.625, 0.70833)
        .curve(0.83333, 0.5, 0.625, 0.70833, 0.83333, 0.5549)
        .curve(0.625, 0.29167, 0.83333, 0.4451, 0.625, 0.29167)
        .path();
}

QPainterPath pencil(const QRectF& rect)
{
    return fractions(rect)
        .move(0.61933, 0.19156)
        .line(0.80845, 0.38068)
        .move(0.05, 0.95)
        .line(0.23364, 0.91504)
        .curve(0.33641, 0.86065, 0.27258, 0.90763, 0.30838, 0.88868)
        .line(0.90919, 0.28788)
        .curve(0.90919, 0.09081, 0.9636, 0.23346, 0.9636, 0.14523)
        .curve(0.71213, 0.09081, 0.85477, 0.0364, 0.76654, 0.0364)
        .line(0.13935, 0.66359)
        .curve(0.08496, 0.76636, 0.11132, 0.69161, 0.09237, 0.72742)
        .line(0.05, 0.95)
        .close()
        .path();
}

QPainterPath scale(const QRectF& rect)
{
    return fractions(rect)
        // the body: a rounded square left open along the top
        .move(0.27844, 0.20833)
        .curve(0.16161, 0.24379, 0.22, 0.21, 0.18, 0.225)
        .curve(0.125, 0.45755, 0.13, 0.29, 0.125, 0.36)
        .line(0.125, 0.66624)
        .curve(0.16161, 0.87999, 0.125, 0.76, 0.13, 0.84)
        .curve(0.375, 0.91667, 0.2, 0.915, 0.28, 0.91667)
        .line(0.625, 0.91667)
        .curve(0.83839, 0.87999, 0.72, 0.91667, 0.8, 0.915)
        .curve(0.875, 0.66624, 0.87, 0.84, 0.875, 0.76)
        .line(0.875, 0.45755)
        .curve(0.83839, 0.24379, 0.875, 0.36, 0.87, 0.29)
        .curve(0.72156, 0.20833, 0.82, 0.225, 0.78, 0.21)
        // the dial window over the opening
        .move(0.29272, 0.27251)
        .curve(0.27896, 0.12629, 0.28, 0.22, 0.275, 0.16)
        .curve(0.29536, 0.10574, 0.28, 0.117, 0.287, 0.109)
        .curve(0.44376, 0.08333, 0.34, 0.09, 0.39, 0.08333)
        .line(0.55624, 0.08333)
        .curve(0.70464, 0.10574, 0.61, 0.08333, 0.66, 0.09)
        .curve(0.72104, 0.12629, 0.713, 0.109, 0.72, 0.117)
        .curve(0.70728, 0.27251, 0.725, 0.16, 0.72, 0.22)
        .curve(0.66199, 0.38673, 0.7, 0.32, 0.68, 0.36)
        .curve(0.64277, 0.4014, 0.656, 0.393, 0.65, 0.398)
        .curve(0.51848, 0.41667, 0.6, 0.412, 0.56, 0.41667)
        .line(0.48152, 0.41667)
        .curve(0.35722, 0.4014, 0.44, 0.41667, 0.4, 0.412)
        .curve(0.33801, 0.38673, 0.35, 0.398, 0.344, 0.393)
        .curve(0.29272, 0.27251, 0.32, 0.36, 0.3, 0.32)
        .close()
        // the foot and the needle
        .move(0.41667, 0.75)
        .line(0.58333, 0.75)
        .move(0.47917, 0.41667)
        .line(0.52083, 0.29167)
        .path();
}

QPainterPath fats(const QRectF& rect)
{
    return fractions(rect)
        // the drop
        .move(0.14583, 0.56992)
        .curve(0.39976, 0.12384, 0.14583, 0.39558, 0.29503, 0.22329)
        .curve(0.60025, 0.12384, 0.45663, 0.06983, 0.54337, 0.06983)
        .curve(0.85417, 0.56992, 0.70497, 0.22329, 0.85417, 0.39558)
        .curve(0.5, 0.91667, 0.85417, 0.74085, 0.72005, 0.91667)
        .curve(0.14583, 0.56992, 0.27995, 0.91667, 0.14583, 0.74085)
        .close()
        // its highlight
        .move(0.66667, 0.58333)
        .curve(0.5, 0.75, 0.66667, 0.67538, 0.59205, 0.75)
        .path();
}

QPainterPath bread(const QRectF& rect)
{
    return fractions(rect)
        // the crust: round the lower left end, along the lower right side, over the upper right end
        .move(0.13309, 0.58654)
        .quad(0.08902, 0.82295, 0.04, 0.70)
        .quad(0.25883, 0.89901, 0.14, 0.93)
        .quad(0.63778, 0.59561, 0.45, 0.78)
        .quad(0.89765, 0.26531, 0.80, 0.43)
        .quad(0.84165, 0.09301, 0.94, 0.14)
        .quad(0.55573, 0.1699, 0.70, 0.06)
        // the two long inner lines, crossing
        .move(0.13309, 0.58654)
        .quad(0.5069, 0.4081, 0.36, 0.38)
        .move(0.55573, 0.1699)
        .quad(0.28525, 0.34148, 0.48, 0.36)
        // the two short strokes at the ends
        .move(0.13309, 0.58654)
        .quad(0.2731, 0.63852, 0.20, 0.64)
        .move(0.55573, 0.1699)
        .quad(0.69175, 0.22566, 0.63, 0.19)
        .path();
}

QPainterPath chicken(const QRectF& rect)
{
    return fractions(rect)
        // the meaty end, with a bite out of its lower edge
        .move(0.44, 0.60)
        .curve(0.60, 0.12, 0.30, 0.46, 0.38, 0.16)
        .curve(0.86, 0.50, 0.82, 0.08, 0.95, 0.30)
        .curve(0.66, 0.62, 0.82, 0.58, 0.74, 0.60)
        .curve(0.44, 0.60, 0.62, 0.70, 0.52, 0.68)
        .close()
        // the bone and its two-lobed knob
        .move(0.44, 0.60)
        .line(0.30, 0.74)
        .curve(0.18, 0.82, 0.22, 0.66, 0.10, 0.74)
        .curve(0.28, 0.90, 0.11, 0.90, 0.22, 0.99)
        .curve(0.30, 0.74, 0.34, 0.86, 0.33, 0.78)
        .path();
}

QPainterPath curvedCheckMark(const QRectF& rect)
{
    return fractions(rect)
        .move(0.08333, 0.63952)
        .curve(0.33333, 0.89063, 0.08333, 0.63952, 0.25, 0.74136)
        .curve(0.91667, 0.10938, 0.33333, 0.89063, 0.58333, 0.30469)
        .path();
}

QPainterPath curvedOutline(const QRectF& rect)
{
    // 24 points clockwise from the lower right tip: a lobe tip every 45 degrees and two dips between neighbouring
    // tips, 0.417 of the size from the centre; one smooth loop of cubic curves through them.
    constexpr std::array<QPointF, 8> tips{{{0.83608, 0.83654},
                                           {0.5, 0.98077},
                                           {0.164, 0.837},
                                           {0.01923, 0.5},
                                           {0.163, 0.164},
                                           {0.5, 0.01923},
                                           {0.836, 0.163},
                                           {0.98077, 0.5}}};
    std::array<QPointF, 24> points;
    for (int i = 0; i < 24; ++i) {
        if (i % 3 == 0) {
            points[i] = tips[i / 3];
        } else {
            const double angle = std::numbers::pi / 4 + i * std::numbers::pi / 12;
            points[i] = {0.5 + 0.417 * std::cos(angle), 0.5 + 0.417 * std::sin(angle)};
        }
    }
    PathBuilder builder = fractions(rect);
    builder.move(points[0].x(), points[0].y());
    for (int k = 0; k < 24; ++k) {
        const QPointF p0 = points[(k + 23) % 24];
        const QPointF p1 = points[k];
        const QPointF p2 = points[(k + 1) % 24];
        const QPointF p3 = points[(k + 2) % 24];
        const QPointF c1 = p1 + (p2 - p0) / 6;
        const QPointF c2 = p2 - (p3 - p1) / 6;
        builder.curve(p2.x(), p2.y(), c1.x(), c1.y(), c2.x(), c2.y());
    }
    return builder.close().path();
}

namespace {

// The goal gauge: an outer band over the top whose straight ends turn into a base bar, a thin inner arc, a half-ring
// hub on the bar and a needle from the hub to (tipX, tipY). Closed regions, filled with the non-zero rule; every
// hole is traced against its outline.
QPainterPath goalGauge(const QRectF& rect, qreal tipX, qreal tipY)
{
    constexpr qreal k = kKappa;
    PathBuilder builder = fractions(rect);
    // the band, outside edge clockwise from the lower left
    builder.move(0.067, 0.667)
        .line(0.067, 0.567)
        .curve(0.5, 0.15, 0.067, 0.567 - 0.417 * k, 0.5 - 0.433 * k, 0.15)
        .curve(0.933, 0.567, 0.5 + 0.433 * k, 0.15, 0.933, 0.567 - 0.417 * k)
        .line(0.933, 0.667)
        .curve(0.75, 0.85, 0.933, 0.77, 0.85, 0.85)
        .line(0.25, 0.85)
        .curve(0.067, 0.667, 0.15, 0.85, 0.067, 0.77)
        .close()
        // its inside edge, the other way round
        .move(0.1, 0.667)
        .curve(0.25, 0.817, 0.1, 0.75, 0.17, 0.817)
        .line(0.75, 0.817)
        .curve(0.9, 0.667, 0.83, 0.817, 0.9, 0.75)
        .line(0.9, 0.567)
        .curve(0.5, 0.18333, 0.9, 0.567 - 0.38367 * k, 0.5 + 0.4 * k, 0.18333)
        .curve(0.1, 0.567, 0.5 - 0.4 * k, 0.18333, 0.1, 0.567 - 0.38367 * k)
        .close()
        // the inner arc
        .move(0.26, 0.42)
        .curve(0.74, 0.42, 0.3, 0.233, 0.7, 0.233)
        .line(0.72, 0.43)
        .curve(0.28, 0.43, 0.68, 0.273, 0.32, 0.273)
        .close()
        // the hub: a half ring standing on the bar
        .move(0.43, 0.817)
        .curve(0.5, 0.747, 0.43, 0.817 - 0.07 * k, 0.5 - 0.07 * k, 0.747)
        .curve(0.57, 0.817, 0.5 + 0.07 * k, 0.747, 0.57, 0.817 - 0.07 * k)
        .line(0.54, 0.817)
        .curve(0.5, 0.777, 0.54, 0.817 - 0.04 * k, 0.5 + 0.04 * k, 0.777)
        .curve(0.46, 0.817, 0.5 - 0.04 * k, 0.777, 0.46, 0.817 - 0.04 * k)
        .close();
    // the needle: a thin wedge from the hub's top to the tip
    const qreal dx = tipX - 0.5;
    const qreal dy = tipY - 0.747;
    const qreal length = std::hypot(dx, dy);
    const qreal nx = -dy / length * 0.015;
    const qreal ny = dx / length * 0.015;
    builder.move(0.5 - nx, 0.747 - ny).line(tipX, tipY).line(0.5 + nx, 0.747 + ny).close();
    return builder.path();
}

} // namespace

QPainterPath loseWeight(const QRectF& rect)
{
    return goalGauge(rect, 0.36, 0.5);
}

QPainterPath maintainWeight(const QRectF& rect)
{
    return goalGauge(rect, 0.5, 0.45);
}

QPainterPath gainWeight(const QRectF& rect)
{
    return goalGauge(rect, 0.63, 0.5);
}

} // namespace Icons
