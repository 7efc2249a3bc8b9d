#include "VTREventDispatch.h"

#include "VTRAmplitude.h"
#include "VTRAppsFlyer.h"
#include "VTRCollectionGate.h"
#include "VTRCorvex.h"
#include "VTRFbAnalytics.h"

#include <QCoreApplication>
#include <QMetaObject>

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
        if (!application) {
            job();
            return;
        }
        QMetaObject::invokeMethod(application, std::move(job), Qt::QueuedConnection);
    };
    return services;
}
