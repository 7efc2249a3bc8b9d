/*
 * Decides at start-up whether analytics may collect, and tells the loading screen when that is
 * settled. onAppear() lets the work through once, and it then takes one of two paths. With a
 * screen to present on, a coroutine waits, runs the age check, raises hasCompletedInitialization
 * and sets the switches; without one, the switches are set at once from the state at hand and
 * readyToOpenApp follows on a later event-loop turn. Each path raises only its own flag, so
 * whoever waits for start-up has to watch both.
 */
#include "SplashViewModel.h"

#include "VTRCore.h"

#include "AppBundle.h"
#include "BackendServices.h"
#include "Clock.h"
#include "Console.h"
#include "DeclaredAgeRangeManager.h"
#include "ProductAnalyticsClient.h"
#include "SocialSdk.h"

#include <QMetaObject>
#include <QPointer>

SplashViewModel::SplashViewModel(Services services, QObject* parent) : QObject(parent), m_services(std::move(services))
{}

void SplashViewModel::onAppear()
{
    if (m_hasViewAppeared) {
        return;
    }
    // Raised before the signal and the work, so a slot that calls onAppear() again returns at
    // once.
    m_hasViewAppeared = true;
    Q_EMIT hasViewAppearedChanged();
    checkAgeVerificationAndInitializeSDKs();
}

// Has no guard of its own: the once-only rule lives in onAppear(), and a direct call runs the
// whole work again.
void SplashViewModel::checkAgeVerificationAndInitializeSDKs()
{
    Console& console = m_services.console;
    console.print(QStringLiteral("[SplashViewModel] checkAgeVerificationAndInitializeSDKs called"));

    // An unset callback counts as having no window and leads to the fallback path.
    const std::optional<QString> topScreen =
        m_services.topScreenName ? m_services.topScreenName() : std::optional<QString>();
    if (topScreen) {
        console.print(QStringLiteral("[SplashViewModel] Starting age verification with view controller: ") +
                      *topScreen);
        // The task is not kept; the coroutine goes on by itself after its first wait.
        verifyAndConfigure();
        return;
    }

    // Nowhere to show the age check's alert: no check now; the switches follow the stored or default state.
    console.print(QStringLiteral("[SplashViewModel] Could not get root view controller, using fallback"));
    configureAnalyticsSDKs();
    // Queued, so the flag changes only after onAppear() has returned and the switches are set.
    // With this object as context, the call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_services.console.print(QStringLiteral("[SplashViewModel] Fallback: setting readyToOpenApp = true"));
            if (!m_readyToOpenApp) {
                m_readyToOpenApp = true;
                Q_EMIT readyToOpenAppChanged();
            }
        },
        Qt::QueuedConnection);
}

QCoro::Task<> SplashViewModel::verifyAndConfigure()
{
    // A member coroutine holds only a bare `this`, which does not keep the object alive. The
    // QPointer shows after each wait whether members may still be touched.
    QPointer<SplashViewModel> self(this);
    DeclaredAgeRangeManager& ageRange = m_services.ageRange;
    co_await m_services.clock.sleep(kStartDelay);
    if (!self) {
        co_return;
    }
    m_services.console.print(QStringLiteral("[SplashViewModel] Task started, requesting age verification"));
    // The manager is not owned here and could go away during the check while this object lives on,
    // so it is watched separately.
    const QPointer<DeclaredAgeRangeManager> manager(&ageRange);
    const AgeVerificationState state = co_await ageRange.checkAgeVerification();
    // The switches read the manager's state: without it there is nothing to apply.
    if (!self || !manager) {
        co_return;
    }
    m_services.console.print(QStringLiteral("[SplashViewModel] Age verification completed: ") +
                             ageVerificationStateName(state));
    // Listeners connected directly run before the switches below are set, so this flag means the
    // age check has returned, not that analytics is configured.
    m_hasCompletedInitialization = true;
    Q_EMIT hasCompletedInitializationChanged();
    // The manager's state, not the returned one, decides: they agree unless a foreground refresh ran meanwhile.
    configureAnalyticsSDKs();
}

void SplashViewModel::configureAnalyticsSDKs()
{
    // Every state other than Adult counts as not adult, including one where no check has given a
    // result yet.
    const bool adult = m_services.ageRange.currentState() == AgeVerificationState::Adult;
    // Each switch is given the verdict explicitly, on or off, so a later call with another state
    // reverses an earlier one.
    m_services.social.setAutoLogAppEventsEnabled(adult);
    m_services.social.setAdvertiserIdCollectionEnabled(adult);
    m_services.backend.setAnalyticsCollectionEnabled(adult);
    m_services.backend.setPerformanceInstrumentationEnabled(adult);
    m_services.backend.setPerformanceDataCollectionEnabled(adult);
    VTRCore::reportAdultVerdict(adult);

    Console& console = m_services.console;
    if (adult) {
        setupProductAnalytics();
        console.print(QStringLiteral("[SplashViewModel] Performance monitoring enabled"));
    } else {
        console.print(QStringLiteral("[SplashViewModel] Analytics SDKs disabled - user is in minor mode"));
        console.print(QStringLiteral("[SplashViewModel] Performance monitoring disabled"));
        // Can reach the client without setUp() having been called before it, as it does when the
        // first verdict is not adult.
        m_services.analytics.optOut();
    }
}

std::optional<ProductAnalyticsConfig> SplashViewModel::productAnalyticsConfig(const AppBundle& bundle)
{
    // Only a missing key ends the attempt here; the form of the key is left to the client.
    const std::optional<QString> key = bundle.infoString(QString::fromLatin1(ProductAnalyticsKeys::projectKey));
    if (!key) {
        return std::nullopt;
    }
    ProductAnalyticsConfig config;
    config.projectKey = *key;
    // A missing host does not stop the configuration: it gives an empty URL, which is passed on
    // for the client to judge.
    config.host = QUrl(bundle.infoString(QString::fromLatin1(ProductAnalyticsKeys::host)).value_or(QString()));
    config.debugLogging = true;
    config.flushAt = 1;
    config.personProfiles = ProductAnalyticsConfig::PersonProfiles::Always;
    return config;
}

void SplashViewModel::setupProductAnalytics()
{
    const std::optional<ProductAnalyticsConfig> config = productAnalyticsConfig(m_services.bundle);
    // Without a key the client is neither set up nor opted out, even for an adult.
    if (!config) {
        return;
    }
    m_services.console.print(QStringLiteral("[SplashViewModel] Setting up product analytics"));
    // A key of the wrong shape or a host that is not https is refused by the client, which says why.
    m_services.analytics.setUp(*config);
}
