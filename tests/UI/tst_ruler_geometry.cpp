/*
 * Checks the arithmetic that places a ruler's values and the scene one redraw paints, without a
 * window or real fonts. A Geometry is built from a range, a Style and a size; it converts between
 * values and scroll offsets, and buildScene combines it with an offset, a start value, the current
 * value and a caption source. With lo as the first value, value v lies at (v - lo) * pitch -
 * offset from the leading edge of the view, and the centre line is at half the length. The
 * expected numbers below follow from that formula, with a default pitch of 12.
 */
#include "RulerGeometry.h"

#include <QTest>

#include <limits>

using namespace Ruler;
using namespace Qt::StringLiterals;

namespace {

// The desired-weight ruler: 0 to 699, horizontal, 125 points high with a 100-point strip.
Style weightStyle()
{
    Style style;
    style.contentBreadth = 100;
    style.travelledTickColor = QColor(Qt::black);
    // The band is 50 points broad, half of the 100-point strip, and lies against the edge the
    // ticks stand on. The colour's fourth number is its alpha.
    style.band = Band{QColor(0x37, 0x32, 0x48, 26), 50};
    // After the colour come the thickness along the ruler, the length across it and the size of
    // the end caps. Both markers are alike, so the tests tell them apart by position.
    style.startMarker = Marker{QColor(Qt::black), 2, 90, 10};
    style.centreMarker = Marker{QColor(Qt::black), 2, 90, 10};
    return style;
}

// Sets no band, marker or travelled colour, so a test that needs one adds it and the others see
// plain ticks.
Style verticalStyle()
{
    Style style;
    style.axis = Axis::Vertical;
    style.contentBreadth = 50;
    return style;
}

// Captions measured as 6 points per character and 14 high.
CaptionSource captions(std::optional<QString> startCaption = std::nullopt)
{
    // The fixed measure makes caption positions exact and independent of installed fonts: "70 kg"
    // has 5 characters and is 30 by 14. tickCaption answers for every value, so leaving out minor
    // ticks is up to buildScene.
    CaptionSource source;
    source.tickCaption = [](int value) -> std::optional<QString> { return QString::number(value); };
    source.startCaption = std::move(startCaption);
    source.measure = [](const QString& text) { return QSizeF(6.0 * text.size(), 14); };
    return source;
}

// Returns a pointer into the scene's own list, so the scene must outlive it and a temporary must
// not be passed. The result is null when the value has no tick in the scene.
const Tick* tickFor(const Scene& scene, int value)
{
    for (const Tick& tick : scene.ticks) {
        if (tick.value == value) {
            return &tick;
        }
    }
    return nullptr;
}

} // namespace

