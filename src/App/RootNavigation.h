#pragma once

#include "OnboardingRouter.h"
#include "Presenter.h"
#include "SplashViewModel.h"
#include "UserSettings.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct AppServices;

// What fills the window: the loading screen until the splash start-up has run, then the onboarding flow until the stored flag "isOnboardingCompleted" is set, then the login
// screen or, while signed in, the app. The flag is observed, so the write at the end of onboarding switches the
// screen. Each time onboarding is shown it gets a fresh router, whose analytics signals are forwarded to the
// product-analytics client here, in one place.
class RootNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the app")
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
    Q_PROPERTY(OnboardingRouter* onboardingRouter READ onboardingRouter NOTIFY onboardingRouterChanged)
    Q_PROPERTY(UserSettings* userSettings READ userSettings CONSTANT)
    Q_PROPERTY(SplashViewModel* splash READ splash CONSTANT)
    Q_PROPERTY(QueuedPresenter* presenter READ presenter CONSTANT)

public:
    explicit RootNavigation(AppServices& services, QObject* parent = nullptr);
    ~RootNavigation() override;

    bool onboardingCompleted() const { return m_onboardingCompleted; }
    OnboardingRouter* onboardingRouter() const { return m_router; }
    UserSettings* userSettings() const;
    SplashViewModel* splash() const;
    QueuedPresenter* presenter() const;

    // The loading screen printed this when the splash start-up said the app may open.
    Q_INVOKABLE void reportReadyToOpen();

    // The login screen's button: a medium haptic, then the hosted login; whatever it delivers goes to UserSettings.
    // No in-progress state: every tap starts the login again.
    Q_INVOKABLE void logIn();

Q_SIGNALS:
    void onboardingCompletedChanged();
    void onboardingRouterChanged();

private:
    void refresh();
    void createRouter();

    AppServices& m_services;
    bool m_onboardingCompleted = false;
    QPointer<OnboardingRouter> m_router;
};
