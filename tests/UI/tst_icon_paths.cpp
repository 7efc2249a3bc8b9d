/*
 * Checks the outlines that Icons::path() returns and how IconShape paints them. Most tests flatten
 * a path into a list of elements, or into the points it passes through, and compare that with
 * tables written as fractions of the rectangle, so one table serves every size. Fill and holes are
 * probed with contains() at chosen points. The mailbox and the calendar shapes follow other sizing
 * rules, so they are left out of the general stretching test and have tests of their own. The last
 * two tests render an item into an image and read single pixels.
 */
#include "IconShape.h"
#include "Icons.h"

#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QTest>

using Icons::Shape;

namespace {

// One path element with the type placed first, so that a table row reads as {M, x, y}.
struct Element
{
    QPainterPath::ElementType type;
    qreal x;
    qreal y;
};

constexpr auto M = QPainterPath::MoveToElement;
constexpr auto L = QPainterPath::LineToElement;
constexpr auto C = QPainterPath::CurveToElement;     // first control point of a cubic curve
constexpr auto D = QPainterPath::CurveToDataElement; // second control point, then the end point

// Copies the path element by element in drawing order, so the comparisons notice a changed order
// or direction even where the drawn picture would look the same.
QList<Element> elements(const QPainterPath& path)
{
    QList<Element> list;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        list.append({e.type, e.x, e.y});
    }
    return list;
}

// Text for failure messages: each element is its type as a number followed by the point, so a move
// to (0.5, 0.125) prints as 0(0.5, 0.125).
QString describe(const QList<Element>& list)
{
    QStringList parts;
    for (const Element& e : list) {
        parts << QStringLiteral("%1(%2, %3)").arg(int(e.type)).arg(e.x).arg(e.y);
    }
    return parts.join(QLatin1Char(' '));
}

// Fractions of the rectangle times its size.
QList<Element> scaled(const QList<Element>& fractions, qreal w, qreal h)
{
    QList<Element> list;
    for (const Element& e : fractions) {
        // Only the coordinates change: a line to (0.5, 0.875) in a 200 by 100 rectangle becomes a
        // line to (100, 87.5).
        list.append({e.type, e.x * w, e.y * h});
    }
    return list;
}

// The points a path passes through, in order: the start of every subpath, line ends and curve ends (control points
// left out).
QList<QPointF> anchors(const QPainterPath& path)
{
    QList<QPointF> list;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A curve takes three elements: two control points and the end point. Stepping on by 2
        // lands on the end point, and the loop's own step then moves past the curve. This relies
        // on QPainterPath storing two data elements after each curve start.
        if (e.type == QPainterPath::CurveToElement) {
            i += 2;
            list << QPointF(path.elementAt(i).x, path.elementAt(i).y);
        } else {
            list << QPointF(e.x, e.y);
        }
    }
    return list;
}

bool samePoints(const QList<Element>& a, const QList<Element>& b, qreal tolerance)
{
    // Lists of different length never match; checking that first also keeps the index into b in
    // range.
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        // A difference equal to the tolerance still passes, so a tolerance of 0 asks for exactly
        // equal coordinates. Types must match whatever the tolerance.
        if (a[i].type != b[i].type || qAbs(a[i].x - b[i].x) > tolerance || qAbs(a[i].y - b[i].y) > tolerance) {
            return false;
        }
    }
    return true;
}

// Reads the shapes from the enum's meta data, so a newly added shape is tested without touching
// this list. A shape that does not stretch with its rectangle has to be added to the exceptions
// below.
QList<Shape> stretchingShapes()
{
    QList<Shape> shapes;
    const QMetaEnum meta = QMetaEnum::fromType<Shape>();
    for (int i = 0; i < meta.keyCount(); ++i) {
        const auto shape = Shape(meta.value(i));
        if (shape != Shape::MailboxHouse && shape != Shape::CalendarFrame && shape != Shape::CalendarDots) {
            shapes << shape;
        }
    }
    return shapes;
}

