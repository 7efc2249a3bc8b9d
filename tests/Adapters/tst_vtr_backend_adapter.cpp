/*
 * Drives four adapters through static client slots and checks what comes out at the other end. A
 * test puts a recording client into the adapter class with setClient, then builds the adapter,
 * calls it and reads the lists the client has filled. The client is held by shared_ptr, so the
 * test can still inspect it after handing it over. Tests that set no client check the fallback
 * behaviour and the lines captured by the host rig's console. The slots outlive a single test, so
 * cleanup has to empty them.
 */
#include "RecordingClients.h"
#include "VTRCrashlyticsAdapter.h"
#include "VTRFbAnalyticsAdapter.h"
#include "VTRFbPerformanceAdapter.h"
#include "VTRFbRemoteConfigAdapter.h"
#include "VTRLog.h"

#include <QDateTime>
#include <QTest>
#include <QUrl>

namespace {

// Keeps only the description of an error, so a test on this client cannot tell whether the domain
// text or the code arrived.
struct RecordingCrashClient final : CrashReportingClient
{
    void recordNonFatal(const VTRError& error) override { errors.append(error.localizedDescription); }
    void setUserID(const QString& id) override { userIds.append(id); }
    QStringList errors;
    QStringList userIds;
};

struct RecordingRemoteConfigClient final : RemoteConfigClient
{
    void setMinimumFetchInterval(std::chrono::seconds interval) override { intervals.append(interval.count()); }
    void setDefaults(const QVariantMap& d) override { defaults = d; }
    // Completes before it returns, so whatever the adapter prints about a failed fetch is already
    // in the console when fetch() comes back. An unset fetchError stands for success.
    void fetchAndActivate(std::function<void(std::optional<QString>)> completion) override
    {
        ++fetches;
        completion(fetchError);
    }
    // An unknown key gives a null QString, not an absent value, because the interface has no
    // optional here.
    QString stringValue(const QString& key) const override { return values.value(key); }
    QList<qint64> intervals;
    QVariantMap defaults;
    int fetches = 0;
    std::optional<QString> fetchError;
    QMap<QString, QString> values;
};

struct RecordingTrace final : RunningTrace
{
    // The log is held by reference and belongs to the client that made the trace, so a trace must
    // not outlive that client. In the test the adapter is declared after the client and is
    // destroyed first.
    explicit RecordingTrace(QStringList& log, QString name) : m_log(log), m_name(std::move(name)) {}
    void stop() override { m_log.append(QStringLiteral("stop ") + m_name); }
    QStringList& m_log;
    QString m_name;
};

struct RecordingTraceClient final : TraceClient
{
    std::shared_ptr<RunningTrace> startTrace(const QString& name) override
    {
        log.append(QStringLiteral("start ") + name);
        // The start is logged before this choice, so a refused attempt still shows in the log and
        // can be counted.
        return refuse ? nullptr : std::make_shared<RecordingTrace>(log, name);
    }
    QStringList log;
    bool refuse = false;
};

struct RecordingAnalyticsClient final : AnalyticsClient
{
    std::optional<QString> appInstanceID() const override { return instanceId; }
    void logEvent(const QString& name, const VTROptionalDictionary& parameters) override
    {
        events.append({name, parameters});
    }
    void setUserID(const std::optional<QString>& id) override { userIds.append(id); }
    std::optional<QString> instanceId;
    QList<std::pair<QString, VTROptionalDictionary>> events;
    QList<std::optional<QString>> userIds;
};

} // namespace

// The four backend-service adapters over recording clients.
class BackendAdaptersTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdapterHostRig> m_host;

