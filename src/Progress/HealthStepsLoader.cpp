#include "HealthStepsLoader.h"

#include "AppLifecycle.h"
#include "StepCountReader.h"

#include <QMetaObject>
#include <QPointer>

HealthStepsLoader::HealthStepsLoader(StepCountReader& reader, AppLifecycle& lifecycle, QObject* parent)
    : QObject(parent), m_reader(reader)
{
    connect(&lifecycle, &AppLifecycle::becameActive, this, [this] { reload(); });
}

HealthStepsLoader::~HealthStepsLoader()
{
    stopObserving();
}

void HealthStepsLoader::appeared()
{
    reload();
    startObserving();
}

void HealthStepsLoader::disappeared()
{
    stopObserving();
}

QCoro::Task<> HealthStepsLoader::reload()
{
    QPointer<HealthStepsLoader> self(this);
    StepCountReader& reader = m_reader;
    const bool connected = co_await reader.isHealthConnected();
    if (!self) {
        co_return;
    }
    self->setAuthorizationStatus(connected);
    if (!connected) {
        co_return;
    }
    const QList<StepsData> days = co_await reader.last7DaysStepCount();
    if (self) {
        self->setData(days);
    }
}

void HealthStepsLoader::startObserving()
{
    HealthStore& store = m_reader.store();
    if (m_observer || !store.isHealthDataAvailable() || !store.hasStepCountType()) {
        return;
    }
    // The store calls this on its own thread: it only asks for a reload here and lets the store go on at once.
    // stopObserving() runs before this object goes, so the store never calls it for a loader that is gone.
    m_observer = store.startStepObserver([this](std::function<void()> done) {
        QMetaObject::invokeMethod(
            this, [this] { reload(); }, Qt::QueuedConnection);
        done();
    });
}

void HealthStepsLoader::stopObserving()
{
    if (m_observer) {
        m_reader.store().stopStepObserver(*m_observer);
        m_observer.reset();
    }
}

void HealthStepsLoader::setAuthorizationStatus(bool connected)
{
    if (m_authorizationStatus != connected) {
        m_authorizationStatus = connected;
        Q_EMIT authorizationStatusChanged();
    }
}

void HealthStepsLoader::setData(const QList<StepsData>& data)
{
    if (m_data != data) {
        m_data = data;
        Q_EMIT dataChanged();
    }
}