// The text belongs to the enum's static meta data, so the pointer stays good after the call and
// can be used directly as a row name or message.
const char* nameOf(Shape shape)
{
    return QMetaEnum::fromType<Shape>().valueToKey(int(shape));
}

} // namespace

// The declarations let the lists serve as test table columns. The macro has to stand at global
// scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(QList<Element>)
Q_DECLARE_METATYPE(QList<QPointF>)

// The icon paths: the shapes given point by point, the extent of every shape, how a shape follows its rectangle,
// the fill rule of the filled shapes, and the fixed-size and scaled composed icons.
class IconPathsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exactPoints_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QList<Element>>("expected");

        // The shaft and tip differ by 0.00001 of the height, 49.999 against 50 at a height of 100.
        // The comparison allows 1e-9, so rounding the shaft to 0.5 would fail.
        QTest::newRow("ArrowLeft: shaft at 0.49999, tip at 0.5")
            << Shape::ArrowLeft << QList<Element>{{M, 0.16667, 0.49999}, {L, 0.83333, 0.49999}, {M, 0.375, 0.70833},
                                                  {C, 0.375, 0.70833},   {D, 0.16667, 0.5549},  {D, 0.16667, 0.5},
                                                  {C, 0.16667, 0.4451},  {D, 0.375, 0.29167},   {D, 0.375, 0.29167}};
        // The tip (0.5, 0.75) appears three times because the two halves of the head and the shaft
        // are separate subpaths. Joining them into one line would change the element list and
        // fail.
        QTest::newRow("ArrowDown") << Shape::ArrowDown
                                   << QList<Element>{{M, 0.41071, 0.66071}, {L, 0.5, 0.75}, {M, 0.5, 0.75},
                                                     {L, 0.58929, 0.66071}, {M, 0.5, 0.75}, {L, 0.5, 0.25}};
        // Four curves and two straight lines; the last curve ends on the starting point (0.5,
        // 0.99483), which closes the flame without an extra line.
        QTest::newRow("FireStreakIcon") << Shape::FireStreakIcon
                                        << QList<Element>{
                                               {M, 0.5, 0.99483},     {C, 0.76941, 0.99483}, {D, 0.9878, 0.80829},
                                               {D, 0.9878, 0.57817},  {C, 0.9878, 0.42394},  {D, 0.88971, 0.21911},
                                               {D, 0.7439, 0.10077},  {L, 0.62195, 0.23954}, {L, 0.40854, 0.00517},
                                               {C, 0.19512, 0.13537}, {D, 0.0122, 0.37475},  {D, 0.0122, 0.57817},
                                               {C, 0.0122, 0.80829},  {D, 0.23059, 0.99483}, {D, 0.5, 0.99483}};
        QTest::newRow("CheckIcon") << Shape::CheckIcon
                                   << QList<Element>{
                                          {M, 0.07143, 0.49495}, {L, 0.33516, 0.81818}, {L, 0.92857, 0.09091}};
        // The bars' direction counts too: the upright one runs downwards and the level one from
        // right to left.
        QTest::newRow("PlusIcon") << Shape::PlusIcon
                                  << QList<Element>{{M, 0.5, 0.125}, {L, 0.5, 0.875}, {M, 0.875, 0.5}, {L, 0.125, 0.5}};
        QTest::newRow("ArrowRight: shaft at 0.49999, tip at 0.5")
            << Shape::ArrowRight << QList<Element>{{M, 0.83333, 0.49999}, {L, 0.16667, 0.49999}, {M, 0.625, 0.70833},
                                                   {C, 0.625, 0.70833},   {D, 0.83333, 0.5549},  {D, 0.83333, 0.5},
                                                   {C, 0.83333, 0.4451},  {D, 0.625, 0.29167},   {D, 0.625, 0.29167}};
        QTest::newRow("FatsIcon: the drop and its highlight")
            << Shape::FatsIcon << QList<Element>{{M, 0.14583, 0.56992}, {C, 0.14583, 0.39558}, {D, 0.29503, 0.22329},
                                                 {D, 0.39976, 0.12384}, {C, 0.45663, 0.06983}, {D, 0.54337, 0.06983},
                                                 {D, 0.60025, 0.12384}, {C, 0.70497, 0.22329}, {D, 0.85417, 0.39558},
                                                 {D, 0.85417, 0.56992}, {C, 0.85417, 0.74085}, {D, 0.72005, 0.91667},
                                                 {D, 0.5, 0.91667},     {C, 0.27995, 0.91667}, {D, 0.14583, 0.74085},
                                                 {D, 0.14583, 0.56992}, {M, 0.66667, 0.58333}, {C, 0.66667, 0.67538},
                                                 {D, 0.59205, 0.75},    {D, 0.5, 0.75}};
        QTest::newRow("PencilIcon: the ferrule stroke, then the closed outline")
            << Shape::PencilIcon << QList<Element>{{M, 0.61933, 0.19156}, {L, 0.80845, 0.38068}, {M, 0.05, 0.95},
                                                   {L, 0.23364, 0.91504}, {C, 0.27258, 0.90763}, {D, 0.30838, 0.88868},
                                                   {D, 0.33641, 0.86065}, {L, 0.90919, 0.28788}, {C, 0.9636, 0.23346},
                                                   {D, 0.9636, 0.14523},  {D, 0.90919, 0.09081}, {C, 0.85477, 0.0364},
                                                   {D, 0.76654, 0.0364},  {D, 0.71213, 0.09081}, {L, 0.13935, 0.66359},
                                                   {C, 0.11132, 0.69161}, {D, 0.09237, 0.72742}, {D, 0.08496, 0.76636},
                                                   {L, 0.05, 0.95}};
        // In both curves the first control point lies on the curve's own start, so it repeats the
        // coordinates of the point before it.
        QTest::newRow("CurvedCheckMark") << Shape::CurvedCheckMark
                                         << QList<Element>{{M, 0.08333, 0.63952}, {C, 0.08333, 0.63952},
                                                           {D, 0.25, 0.74136},    {D, 0.33333, 0.89063},
                                                           {C, 0.33333, 0.89063}, {D, 0.58333, 0.30469},
                                                           {D, 0.91667, 0.10938}};
    }

    void exactPoints()
    {
        QFETCH(Shape, shape);
        QFETCH(QList<Element>, expected);
        // A wide rectangle away from the origin: x follows the width, y the height, and the origin is not added.
        const QList<Element> actual = elements(Icons::path(shape, QRectF(30, 40, 200, 100)));
        // At this size (0.16667, 0.49999) becomes (33.334, 49.999). A path that added the
        // rectangle's origin would be off by 30 and 40.
        const QList<Element> wanted = scaled(expected, 200, 100);
        QVERIFY2(samePoints(actual, wanted, 1e-9),
                 qPrintable(describe(actual) + QLatin1String("\nwanted ") + describe(wanted)));
    }

    void extents_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QRectF>("extent"); // x0, y0, x1, y1 as fractions

        // Takes both x limits and then both y limits, which is not the corner order of the column.
        // The rectangle is built from two corner points, so x1 and y1 are edges and not a width
        // and height: ArrowLeft runs from (0.167, 0.292) to (0.833, 0.708).
        const auto row = [](Shape shape, qreal x0, qreal x1, qreal y0, qreal y1) {
            QTest::newRow(nameOf(shape)) << shape << QRectF(QPointF(x0, y0), QPointF(x1, y1));
        };
        row(Shape::ArrowLeft, 0.167, 0.833, 0.292, 0.708);
        // These are the exact points above rounded to three decimals: 0.41071 gives 0.411 and
        // 0.58929 gives 0.589.
        row(Shape::ArrowDown, 0.411, 0.589, 0.25, 0.75);
        row(Shape::EmptyMealIcon, 0.083, 0.917, 0.083, 0.917);
        row(Shape::FireStreakIcon, 0.012, 0.988, 0.005, 0.995);
        row(Shape::FireIcon, 0.189, 0.811, 0.104, 0.896);
        row(Shape::CameraIcon, 0.052, 0.948, 0.094, 0.906);
        row(Shape::PhotosIcon, 0.083, 0.917, 0.083, 0.917);
        row(Shape::PencilWriteIcon, 0.125, 0.875, 0.125, 0.875);
        row(Shape::DeleteIcon, 0.125, 0.875, 0.083, 0.917);
        row(Shape::ShowIcon, 0.083, 0.917, 0.25, 0.75);
        row(Shape::BurnedCals, 0.104, 0.896, 0.104, 0.896);
        row(Shape::WeightProfileIcon, 0.167, 0.833, 0.083, 0.917);
        row(Shape::ActivityProfileIcon, 0.125, 0.875, 0.125, 0.875);
        row(Shape::GoalProfileIcon, 0.083, 0.917, 0.083, 0.917);
        row(Shape::GoalWeightProfileIcon, 0.083, 0.917, 0.083, 0.917);
        row(Shape::WeightChangePerWeekIcon, 0.083, 0.917, 0.083, 0.917);
        row(Shape::HeightProfileIcon, 0.083, 0.917, 0.208, 0.792);
        row(Shape::GenderIcon, 0.25, 0.917, 0.083, 0.917);
        row(Shape::CheckIcon, 0.071, 0.929, 0.091, 0.818);
        row(Shape::PlusIcon, 0.125, 0.875, 0.125, 0.875);
        row(Shape::ArrowRight, 0.167, 0.833, 0.292, 0.708);
        row(Shape::FatsIcon, 0.146, 0.854, 0.083, 0.917);
        row(Shape::ScaleIcon, 0.125, 0.875, 0.083, 0.917);
        row(Shape::CurvedOutline, 0.019, 0.981, 0.019, 0.981);
        // The three gauges share one extent, so this table cannot tell them apart; the needle
        // points in the fill test do that.
        row(Shape::LoseWeightIcon, 0.067, 0.933, 0.15, 0.85);
        row(Shape::MaintainWeightIcon, 0.067, 0.933, 0.15, 0.85);
        row(Shape::GainWeightIcon, 0.067, 0.933, 0.15, 0.85);
    }

    // The shapes given by the points they pass through (their control points are drawn to fit).
    void passesThroughItsPoints_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QList<QPointF>>("points");

        // The flat list does not mark where a part begins: 12 points for the body, 15 for the dial
        // window, whose last point repeats its first, then 2 each for the foot and the needle.
        QTest::newRow("ScaleIcon: body, dial window, foot, needle")
            << Shape::ScaleIcon
            << QList<QPointF>{{0.27844, 0.20833}, {0.16161, 0.24379}, {0.125, 0.45755},   {0.125, 0.66624},
                              {0.16161, 0.87999}, {0.375, 0.91667},   {0.625, 0.91667},   {0.83839, 0.87999},
                              {0.875, 0.66624},   {0.875, 0.45755},   {0.83839, 0.24379}, {0.72156, 0.20833},
                              {0.29272, 0.27251}, {0.27896, 0.12629}, {0.29536, 0.10574}, {0.44376, 0.08333},
                              {0.55624, 0.08333}, {0.70464, 0.10574}, {0.72104, 0.12629}, {0.70728, 0.27251},
                              {0.66199, 0.38673}, {0.64277, 0.4014},  {0.51848, 0.41667}, {0.48152, 0.41667},
                              {0.35722, 0.4014},  {0.33801, 0.38673}, {0.29272, 0.27251}, {0.41667, 0.75},
                              {0.58333, 0.75},    {0.47917, 0.41667}, {0.52083, 0.29167}};
        // The first eight points are the crust, back to its start at (0.13309, 0.58654). That
        // point and (0.55573, 0.1699) come up again later because inner lines meet the crust
        // there.
        QTest::newRow("BreadIcon: crust, crossing lines, short strokes")
            << Shape::BreadIcon
            << QList<QPointF>{{0.13309, 0.58654}, {0.08902, 0.82295}, {0.25883, 0.89901}, {0.63778, 0.59561},
                              {0.89765, 0.26531}, {0.84165, 0.09301}, {0.55573, 0.1699},  {0.13309, 0.58654},
                              {0.5069, 0.4081},   {0.55573, 0.1699},  {0.28525, 0.34148}, {0.13309, 0.58654},
                              {0.2731, 0.63852},  {0.55573, 0.1699},  {0.69175, 0.22566}};
    }

    void passesThroughItsPoints()
    {
        QFETCH(Shape, shape);
        QFETCH(QList<QPointF>, points);
        // In a rectangle of size 1 by 1 the path's coordinates are the fractions themselves, so
        // the table needs no scaling.
        const QList<QPointF> actual = anchors(Icons::path(shape, QRectF(0, 0, 1, 1)));
        // A failed comparison leaves the test here, so the loop never reads past the end of the
        // shorter list.
        QCOMPARE(actual.size(), points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            QVERIFY2(qAbs(actual[i].x() - points[i].x()) < 1e-9 && qAbs(actual[i].y() - points[i].y()) < 1e-9,
                     qPrintable(QStringLiteral("point %1: (%2, %3)").arg(i).arg(actual[i].x()).arg(actual[i].y())));
        }
    }

    void curvedOutlineHasEightLobes()
    {
        const QList<QPointF> points = anchors(Icons::path(Shape::CurvedOutline, QRectF(0, 0, 1, 1)));
        // 24 points and the return to the start, which is the lower right tip.
        QCOMPARE(points.size(), 25);
        QCOMPARE(points.constFirst(), QPointF(0.83608, 0.83654));
        QCOMPARE(points.constLast(), points.constFirst());
        const QList<QPointF> sideTips{{0.5, 0.98077}, {0.01923, 0.5}, {0.5, 0.01923}, {0.98077, 0.5}};
        for (int k = 0; k < 4; ++k) {
            // Tips sit at every third index, and every second tip lies in the middle of a side.
            // Indices 3, 9, 15 and 21 are therefore the bottom, left, top and right tips; 0, 6, 12
            // and 18 are the ones towards the corners.
            QCOMPARE(points[3 + 6 * k], sideTips[k]);
        }
        const QPointF centre(0.5, 0.5);
        for (int i = 0; i < 24; ++i) {
            const qreal distance = QLineF(centre, points[i]).length();
            // The tips are not all equally far out: the side tips lie 0.4808 from the centre and
            // the starting tip about 0.4756, hence the wide tolerance of 0.005. The two points
            // between neighbouring tips lie on a circle of 0.417 and are held to 1e-4.
            if (i % 3 == 0) {
                QVERIFY2(qAbs(distance - 0.48) < 0.005, qPrintable(QString::number(i)));
            } else {
                QVERIFY2(qAbs(distance - 0.417) < 1e-4, qPrintable(QString::number(i)));
            }
        }
    }

    void extents()
    {
        QFETCH(Shape, shape);
        QFETCH(QRectF, extent);
        // boundingRect() measures the curves themselves, so control points lying outside the drawn
        // line do not widen the result.
        const QRectF bounds = Icons::path(shape, QRectF(0, 0, 1, 1)).boundingRect();
        // The extents are given to three decimals.
        const qreal tolerance = 0.0006;
        // Rounding to three decimals shifts a value by up to 0.0005, and 0.0006 leaves a little
        // room above that. ArrowLeft's left edge, 0.16667 against 0.167, is off by 0.00033.
        QVERIFY2(qAbs(bounds.left() - extent.left()) < tolerance && qAbs(bounds.right() - extent.right()) < tolerance &&
                     qAbs(bounds.top() - extent.top()) < tolerance &&
                     qAbs(bounds.bottom() - extent.bottom()) < tolerance,
                 qPrintable(QStringLiteral("bounds x %1..%2, y %3..%4")
                                .arg(bounds.left())
                                .arg(bounds.right())
                                .arg(bounds.top())
                                .arg(bounds.bottom())));
    }

    void everyShapeFollowsItsRectangle()
    {
        for (const Shape shape : stretchingShapes()) {
            const QList<Element> unit = elements(Icons::path(shape, QRectF(0, 0, 1, 1)));
            // Without this check a shape with no path at all would pass, since two empty lists
            // compare as equal.
            QVERIFY2(!unit.isEmpty(), nameOf(shape));
            // Stretched along each axis on its own, anchored at (0, 0) whatever the origin.
            const QList<Element> wide = elements(Icons::path(shape, QRectF(-7, 13, 90, 30)));
            // A point at (0.5, 0.5) has to land on (45, 15). The uneven size shows up a shape that
            // scales both axes by the same factor, and the odd origin one that adds its position.
            QVERIFY2(samePoints(wide, scaled(unit, 90, 30), 1e-9), nameOf(shape));
            // A zero-sized rectangle puts every point at (0, 0).
            const QList<Element> empty = elements(Icons::path(shape, QRectF(5, 5, 0, 0)));
            // The loop below would pass without checking anything on an empty path, so a shape
            // must keep its elements even at size zero.
            QVERIFY2(!empty.isEmpty(), nameOf(shape));
            for (const Element& e : empty) {
                QVERIFY2(e.x == 0 && e.y == 0, nameOf(shape));
            }
        }
    }

    void filledShapesUseTheNonZeroRule_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QPointF>("point"); // on a 24-unit grid
        QTest::addColumn<bool>("filled");

        // The points come in pairs, one on painted area and one in the gap beside it, so both a
        // filled-in hole and a missing part are noticed.
        QTest::newRow("camera body ring") << Shape::CameraIcon << QPointF(2, 12) << true;
        QTest::newRow("camera inside the body") << Shape::CameraIcon << QPointF(5, 12) << false;
        QTest::newRow("camera lens ring") << Shape::CameraIcon << QPointF(16.75, 13.5) << true;
        QTest::newRow("camera inside the lens") << Shape::CameraIcon << QPointF(12, 13.5) << false;
        QTest::newRow("camera dot") << Shape::CameraIcon << QPointF(12, 6) << true;
        QTest::newRow("camera beside the dot") << Shape::CameraIcon << QPointF(14, 6) << false;
        QTest::newRow("flame body") << Shape::FireStreakIcon << QPointF(12, 14) << true;
        QTest::newRow("between the flame's tips") << Shape::FireStreakIcon << QPointF(13, 2) << false;
        QTest::newRow("gauge band") << Shape::LoseWeightIcon << QPointF(2, 14) << true;
        QTest::newRow("inside the gauge") << Shape::LoseWeightIcon << QPointF(7, 14) << false;
        QTest::newRow("gauge base bar") << Shape::GainWeightIcon << QPointF(12, 20) << true;
        // The same point is filled for the losing gauge and empty for the gaining one in the next
        // row, so swapping the two needles fails.
        QTest::newRow("lose: needle points up left") << Shape::LoseWeightIcon << QPointF(10.32, 14.96) << true;
        QTest::newRow("gain: nothing up left") << Shape::GainWeightIcon << QPointF(10.32, 14.96) << false;
        QTest::newRow("gain: needle points up right") << Shape::GainWeightIcon << QPointF(13.56, 14.96) << true;
        QTest::newRow("maintain: needle points straight up") << Shape::MaintainWeightIcon << QPointF(12, 13) << true;
    }

    void filledShapesUseTheNonZeroRule()
    {
        QFETCH(Shape, shape);
        QFETCH(QPointF, point);
        QFETCH(bool, filled);
        const QPainterPath path = Icons::path(shape, QRectF(0, 0, 24, 24));
        // The rule has to be set on the path, because QPainterPath starts with the odd-even rule.
        // Under the winding rule a hole drawn as an outline of its own stays empty only if it runs
        // the opposite way to the outline around it, so the rows for empty points also guard the
        // drawing direction.
        QCOMPARE(path.fillRule(), Qt::WindingFill);
        QCOMPARE(path.contains(point), filled);
    }

    void cameraDotIsTheOneEllipse()
    {
        // The dot has to be the last subpath added, since it is picked by position. The rectangle
        // of 1000 by 2000 makes the fractions readable: 0.45833 of the width is 458.33 and 0.20833
        // of the height is 416.66.
        const QRectF dot = Icons::camera(QRectF(0, 0, 1000, 2000)).toSubpathPolygons().constLast().boundingRect();
        QCOMPARE(dot.left(), 458.33);
        QCOMPARE(dot.right(), 541.66);
        QCOMPARE(dot.top(), 416.66);
        QCOMPARE(dot.bottom(), 583.32);
    }

    void mailboxIsFixedSizeWithTheSmileCutOut()
    {
        const QPainterPath house = Icons::path(Shape::MailboxHouse, QRectF(0, 0, 18, 20));
        // Neither the place nor the size of the rectangle may enter the result, so a large
        // rectangle and, in the next line, a null one must give exactly the same elements, with a
        // tolerance of 0.
        QVERIFY(samePoints(elements(Icons::path(Shape::MailboxHouse, QRectF(50, 60, 300, 90))), elements(house), 0));
        QVERIFY(samePoints(elements(Icons::path(Shape::MailboxHouse, QRectF())), elements(house), 0));
        const QRectF bounds = house.boundingRect();
        QVERIFY(qAbs(bounds.left()) < 1e-3 && qAbs(bounds.top()) < 1e-3);
        QVERIFY(qAbs(bounds.right() - 18) < 1e-3 && qAbs(bounds.bottom() - 20) < 1e-3);
        // Solid wall above the smile; together with the next two points it shows that the cut-out
        // is a hole and not the lower end of the house.
        QVERIFY(house.contains(QPointF(9, 8)));
        QVERIFY(!house.contains(QPointF(9, 14.9))); // the smile
        QVERIFY(house.contains(QPointF(9, 16.5)));  // below the smile
        QVERIFY(!house.contains(QPointF(0.3, 1)));  // outside the roof
    }

    void calendarScalesWithTheShorterSideFromTheTopLeft_data()
    {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<qreal>("scale");

        QTest::newRow("natural size") << QSizeF(24, 24) << 1.0;
        QTest::newRow("twice") << QSizeF(48, 48) << 2.0;
        // The scale is the shorter side divided by 24: here 36 / 24 = 1.5, and 12 / 24 = 0.5 in
        // the next row.
        QTest::newRow("wider than tall") << QSizeF(72, 36) << 1.5;
        QTest::newRow("taller than wide") << QSizeF(12, 40) << 0.5;
    }

    void calendarScalesWithTheShorterSideFromTheTopLeft()
    {
        QFETCH(QSizeF, frame);
        QFETCH(qreal, scale);
        // The rectangle starts at (100, 100) but the expected bounds do not include that, so it is
        // up to the caller to move the path into place.
        const QRectF rect(QPointF(100, 100), frame);
        const QRectF bounds = Icons::path(Shape::CalendarFrame, rect).boundingRect();
        // At natural size the frame covers x 3 to 21 and y 1.25 to 22. With scale 1.5 that is
        // (4.5, 1.875) to (31.5, 33), so in the rectangle 72 wide the icon keeps to the left and
        // is not centred.
        const QRectF expected(QPointF(3 * scale, 1.25 * scale), QPointF(21 * scale, 22 * scale));
        QVERIFY2(qAbs(bounds.left() - expected.left()) < 1e-6 && qAbs(bounds.top() - expected.top()) < 1e-6 &&
                     qAbs(bounds.right() - expected.right()) < 1e-6 && qAbs(bounds.bottom() - expected.bottom()) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(bounds.left())
                                .arg(bounds.top())
                                .arg(bounds.right())
                                .arg(bounds.bottom())));
        const QPainterPath frameShape = Icons::path(Shape::CalendarFrame, rect);
        // The probe points are given at natural size and multiplied by the scale, so they stay on
        // the same part of the icon in every row.
        QVERIFY(!frameShape.contains(QPointF(12, 9) * scale)); // the gap between band and body
        QVERIFY(frameShape.contains(QPointF(12, 6) * scale));  // the band
        QVERIFY(frameShape.contains(QPointF(8, 1.6) * scale)); // a ring post

        const QList<QPolygonF> dots = Icons::path(Shape::CalendarDots, rect).toSubpathPolygons();
        QCOMPARE(dots.size(), 3);
        const QList<qreal> centres{8, 12, 16};
        // The dots must be added from left to right, as each is matched to its centre by index. At
        // scale 2 the first one is centred on (16, 30) and is 4 wide.
        for (int i = 0; i < 3; ++i) {
            const QRectF dot = dots[i].boundingRect();
            QVERIFY(qAbs(dot.center().x() - centres[i] * scale) < 1e-6);
            QVERIFY(qAbs(dot.center().y() - 15 * scale) < 1e-6);
            QVERIFY(qAbs(dot.width() - 2 * scale) < 1e-6);
        }
    }

    void iconShapeFillsOrStrokes()
    {
        IconShape item;
        item.setSize(QSizeF(48, 48));
        item.setShape(Shape::FireStreakIcon);
        // The item is captured by reference, so each call paints it with the settings it has at
        // that moment, onto a fresh transparent image.
        const auto render = [&item] {
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            item.paint(&painter);
            return image;
        };

        // Placed on its own, a shape is filled.
        QCOMPARE(render().pixelColor(24, 30), QColor(Qt::black));
        // With a line width only the outline is painted.
        item.setLineWidth(2);
        // The pixel that was black when filled must now be fully transparent: a line width
        // replaces the fill and is not drawn on top of it.
        QCOMPARE(render().pixelColor(24, 30).alpha(), 0);
        QVERIFY(render().pixelColor(24, 47).alpha() > 0);
    }

    void gradientRunsFromLeadingToTrailingEdge()
    {
        IconShape item;
        item.setSize(QSizeF(18, 20));
        item.setShape(Shape::MailboxHouse);
        item.setColor(QColor(0x37, 0x32, 0x48));
        item.setGradientEndColor(Qt::black);
        // The image and the item both have the mailbox's fixed size of 18 by 20, so the house
        // spans the full width and the samples lie near both ends of the gradient.
        QImage image(18, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        // Ends the painting before the pixels are read.
        painter.end();
        const QColor leading = image.pixelColor(1, 12);
        const QColor trailing = image.pixelColor(16, 12);
        // Blue is the strongest part of the start colour, 0x48 or 72, and the end colour has none.
        // An even fade over 18 pixels gives about 66 at x = 1 and 6 at x = 16, well clear of the
        // limits 50 and 15.
        QVERIFY2(leading.blue() > 50 && trailing.blue() < 15,
                 qPrintable(QStringLiteral("%1 %2").arg(leading.name(), trailing.name())));
    }
};

// Creates a GUI application object, which QTEST_GUILESS_MAIN would not, for the tests that build
// an IconShape and paint it.
QTEST_MAIN(IconPathsTest)
#include "tst_icon_paths.moc"
