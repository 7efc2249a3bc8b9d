#pragma once

#include "OnboardingRouter.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct AppServices;

// What fills the window: the onboarding flow until the stored flag "isOnboardingCompleted" is set, then the app.
// The flag is observed, so the write at the end of onboarding switches the screen. Each time onboarding is shown it
// gets a fresh router, whose analytics signals are forwarded to the product-analytics client here, in one place.
class RootNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the app")
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
    Q_PROPERTY(OnboardingRouter* onboardingRouter READ onboardingRouter NOTIFY onboardingRouterChanged)

public:
    explicit RootNavigation(AppServices& services, QObject* parent = nullptr);
    ~RootNavigation() override;

    bool onboardingCompleted() const { return m_onboardingCompleted; }
    OnboardingRouter* onboardingRouter() const { return m_router; }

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
