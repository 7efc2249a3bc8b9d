#include "IconPathBuilder.h"
#include "Icons.h"

// The parts of the two tab icons, in absolute units: the composed views (MailboxIcon.qml, CalendarIcon.qml) set
// their colours.
namespace Icons {

using namespace detail;

QPainterPath mailboxHouse()
{
    return PathBuilder::absolute(1)
        // the house, clockwise: apex, right roof line and eave, wall, rounded floor corners, left wall and roof
        .move(6.46986, 0.909348)
        .curve(11.5301, 0.909345, 7.9423, -0.303114, 10.0577, -0.303117)
        .line(16.5301, 5.02652)
        .curve(18, 8.15033, 17.4612, 5.79329, 18, 6.9)
        .line(18, 15.9668)
        .curve(14, 20, 18, 18.1759, 16.2091, 20)
        .line(4, 20)
        .curve(0, 15.9668, 1.7909, 20, 0, 18.1759)
        .line(0, 8.15033)
        .curve(1.46986, 5.02652, 0, 6.9, 0.5388, 5.79329)
        .line(6.46986, 0.909348)
        .close()
        // the smile, traced the other way round so that it is cut out of the house
        .move(4.3, 13.3)
        .curve(9, 15.4, 5.6, 14.7, 7.2, 15.4)
        .curve(13.7, 13.7, 10.8, 15.4, 12.4, 14.8)
        .curve(13, 12.9, 14.05, 13.4, 13.3, 12.6)
        .curve(9, 14.4, 11.9, 13.9, 10.5, 14.4)
        .curve(5, 12.6, 7.5, 14.4, 6.1, 13.8)
        .curve(4.3, 13.3, 4.7, 12.3, 3.95, 12.95)
        .close()
        .path();
}

namespace {

qreal calendarScale(const QRectF& rect)
{
    return qMin(rect.width() / 24, rect.height() / 24);
}

} // namespace

QPainterPath calendarFrame(const QRectF& rect)
{
    const qreal k = 0.75 * kKappa;
    const qreal c = 4 * kKappa;
    return PathBuilder::absolute(calendarScale(rect))
        // the header band with the two ring posts, from the right side of the left post's top
        .move(8.75, 2)
        .curve(8, 1.25, 8.75, 2 - k, 8 + k, 1.25)
        .curve(7.25, 2, 8 - k, 1.25, 7.25, 2 - k)
        .line(7.25, 3.5)
        .line(7, 3.5)
        .curve(3, 7.5, 7 - c, 3.5, 3, 7.5 - c)
        .line(3, 8.25)
        .line(21, 8.25)
        .line(21, 7.5)
        .curve(17, 3.5, 21, 7.5 - c, 17 + c, 3.5)
        .line(16.75, 3.5)
        .line(16.75, 2)
        .curve(16, 1.25, 16.75, 2 - k, 16 + k, 1.25)
        .curve(15.25, 2, 16 - k, 1.25, 15.25, 2 - k)
        .line(15.25, 3.5)
        .line(8.75, 3.5)
        .close()
        // the body, 1.5 below the band
        .move(3, 9.75)
        .line(3, 18)
        .curve(7, 22, 3, 18 + c, 7 - c, 22)
        .line(17, 22)
        .curve(21, 18, 17 + c, 22, 21, 18 + c)
        .line(21, 9.75)
        .close()
        .path();
}

QPainterPath calendarDots(const QRectF& rect)
{
    return PathBuilder::absolute(calendarScale(rect))
        .ellipse(7, 14, 9, 16)
        .ellipse(11, 14, 13, 16)
        .ellipse(15, 14, 17, 16)
        .path();
}

} // namespace Icons
