/*
 * Turns each app activation into an age recheck, then sets two of the social SDK's tracking
 * switches from the outcome and announces it.
 */
#include "AppLifecycleObserver.h"

#include "AppLifecycle.h"
#include "Console.h"
#include "SocialSdk.h"

#include <QPointer>

AppLifecycleObserver::AppLifecycleObserver(AppLifecycle& lifecycle, DeclaredAgeRangeManager& ageRange,
                                           SocialSdk& socialSdk, Console& console, QObject* parent)
    : QObject(parent), m_ageRange(ageRange), m_socialSdk(socialSdk), m_console(console)
{
    // Each activation runs on its own; one waiting for the alert does not hold back the next.
    connect(&lifecycle, &AppLifecycle::becameActive, this, [this] { (void)recheck(); });
}

QCoro::Task<> AppLifecycleObserver::recheck()
{
    QPointer<AppLifecycleObserver> self(this);
    QPointer<DeclaredAgeRangeManager> manager(&m_ageRange);
    const AgeVerificationState state = co_await m_ageRange.refresh();
    if (!self || !manager)
        co_return;
    // Read again rather than taken from the refresh result: activations can overlap, so another
    // one may have changed the state during the wait. The switches follow the latest state; the
    // signal carries this refresh's own.
    const bool adult = m_ageRange.currentState() == AgeVerificationState::Adult;
    m_socialSdk.setAutoLogAppEventsEnabled(adult);
    m_socialSdk.setAdvertiserIdCollectionEnabled(adult);
    m_console.print(QStringLiteral("[AppLifecycleObserver] Age verification rechecked: ") +
                    ageVerificationStateName(state));
    Q_EMIT rechecked(state);
}
