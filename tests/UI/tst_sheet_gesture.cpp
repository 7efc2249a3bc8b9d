#include "SheetGesture.h"

#include <QtTest>

// Where a sheet goes when a drag ends: it follows a downward drag, closes past a quarter of its height or on a flick
// down, springs back otherwise, and moves between its detents when it has several.
class TestSheetGesture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragDown_data()
    {
        QTest::addColumn<double>("translation");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("dismisses");

        // A sheet 422 points high: a quarter is 105.5.
        QTest::newRow("short slow drag springs back") << 60.0 << 100.0 << 60.0 << false;
        QTest::newRow("exactly a quarter springs back") << 105.5 << 0.0 << 105.5 << false;
        QTest::newRow("past a quarter closes") << 106.0 << 0.0 << 106.0 << true;
        QTest::newRow("short fast flick down closes") << 30.0 << 900.0 << 30.0 << true;
        QTest::newRow("flick at the limit speed springs back") << 30.0 << 800.0 << 30.0 << false;
        QTest::newRow("upward drag stays put") << -80.0 << -1500.0 << 0.0 << false;
        QTest::newRow("dragged down then flung back up past the start") << -5.0 << 2000.0 << 0.0 << false;
        QTest::newRow("long drag released drifting up still closes") << 200.0 << -300.0 << 200.0 << true;
        QTest::newRow("long drag flicked back up springs back") << 200.0 << -1200.0 << 200.0 << false;
    }

    void dragDown()
    {
        QFETCH(double, translation);
        QFETCH(double, velocity);
        QFETCH(double, offset);
        QFETCH(bool, dismisses);
        QCOMPARE(SheetGesture::dragOffset(translation), offset);
        QCOMPARE(SheetGesture::dragDismisses(translation, velocity, 422.0), dismisses);
        // A sheet resting at its only detent settles the same way.
        QCOMPARE(SheetGesture::settle({0.5}, 0, translation, velocity, 844.0), dismisses ? -1 : 0);
    }

    void dragRisesOnlyToTheTallestDetent()
    {
        QCOMPARE(SheetGesture::dragOffset(-80.0, 50.0), -50.0);
        QCOMPARE(SheetGesture::dragOffset(-30.0, 50.0), -30.0);
        QCOMPARE(SheetGesture::dragOffset(-30.0, -10.0), 0.0);
    }

    // A sheet of 85 % and 100 % of an 800-point screen: 680 and 800 points.
    void settleBetweenDetents_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<double>("translation");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("settled");

        QTest::newRow("dragged up past half way grows") << 0 << -70.0 << 0.0 << 1;
        QTest::newRow("dragged up a little stays") << 0 << -40.0 << 0.0 << 0;
        QTest::newRow("flicked up grows") << 0 << -20.0 << -900.0 << 1;
        QTest::newRow("full height dragged down a little stays") << 1 << 40.0 << 0.0 << 1;
        QTest::newRow("full height dragged down past half way shrinks") << 1 << 70.0 << 0.0 << 0;
        QTest::newRow("full height flicked down shrinks, never closes") << 1 << 30.0 << 900.0 << 0;
        QTest::newRow("full height dragged below the smallest closes") << 1 << 320.0 << 0.0 << -1;
        QTest::newRow("smallest dragged down past a quarter closes") << 0 << 200.0 << 0.0 << -1;
        QTest::newRow("smallest dragged down a little springs back") << 0 << 100.0 << 0.0 << 0;
    }

    void settleBetweenDetents()
    {
        QFETCH(int, current);
        QFETCH(double, translation);
        QFETCH(double, velocity);
        QFETCH(int, settled);
        QCOMPARE(SheetGesture::settle({0.85, 1.0}, current, translation, velocity, 800.0), settled);
    }
};

QTEST_GUILESS_MAIN(TestSheetGesture)
#include "tst_sheet_gesture.moc"
