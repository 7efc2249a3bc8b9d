#pragma once

#include "HealthStore.h"
#include "StepsData.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

class AppLifecycle;
class StepCountReader;

// Keeps a screen's copy of the week's steps current: whether step reading is connected and, while it is, the last
// seven days. It reloads when the screen appears, whenever the app becomes active again, and whenever the health
// store reports new step samples while the screen is shown. Reloads are not merged: each one writes what it read
// when it finishes. A reload that finds step reading not connected leaves the last list in place.
class HealthStepsLoader : public QObject
{
    Q_OBJECT

public:
    HealthStepsLoader(StepCountReader& reader, AppLifecycle& lifecycle, QObject* parent = nullptr);
    ~HealthStepsLoader() override;

    bool authorizationStatus() const { return m_authorizationStatus; }
    const QList<StepsData>& data() const { return m_data; }

    // The screen came into view: a reload, and the watch on new samples starts.
    void appeared();
    // The screen left: the watch stops.
    void disappeared();

    QCoro::Task<> reload();
    void startObserving();
    void stopObserving();
    bool isObserving() const { return m_observer.has_value(); }

    // What a screen's own action (the card's "Connect") found out.
    void setAuthorizationStatus(bool connected);
    void setData(const QList<StepsData>& data);

Q_SIGNALS:
    void authorizationStatusChanged();
    void dataChanged();

private:
    StepCountReader& m_reader;
    bool m_authorizationStatus = false;
    QList<StepsData> m_data;
    std::optional<HealthStore::ObserverId> m_observer;
};
