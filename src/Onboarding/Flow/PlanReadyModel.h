#pragma once

#include "UserOnboarding.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Haptics;
class KeyValueStore;

// What the plan-ready page shows of the computed plan (the goal block and the four daily recommendation cards)
// and its start action, which ends the onboarding by storing "isOnboardingCompleted".
class PlanReadyModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates it")

    Q_PROPERTY(QString goalHeading READ goalHeading CONSTANT)
    Q_PROPERTY(QString goalIcon READ goalIcon CONSTANT)
    Q_PROPERTY(QString goalValue READ goalValue CONSTANT)
    Q_PROPERTY(QString calories READ calories CONSTANT)
    Q_PROPERTY(QString protein READ protein CONSTANT)
    Q_PROPERTY(QString carbs READ carbs CONSTANT)
    Q_PROPERTY(QString fats READ fats CONSTANT)
    Q_PROPERTY(bool showSourcesSheet READ showSourcesSheet WRITE setShowSourcesSheet NOTIFY showSourcesSheetChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    static constexpr int kTotalSteps = 22;
    static constexpr int kDefaultWeeks = 12;

    struct Services
    {
        KeyValueStore& store;
        Haptics& haptics;
    };

    // `isCurrent` tells whether the page is still the one on screen; the start action does nothing otherwise.
    PlanReadyModel(const UserOnboarding& record, const QDateTime& now, Services services,
                   std::function<bool()> isCurrent, QObject* parent = nullptr);

    // The day `weeks` weeks after `now`, as "March 18" in `locale`.
    static QString targetDateText(const QDateTime& now, qint64 weeks, const QLocale& locale = QLocale());

    QString goalHeading() const { return m_goalHeading; }
    QString goalIcon() const { return m_goalIcon; } // "lose", "gain" or "maintain"
    QString goalValue() const { return m_goalValue; }
    QString calories() const { return m_calories; }
    QString protein() const { return m_protein; }
    QString carbs() const { return m_carbs; }
    QString fats() const { return m_fats; }
    bool showSourcesSheet() const { return m_showSourcesSheet; }
    void setShowSourcesSheet(bool show);
    bool started() const { return m_started; }

    // "Next": reports the start, plays a medium haptic, reports the finished onboarding and stores
    // "isOnboardingCompleted". Acts once, and only while the page is on screen.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void showSourcesSheetChanged();
    void startedChanged();
    // A product-analytics event without properties.
    void analyticsEvent(const QString& name, const QVariantMap& properties);
    // The in-house core's onboarding-complete event.
    void onboardingCompleteEvent(int totalSteps);

private:
    Services m_services;
    std::function<bool()> m_isCurrent;
    QString m_goalHeading;
    QString m_goalIcon;
    QString m_goalValue;
    QString m_calories;
    QString m_protein;
    QString m_carbs;
    QString m_fats;
    bool m_showSourcesSheet = false;
    bool m_started = false;
};
