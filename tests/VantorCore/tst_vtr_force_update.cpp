// The forced update: the version comparison, the rule with its date gate, and the alert that opens the store page
// and comes back at every activation, never twice at once.

#include "FakeAppBundle.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "RecordingPresenter.h"
#include "RecordingUrlOpener.h"
#include "VTRForceUpdate.h"
#include "VTRServerConfiguration.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Given in UTC, so the gate falls at the same instant whatever time zone the tests run in.
const QDateTime kDate(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);
const QString kPage = u"https://apps.apple.com/app/platewise/id1234567890"_s;

// Starts in the state where the alert is due: installed 1.2 is below the minimum 1.3, the clock
// stands a day past the date, and a store page is set. A test changes just the part it is about.
struct ForceUpdateRig
{
    FakeAppBundle bundle;
    FakeClock clock{kDate.addDays(1)};
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    RecordingPresenter presenter;
    RecordingUrlOpener opener;
    // Built from the five fakes above, so it must stay declared after them: members are
    // constructed in declaration order and destroyed in reverse.
    VTRForceUpdate forceUpdate{VTRForceUpdate::Services{presenter, opener, lifecycle, clock, bundle}};
    VTRServerConfiguration configuration;

    ForceUpdateRig()
    {
        bundle.set(u"CFBundleShortVersionString"_s, u"1.2"_s);
        configuration.minimumAppVersion = u"1.3"_s;
        configuration.forceUpdateDate = kDate;
        configuration.storePage = kPage;
    }

    // The lifecycle starts out Active, so it has to leave that state before the second call can be
    // a change to Active.
    void activate()
    {
        lifecycle.setState(AppLifecycle::State::Background);
        lifecycle.setState(AppLifecycle::State::Active);
    }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Rigs are local to a test run, so no alert or opened link carries over into the next row.
class VTRForceUpdateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionComparison_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("lower");

