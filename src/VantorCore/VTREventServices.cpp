#include "VTREventDispatch.h"

#include "VTRAmplitude.h"
#include "VTRAppsFlyer.h"
#include "VTRCollectionGate.h"
#include "VTRCorvex.h"
#include "VTRFbAnalytics.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Corvex pulses started from any thread, run in order on the application's event loop. A burst of events wakes the
// loop once: a run is posted only when the first job of a batch arrives.
class DetachedJobs
{
public:
    void post(QCoreApplication* application, std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
            // A run posted to an application that is gone never comes: post again.
            if (m_runPosted && m_postedTo == application) {
                return;
            }
            m_runPosted = true;
            m_postedTo = application;
        }
        QMetaObject::invokeMethod(
            application, [this] { runAll(); }, Qt::QueuedConnection);
    }

private:
    void runAll()
    {
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard lock(m_mutex);
            jobs.swap(m_jobs);
            m_runPosted = false;
        }
        for (std::function<void()>& job : jobs) {
            job();
            job = nullptr;
        }
    }

    std::mutex m_mutex;
    std::vector<std::function<void()>> m_jobs;
    bool m_runPosted = false;
    QPointer<QCoreApplication> m_postedTo;
};

DetachedJobs& detachedJobs()
{
    // Never destroyed: a run may still be posted when the process ends.
    static auto* jobs = new DetachedJobs;
    return *jobs;
}

} // namespace

// Kept apart from the dispatcher so that code driving the dispatcher with other services does not pull in the
// wrappers.
VTREventServices VTREventServices::wrappers(VTRCollectionGate& gate)
{
    VTREventServices services;
    services.corvexPulse = [](const QString& name, const std::optional<QVariantMap>& parameters) {
        // Started here and not awaited: the coroutine frame frees itself when the pulse is done.
        QCoro::Task<> pulse = VTRCorvex::pulse(name, parameters);
        Q_UNUSED(pulse)
    };
    services.amplitudeTrack = [](const QString& name, const std::optional<QVariantMap>& parameters) {
        VTRAmplitude::track(name, parameters);
    };
    services.appsFlyerLogEvent = [](const QString& name, const std::optional<QVariantMap>& parameters) {
        VTRAppsFlyer::logEvent(name, parameters);
    };
    services.firebaseLog = [](const QString& name, const std::optional<QVariantMap>& parameters) {
        VTRFbAnalytics::log(name, parameters);
    };
    services.collectionGate = [&gate](const QString& label, std::function<void()> send) {
        gate.submit(label, std::move(send));
    };
    services.runDetached = [](std::function<void()> job) {
        QCoreApplication* application = QCoreApplication::instance();
        // Without an adapter a pulse only notes its drop and never suspends: no reason to wake the event loop.
        if (!application || VTRCorvex::holdsFallback()) {
            job();
            return;
        }
        detachedJobs().post(application, std::move(job));
    };
    return services;
}
