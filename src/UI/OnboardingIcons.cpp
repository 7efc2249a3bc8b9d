#include "IconPathBuilder.h"
#include "Icons.h"

namespace Icons {

using namespace detail;

QPainterPath bell(const QRectF& rect)
{
    return fractions(rect)
        // the body: down from the shoulder to the flared rim, along the bottom, up the other side, over the dome
        .move(0.21493, 0.47879)
        .curve(0.125, 0.7147, 0.21493, 0.6, 0.16, 0.66)
        .curve(0.2, 0.79167, 0.09, 0.76, 0.14, 0.79167)
        .line(0.8, 0.79167)
        .curve(0.875, 0.7147, 0.86, 0.79167, 0.91, 0.76)
        .curve(0.78507, 0.47879, 0.84, 0.66, 0.78507, 0.6)
        .curve(0.5, 0.20833, 0.78507, 0.32, 0.66, 0.20833)
        .curve(0.21493, 0.47879, 0.34, 0.20833, 0.21493, 0.32)
        .close()
        // the knob on top
        .move(0.4375, 0.20833)
        .line(0.4375, 0.14583)
        .curve(0.5, 0.08333, 0.4375, 0.1113, 0.4655, 0.08333)
        .curve(0.5625, 0.14583, 0.5345, 0.08333, 0.5625, 0.1113)
        .line(0.5625, 0.20833)
        .close()
        // the clapper below the rim
        .move(0.625, 0.79167)
        .curve(0.5, 0.91667, 0.625, 0.86, 0.569, 0.91667)
        .curve(0.375, 0.79167, 0.431, 0.91667, 0.375, 0.86)
        .path();
}

QPainterPath friends(const QRectF& rect)
{
    return fractions(rect)
        // the person in the middle: head and body
        .ellipse(0.35417, 0.16667, 0.64584, 0.45833)
        .move(0.36732, 0.83333)
        .line(0.63269, 0.83333)
        .curve(0.74939, 0.77697, 0.69, 0.83333, 0.74, 0.81)
        .curve(0.66318, 0.62963, 0.76, 0.72, 0.72, 0.66)
        .curve(0.33682, 0.62963, 0.57, 0.58, 0.43, 0.58)
        .curve(0.25061, 0.77697, 0.28, 0.66, 0.24, 0.72)
        .curve(0.36732, 0.83333, 0.26, 0.81, 0.31, 0.83333)
        .close()
        // the half-hidden people on either side: the outer half of a head and a shoulder
        .move(0.75, 0.45833)
        .curve(0.85417, 0.35417, 0.8075, 0.45833, 0.85417, 0.4117)
        .curve(0.75, 0.25, 0.85417, 0.2966, 0.8075, 0.25)
        .move(0.86558, 0.75)
        .curve(0.79167, 0.54167, 0.94393, 0.70288, 0.88605, 0.57969)
        .move(0.22917, 0.45833)
        .curve(0.125, 0.35417, 0.1717, 0.45833, 0.125, 0.4117)
        .curve(0.22917, 0.25, 0.125, 0.2966, 0.1717, 0.25)
        .move(0.13442, 0.75)
        .curve(0.20833, 0.54167, 0.05607, 0.70288, 0.11395, 0.57969)
        .path();
}

} // namespace Icons
