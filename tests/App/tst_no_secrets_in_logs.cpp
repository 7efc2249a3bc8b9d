// A whole session over the fake backend (sign-in, the profile fetch, a meal logged from text, sign-out) with every
// line the app and Vantor write captured: no token, "Authorization" value or configuration key appears in any of
// them, private details included, nor in the product-analytics events. The session runs once with a token the
// backend knows and once with one it refuses, so the failure paths write their lines too.

#include "ApiSession.h"
#include "AppRig.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FakeIngestionPeer.h"
#include "FoodLogsViewModel.h"
#include "NetworkIdle.h"
#include "RootNavigation.h"
#include "SignedInShell.h"
#include "UserSettings.h"
#include "VTRLog.h"
#include "WaitCeiling.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTest>

#include <algorithm>

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "AccessTok-Ann-x8Qv3rLw51"};

// Every Qt message written while it lives, passed on to the handler before it.
class CapturedMessages
{
public:
    CapturedMessages()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&CapturedMessages::handle);
    }
    ~CapturedMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        CapturedMessages* self = s_current;
        {
            QMutexLocker lock(&self->m_mutex);
            self->m_lines << message;
        }
        self->m_previous(type, context, message);
    }

    static inline CapturedMessages* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

struct SessionRig : AppRig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    FakeIngestionPeer ingestion{backend.peer()};

    explicit SessionRig(bool tokenKnown)
    {
        if (tokenKnown) {
            backend.addUser(kAnn);
        }
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        // Vantor's configuration comes from the same peer, sealed under the key, so the key is put to use.
        bundle.set(QStringLiteral("VantorConfigurationURL"), backend.peer().baseUrlString());
        bundle.set(QStringLiteral("VantorConfigurationKey"), ConfigFixture::keySetting());
        backend.peer().on("GET", "/api/public/config", PeerReply::json(200, ConfigFixture::sealedFixture()));
        // The adapters the app links upload to the same peer, with the document's keys.
        bundle.set(QStringLiteral("VantorIngestionURL"), backend.peer().baseUrlString());
        defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 1}};
        });
    }

    bool sent(const std::string& method, const std::string& path) const
    {
        const std::vector<RecordedRequest> requests = backend.peer().requests();
        return std::any_of(requests.begin(), requests.end(),
                           [&](const RecordedRequest& r) { return r.method == method && r.path == path; });
    }
};

} // namespace

class TestNoSecretsInLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionWritesNoSecret_data();
    void sessionWritesNoSecret();
};

void TestNoSecretsInLogs::sessionWritesNoSecret_data()
{
    QTest::addColumn<bool>("tokenKnown");
    QTest::newRow("backend knows the token") << true;
    QTest::newRow("backend refuses the token") << false;
}

