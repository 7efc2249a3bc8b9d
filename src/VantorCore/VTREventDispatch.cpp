/*
 * Carries events from the track calls to the analytics services. A track call packs its data into
 * a job for the pending queue; when run, the job ends in deliverAdImpression() and dispatch() for
 * an ad impression, or in deliverLegacyEvent() for a name with ready properties. Both paths share
 * the send helpers, which skip a service whose function is not set. Typed events can vary by
 * destination and carry a first-use flag, while legacy events send one name and one map to each
 * chosen service.
 */
#include "VTREventDispatch.h"

#include "VTRCounters.h"
#include "VTRLog.h"

namespace {

const QString kIsFirstUse = QStringLiteral("is_first_use");

// A log detail describing properties without their values, should a tier that writes it ever be used.
QString describeKeys(const std::optional<QVariantMap>& properties)
{
    // Absent properties read "nil" and an empty map reads "[]", so the two can be told apart. Keys
    // a and b read "[a, b]".
    if (!properties) {
        return QStringLiteral("nil");
    }
    return QLatin1Char('[') + properties->keys().join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

VTREventDispatcher::VTREventDispatcher(PendingEventQueue& queue, VTRFirstUseRegistry& firstUse,
                                       VTREventServices services)
    : m_queue(queue), m_firstUse(firstUse), m_services(std::move(services))
{}

void VTREventDispatcher::track(const AdImpressionEvent& event)
{
    // The job owns a copy of the event, and copying does not count the impression again. It holds
    // a bare this pointer, so the dispatcher must still exist when the job runs.
    m_queue.submit(QStringLiteral("ad_impression"), [this, event] { deliverAdImpression(event); });
}

void VTREventDispatcher::track(VTREventKey key, const QVariantMap& properties)
{
    const QString name = rawText(key);
    // The target services are worked out now, at the track call, and not when the job runs.
    m_queue.submit(name, [this, name, properties, services = defaultTargetServices(key)] {
        deliverLegacyEvent(name, properties, services);
    });
}

void VTREventDispatcher::track(VTREventKey key, const std::optional<VTREventParams>& params)
{
    const QString name = rawText(key);
    std::optional<QVariantMap> properties;
    if (params) {
        // Converted before queuing, so the job holds finished properties. Absent params stay
        // absent and do not become an empty map.
        properties = toProperties(*params);
    }
    m_queue.submit(name, [this, name, properties, services = defaultTargetServices(key)] {
        deliverLegacyEvent(name, properties, services);
    });
}

void VTREventDispatcher::trackRawEvent(const QString& name, const std::optional<QVariantMap>& properties,
                                       const QList<TargetService>& targetServices)
{
    m_queue.submit(name,
                   [this, name, properties, targetServices] { deliverLegacyEvent(name, properties, targetServices); });
}

void VTREventDispatcher::dispatch(const VTREvent& event, const QList<VTREventDestination>& destinations)
{
    // Registered once per dispatch, before any destination and also when there is none, so the answer is that of
    // the moment of delivery.
    std::optional<bool> firstUse;
    if (const auto* trackable = dynamic_cast<const VTRFirstUseTrackable*>(&event)) {
        firstUse = m_firstUse.markFirstUse(trackable->firstUseToken());
    }

    // Private details at tiers that are never written: neither is built in practice.
    VTRLog::logDetails(VTRLogTier::Info, "Dispatch event",
                       [&] { return event.key() + QStringLiteral(" → ") + describe(destinations); });
    VTRLog::logDetails(VTRLogTier::Debug, "Event properties", [&] { return describeKeys(event.properties()); });

    const auto parametersFor = [&](VTREventDestination destination) {
        QVariantMap parameters = event.parameters(destination);
        if (firstUse) {
            // insert() replaces an existing entry, so this flag wins over an event parameter with
            // the same name.
            parameters.insert(kIsFirstUse, *firstUse);
        }
        return parameters;
    };
    // Encoded once and shared (the map is copied on write only) unless the event gives each destination its own.
    std::optional<QVariantMap> shared;
    if (!event.parametersVaryByDestination() && !destinations.isEmpty()) {
        // Any destination would do here, since the event has said its parameters do not vary.
        shared = parametersFor(destinations.first());
    }

    // Walking the fixed list gives one sending order whatever the order of the argument, and a
    // destination listed twice is still served once.
    for (const VTREventDestination destination : kVTREventDestinations) {
        if (!destinations.contains(destination)) {
            continue;
        }
        // The name is asked for per destination even when the parameters are shared.
        const QString name = event.name(destination);
        const QVariantMap parameters = shared ? *shared : parametersFor(destination);
        switch (destination) {
        case VTREventDestination::corvex:
            sendToCorvex(name, parameters);
            break;
        case VTREventDestination::amplitude:
            send(m_services.amplitudeTrack, name, parameters);
            break;
        case VTREventDestination::appsFlyer:
            send(m_services.appsFlyerLogEvent, name, parameters);
            break;
        case VTREventDestination::firebase:
            sendToFirebase(name, parameters);
            break;
        }
    }
}

void VTREventDispatcher::deliverAdImpression(const AdImpressionEvent& event)
{
    // This goes first, so firebase gets "ad_impression_trigger" before any "ad_impression" below.
    dispatch(event, event.destinations());
    // AdMob reports its own impressions to the backend analytics; any other mediation gets the standard one.
    if (event.mediationSource().value_or(QString()).contains(QStringLiteral("admob"), Qt::CaseSensitive)) {
        return;
    }
    sendToFirebase(QStringLiteral("ad_impression"), event.adRevenueParameters());
}

void VTREventDispatcher::deliverLegacyEvent(const QString& name, const std::optional<QVariantMap>& properties,
                                            const QList<TargetService>& targetServices)
{
    VTRLog::logDetails(VTRLogTier::Debug, "Legacy event properties", [&] { return describeKeys(properties); });

    // The checks fix the sending order, and a service listed twice gets the event once. No
    // first-use flag is added on this path.
    if (targetServices.contains(TargetService::amplitude)) {
        send(m_services.amplitudeTrack, name, properties);
    }
    if (targetServices.contains(TargetService::firebase)) {
        sendToFirebase(name, properties);
    }
    if (targetServices.contains(TargetService::appsFlyer)) {
        send(m_services.appsFlyerLogEvent, name, properties);
    }
    if (targetServices.contains(TargetService::corvex)) {
        sendToCorvex(name, properties);
    }
}

void VTREventDispatcher::sendToCorvex(const QString& name, const std::optional<QVariantMap>& parameters)
{
    if (!m_services.corvexPulse) {
        return;
    }
    // The job copies the function, name and parameters, so it can run after this call has
    // returned.
    std::function<void()> job = [pulse = m_services.corvexPulse, name, parameters] { pulse(name, parameters); };
    if (m_services.runDetached) {
        m_services.runDetached(std::move(job));
    } else {
        // Without a runner the send happens at once, on the calling thread.
        job();
    }
}

void VTREventDispatcher::sendToFirebase(const QString& name, const std::optional<QVariantMap>& parameters)
{
    if (!m_services.firebaseLog) {
        return;
    }
    std::function<void()> log = [log = m_services.firebaseLog, name, parameters] { log(name, parameters); };
    if (m_services.collectionGate) {
        // The gate receives the send as a function, so the event goes out only when the gate calls
        // it.
        m_services.collectionGate(name, std::move(log));
    } else {
        log();
    }
}

void VTREventDispatcher::send(const VTREventServices::Send& service, const QString& name,
                              const std::optional<QVariantMap>& parameters)
{
    // Calling an empty std::function would throw std::bad_function_call, so a service that is not
    // set is skipped.
    if (service) {
        service(name, parameters);
    }
}
