// The line icons of the onboarding's answer cards: the four aims of the accomplish question and the diets.
#include "IconPathBuilder.h"
#include "Icons.h"

namespace Icons {

using detail::fractions;

QPainterPath apple(const QRectF& rect)
{
    return fractions(rect)
        // the fruit, from the top of its left shoulder round the bottom and back through the notch
        .move(0.3333, 0.2083)
        .curve(0.1250, 0.4167, 0.2083, 0.2083, 0.1250, 0.2917)
        .curve(0.2083, 0.7500, 0.1250, 0.5417, 0.1458, 0.6667)
        .curve(0.3750, 0.9167, 0.2500, 0.8333, 0.3125, 0.9167)
        .curve(0.5000, 0.8750, 0.4375, 0.9167, 0.4583, 0.8750)
        .curve(0.6250, 0.9167, 0.5417, 0.8750, 0.5625, 0.9167)
        .curve(0.7917, 0.7500, 0.6875, 0.9167, 0.7500, 0.8333)
        .curve(0.8750, 0.4167, 0.8542, 0.6667, 0.8750, 0.5417)
        .curve(0.6667, 0.2083, 0.8750, 0.2917, 0.7917, 0.2083)
        .curve(0.5000, 0.2800, 0.5833, 0.2083, 0.5417, 0.2800)
        .curve(0.3333, 0.2083, 0.4583, 0.2800, 0.4167, 0.2083)
        .close()
        // the highlight
        .move(0.2500, 0.5000)
        .curve(0.3333, 0.3333, 0.2500, 0.4167, 0.2917, 0.3542)
        // the stem
        .move(0.5000, 0.2500)
        .curve(0.6250, 0.0833, 0.5000, 0.1667, 0.5417, 0.1042)
        .path();
}

QPainterPath strong(const QRectF& rect)
{
    return fractions(rect)
        // the forearm along the bottom, up to the fist and down into the biceps
        .move(0.0463, 0.8775)
        .curve(0.5200, 0.9000, 0.2000, 1.0085, 0.4000, 0.9700)
        .curve(0.9200, 0.6000, 0.7500, 0.8500, 0.9500, 0.7500)
        .curve(0.7800, 0.3000, 0.9000, 0.4500, 0.8500, 0.3500)
        .curve(0.6000, 0.0500, 0.7000, 0.2000, 0.6800, 0.0500)
        .curve(0.4300, 0.1800, 0.5000, 0.0500, 0.4300, 0.1000)
        .curve(0.5600, 0.3000, 0.4300, 0.2600, 0.5000, 0.3000)
        .line(0.6200, 0.3000)
        .curve(0.6500, 0.5000, 0.6600, 0.3800, 0.6700, 0.4500)
        .curve(0.3300, 0.6225, 0.5800, 0.6500, 0.4200, 0.6500)
        // the upper arm
        .move(0.0455, 0.5427)
        .curve(0.4281, 0.5237, 0.1500, 0.4300, 0.3200, 0.4200)
        .path();
}

QPainterPath sun(const QRectF& rect)
{
    detail::PathBuilder builder = fractions(rect);
    builder.circle(0.5, 0.5, 5.0 / 24.0);
    // Eight short ray marks, 3/8 from the centre; the round caps of the stroke make them dots.
    const qreal rays[8][2] = {{0.5, 0.125},     {0.5, 0.875},     {0.125, 0.5},     {0.875, 0.5},
                              {0.2348, 0.2348}, {0.7652, 0.2348}, {0.2348, 0.7652}, {0.7652, 0.7652}};
    for (const auto& ray : rays) {
        builder.move(ray[0], ray[1]).line(ray[0] + 0.0004, ray[1]);
    }
    return builder.path();
}

QPainterPath stretch(const QRectF& rect)
{
    detail::PathBuilder builder = fractions(rect);
    builder.circle(0.6042, 0.2292, 1.0 / 16.0);
    return builder
        // arms from the shoulder
        .move(0.4063, 0.1250)
        .line(0.4469, 0.3422)
        .curve(0.2917, 0.8750, 0.3800, 0.5500, 0.3000, 0.7000)
        // the body to the hip
        .move(0.4469, 0.3422)
        .line(0.5572, 0.4167)
        // the bent leg, out to the right
        .curve(0.7080, 0.5400, 0.6300, 0.4500, 0.7000, 0.4900)
        .line(0.5983, 0.6250)
        // the standing leg
        .move(0.5572, 0.4167)
        .line(0.4577, 0.6172)
        .line(0.6250, 0.8750)
        .move(0.4577, 0.6172)
        .line(0.3333, 0.5833)
        .path();
}

QPainterPath fish(const QRectF& rect)
{
    return fractions(rect)
        // the body, snout at the left, into the tail's root at the right
        .move(0.70, 0.50)
        .curve(0.10, 0.50, 0.55, 0.30, 0.25, 0.28)
        .curve(0.70, 0.50, 0.25, 0.72, 0.55, 0.70)
        .close()
        // the forked tail
        .move(0.70, 0.50)
        .line(0.92, 0.32)
        .line(0.86, 0.50)
        .line(0.92, 0.68)
        .close()
        // the fins
        .move(0.38, 0.33)
        .curve(0.52, 0.20, 0.42, 0.24, 0.47, 0.20)
        .move(0.40, 0.67)
        .curve(0.50, 0.78, 0.43, 0.74, 0.47, 0.78)
        // the eye
        .ellipse(0.22, 0.44, 0.28, 0.50)
        .path();
}

QPainterPath meal(const QRectF& rect)
{
    return fractions(rect)
        // the milk bottle: neck, cap and body
        .move(0.20, 0.08)
        .line(0.40, 0.08)
        .line(0.40, 0.20)
        .line(0.48, 0.32)
        .line(0.48, 0.92)
        .line(0.12, 0.92)
        .line(0.12, 0.32)
        .line(0.20, 0.20)
        .close()
        .move(0.20, 0.20)
        .line(0.40, 0.20)
        // the apple in front at the lower right
        .move(0.70, 0.52)
        .curve(0.52, 0.72, 0.60, 0.46, 0.52, 0.56)
        .curve(0.70, 0.94, 0.52, 0.88, 0.62, 0.96)
        .curve(0.88, 0.72, 0.78, 0.96, 0.88, 0.88)
        .curve(0.70, 0.52, 0.88, 0.56, 0.80, 0.46)
        .close()
        // its stalk
        .move(0.70, 0.52)
        .curve(0.76, 0.40, 0.70, 0.46, 0.72, 0.42)
        .path();
}

QPainterPath leaf(const QRectF& rect)
{
    return fractions(rect)
        // the stem, rising from the lower left
        .move(0.20, 0.92)
        .curve(0.50, 0.45, 0.30, 0.70, 0.42, 0.55)
        // the small leaf at the upper left
        .move(0.42, 0.56)
        .curve(0.10, 0.25, 0.25, 0.55, 0.10, 0.40)
        .curve(0.42, 0.56, 0.30, 0.25, 0.42, 0.40)
        .close()
        // the larger leaf branching to the right
        .move(0.50, 0.45)
        .curve(0.90, 0.10, 0.55, 0.20, 0.75, 0.10)
        .curve(0.50, 0.45, 0.92, 0.35, 0.75, 0.48)
        .close()
        .path();
}

} // namespace Icons
