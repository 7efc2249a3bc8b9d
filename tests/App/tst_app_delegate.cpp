/*
 * Drives the launch sequence over fakes and compares what each collaborator recorded: the console
 * line chosen from the bundle's API_URL, one call each on the social SDK and the backend, and the
 * Vantor log. A separate test builds the Vantor configuration directly and checks its values
 * without launching.
 */
#include "AppDelegate.h"
#include "CapturingConsole.h"
#include "FakeAppBundle.h"
#include "FakeBackendServices.h"
#include "FakeSocialSdk.h"
#include "VTRLog.h"

#include <QTest>

namespace {

// The launch call and the configuration both take a links delegate; this one ignores what it
// receives, since neither test delivers a link.
class NoLinks final : public VTRDynamicLinksDelegate
{
public:
    void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams>) override {}
};

} // namespace

// The launch sequence: its console line, the order of the outside clients and the Vantor configuration it passes.
class AppDelegateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launchSequence_data()
    {
        QTest::addColumn<QVariant>("apiUrl");
        QTest::addColumn<QString>("line");
        QTest::newRow("set") << QVariant(QStringLiteral("https://api.example.com")) << QStringLiteral("API URL: https://api.example.com");
        QTest::newRow("missing") << QVariant() << QStringLiteral("API URL is not set");
        // A Boolean under API_URL is present but of the wrong type, so it has to give the same
        // line as an absent key.
        QTest::newRow("not text") << QVariant(true) << QStringLiteral("API URL is not set");
    }

    void launchSequence()
    {
        QFETCH(QVariant, apiUrl);
        QFETCH(QString, line);
        FakeAppBundle bundle;
        // An invalid QVariant leaves the key out of the bundle altogether, so the "missing" row
        // tests absence and not an empty value.
        if (apiUrl.isValid()) {
            bundle.set(QStringLiteral("API_URL"), apiUrl);
        }
        CapturingConsole console;
        FakeSocialSdk social;
        FakeBackendServices backend;
        const auto vantorLog = std::make_shared<VTRCapturingLogSink>();
        // Has to be in place before the launch call, or the set-up message compared at the end
        // would not be captured.
        const VTRScopedLogSink scopedLog(vantorLog);

        const auto delegate = std::make_shared<AppDelegate>(AppDelegate::Services{bundle, console, social, backend});
        QVERIFY(AppDelegate::didFinishLaunching(delegate, std::nullopt, std::make_shared<NoLinks>()));

        QCOMPARE(console.lines(), QStringList{line});
        QCOMPARE(social.calls(), QStringList{QStringLiteral("launch")});
        QCOMPARE(backend.calls(), QStringList{QStringLiteral("configure")});
        // Vantor was asked to set up (here without its services installed, which it reports and ignores).
        QStringList messages;
        for (const VTRLogLine& logLine : vantorLog->lines()) {
            messages << logLine.message;
        }
        QCOMPARE(messages, QStringList{QStringLiteral("Vantor Core setup called before install, ignored")});
    }

    void vantorConfigurationAsksForTrackingAndReleasesAfterEightSeconds()
    {
        auto links = std::make_shared<NoLinks>();
        const QVariantMap options{{QStringLiteral("url"), QStringLiteral("platewise://open")}};
        const VTRCoreConfiguration configuration = AppDelegate::vantorConfiguration(nullptr, links, options);
        QVERIFY(configuration.autoRequestsATT);
        QCOMPARE(configuration.attReleaseTimeout.count(), 8.0);
        // Compares pointers: the configuration must carry the very delegate passed in.
        QCOMPARE(configuration.dynamicLinksDelegate, std::shared_ptr<VTRDynamicLinksDelegate>(links));
        QCOMPARE(configuration.launchOptions, std::optional<QVariantMap>(options));
    }
};

QTEST_GUILESS_MAIN(AppDelegateTest)
#include "tst_app_delegate.moc"
