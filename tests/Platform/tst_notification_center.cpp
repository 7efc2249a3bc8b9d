// The Linux notification centre: permission, the pending reminders kept on disk, and daily firing on the clock.

#include "CapturingConsole.h"
#include "FakeClock.h"
#include "NotificationCenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Title and body are derived from the identifier, so two calls with the same arguments compare
// equal: "lunch", 12, 30 gives "lunch title" and "lunch body". Nothing is range-checked, which
// lets the tests build invalid requests as well.
NotificationRequest reminder(const QString& id, int hour, int minute)
{
    return {id, id + u" title"_s, id + u" body"_s, hour, minute};
}

} // namespace

// The tests treat the centre's callbacks as synchronous: they read the captured results directly
// after the call, without an event loop. Time moves only through m_clock, so firing is exact and
// needs no waiting.
class TestNotificationCenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void permissionIsGrantedWhenAskedAndRemembered();
    void deniedStaysDenied();
    void addsReplacesRemovesAndKeepsThemOnDisk();
    void refusesInvalidRequests_data();
    void refusesInvalidRequests();
    void failedSaveLeavesPendingUnchanged();
    void firesDailyAtTheWallClockTime();
    void showsNothingWithoutPermission();
    void removedOrDestroyedDoNotFire();
    void malformedFileCountsAsEmpty();

private:
    std::unique_ptr<LinuxNotificationCenter> open();
    QList<NotificationRequest> pendingOf(NotificationCenter& center);
    std::optional<QString> add(NotificationCenter& center, const NotificationRequest& request);
    void grant(NotificationCenter& center);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeClock> m_clock;
    CapturingConsole m_console;
    QStringList m_shown; // "<identifier> at yyyy-MM-dd HH:mm"
};

// Every test, and every data row, starts with an empty directory and a clock at noon on 1 March
// 2024. The expected firing times below are all counted from that moment.
void TestNotificationCenter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_clock = std::make_unique<FakeClock>(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    m_console.clear();
    m_shown.clear();
}

// Each call builds a new centre over the same directory and clock, so closing one and opening
// another stands for a restart of the app. The callback stamps a reminder with the clock's time at
// the moment it fires.
std::unique_ptr<LinuxNotificationCenter> TestNotificationCenter::open()
{
    return std::make_unique<LinuxNotificationCenter>(
        m_dir->filePath(u"data"_s), *m_clock, m_console, [this](const NotificationRequest& request) {
            m_shown.append(request.identifier + u" at "_s + m_clock->now().toString(u"yyyy-MM-dd HH:mm"_s));
        });
}

QList<NotificationRequest> TestNotificationCenter::pendingOf(NotificationCenter& center)
{
    QList<NotificationRequest> result;
    // The callback has to run before pending() returns, since result is a local captured by
    // reference.
    center.pending([&](const QList<NotificationRequest>& pending) { result = pending; });
    return result;
}

// Returns nullopt only if the completion ran exactly once and without an error. A completion that
// ran twice or not at all becomes an error text, so the tests that expect success fail on it too.
std::optional<QString> TestNotificationCenter::add(NotificationCenter& center, const NotificationRequest& request)
{
    int calls = 0;
    std::optional<QString> error;
    center.add(request, [&](const std::optional<QString>& e) {
        ++calls;
        error = e;
    });
    if (calls != 1) {
        return u"completion ran %1 times"_s.arg(calls);
    }
    return error;
}

void TestNotificationCenter::grant(NotificationCenter& center)
{
    center.requestAuthorization([](bool, const std::optional<QString>&) {});
}

void TestNotificationCenter::permissionIsGrantedWhenAskedAndRemembered()
{
    auto center = open();
    // Starts from a value the test does not expect, so a callback that did not run cannot pass for
    // NotDetermined.
    NotificationAuthorization status = NotificationAuthorization::Denied;
    center->authorizationStatus([&](NotificationAuthorization s) { status = s; });
    QCOMPARE(status, NotificationAuthorization::NotDetermined);

    int calls = 0;
    bool granted = false;
    center->requestAuthorization([&](bool g, const std::optional<QString>& error) {
        ++calls;
        granted = g;
        QVERIFY(!error);
    });
    QCOMPARE(calls, 1);
    QVERIFY(granted);

    // The first centre is closed before the second opens, so Authorized below can only have come
    // from the disk.
    center.reset();
    auto reopened = open();
    reopened->authorizationStatus([&](NotificationAuthorization s) { status = s; });
    QCOMPARE(status, NotificationAuthorization::Authorized);
}