        QTest::newRow("1.2 against 1.2.0: equal once filled") << u"1.2"_s << u"1.2.0"_s << false;
        QTest::newRow("1.2.0 against 1.2") << u"1.2.0"_s << u"1.2"_s << false;
        QTest::newRow("equal") << u"2.4.1"_s << u"2.4.1"_s << false;
        // As text "1.2" sorts after "1.10"; piece by piece, 2 is below 10.
        QTest::newRow("1.2 against 1.10: numbers, not text") << u"1.2"_s << u"1.10"_s << true;
        QTest::newRow("1.9 against 1.10") << u"1.9"_s << u"1.10"_s << true;
        QTest::newRow("1.10 against 1.9") << u"1.10"_s << u"1.9"_s << false;
        QTest::newRow("2.0 against 1.99.99") << u"2.0"_s << u"1.99.99"_s << false;
        // Dropping "3-beta" leaves 1.2, which is filled to 1.2.0 and so is below 1.2.4.
        QTest::newRow("1.2.3-beta against 1.2.4: the bad piece is dropped") << u"1.2.3-beta"_s << u"1.2.4"_s << true;
        // Reading the empty piece as zero would give 1.0.2, which is lower than 1.2; skipping it
        // gives 1.2, which is equal.
        QTest::newRow("empty pieces are skipped") << u"1..2"_s << u"1.2"_s << false;
        QTest::newRow("0.0.0 against 0.0.1") << u"0.0.0"_s << u"0.0.1"_s << true;
        QTest::newRow("nothing numeric against 1") << u"beta"_s << u"1"_s << true;
        QTest::newRow("a piece past 64 bits is dropped") << u"1.99999999999999999999"_s << u"1.0"_s << false;
        // The sign is read as part of the number: -1 is below 0. Dropping the piece would leave 1,
        // equal to 1.0.
        QTest::newRow("signed pieces") << u"1.-1"_s << u"1.0"_s << true;
        // " 3" is dropped, not trimmed, so 1 is left and is below 1.2. Trimming would give 1.3 and
        // the opposite answer.
        QTest::newRow("blanks make a piece bad") << u"1. 3"_s << u"1.2"_s << true;
    }

    void versionComparison()
    {
        QFETCH(QString, installed);
        QFETCH(QString, minimum);
        // True means the first argument is lower than the second, so the order of the two matters.
        QTEST(VTRForceUpdateModel::isVersion(installed, minimum), "lower");
    }

    void rule_data()
    {
        QTest::addColumn<QVariant>("installed");     // invalid: no short version; else the Info.plist value
        QTest::addColumn<QString>("minimum");        // empty: none
        QTest::addColumn<qint64>("secondsFromDate"); // now, relative to the enforcement date
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<bool>("hasStorePage");
        QTest::addColumn<bool>("required");

        // The gate includes the date itself: zero seconds from it requires the update, one second
        // before does not.
        QTest::newRow("outdated, from the date on") << QVariant(u"1.2"_s) << u"1.3"_s << 0LL << true << true << true;
        QTest::newRow("outdated, a second before the date")
            << QVariant(u"1.2"_s) << u"1.3"_s << -1LL << true << true << false;
        QTest::newRow("up to date") << QVariant(u"1.3"_s) << u"1.3"_s << 3600LL << true << true << false;
        // From here each of three rows takes away one condition, the date, the page or the
        // minimum, while the rest would still demand the update.
        QTest::newRow("no date") << QVariant(u"1.2"_s) << u"1.3"_s << 3600LL << false << true << false;
        QTest::newRow("no store page") << QVariant(u"1.2"_s) << u"1.3"_s << 3600LL << true << false << false;
        QTest::newRow("no minimum") << QVariant(u"1.2"_s) << QString() << 3600LL << true << true << false;
        QTest::newRow("no short version counts as 0.0.0") << QVariant() << u"0.0.1"_s << 3600LL << true << true << true;
        // Read as version 5 this would be above the minimum 1 and need no update; as 0.0.0 it is
        // below.
        QTest::newRow("a short version that is not text counts as 0.0.0")
            << QVariant(qint64(5)) << u"1"_s << 3600LL << true << true << true;
    }

    void rule()
    {
        QFETCH(QVariant, installed);
        QFETCH(QString, minimum);
        QFETCH(qint64, secondsFromDate);
        QFETCH(bool, hasDate);
        QFETCH(bool, hasStorePage);
        QFETCH(bool, required);

        ForceUpdateRig rig;
        if (installed.isValid()) {
            rig.bundle.set(u"CFBundleShortVersionString"_s, installed);
        } else {
            // The rig has already set 1.2, so the key must be taken out for the row to test a
            // missing version.
            rig.bundle.remove(u"CFBundleShortVersionString"_s);
        }
        // An empty cell becomes an unset optional, so the rule sees no minimum at all, not an
        // empty version.
        rig.configuration.minimumAppVersion = minimum.isEmpty() ? std::nullopt : std::optional<QString>(minimum);
        rig.configuration.forceUpdateDate = hasDate ? std::optional<QDateTime>(kDate) : std::nullopt;
        rig.configuration.storePage = hasStorePage ? std::optional<QString>(kPage) : std::nullopt;
        rig.clock.setNow(kDate.addSecs(secondsFromDate));

        rig.forceUpdate.check(&rig.configuration);
        // shown() keeps alerts that were already answered, while openCount() covers those still
        // up.
        QCOMPARE(rig.presenter.shown().size(), required ? 1 : 0);
        if (required) {
            const Presenter::Alert alert = rig.presenter.shown().first();
            QCOMPARE(alert.title, u"Update Required"_s);
            QCOMPARE(alert.message, u"A new version is available. Please update the app to continue."_s);
            QCOMPARE(alert.buttons, QStringList{u"Update Now"_s});
        }
    }

    void noConfigurationShowsNothing()
    {
        ForceUpdateRig rig;
        rig.forceUpdate.check(nullptr);
        QVERIFY(rig.presenter.shown().isEmpty());
    }

    // Follows one alert through its cycle: shown by a check, tapped, waiting, then shown again by
    // the next activation.
    void alertComesBackAtEveryActivation()
    {
        ForceUpdateRig rig;
        rig.forceUpdate.check(&rig.configuration);
        // Checks while the alert is up, or while it waits for the next activation, add no second one.
        rig.forceUpdate.check(&rig.configuration);
        QCOMPARE(rig.presenter.openCount(), 1);

        QVERIFY(rig.presenter.tap(0));
        QCOMPARE(rig.opener.opened(), QList<QUrl>{QUrl(kPage)}); // no store app here: the https page
        QVERIFY(rig.forceUpdate.isWaitingForActivation());
        // No alert is up at this point, yet the check still adds none, because the waiting state
        // holds it back until the app becomes active.
        rig.forceUpdate.check(&rig.configuration);
        QCOMPARE(rig.presenter.openCount(), 0);

        // Each round starts in the waiting state left by the last tap and ends by tapping again,
        // so the cycle has to survive repeated use.
        for (int round = 0; round < 3; ++round) {
            rig.activate();
            QCOMPARE(rig.presenter.openCount(), 1);
            rig.activate(); // no second alert while one is up
            QCOMPARE(rig.presenter.openCount(), 1);
            QVERIFY(rig.presenter.tap(0));
        }
        // One alert from the first check and one from each of three rounds make four, and each was
        // tapped once, opening one link.
        QCOMPARE(rig.presenter.shown().size(), 4);
        QCOMPARE(rig.opener.opened().size(), 4);
    }

    void storeLinkOpening_data()
    {
        QTest::addColumn<QString>("storePage");
        QTest::addColumn<bool>("storeAppOpens");
        QTest::addColumn<QString>("opened"); // empty: nothing

        // The id piece of the path is carried into the store link; the name piece before it is
        // left out.
        QTest::newRow("store app") << kPage << true << u"itms-apps://apps.apple.com/app/id1234567890"_s;
        QTest::newRow("no store app: the page") << kPage << false << kPage;
        // The store app is available here, but without an id there is no store link to build, so
        // the https page is used.
        QTest::newRow("no id: the page") << u"https://example.com/platewise"_s << true
                                         << u"https://example.com/platewise"_s;
        QTest::newRow("plain http: nothing") << u"http://example.com/platewise"_s << false << QString();
        QTest::newRow("another scheme: nothing") << u"file:///etc/passwd"_s << false << QString();
        QTest::newRow("not a link: nothing") << u"not a link"_s << false << QString();
    }

    void storeLinkOpening()
    {
        QFETCH(QString, storePage);
        QFETCH(bool, storeAppOpens);
        QFETCH(QString, opened);

        ForceUpdateRig rig;
        if (storeAppOpens) {
            // https stays in the list so that the row without an id can still open its page.
            rig.opener.setSchemes({u"https"_s, u"itms-apps"_s});
        }
        QCOMPARE(rig.forceUpdate.openStore(storePage), !opened.isEmpty());
        // The whole list is compared, so opening the page in addition to the store app would fail
        // the test.
        QCOMPARE(rig.opener.opened(), opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }
};

QTEST_GUILESS_MAIN(VTRForceUpdateTest)
#include "tst_vtr_force_update.moc"
