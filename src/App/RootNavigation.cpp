/*
 * Decides which top-level objects QML sees: a router while onboarding is unfinished, and a shell
 * once it is finished and someone is signed in. Two inputs drive this, the stored flag through
 * refresh and the login state through updateShell, and both compare the wanted state with the
 * present one, so repeated notifications do nothing. Router and shell are children of this object
 * and are replaced through deleteLater, because QML may still be using them. The remaining methods
 * hand out or call the shared services, which must outlive this object.
 */
#include "RootNavigation.h"

#include "AppServices.h"
#include "Console.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "OnboardingRouter.h"
#include "ProductAnalyticsClient.h"
#include "PushRegistration.h"
#include "StepCountReader.h"
#include "StoredKeys.h"
#include "VTRCore.h"
#include "VTREventCatalogue.h"
#include "WebLogin.h"

RootNavigation::RootNavigation(AppServices& services, QObject* parent) : QObject(parent), m_services(services)
{
    const QString key(SettingsKeys::onboardingCompleted);
    connect(&m_services.defaults, &KeyValueStore::changed, this, [this, key](const QString& changed) {
        if (changed == key) {
            // Queued: the write comes from inside the start button's own tap, which must finish before its page goes.
            QMetaObject::invokeMethod(this, &RootNavigation::refresh, Qt::QueuedConnection);
        }
    });
    // A flag that was never stored reads as false, so a first start begins with onboarding.
    m_onboardingCompleted = m_services.defaults.value(key).toBool();
    if (!m_onboardingCompleted) {
        createRouter();
    }
    connect(&m_services.userSettings, &UserSettings::isLoggedInChanged, this, &RootNavigation::updateShell);
    // The signal reports only later changes, so a person who is already signed in gets the shell
    // from this call.
    updateShell();
}

RootNavigation::~RootNavigation() = default;

void RootNavigation::refresh()
{
    const bool completed = m_services.defaults.value(QString(SettingsKeys::onboardingCompleted)).toBool();
    // Several writes may queue several calls; those that find the flag unchanged stop here, so a
    // running onboarding keeps its router and its progress.
    if (completed == m_onboardingCompleted) {
        return;
    }
    m_onboardingCompleted = completed;
    if (completed) {
        if (m_router) {
            m_router->deleteLater();
        }
        // Cleared at once, because the deferred deletion would leave the pointer set until the
        // event loop runs, and QML would read the old router again.
        m_router = nullptr;
    } else {
        createRouter();
    }
    // Both members hold their new values before either signal goes out, so a binding that reads
    // both sees a matching pair. The shell follows last.
    Q_EMIT onboardingRouterChanged();
    Q_EMIT onboardingCompletedChanged();
    updateShell();
}

void RootNavigation::updateShell()
{
    // Signing in during onboarding gives false here and makes no shell; the call at the end of
    // refresh makes it once the flag is set. Clearing the flag while signed in drops the shell in
    // the same way.
    const bool wanted = m_onboardingCompleted && m_services.userSettings.isLoggedIn();
    if (wanted == static_cast<bool>(m_shell)) {
        return;
    }
    if (wanted) {
        m_shell = new SignedInShell(m_services, this);
    } else {
        // Stopped now, deleted once QML has let go of it.
        m_shell->end();
        m_shell->deleteLater();
        m_shell = nullptr;
    }
    Q_EMIT shellChanged();
}

void RootNavigation::createRouter()
{
    // The lambdas below outlive this function. Capturing this reference by reference binds them to
    // the client itself and not to the local name, so they stay valid as long as the services do.
    ProductAnalyticsClient& analytics = m_services.productAnalytics;
    // The onboarding says it sent the answers only when the client really sends.
    const auto analyticsStarted = [&analytics] { return analytics.isSetUp() && !analytics.isOptedOut(); };
    // The health-access step asks the step reader, which lives for the whole process.
    StepCountReader& steps = m_services.steps;
    const auto requestHealthAuthorization = [&steps] { return steps.requestAuthorizationOnboarding(); };
    // Copied as a pointer that may be null; registering then does nothing.
    PushRegistration* push = m_services.push;
    const auto registerForRemoteNotifications = [push] {
        if (push) {
            push->registerForRemoteNotifications();
        }
    };
    // The services are given by position, so their order must match the struct's fields. The empty
    // braces leave the last one at its default.
    m_router = new OnboardingRouter(OnboardingRouter::Services{m_services.defaults,
                                                               m_services.clock,
                                                               m_services.haptics,
                                                               m_services.console,
                                                               analyticsStarted,
                                                               requestHealthAuthorization,
                                                               &m_services.notifications,
                                                               registerForRemoteNotifications,
                                                               &m_services.lifecycle,
                                                               {}},
                                    this);
    connect(m_router, &OnboardingRouter::screenAppeared, this,
            [&analytics](int, const QString& eventName) { analytics.capture(eventName); });
    connect(m_router, &OnboardingRouter::analyticsEvent, this,
            [&analytics](const QString& name, const QVariantMap& properties) { analytics.capture(name, properties); });
    // This signal and the next go to Vantor's tracking, not to the product-analytics client that
    // receives the two above.
    connect(m_router, &OnboardingRouter::onboardingCompleteEvent, this,
            [](int totalSteps) { VTRCore::track(OnboardingCompleteEvent(totalSteps)); });
    connect(m_router, &OnboardingRouter::onboardingProcessEvent, this,
            [](int stepNumber) { VTRCore::track(OnboardingProcessEvent(stepNumber)); });
}

UserSettings* RootNavigation::userSettings() const
{
    return &m_services.userSettings;
}

void RootNavigation::logIn()
{
    m_services.haptics.impact(HapticImpact::Medium);
    // The login ends at some later time, when the settings may already be gone. The callback holds
    // them weakly and does not capture this object, so a result can still arrive after the
    // navigation has been destroyed.
    QPointer<UserSettings> settings(&m_services.userSettings);
    m_services.webLogin.start([settings](const WebLoginResult& result) {
        // A tap while a login runs opens the login page again and ends the earlier login as superseded: that is no
        // failure of the person's sign-in, so it is not reported as one.
        if (!result.succeeded() && result.error.kind == WebLoginError::Kind::Superseded) {
            return;
        }
        if (settings) {
            settings->handleLoginResult(result);
        }
    });
}

SplashViewModel* RootNavigation::splash() const
{
    return &m_services.splash;
}

VTRCardStack* RootNavigation::ratingCards() const
{
    return m_services.ratingCards;
}

VTRQADeviceIdBadge* RootNavigation::testerBadge() const
{
    return VTRCore::testerBadge();
}

QueuedPresenter* RootNavigation::presenter() const
{
    return &m_services.presenter;
}

void RootNavigation::reportReadyToOpen()
{
    m_services.console.print(QStringLiteral("[AppLoadingView] App ready to open"));
}
