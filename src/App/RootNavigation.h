#pragma once

#include "OnboardingRouter.h"
#include "Presenter.h"
#include "SignedInShell.h"
#include "SplashViewModel.h"
#include "UserSettings.h"
#include "VTRDeveloperTools.h"
#include "VTRRatingCards.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct AppServices;

// What fills the window: the loading screen until the splash start-up has run, then the onboarding flow until the
// stored flag "isOnboardingCompleted" is set, then the login screen or, while signed in, the app. The flag is observed,
// so the write at the end of onboarding switches the screen. Each time onboarding is shown it gets a fresh router,
// whose analytics signals are forwarded to the product-analytics client here, in one place.
class RootNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the app")
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
    Q_PROPERTY(OnboardingRouter* onboardingRouter READ onboardingRouter NOTIFY onboardingRouterChanged)
    Q_PROPERTY(UserSettings* userSettings READ userSettings CONSTANT)
    Q_PROPERTY(SignedInShell* shell READ shell NOTIFY shellChanged)
    Q_PROPERTY(SplashViewModel* splash READ splash CONSTANT)
    Q_PROPERTY(QueuedPresenter* presenter READ presenter CONSTANT)
    // The rating cards Vantor shows, drawn over everything else; null in rigs without them.
    Q_PROPERTY(VTRCardStack* ratingCards READ ratingCards CONSTANT)
    // Vantor's tester badge (shown only in a tester build); null before Vantor is installed.
    Q_PROPERTY(VTRQADeviceIdBadge* testerBadge READ testerBadge CONSTANT)

public:
    explicit RootNavigation(AppServices& services, QObject* parent = nullptr);
    ~RootNavigation() override;

    bool onboardingCompleted() const { return m_onboardingCompleted; }
    OnboardingRouter* onboardingRouter() const { return m_router; }
    UserSettings* userSettings() const;
    // The signed-in shell while onboarding is completed and someone is signed in: made anew at each sign-in and
    // dropped at sign-out, so the next person starts with empty view models.
    SignedInShell* shell() const { return m_shell; }
    SplashViewModel* splash() const;
    QueuedPresenter* presenter() const;
    VTRCardStack* ratingCards() const;
    VTRQADeviceIdBadge* testerBadge() const;

    // The loading screen printed this when the splash start-up said the app may open.
    Q_INVOKABLE void reportReadyToOpen();

    // The login screen's button: a medium haptic, then the hosted login; what it delivers goes to UserSettings.
    // No in-progress state: every tap starts the login again, and the login it replaces ends silently, so two quick
    // taps make one sign-in and no failure.
    Q_INVOKABLE void logIn();

Q_SIGNALS:
    void onboardingCompletedChanged();
    void onboardingRouterChanged();
    void shellChanged();

private:
    void refresh();
    void createRouter();
    void updateShell();

    AppServices& m_services;
    bool m_onboardingCompleted = false;
    QPointer<OnboardingRouter> m_router;
    QPointer<SignedInShell> m_shell;
};