void TestNotificationCenter::deniedStaysDenied()
{
    // No centre has been opened yet, so the test makes the data directory itself before it writes
    // the file.
    QVERIFY(QDir().mkpath(m_dir->filePath(u"data"_s)));
    QFile file(m_dir->filePath(u"data/notifications.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"authorization":"denied","pending":[]})");
    file.close();

    auto center = open();
    // Starts as true, so the check below fails unless the callback really delivers a refusal.
    bool granted = true;
    center->requestAuthorization([&](bool g, const std::optional<QString>&) { granted = g; });
    QVERIFY(!granted);
    NotificationAuthorization status = NotificationAuthorization::NotDetermined;
    center->authorizationStatus([&](NotificationAuthorization s) { status = s; });
    QCOMPARE(status, NotificationAuthorization::Denied);
}

void TestNotificationCenter::addsReplacesRemovesAndKeepsThemOnDisk()
{
    auto center = open();
    QCOMPARE(add(*center, reminder(u"breakfast"_s, 8, 0)), std::nullopt);
    QCOMPARE(add(*center, reminder(u"lunch"_s, 13, 0)), std::nullopt);
    QCOMPARE(add(*center, reminder(u"dinner"_s, 20, 0)), std::nullopt);
    QCOMPARE(add(*center, reminder(u"lunch"_s, 12, 30)), std::nullopt); // same identifier: replaces

    // The comparison depends on the order, which is not the time of day: lunch at 12:30 stands
    // after dinner at 20:00.
    const QList<NotificationRequest> expected{reminder(u"breakfast"_s, 8, 0), reminder(u"dinner"_s, 20, 0),
                                              reminder(u"lunch"_s, 12, 30)};
    QCOMPARE(pendingOf(*center), expected);

    center.reset();
    auto reopened = open();
    QCOMPARE(pendingOf(*reopened), expected);

    // The unknown identifier must neither fail the call nor keep the other two from being removed.
    reopened->removePending({u"breakfast"_s, u"lunch"_s, u"unknown"_s});
    QCOMPARE(pendingOf(*reopened), QList<NotificationRequest>{reminder(u"dinner"_s, 20, 0)});
    reopened.reset();
    QCOMPARE(pendingOf(*open()), QList<NotificationRequest>{reminder(u"dinner"_s, 20, 0)});
}

// Each row breaks one rule. Hour 24 and minute 60 are the first values past the end of their
// ranges.
void TestNotificationCenter::refusesInvalidRequests_data()
{
    QTest::addColumn<NotificationRequest>("request");
    QTest::newRow("no identifier") << reminder(QString(), 8, 0);
    QTest::newRow("hour 24") << reminder(u"a"_s, 24, 0);
    QTest::newRow("negative hour") << reminder(u"a"_s, -1, 0);
    QTest::newRow("minute 60") << reminder(u"a"_s, 8, 60);
    QTest::newRow("negative minute") << reminder(u"a"_s, 8, -5);
}

void TestNotificationCenter::refusesInvalidRequests()
{
    QFETCH(NotificationRequest, request);
    auto center = open();
    QVERIFY(add(*center, request).has_value());
    QVERIFY(pendingOf(*center).isEmpty());
    // A refused request must not leave a timer on the clock either, or it could still fire later.
    QCOMPARE(m_clock->pendingCount(), 0);
}

void TestNotificationCenter::failedSaveLeavesPendingUnchanged()
{
    // The data directory's place is taken by a file, so nothing can be written under it.
    QFile blocker(m_dir->filePath(u"data"_s));
    // Opening for writing creates the empty file that blocks the directory.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto center = open();
    QVERIFY(add(*center, reminder(u"breakfast"_s, 8, 0)).has_value());
    QVERIFY(pendingOf(*center).isEmpty());
    // A reminder that could not be saved must not be scheduled: it would fire now but be gone
    // after a restart.
    QCOMPARE(m_clock->pendingCount(), 0);
}

void TestNotificationCenter::firesDailyAtTheWallClockTime()
{
    auto center = open();
    grant(*center);
    add(*center, reminder(u"breakfast"_s, 8, 0));
    add(*center, reminder(u"lunch"_s, 13, 5));
    add(*center, reminder(u"noon"_s, 12, 0)); // due this very minute: the next one is tomorrow's

    // Runs from noon on 1 March to noon on 2 March. The end of the step counts as reached, so the
    // reminder set for 12:00 fires at its very last moment.
    m_clock->advance(24h);
    // The inner parentheses keep the macro from splitting the braced list at its commas. The times
    // show that the clock stands at each due time while the callback runs, not at the end of the
    // 24 hours.
    QCOMPARE(m_shown, (QStringList{u"lunch at 2024-03-01 13:05"_s, u"breakfast at 2024-03-02 08:00"_s,
                                   u"noon at 2024-03-02 12:00"_s}));
    // From 12:00 to 14:00 only lunch falls due again, which makes four in all and shows that a
    // reminder is rescheduled after it fires.
    m_clock->advance(2h);
    QCOMPARE(m_shown.last(), u"lunch at 2024-03-02 13:05"_s);
    QCOMPARE(m_shown.size(), 4);
}

void TestNotificationCenter::showsNothingWithoutPermission()
{
    auto center = open();
    add(*center, reminder(u"lunch"_s, 13, 0));
    // Passes 13:00 with permission still undetermined, so the reminder falls due but is not shown.
    m_clock->advance(2h);
    QVERIFY(m_shown.isEmpty());

    // Still pending and scheduled: once allowed, the next day's reminder is shown.
    grant(*center);
    m_clock->advance(24h);
    QCOMPARE(m_shown, QStringList{u"lunch at 2024-03-02 13:00"_s});
}

void TestNotificationCenter::removedOrDestroyedDoNotFire()
{
    auto center = open();
    grant(*center);
    add(*center, reminder(u"lunch"_s, 13, 0));
    add(*center, reminder(u"dinner"_s, 20, 0));
    // Removed at 12:00, an hour before it is due, so the step to 14:00 would show it if its timer
    // were still set.
    center->removePending({u"lunch"_s});
    m_clock->advance(2h);
    QVERIFY(m_shown.isEmpty());

    center.reset();
    // Moves from 14:00 to 22:00, past dinner at 20:00, while no centre exists.
    m_clock->advance(8h);
    QVERIFY(m_shown.isEmpty());

    // A centre opened later picks the reminder up from disk.
    auto reopened = open();
    // The new centre opens at 22:00, two hours after the missed dinner. Just one entry is
    // expected, so the missed reminder is not made up for. The permission is not granted again
    // here and also comes from disk.
    m_clock->advance(24h);
    QCOMPARE(m_shown, QStringList{u"dinner at 2024-03-02 20:00"_s});
}

void TestNotificationCenter::malformedFileCountsAsEmpty()
{
    QVERIFY(QDir().mkpath(m_dir->filePath(u"data"_s)));
    QFile file(m_dir->filePath(u"data/notifications.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the first entry is usable. The others have an hour out of range, an hour given as text,
    // an hour with a fraction, and a plain string in place of an object. Each of these four is
    // skipped with one console line, and the good entry is kept.
    file.write(R"({"authorization":"authorized","pending":[)"
               R"({"identifier":"ok","title":"t","body":"b","hour":9,"minute":15},)"
               R"({"identifier":"late","title":"t","body":"b","hour":25,"minute":0},)"
               R"({"identifier":"text","title":"t","body":"b","hour":"9","minute":0},)"
               R"({"identifier":"fraction","title":"t","body":"b","hour":9.5,"minute":0},)"
               R"("not an object"]})");
    file.close();
    auto center = open();
    const QList<NotificationRequest> expected{{u"ok"_s, u"t"_s, u"b"_s, 9, 15}};
    QCOMPARE(pendingOf(*center), expected);
    QCOMPARE(m_console.lines().size(), 4);

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{not json");
    file.close();
    // Without this the four earlier lines would count towards the single one expected for the
    // unreadable file.
    m_console.clear();
    auto broken = open();
    QVERIFY(pendingOf(*broken).isEmpty());
    QCOMPARE(m_console.lines().size(), 1);
    // A file that cannot be parsed does not block the centre: a new reminder can still be added
    // and saved.
    QVERIFY(add(*broken, reminder(u"a"_s, 1, 0)) == std::nullopt);
}

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_notification_center.moc"
