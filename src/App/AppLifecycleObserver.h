#pragma once

#include "DeclaredAgeRangeManager.h"

#include <QObject>

class AppLifecycle;
class Console;
class SocialSdk;

// Each time the app comes back to the front, refreshes the age-range verification and sets the social-platform
// SDK's automatic event logging and advertiser-id collection from the result (on only for an adult). The other
// analytics switches are set once at launch and are not touched here.
class AppLifecycleObserver final : public QObject
{
    Q_OBJECT

public:
    AppLifecycleObserver(AppLifecycle& lifecycle, DeclaredAgeRangeManager& ageRange, SocialSdk& socialSdk,
                         Console& console, QObject* parent = nullptr);

Q_SIGNALS:
    // After the switches were set for one activation, with the state the refresh returned.
    void rechecked(AgeVerificationState state);

private:
    QCoro::Task<> recheck();

    DeclaredAgeRangeManager& m_ageRange;
    SocialSdk& m_socialSdk;
    Console& m_console;
};