// Where values lie along the ruler and what one redraw paints.
class RulerGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueAtOffset_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<qreal>("pitch");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("expected");

        const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
        const qreal inf = std::numeric_limits<qreal>::infinity();
        // A 300-point-wide ruler: the centre line is 150 points past the offset.
        QTest::newRow("offset that centres 70") << 0 << 699 << 12.0 << 690.0 << 0 << 70;
        // The centre is at 695.9 + 150 = 845.9, which is 70.49 pitches and rounds to 70. At 696 it
        // is exactly 70.5 and goes up to 71.
        QTest::newRow("just short of half a pitch") << 0 << 699 << 12.0 << 695.9 << 0 << 70;
        QTest::newRow("half a pitch up selects the higher value") << 0 << 699 << 12.0 << 696.0 << 0 << 71;
        // 444 + 150 = 594 is 49.5 pitches, and -100 + 49.5 = -50.5 becomes -51. Rounding the 49.5
        // before adding lo would give -50 instead, so this row fixes the order of the two steps.
        QTest::newRow("half a pitch below zero rounds away from zero") << -100 << 100 << 12.0 << 444.0 << 0 << -51;
        QTest::newRow("before the start, bouncing") << 0 << 699 << 12.0 << -400.0 << 5 << 0;
        QTest::newRow("past the end, bouncing") << 0 << 699 << 12.0 << 9000.0 << 5 << 699;
        // 150 / 12 = 12.5 pitches past 35 is 47.5, which rounds to 48.
        QTest::newRow("range not starting at zero") << 35 << 120 << 12.0 << 0.0 << 0 << 48;
        // Without a positive pitch there is no scale to divide by, so the answer is lo and the
        // fallback of 50 is ignored.
        QTest::newRow("zero pitch gives lo") << 35 << 120 << 0.0 << 690.0 << 50 << 35;
        QTest::newRow("negative pitch gives lo") << 35 << 120 << -12.0 << 690.0 << 50 << 35;
        QTest::newRow("one value only") << 5 << 5 << 12.0 << 300.0 << 0 << 5;
        QTest::newRow("not finite: the fallback") << 0 << 699 << 12.0 << nan << 42 << 42;
        // The fallback is itself limited to the range: 800 becomes 699.
        QTest::newRow("infinite: the fallback kept in range") << 0 << 699 << 12.0 << inf << 800 << 699;
        QTest::newRow("beyond 64 bits: the fallback, not hi") << 0 << 699 << 12.0 << 1e30 << 42 << 42;
        // About 8.3e13 pitches is far beyond an int but fits in 64 bits, so the result has to be
        // limited to the range before it is narrowed to int.
        QTest::newRow("within 64 bits but huge: clamped") << 0 << 699 << 12.0 << 1e15 << 42 << 699;
    }

    void valueAtOffset()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(qreal, pitch);
        QFETCH(qreal, offset);
        QFETCH(int, fallback);
        QFETCH(int, expected);
        Style style;
        style.pitch = pitch;
        const Geometry geometry(lo, hi, style, QSizeF(300, 125));
        QCOMPARE(geometry.valueAtOffset(offset, fallback), expected);
    }

    void lengthsFollowTheAxis()
    {
        const Geometry horizontal(0, 699, weightStyle(), QSizeF(300, 125));
        QCOMPARE(horizontal.length(), 300.0);
        // The strip's breadth of 100 wins over the view's height of 125. The vertical case below
        // removes the breadth, and the view's width of 120 is used.
        QCOMPARE(horizontal.crossExtent(), 100.0);
        QCOMPARE(horizontal.contentLength(), 12.0 * 699);
        QCOMPARE(horizontal.centringOffset(70), 690.0);

        Style noBreadth = verticalStyle();
        noBreadth.contentBreadth.reset();
        const Geometry vertical(100, 250, noBreadth, QSizeF(120, 400));
        QCOMPARE(vertical.length(), 400.0);
        QCOMPARE(vertical.crossExtent(), 120.0);
        // 170 is 70 values past lo, and half of the 400-point length is 200, giving 640. The
        // distance counts from lo, not from zero.
        QCOMPARE(vertical.centringOffset(170), 12.0 * 70 - 200);

        // A single value has no distance to cover, and a reversed range such as 9 to 5 must also
        // give 0 rather than a negative length.
        QCOMPARE(Geometry(5, 5, Style(), QSizeF(300, 50)).contentLength(), 0.0);
        QCOMPARE(Geometry(9, 5, Style(), QSizeF(300, 50)).contentLength(), 0.0);
    }

    void tickWindow_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");

        // 300 points wide, pitch 12: 25 values in view plus one on each side.
        QTest::newRow("70 centred") << 0 << 699 << 690.0 << qint64(56) << qint64(84);
        // The view covers -150 to 150, so it reaches 12.5 pitches past lo. That rounds out to 13
        // and one spare makes 14, while the lower end stops at 0.
        QTest::newRow("lo centred") << 0 << 699 << -150.0 << qint64(0) << qint64(14);
        QTest::newRow("hi centred") << 0 << 699 << 12.0 * 699 - 150 << qint64(685) << qint64(699);
        // Offsets 600 to 900 are exactly values 50 to 75, and the spare tick on each side gives 49
        // and 76.
        QTest::newRow("on a tick boundary") << 0 << 699 << 600.0 << qint64(49) << qint64(76);
        QTest::newRow("one value") << 5 << 5 << -150.0 << qint64(5) << qint64(5);
        // An empty window is written as first 0 and last -1, so last - first + 1 gives a count of
        // zero.
        QTest::newRow("scrolled past the end: empty") << 0 << 699 << 10000.0 << qint64(0) << qint64(-1);
    }

    void tickWindow()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(qreal, offset);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const TickWindow window = Ruler::tickWindow(Geometry(lo, hi, Style(), QSizeF(300, 125)), offset);
        QCOMPARE(window.first, first);
        QCOMPARE(window.last, last);

        // The scene must hold exactly as many ticks as the window, which ties what is painted to
        // the window tested above. The empty caption source shows that captions are optional.
        const Scene scene = buildScene(Geometry(lo, hi, Style(), QSizeF(300, 125)), offset, lo, lo, {});
        QCOMPARE(scene.ticks.size(), qMax<qsizetype>(0, last - first + 1));
    }

    void ticksStandOnTheStripEdge()
    {
        const Geometry horizontal(0, 699, weightStyle(), QSizeF(300, 125));
        const Scene scene = buildScene(horizontal, 690, 70, 70, {});
        const Tick* major = tickFor(scene, 70);
        const Tick* minor = tickFor(scene, 71);
        QVERIFY(major && minor);
        QVERIFY(major->major);
        // 70 is on the centre line at 150 and a tick is 2 thick, hence 149 to 151. It grows up
        // from the strip's lower edge at 100: 50 points for a major tick, 30 for a minor one.
        QCOMPARE(major->rect, QRectF(QPointF(149, 50), QPointF(151, 100)));
        QVERIFY(!minor->major);
        QCOMPARE(minor->rect, QRectF(QPointF(161, 70), QPointF(163, 100)));

        const Geometry vertical(100, 250, verticalStyle(), QSizeF(120, 400));
        const Scene upright = buildScene(vertical, 12.0 * 70 - 200, 170, 170, {});
        // On a vertical ruler ticks start at the left edge and grow to the right. The centre line
        // is at y = 200, and the next value lies 12 points further down.
        QCOMPARE(tickFor(upright, 170)->rect, QRectF(QPointF(0, 199), QPointF(50, 201)));
        QCOMPARE(tickFor(upright, 171)->rect, QRectF(QPointF(0, 211), QPointF(30, 213)));
    }

    void majorTicks_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("majorEvery");
        QTest::addColumn<QList<int>>("majors");

        // The test uses the value itself, not its distance from lo.
        QTest::newRow("lo 35, every 10") << 35 << 10 << QList<int>{40, 50, 60};
        QTest::newRow("every 12") << 36 << 12 << QList<int>{36, 48, 60};
        // The multiples have to be found below zero too; the view shows -30 to about -4.
        QTest::newRow("negative values") << -30 << 10 << QList<int>{-30, -20, -10};
        // An interval of zero must be caught before a remainder is taken, since an integer
        // remainder by zero is undefined in C++.
        QTest::newRow("every 0: none") << 35 << 0 << QList<int>{};
        QTest::newRow("every -5: none") << 35 << -5 << QList<int>{};
    }

    void majorTicks()
    {
        QFETCH(int, lo);
        QFETCH(int, majorEvery);
        QFETCH(QList<int>, majors);
        Style style;
        style.majorEvery = majorEvery;
        // lo at the left edge, 25 values in view.
        const Geometry geometry(lo, lo + 100, style, QSizeF(300, 60));
        const Scene scene = buildScene(geometry, 0, lo, lo, captions());
        QList<int> found;
        QList<int> captioned;
        for (const Tick& tick : scene.ticks) {
            if (tick.major) {
                found << tick.value;
                QCOMPARE(tick.rect.height(), 50.0);
            } else {
                QCOMPARE(tick.rect.height(), 30.0);
            }
            if (tick.caption) {
                captioned << tick.value;
            }
        }
        QCOMPARE(found, majors);
        // The source offers a caption for minor ticks as well, so equal lists prove that only
        // major ticks get one.
        QCOMPARE(captioned, majors);
    }

    void travelledTicks_data()
    {
        QTest::addColumn<int>("startValue");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("withTravelledColour");
        QTest::addColumn<QList<int>>("travelled");

        // Both ends are left out: between 70 and 75 only 71 to 74 take the travelled colour, in
        // either direction.
        QTest::newRow("upwards") << 70 << 75 << true << QList<int>{71, 72, 73, 74};
        QTest::newRow("downwards") << 75 << 70 << true << QList<int>{71, 72, 73, 74};
        QTest::newRow("neighbours: none between") << 70 << 71 << true << QList<int>{};
        QTest::newRow("at the start: none") << 70 << 70 << true << QList<int>{};
        QTest::newRow("no travelled colour") << 70 << 75 << false << QList<int>{};
    }

    void travelledTicks()
    {
        QFETCH(int, startValue);
        QFETCH(int, value);
        QFETCH(bool, withTravelledColour);
        QFETCH(QList<int>, travelled);
        Style style = weightStyle();
        if (!withTravelledColour) {
            // Without a travelled colour, the ticks between the start and the value keep the
            // ordinary grey checked below.
            style.travelledTickColor.reset();
        }
        const Geometry geometry(0, 699, style, QSizeF(300, 125));
        const Scene scene = buildScene(geometry, geometry.centringOffset(value), startValue, value, {});
        QList<int> black;
        for (const Tick& tick : scene.ticks) {
            if (tick.color == QColor(Qt::black)) {
                black << tick.value;
            } else {
                QCOMPARE(tick.color, QColor(0xDA, 0xDA, 0xDA));
            }
        }
        QCOMPARE(black, travelled);
    }

    void bandSpansFromStartToCentre()
    {
        const Geometry horizontal(0, 699, weightStyle(), QSizeF(300, 125));
        // 75 centred: 70 lies 60 points left of the centre line.
        Scene scene = buildScene(horizontal, horizontal.centringOffset(75), 70, 75, {});
        QVERIFY(scene.band);
        QCOMPARE(*scene.band, QRectF(QPointF(90, 50), QPointF(150, 100)));
        QCOMPARE(scene.bandColor, QColor(0x37, 0x32, 0x48, 26));
        // With 65 centred, 70 lies 60 points to the right, so the band runs from 150 to 210. The
        // rectangle must have its smaller edge first whichever way the value moved.
        scene = buildScene(horizontal, horizontal.centringOffset(65), 70, 65, {});
        QCOMPARE(*scene.band, QRectF(QPointF(150, 50), QPointF(210, 100)));
        // Start value at the centre: no band.
        scene = buildScene(horizontal, horizontal.centringOffset(70), 70, 70, {});
        QVERIFY(!scene.band);

        Style style = verticalStyle();
        style.band = Band{QColor(Qt::red), 20};
        const Geometry vertical(100, 250, style, QSizeF(120, 400));
        scene = buildScene(vertical, vertical.centringOffset(175), 170, 175, {});
        // Along the vertical axis 175 is at 200 and 170 is 60 points above it, at 140. The breadth
        // of 20 is measured from the left edge.
        QCOMPARE(*scene.band, QRectF(QPointF(0, 140), QPointF(20, 200)));
    }

    void markersAndCaptions()
    {
        const Geometry horizontal(0, 699, weightStyle(), QSizeF(300, 125));
        const Scene scene = buildScene(horizontal, horizontal.centringOffset(75), 70, 75, captions(u"70 kg"_s));
        QVERIFY(scene.startMarker && scene.centreMarker);
        // Bars 2 by 90 centred across the 100-point strip, caps of 10 on both ends.
        QCOMPARE(scene.startMarker->rect, QRectF(QPointF(89, 5), QPointF(91, 95)));
        // A cap is a 10-point square centred on an end of the bar. The ends are at y = 5 and 95,
        // so the caps fill 0 to 10 and 90 to 100.
        QCOMPARE(scene.startMarker->caps, (QList<QRectF>{QRectF(85, 0, 10, 10), QRectF(85, 90, 10, 10)}));
        QCOMPARE(scene.centreMarker->rect, QRectF(QPointF(149, 5), QPointF(151, 95)));
        // The start caption is centred 4 points below the strip.
        QVERIFY(scene.startCaption);
        QCOMPARE(scene.startCaption->text, u"70 kg"_s);
        QCOMPARE(scene.startCaption->origin, QPointF(90 - 15, 104));
        // A major tick's caption is centred 4 points above the tick.
        const Tick* major = tickFor(scene, 80);
        QVERIFY(major && major->caption);
        // 80 is five values right of the centre, at 150 + 60 = 210. Its caption is 12 wide, so it
        // starts 6 to the left, and its top is 100 - 50 - 14 - 4 = 32.
        QCOMPARE(major->caption->origin, QPointF(210 - 6, 100 - 50 - 14 - 4));

        Style style = verticalStyle();
        style.startMarker = Marker{QColor(Qt::black), 2, 40, 0};
        const Geometry vertical(100, 250, style, QSizeF(120, 400));
        const Scene upright = buildScene(vertical, vertical.centringOffset(175), 170, 175, captions(u"start"_s));
        QCOMPARE(upright.startMarker->rect, QRectF(QPointF(5, 139), QPointF(45, 141)));
        // A cap size of 0 must give an empty list, not rectangles without area.
        QVERIFY(upright.startMarker->caps.isEmpty());
        // Vertical captions stand 8 points to the right of x = 50 and are centred on their value,
        // so half of the 14-point height is taken off y.
        QCOMPARE(upright.startCaption->origin, QPointF(50 + 8, 140 - 7));
        QCOMPARE(tickFor(upright, 180)->caption->origin, QPointF(50 + 8, 260 - 7));
    }

    // The source supplies a start caption here, so its absence from the scene is due to the
    // missing marker alone.
    void startCaptionNeedsTheStartMarker()
    {
        Style style = weightStyle();
        style.startMarker.reset();
        const Scene scene = buildScene(Geometry(0, 699, style, QSizeF(300, 125)), 690, 70, 70, captions(u"70 kg"_s));
        QVERIFY(!scene.startMarker);
        QVERIFY(!scene.startCaption);
    }

    void startValueOutsideTheRangeIsNotClamped()
    {
        const Geometry geometry(0, 699, weightStyle(), QSizeF(300, 125));
        // 5 centred at offset -90; a start value of -5 lies 120 points left of the centre line.
        const Scene scene = buildScene(geometry, geometry.centringOffset(5), -5, 5, captions(u"x"_s));
        // -5 lies at 12 * -5 + 90 = 30. Limiting the start value to lo would put the marker at 90
        // and shorten the band.
        QCOMPARE(scene.startMarker->rect.center().x(), 30.0);
        QCOMPARE(scene.band->left(), 30.0);
        QCOMPARE(scene.startCaption->origin.x(), 27.0);
        // The ticks still stop at lo, and 0 to 4 count as travelled.
        QCOMPARE(scene.ticks.constFirst().value, 0);
        QCOMPARE(tickFor(scene, 0)->color, QColor(Qt::black));
    }

    void drawsNothingWithoutPitchLengthOrFiniteOffset_data()
    {
        QTest::addColumn<qreal>("pitch");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("offset");

        // Each row spoils one input and leaves the others usable. The start value of 60 differs
        // from the value of 70, so a band, both markers and captions would otherwise be drawn.
        QTest::newRow("zero pitch") << 0.0 << QSizeF(300, 125) << 690.0;
        QTest::newRow("negative pitch") << -1.0 << QSizeF(300, 125) << 690.0;
        QTest::newRow("no width") << 12.0 << QSizeF(0, 125) << 690.0;
        QTest::newRow("offset not a number") << 12.0 << QSizeF(300, 125) << std::numeric_limits<qreal>::quiet_NaN();
    }

    void drawsNothingWithoutPitchLengthOrFiniteOffset()
    {
        QFETCH(qreal, pitch);
        QFETCH(QSizeF, size);
        QFETCH(qreal, offset);
        Style style = weightStyle();
        style.pitch = pitch;
        const Scene scene = buildScene(Geometry(0, 699, style, size), offset, 60, 70, captions(u"x"_s));
        QVERIFY(scene.ticks.isEmpty());
        QVERIFY(!scene.band && !scene.startMarker && !scene.startCaption && !scene.centreMarker);
    }
};

QTEST_GUILESS_MAIN(RulerGeometryTest)
#include "tst_ruler_geometry.moc"
