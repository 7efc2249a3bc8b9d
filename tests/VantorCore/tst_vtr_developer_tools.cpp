// The tester badge and the version view: when they show, what a tap copies, and their timing on the fake clock.

#include "FakeClock.h"
#include "RecordingHaptics.h"
#include "VTRCoreTestHost.h"
#include "VTRDeveloperTools.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// The ID handed to the badge and the version model, later expected on the clipboard.
const QString kId = u"0F0E0D0C-0B0A-0908-0706-050403020100"_s;

struct BadgeRig
{
    FakeClock clock;
    RecordingHaptics haptics;
    // Declared last because it is built from the clock and the haptics above, and so it is also
    // destroyed before them.
    VTRQADeviceIdBadge badge{clock, haptics};
};

struct VersionRig
{
    FakeClock clock;
    RecordingHaptics haptics;
    // Counts how often the model asks for the ID, which the tests treat as the number of copies.
    int reads = 0;

    // The ID reader captures this rig, so the rig must outlive the model. It answers within the
    // same call, which lets a test check the outcome right after a tap without running an event
    // loop.
    std::unique_ptr<VTRVersionViewModel> make(int requiredTaps, std::optional<QString> version = u"1.4"_s)
    {
        return std::make_unique<VTRVersionViewModel>(
            VTRVersionViewModel::Services{clock, haptics,
                                          [this](QObject*, std::function<void(const QString&)> done) {
                                              ++reads;
                                              done(kId);
                                          }},
            version, QColor(Qt::gray), requiredTaps);
    }
};

} // namespace

class VTRDeveloperToolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clipboard is shared by the whole process, so an ID copied by an earlier test or row
    // would otherwise still be there.
    void init() { QGuiApplication::clipboard()->clear(); }

    void badgeShowsOnlyInATesterBuild_data()
    {
        QTest::addColumn<QString>("receipt"); // empty: none
        QTest::addColumn<bool>("shown");

        QTest::newRow("sandbox receipt") << u"file:///bundle/StoreKit/sandboxReceipt"_s << true;
        QTest::newRow("store receipt") << u"file:///bundle/StoreKit/receipt"_s << false;
        QTest::newRow("no receipt") << QString() << false;
    }

    void badgeShowsOnlyInATesterBuild()
    {
        QFETCH(QString, receipt);
        QFETCH(bool, shown);

        VTRCoreTestHost host;
        if (!receipt.isEmpty()) {
            host.receiptUrl = QUrl(receipt);
        }
        host.install();
        // The badge object exists in each row; only whether it is shown depends on the receipt.
        VTRQADeviceIdBadge* badge = VTRCore::testerBadge();
        QVERIFY(badge);
        // The spy is connected before presenting, so no change of visibility goes uncounted.
        QSignalSpy shownChanged(badge, &VTRQADeviceIdBadge::shownChanged);
        VTRCore::presentTesterBadgeIfNeeded();
        if (shown) {
            QVERIFY(shownChanged.wait(WaitCeiling::kMs));
            QVERIFY(badge->shown());
            QVERIFY(host.messages().contains(u"QA device id badge presented"_s));
            badge->tap();
            const QString copied = QGuiApplication::clipboard()->text();
            // 36 characters is the length of a UUID in text form without braces: 32 digits and 4
            // hyphens.
            QCOMPARE(copied.size(), 36);
            QCOMPARE(copied, copied.toUpper());
        } else {
            // The badge would be shown from a keychain call's answer; one posted after it comes back after it.
            bool markerAnswered = false;
            host.keychainWorker.post(
                badge, [](SecureStore&) { return true; }, [&markerAnswered](bool) { markerAnswered = true; });
            // Runs the event loop while waiting, which lets the worker's answers be delivered.
            QTRY_VERIFY_WITH_TIMEOUT(markerAnswered, WaitCeiling::kMs);
            // A count of zero also rules out a badge that was shown briefly and hidden again.
            QCOMPARE(shownChanged.count(), 0);
            QVERIFY(!badge->shown());
        }
    }

    void badgeTimings()
    {
        BadgeRig rig;
        // With false as the first argument nothing is shown, even though an ID is given.
        rig.badge.presentIfNeeded(false, kId);
        QVERIFY(!rig.badge.shown());

        rig.badge.livePresent(kId);
        rig.badge.livePresent(u"another"_s); // one badge at a time
        QVERIFY(rig.badge.shown());
        QCOMPARE(rig.badge.text(), u"\U0001F6A7 QA/dev purposes only\nTap here to copy your ID"_s);
        // The ID itself is not displayed; a tap is what hands it over.
        QVERIFY(!rig.badge.text().contains(kId));

        // A tap at second 11: the 12-second dismissal still comes first.
        rig.clock.advance(milliseconds(11000));
        // The tap sets a dismissal for 11 + 1.5 = 12.5 s, later than the one due at 12 s.
        rig.badge.tap();
        QCOMPARE(QGuiApplication::clipboard()->text(), kId);
        QCOMPARE(rig.badge.text(), u"\u2713 Device ID copied"_s);
        QCOMPARE(rig.haptics.calls(), QStringList{u"notify:Success"_s});
        // Reaches 11.999 s, and the next step lands exactly on 12 s.
        rig.clock.advance(milliseconds(999));
        QVERIFY(rig.badge.shown());
        rig.clock.advance(milliseconds(1));
        QVERIFY(!rig.badge.shown());

        // A new badge is not hidden by the old one's pending 1.5-second dismissal.
        rig.badge.livePresent(kId);
        // Showing the badge again resets its copied state.
        QVERIFY(!rig.badge.copied());
        // Moves to 12.5 s, the moment when the old dismissal would have fired.
        rig.clock.advance(milliseconds(500));
        QVERIFY(rig.badge.shown());
        // 500 + 11499 = 11999 ms since this badge appeared, so it has one millisecond left of its
        // own 12 seconds.
        rig.clock.advance(milliseconds(11499));
        QVERIFY(rig.badge.shown());
        rig.clock.advance(milliseconds(1));
        QVERIFY(!rig.badge.shown());
    }

    void versionTaps_data()
    {
        QTest::addColumn<int>("requiredTaps");
        QTest::addColumn<QList<int>>("gapsMs"); // before each tap after the first
        QTest::addColumn<int>("copies");

        // The limit applies to each gap, not to the series: these taps span 2609 ms and still
        // copy, as no single gap reaches 2000 ms.
        QTest::newRow("five quick taps") << 5 << QList<int>{100, 1999, 500, 10} << 1;
        // A gap of exactly 2000 ms is too long, so the last tap counts as the first of a new
        // series.
        QTest::newRow("four taps, a pause, one tap") << 5 << QList<int>{100, 100, 100, 2000} << 0;
        QTest::newRow("one tap needed") << 1 << QList<int>{3000, 10} << 3;
        QTest::newRow("zero counts as one") << 0 << QList<int>{} << 1;
        // The count starts over after a copy, giving one at the fifth tap and one at the tenth.
        QTest::newRow("ten quick taps copy twice") << 5 << QList<int>{10, 10, 10, 10, 10, 10, 10, 10, 10} << 2;
    }

    void versionTaps()
    {
        QFETCH(int, requiredTaps);
        QFETCH(QList<int>, gapsMs);

        VersionRig rig;
        auto model = rig.make(requiredTaps);
        QCOMPARE(model->requiredTaps(), std::max(1, requiredTaps));
        // The first tap has no gap before it, so a row with n gaps makes n + 1 taps.
        model->tap();
        for (int gap : gapsMs) {
            rig.clock.advance(milliseconds(gap));
            model->tap();
        }
        QTEST(rig.reads, "copies");
        // One haptic call for each copy, and none for taps that only count.
        QCOMPARE(rig.haptics.calls().size(), rig.reads);
        QCOMPARE(QGuiApplication::clipboard()->text(), rig.reads > 0 ? kId : QString());
    }

    // Taps count up to 20 points around the label, not beyond.
    void versionViewTakesTapsAroundIt()
    {
        VersionRig rig;
        // One required tap makes each accepted click visible as a read.
        auto model = rig.make(1);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Vantor
            Window {
                id: w
                required property VTRVersionViewModel model
                width: 390; height: 300; visible: true
                VTRVersionView { objectName: "version"; x: 100; y: 100; model: w.model }
            })",
                          QUrl(u"qrc:/version_view_test.qml"_s));
        // The required model property has to be set during creation, or the component fails to
        // build. The window only borrows the model and, being declared later, is destroyed before
        // it.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(model.get())}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        // Clicks are sent only once the window is exposed, so that it is ready to receive them.
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto* view = window->findChild<QQuickItem*>(u"version"_s);
        // The width is used further down to find the right edge, so it must already be laid out.
        QVERIFY(view && view->width() > 0);

        // 15 points left of the label, inside the margin of 20.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100 - 15, 100 + 5));
        QCOMPARE(rig.reads, 1);
        // 25 points to the left is outside, so the count stays at 1.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100 - 25, 100 + 5));
        QCOMPARE(rig.reads, 1);
        // 15 points past the right edge and 15 above the top. That is about 21 points from the
        // corner, so the margin is a rectangle and not a rounded distance.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(int(100 + view->width() + 15), 100 - 15));
        QCOMPARE(rig.reads, 2);
    }

    void versionTextAndRestore()
    {
        VersionRig rig;
        auto model = rig.make(5);
        QCOMPARE(model->text(), u"Version 1.4"_s);
        // Without a version an en dash takes its place.
        QCOMPARE(rig.make(5, std::nullopt)->text(), u"Version \u2013"_s);

        // The clock stands still here, so the five taps fall within one series and copy once.
        for (int i = 0; i < 5; ++i) {
            model->tap();
        }
        QCOMPARE(model->text(), u"\u2713 DeviceID Copied!"_s);
        rig.clock.advance(milliseconds(1000));
        for (int i = 0; i < 5; ++i) {
            model->tap();
        }
        // The first copy's restore comes 2 s after it, cutting the second message short.
        rig.clock.advance(milliseconds(1000));
        QCOMPARE(model->text(), u"Version 1.4"_s);
        // At 3 s the second copy's restore is due, and it must leave the normal text in place.
        rig.clock.advance(milliseconds(1000));
        QCOMPARE(model->text(), u"Version 1.4"_s);
        // Both series copied, although the second message was shown for only one second.
        QCOMPARE(rig.reads, 2);
    }
};

// The clipboard and the QML window need a GUI application, unlike tests that run with a core
// application.
QTEST_MAIN(VTRDeveloperToolsTest)
#include "tst_vtr_developer_tools.moc"
