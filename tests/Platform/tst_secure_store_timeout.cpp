#include "SecureStore.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// How long D-Bus waits for a reply by default: a call that was not cancelled would end only then.
constexpr qint64 kBusReplyTimeoutMs = 25000;

// Owns the Secret Service's bus name and never answers, like a keyring waiting on an unlock prompt that nobody
// sees. Messages are swallowed on the bus connection's own thread, so nothing here needs the blocked main thread.
class SilentSecretService final : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

} // namespace

// Runs in a private session bus (dbus-run-session) where no keyring owns the Secret Service name.
class TestSecureStoreTimeout : public QObject
{
    Q_OBJECT

private:
    SilentSecretService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("No session bus (run the test through dbus-run-session)");
        QVERIFY(bus.registerVirtualObject(u"/"_s, &m_service, QDBusConnection::SubPath));
        QVERIFY2(bus.registerService(u"org.freedesktop.secrets"_s),
                 "another Secret Service owns the name: run the test on a bus of its own");
    }

    void everyCallGivesUp_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("get") << u"get"_s;
        QTest::newRow("set") << u"set"_s;
        QTest::newRow("addIfAbsent") << u"addIfAbsent"_s;
        QTest::newRow("remove") << u"remove"_s;
        QTest::newRow("removeAll") << u"removeAll"_s;
    }

    void everyCallGivesUp()
    {
        QFETCH(QString, call);

        LibsecretSecureStore store(u"Tessaro.platewise.test-timeout"_s);
        store.setTimeout(300ms);
        QString error;
        bool succeeded = true;
        QElapsedTimer elapsed;
        elapsed.start();
        if (call == u"get")
            succeeded = store.get(u"accessToken"_s, &error).has_value();
        else if (call == u"set")
            succeeded = store.set(u"accessToken"_s, u"token"_s, &error);
        else if (call == u"addIfAbsent")
            succeeded = store.addIfAbsent(u"accessToken"_s, u"token"_s, &error);
        else if (call == u"remove")
            succeeded = store.remove(u"accessToken"_s, &error);
        else
            succeeded = store.removeAll(&error);

        QVERIFY(!succeeded);
        QVERIFY2(error.contains(u"did not answer within 300 ms"_s), qPrintable(error));
        // The call was cancelled at its own deadline; it did not run on until the bus gave up on the reply.
        QVERIFY2(elapsed.elapsed() < kBusReplyTimeoutMs, qPrintable(QString::number(elapsed.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSecureStoreTimeout)
#include "tst_secure_store_timeout.moc"