void TestNoSecretsInLogs::sessionWritesNoSecret()
{
    QFETCH(bool, tokenKnown);
    auto vantorLines = std::make_shared<VTRCapturingLogSink>();
    VTRScopedLogSink scopedSink(vantorLines);
    CapturedMessages messages;

    SessionRig rig(tokenKnown);
    AppServices& services = rig.build().services();
    RootNavigation navigation(services);
    // No window, so no splash to report the age verdict: the person is an adult, and Vantor's set-up goes on.
    VTRCore::reportAdultVerdict(true);

    navigation.logIn();
    const QString idToken = FakeWebLogin::makeIdToken(
        {{QStringLiteral("sub"), qs(kAnn.userId)}, {QStringLiteral("email"), qs(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, qs(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(navigation.shell(), WaitCeiling::kMs);
    SignedInShell* shell = navigation.shell();
    shell->appeared();
    QTRY_VERIFY_WITH_TIMEOUT(shell->ready(), WaitCeiling::kMs);
    QCOMPARE(shell->userInfo()->hasUserInfo(), tokenKnown);

    shell->foodLogs()->logTextMeal(QStringLiteral("2 eggs"));
    // Without a profile the app has no uuid to log the meal under, and sends nothing.
    if (tokenKnown) {
        QTRY_VERIFY_WITH_TIMEOUT(rig.sent("POST", "/meal"), WaitCeiling::kMs);
    }
    QVERIFY(waitForNetworkIdle(services.apiSession.network()));
    QVERIFY(waitForQueuedCalls());
    // The backend stores the meal on its own thread, which may not have got that far when the request is seen.
    QTRY_COMPARE_WITH_TIMEOUT(rig.meals->record(kAnn).meals.size(), std::size_t(tokenKnown ? 1 : 0), WaitCeiling::kMs);

    services.userSettings.logout();
    QTRY_VERIFY_WITH_TIMEOUT(!navigation.shell(), WaitCeiling::kMs);
    QVERIFY(!services.userSettings.isLoggedIn());
    QVERIFY(waitForNetworkIdle(services.apiSession.network()));
    QVERIFY(waitForQueuedCalls());

    // The session did go through the backend with the token, so its absence below means something.
    bool sentToken = false;
    for (const RecordedRequest& request : rig.backend.peer().requests()) {
        sentToken = sentToken || request.header("Authorization") == "Bearer " + kAnn.accessToken;
    }
    QVERIFY(sentToken);
    QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
    const QList<VTRLogLine> vantorWritten = vantorLines->lines();
    QVERIFY(std::any_of(vantorWritten.cbegin(), vantorWritten.cend(), [](const VTRLogLine& line) {
        return line.message == QStringLiteral("Server config fetched");
    }));

    QStringList written = rig.console.lines() + messages.lines();
    for (const VTRLogLine& line : vantorWritten) {
        written << line.render(true);
    }
    for (const RecordingProductAnalytics::Capture& capture : rig.productAnalytics.captures()) {
        written << capture.event
                << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(capture.properties)).toJson());
    }
    QVERIFY(!written.isEmpty());

    // The id token whole and its payload and signature parts, each of which stands for it.
    const QByteArray aesKey = ConfigFixture::aesKey();
    QStringList secrets{qs(kAnn.accessToken),
                        idToken,
                        ConfigFixture::keySetting(),
                        QString::fromLatin1(aesKey.toBase64()),
                        QString::fromLatin1(aesKey.toHex()),
                        QString::fromLatin1(aesKey.toHex()).toUpper()};
    const QStringList parts = idToken.split(QLatin1Char('.'));
    secrets << parts.mid(1);
    // The outside services' keys that the configuration document carries and the adapters send.
    const VTRServerConfiguration document = ConfigFixture::expectedConfiguration();
    secrets << document.appsFlyer.sdkKey.value_or(QString()) << document.amplitude.applicationKey.value_or(QString())
            << document.datadog.clientToken.value_or(QString()) << document.singular.sdkKey.value_or(QString())
            << document.singular.sdkSecret.value_or(QString());
    // They were put to use: in the session with a profile, the attribution adapter's events reached the peer with
    // the dev key.
    const auto sentWithDevKey = [&rig, &document] {
        const std::vector<RecordedRequest> requests = rig.backend.peer().requests();
        return std::any_of(requests.cbegin(), requests.cend(), [&](const RecordedRequest& request) {
            return request.header("authentication") == document.appsFlyer.sdkKey->toStdString();
        });
    };
    if (tokenKnown) {
        QTRY_VERIFY_WITH_TIMEOUT(sentWithDevKey(), WaitCeiling::kMs);
    }
    QVERIFY(rig.ingestion.rejections().empty());
    for (const QString& line : written) {
        for (const QString& secret : secrets) {
            if (!secret.isEmpty()) {
                QVERIFY2(!line.contains(secret), qPrintable(line));
            }
        }
        QVERIFY2(!line.contains(QStringLiteral("Bearer "), Qt::CaseInsensitive), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestNoSecretsInLogs)
#include "tst_no_secrets_in_logs.moc"