private Q_SLOTS:
    void init() { m_host = std::make_unique<AdapterHostRig>(); }
    // Runs after each test, also a failed one. The clients are static state of the adapter
    // classes, and the tests that expect the fallback would otherwise talk to a client left by an
    // earlier test.
    void cleanup()
    {
        VTRCrashlyticsAdapter::setClient(nullptr);
        VTRFbRemoteConfigAdapter::setClient(nullptr);
        VTRFbPerformanceAdapter::setClient(nullptr);
        VTRFbAnalyticsAdapter::setClient(nullptr);
        m_host.reset();
    }

    void crashReporterUserIdAndRecords()
    {
        auto client = std::make_shared<RecordingCrashClient>();
        VTRCrashlyticsAdapter::setClient(client);
        VTRCrashlyticsAdapter adapter;
        // A missing id is not dropped: it reaches the client as an empty string, which is why two
        // ids are expected below.
        adapter.setUserId(std::nullopt);
        adapter.setUserId(QStringLiteral("device-1"));
        adapter.record(VTRError{QStringLiteral("meals"), 3, QStringLiteral("upload failed")});
        QCOMPARE(client->userIds, (QStringList{QString(), QStringLiteral("device-1")}));
        QCOMPARE(client->errors, QStringList{QStringLiteral("upload failed")});
    }

    void remoteConfigDefaultsFetchAndValues()
    {
        auto client = std::make_shared<RecordingRemoteConfigClient>();
        client->values.insert(QStringLiteral("greeting"), QStringLiteral("hi"));
        VTRFbRemoteConfigAdapter::setClient(client);
        VTRFbRemoteConfigAdapter adapter;
        // The interval, in seconds, is set by the constructor alone, before initialize() is
        // called. The client must therefore be in place before the adapter is built.
        QCOMPARE(client->intervals, QList<qint64>{3600});

        // Six defaults go in and four come out. The bare URL is dropped, and the mixed list is
        // dropped as a whole because one element is a URL; its number 1 is not kept on its own.
        // The expected keys are in alphabetical order because QVariantMap sorts them.
        adapter.initialize(QVariantMap{{QStringLiteral("text"), QStringLiteral("a")},
                                       {QStringLiteral("number"), 2.5},
                                       {QStringLiteral("list"), QVariantList{1, QStringLiteral("b")}},
                                       {QStringLiteral("when"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC)},
                                       {QStringLiteral("url"), QUrl(QStringLiteral("https://x.example"))},
                                       {QStringLiteral("mixed list"), QVariantList{1, QUrl()}}});
        QCOMPARE(client->defaults.keys(), (QStringList{QStringLiteral("list"), QStringLiteral("number"),
                                                       QStringLiteral("text"), QStringLiteral("when")}));
        // initialize() has started one fetch by itself, and a successful fetch prints nothing.
        QCOMPARE(client->fetches, 1);
        QVERIFY(m_host->console.lines().isEmpty());

        // The client reads this at the next fetch, so the same adapter now meets a failure. The
        // inner quotes are part of the expected console line.
        client->fetchError = QStringLiteral("throttled");
        adapter.fetch();
        QCOMPARE(m_host->console.lines(), QStringList{QStringLiteral("\"RemoteConfig fetch error: throttled\"")});

        QCOMPARE(adapter.value(QStringLiteral("greeting")), std::optional(QStringLiteral("hi")));
        // An unknown key yields an optional that holds an empty string, not an empty optional, so
        // callers cannot detect a missing key with has_value().
        QCOMPARE(adapter.value(QStringLiteral("unknown")), std::optional(QString()));
    }

    void linuxRemoteConfigAnswersFromDefaults()
    {
        // No client is set here. The defaults themselves then answer, converted to text: the
        // integer 3 is read back as "3".
        VTRFbRemoteConfigAdapter adapter;
        adapter.initialize(QVariantMap{{QStringLiteral("limit"), 3}});
        QCOMPARE(adapter.value(QStringLiteral("limit")), std::optional(QStringLiteral("3")));
        QCOMPARE(adapter.value(QStringLiteral("other")), std::optional(QString()));
        adapter.fetch();
        // The count covers initialize(), both reads and the explicit fetch together.
        QCOMPARE(m_host->console.lines().size(), 1); // not available, said once
    }

    void traceBookkeeping_data()
    {
        QTest::addColumn<QStringList>("operations"); // "+name" starts, "-name" stops
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("clientLog");
        // The second +load finds the trace running and does not reach the client. The stop forgets
        // it, so the last +load starts a new one: four operations, three log entries.
        QTest::newRow("started twice, stopped once, started again")
            << QStringList{QStringLiteral("+load"), QStringLiteral("+load"), QStringLiteral("-load"),
                           QStringLiteral("+load")}
            << false
            << QStringList{QStringLiteral("start load"), QStringLiteral("stop load"), QStringLiteral("start load")};
        QTest::newRow("stop without start") << QStringList{QStringLiteral("-load")} << false << QStringList();
        QTest::newRow("two keys") << QStringList{QStringLiteral("+a"), QStringLiteral("+b"), QStringLiteral("-a")}
                                  << false
                                  << QStringList{QStringLiteral("start a"), QStringLiteral("start b"),
                                                 QStringLiteral("stop a")};
        // If the null trace were remembered, the second +load would be taken for a repeat and the
        // log would hold one start. Two starts and no stop show that nothing was stored.
        QTest::newRow("refused start is not remembered")
            << QStringList{QStringLiteral("+load"), QStringLiteral("-load"), QStringLiteral("+load")} << true
            << QStringList{QStringLiteral("start load"), QStringLiteral("start load")};
    }
    void traceBookkeeping()
    {
        QFETCH(QStringList, operations);
        QFETCH(bool, refuse);
        QFETCH(QStringList, clientLog);
        auto client = std::make_shared<RecordingTraceClient>();
        client->refuse = refuse;
        VTRFbPerformanceAdapter::setClient(client);
        VTRFbPerformanceAdapter adapter;
        for (const QString& operation : operations) {
            const VTRPerformanceTrace trace(operation.mid(1));
            // Anything without a leading plus counts as a stop. Start and stop get separately
            // built trace objects with equal names, so the adapter has to match them by value.
            operation.startsWith(u'+') ? adapter.startTrace(trace) : adapter.stopTrace(trace);
        }
        QCOMPARE(client->log, clientLog);
    }

    void analyticsForwardsAndKeepsTheDefaults()
    {
        auto client = std::make_shared<RecordingAnalyticsClient>();
        client->instanceId = QStringLiteral("instance-1");
        VTRFbAnalyticsAdapter::setClient(client);
        auto capture = std::make_shared<VTRCapturingLogSink>();
        // Has to be in place before the adapter is used, as the messages compared below are read
        // from this sink and not from the host's console.
        VTRScopedLogSink scoped(capture);

        VTRFbAnalyticsAdapter adapter;
        QCOMPARE(adapter.appInstanceId(), std::optional(QStringLiteral("instance-1")));
        adapter.log(QStringLiteral("login"), std::nullopt);
        adapter.setUserId(QStringLiteral("u1"));
        adapter.setUserId(std::nullopt);
        // clearUser() reaches the client as a missing id, the same as the call before it, hence
        // the two empty entries at the end of the expected list.
        adapter.clearUser();
        // This call and the next have no counterpart in the client interface. Each leaves one log
        // message and changes nothing at the client.
        adapter.setCMPConsent(true, true);
        adapter.setCollectionEnabled(true);

        QCOMPARE(client->events.size(), 1);
        QCOMPARE(client->userIds, (QList<std::optional<QString>>{QStringLiteral("u1"), std::nullopt, std::nullopt}));
        QStringList messages;
        for (const VTRLogLine& line : capture->lines()) {
            messages.append(line.message);
        }
        QCOMPARE(
            messages,
            (QStringList{QStringLiteral("Firebase Analytics adapter without consent support, CMP consent not applied"),
                         QStringLiteral(
                             "Firebase Analytics adapter without collection support, collection state not changed")}));
    }

    // Seven calls on three adapters without a client leave three console lines in all, so repeated
    // calls do not repeat the notice.
    void linuxClientsSayOnceThatTheyAreUnavailable()
    {
        VTRCrashlyticsAdapter crash;
        crash.setUserId(QStringLiteral("a"));
        crash.setUserId(QStringLiteral("b"));
        VTRFbPerformanceAdapter performance;
        performance.startTrace(VTRPerformanceTrace(QStringLiteral("t")));
        performance.startTrace(VTRPerformanceTrace(QStringLiteral("t")));
        VTRFbAnalyticsAdapter analytics;
        QCOMPARE(analytics.appInstanceId(), std::optional<QString>());
        analytics.log(QStringLiteral("e"), std::nullopt);
        analytics.log(QStringLiteral("e"), std::nullopt);
        QCOMPARE(m_host->console.lines().size(), 3);
    }
};

QTEST_GUILESS_MAIN(BackendAdaptersTest)
#include "tst_vtr_backend_adapter.moc"
