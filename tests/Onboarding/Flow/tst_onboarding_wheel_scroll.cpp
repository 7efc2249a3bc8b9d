// The onboarding's wheels turned with a mouse wheel and a touchpad, on their pages: the age, height and weight
// wheels and the reminder-time wheels. One row per wheel; each is turned a notch either way, several notches, by
// pixel steps that add up to a row, and past both ends, and after each turn the page's own value must be the row the
// wheel rests on, centred.

#include "OnboardingScreen.h"
#include "WheelScroll.h"

#include "PlatewiseQmlPlugins.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A turn of the wheel: its events, each an angle in eighths of a degree as a mouse wheel sends it (a notch is 120)
// or a touchpad's pixel step (x: angle, y: pixels); and the row it must come to rest on, counted from the row it
// stood on, or the first (negative) or last row when it goes past them. A turn by parts of a row moves nothing
// until its last event.
struct Turn
{
    QList<QPoint> events;
    int rows;
    bool byParts = false;
    bool toEnd = false;
};

} // namespace

class OnboardingWheelScrollTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void turnedByTheMouseWheel_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("steps"); // Screen::act steps that bring the wheel on screen
        QTest::addColumn<QString>("wheelName");
        const QStringList metric{u"tap unitSwitch"_s};
        const QStringList lunchSheet{u"tap time1"_s, u"await saveTime"_s};
        QTest::newRow("birth month") << 5 << QStringList{} << u"monthWheel"_s;
        QTest::newRow("birth day") << 5 << QStringList{} << u"dayWheel"_s;
        QTest::newRow("birth year") << 5 << QStringList{} << u"yearWheel"_s;
        QTest::newRow("feet") << 6 << QStringList{} << u"feetWheel"_s;
        QTest::newRow("inches") << 6 << QStringList{} << u"inchesWheel"_s;
        QTest::newRow("pounds") << 6 << QStringList{} << u"poundsWheel"_s;
        QTest::newRow("centimetres") << 6 << metric << u"centimetersWheel"_s;
        QTest::newRow("kilograms") << 6 << metric << u"kilogramsWheel"_s;
        QTest::newRow("reminder hour") << 18 << lunchSheet << u"hourWheel"_s;
        QTest::newRow("reminder minute") << 18 << lunchSheet << u"minuteWheel"_s;
        QTest::newRow("reminder period") << 18 << lunchSheet << u"periodWheel"_s;
    }

    void turnedByTheMouseWheel()
    {
        QFETCH(int, page);
        QFETCH(QStringList, steps);
        QFETCH(QString, wheelName);
        Screen screen;
        QVERIFY(screen.open(page, UserOnboarding::decode(QByteArrayLiteral(R"({"unit":"imperial"})")).value()));
        for (const QString& step : steps) {
            QVERIFY2(screen.act(step), qPrintable(step));
        }
        QQuickItem* wheel = screen.find(wheelName);
        QVERIFY(wheel);
        const int count = wheel->property("count").toInt();
        const int rowHeight = qRound(wheel->height() / wheel->property("visibleItemCount").toInt());
        QVERIFY2(rowHeight % 10 == 0, "the pixel steps below add up to a row");
        const int pixelSteps = rowHeight / 10;

        const QList<Turn> turns{
            {{{-120, 0}}, 1},
            {{{120, 0}}, -1},
            {{{120, 0}, {120, 0}, {120, 0}}, -3},
            {{{-120, 0}, {-120, 0}, {-120, 0}}, 3},
            {{{-60, 0}, {-60, 0}}, 1, true},
            {QList<QPoint>(pixelSteps, {0, -10}), 1, true},
            {QList<QPoint>(pixelSteps, {0, 10}), -1, true},
            {{{120 * count, 0}}, -1, false, true},
            {{{120, 0}}, -1, false, true},
            {{{-120 * count, 0}}, 1, false, true},
            {{{-120, 0}}, 1, false, true},
        };
        for (const Turn& turn : turns) {
            const int from = wheel->property("selectedIndex").toInt();
            const int to = turn.toEnd ? (turn.rows < 0 ? 0 : count - 1) : std::clamp(from + turn.rows, 0, count - 1);
            const QString what = u"%1 from row %2 by %3 events of (%4, %5)"_s.arg(
                wheelName, QString::number(from), QString::number(turn.events.size()),
                QString::number(turn.events.first().x()), QString::number(turn.events.first().y()));
            for (const QPoint& event : turn.events) {
                QVERIFY2(!turn.byParts || wheel->property("selectedIndex").toInt() == from,
                         qPrintable(what + u": moved before a whole row"_s));
                QVERIFY2(WheelScroll::scroll(screen.view, wheel, event.x(), event.y()),
                         qPrintable(what + u": the event was not taken"_s));
            }
            QVERIFY(screen.settle());
            QVERIFY2(wheel->property("selectedIndex").toInt() == to,
                     qPrintable(what + u": the page holds row %1, not %2"_s.arg(
                                           wheel->property("selectedIndex").toString(), QString::number(to))));
            QCOMPARE(wheel->property("currentIndex").toInt(), to);
            QVERIFY2(!wheel->property("moving").toBool(), qPrintable(what));
            QVariant centred;
            QMetaObject::invokeMethod(wheel, "centredOn", Q_RETURN_ARG(QVariant, centred), Q_ARG(QVariant, to));
            QVERIFY2(centred.toBool(), qPrintable(what + u": not centred on its row"_s));
        }
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }
};

QTEST_MAIN(OnboardingWheelScrollTest)
#include "tst_onboarding_wheel_scroll.moc"
