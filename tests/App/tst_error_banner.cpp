// The error banner over the food log: one slide and one heavy haptic per error, hidden at 4 s, the error cleared at
// 5 s, on the fake clock.

#include "ViewModelRig.h"
#include "ErrorBannerModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A food-log view model over fakes, with the banner watching it.
struct Rig : ViewModelRig
{
    ErrorBannerModel banner{foodLogs, clock, haptics, console};

    void fail(std::optional<QString> message)
    {
        foodLogs.setErrorMessage(message);
        foodLogs.setError(true);
    }
    int detectedLines() const
    {
        return int(console.lines().count(QStringLiteral("ErrorBannerView: Detected error state change to true")));
    }
};

} // namespace

class TestErrorBanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsHidesAndClears();
    void secondErrorWhileShownOnlyChangesText();
    void text_data();
    void text();
    void falseDoesNothingAndANewErrorStartsAgain();
};

void TestErrorBanner::showsHidesAndClears()
{
    Rig rig;
    QSignalSpy shown(&rig.banner, &ErrorBannerModel::shownChanged);
    QVERIFY(!rig.banner.shown());

    rig.fail(QStringLiteral("Upload failed"));
    QVERIFY(rig.banner.shown());
    QCOMPARE(rig.haptics.calls(), QStringList{QStringLiteral("impact:Heavy")});
    QCOMPARE(rig.detectedLines(), 1);

    rig.clock.advance(3999ms);
    QVERIFY(rig.banner.shown());
    rig.clock.advance(1ms);
    QVERIFY(!rig.banner.shown());
    QVERIFY(rig.foodLogs.error());
    QCOMPARE(rig.foodLogs.errorMessage(), std::optional<QString>(QStringLiteral("Upload failed")));

    rig.clock.advance(999ms);
    QVERIFY(rig.foodLogs.error());
    rig.clock.advance(1ms);
    QVERIFY(!rig.foodLogs.error());
    QCOMPARE(rig.foodLogs.errorMessage(), std::nullopt);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(rig.haptics.calls().size(), 1);
    QCOMPARE(rig.clock.pendingCount(), 0);
}

void TestErrorBanner::secondErrorWhileShownOnlyChangesText()
{
    Rig rig;
    QSignalSpy text(&rig.banner, &ErrorBannerModel::textChanged);
    rig.fail(QStringLiteral("First"));
    rig.clock.advance(2s);

    // A second failure while the flag is still up: a new text, no new slide or haptic.
    rig.fail(QStringLiteral("Second"));
    QCOMPARE(rig.banner.text(), QStringLiteral("Second"));
    QVERIFY(text.count() >= 2);
    QCOMPARE(rig.haptics.calls().size(), 1);
    QCOMPARE(rig.detectedLines(), 1);

    // Still timed from the first failure, and the newer message is cleared with it.
    rig.clock.advance(2s);
    QVERIFY(!rig.banner.shown());
    rig.clock.advance(1s);
    QVERIFY(!rig.foodLogs.error());
    QCOMPARE(rig.foodLogs.errorMessage(), std::nullopt);
    QCOMPARE(rig.banner.text(), ErrorBannerModel::fallbackText());
}

void TestErrorBanner::text_data()
{
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("message") << std::optional<QString>(QStringLiteral("Could not read that photo"))
                             << QStringLiteral("Could not read that photo");
    QTest::newRow("none") << std::optional<QString>() << QStringLiteral("Error logging food please try again");
}

void TestErrorBanner::text()
{
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, shown);
    Rig rig;
    rig.fail(message);
    QCOMPARE(rig.banner.text(), shown);
}

void TestErrorBanner::falseDoesNothingAndANewErrorStartsAgain()
{
    Rig rig;
    rig.foodLogs.setError(false);
    QCOMPARE(rig.detectedLines(), 0);
    QCOMPARE(rig.clock.pendingCount(), 0);

    rig.fail(std::nullopt);
    rig.clock.advance(5s);
    QVERIFY(!rig.foodLogs.error());

    rig.fail(QStringLiteral("Again"));
    QVERIFY(rig.banner.shown());
    QCOMPARE(rig.haptics.calls().size(), 2);
    QCOMPARE(rig.detectedLines(), 2);
}

QTEST_GUILESS_MAIN(TestErrorBanner)
#include "tst_error_banner.moc"
