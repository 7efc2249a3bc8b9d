#pragma once

#include "VTREvent.h"
#include "VTREventCatalogue.h"
#include "VTRLegacyEvents.h"
#include "VTRPendingEventQueue.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <concepts>
#include <functional>
#include <optional>

class VTRCollectionGate;
class VTRFirstUseRegistry;

// The outside services as event delivery reaches them. Each member stands for one wrapper operation; wrappers()
// binds them to the real wrappers, tests bind recorders. An unset member is a service nobody can reach: calls to it
// are skipped.
struct VTREventServices
{
    using Send = std::function<void(const QString& name, const std::optional<QVariantMap>& parameters)>;

    Send corvexPulse;       // VTRCorvex::pulse; called through runDetached, never awaited
    Send amplitudeTrack;    // VTRAmplitude::track
    Send appsFlyerLogEvent; // VTRAppsFlyer::logEvent
    Send firebaseLog;       // VTRFbAnalytics::log; only ever called as a send the collection gate runs
    // VTRCollectionGate::submit: runs the send at once or holds it. Unset: sends run at once.
    std::function<void(const QString& label, std::function<void()> send)> collectionGate;
    // Starts a job that nobody waits for (the Corvex sends). Unset: the job runs at once in place.
    std::function<void(std::function<void()>)> runDetached;

    // Every service bound to its wrapper, backend-analytics sends through `gate` (which must outlive every
    // delivery). Corvex pulses start as coroutines of their own on the application's main event loop (in place
    // when there is no application object), so a delivery never waits for one; the pulses of a burst of events are
    // started together, waking the loop once.
    static VTREventServices wrappers(VTRCollectionGate& gate);
};

// Event delivery: the tracking entry points that hand each event to the pending queue, and the three deliveries
// the queued actions run (typed dispatch, ad-impression delivery, untyped delivery). Keeps no state of its own; the
// queue, the first-use registry and every service must outlive it and every action it queued.
//
// Typed events serve corvex, amplitude, appsFlyer, firebase in that order, each at most once, under the name and
// parameters the event gives for it, plus "is_first_use" for a VTRFirstUseTrackable event. Untyped events serve
// amplitude, firebase, appsFlyer, corvex, each with the name and properties unchanged. Every backend-analytics send
// passes the collection gate. Deliveries run on the thread that runs the queued action.
class VTREventDispatcher
{
public:
    VTREventDispatcher(PendingEventQueue& queue, VTRFirstUseRegistry& firstUse, VTREventServices services);
    VTREventDispatcher(const VTREventDispatcher&) = delete;
    VTREventDispatcher& operator=(const VTREventDispatcher&) = delete;

    // Tracks a typed event under its key; the action dispatches a copy taken now to the event's destinations.
    template <typename Event>
    requires std::derived_from<Event, VTREvent> && std::copy_constructible<Event>
    void track(const Event& event)
    {
        m_queue.submit(event.key(), [this, event] { dispatch(event, event.destinations()); });
    }
    // An ad impression: the ad-impression delivery, under "ad_impression".
    void track(const AdImpressionEvent& event);
    // An untyped event named by the key's text, with the properties unchanged, to the key's default services.
    void track(VTREventKey key, const QVariantMap& properties);
    // The same with parameters given by well-known key, sent under their texts; absent parameters give absent
    // properties.
    void track(VTREventKey key, const std::optional<VTREventParams>& params);
    // An untyped event with the name, properties and services given.
    void trackRawEvent(const QString& name, const std::optional<QVariantMap>& properties,
                       const QList<TargetService>& targetServices);

    // The deliveries, as the queued actions run them.
    void dispatch(const VTREvent& event, const QList<VTREventDestination>& destinations);
    void deliverAdImpression(const AdImpressionEvent& event);
    void deliverLegacyEvent(const QString& name, const std::optional<QVariantMap>& properties,
                            const QList<TargetService>& targetServices);

private:
    void sendToCorvex(const QString& name, const std::optional<QVariantMap>& parameters);
    void sendToFirebase(const QString& name, const std::optional<QVariantMap>& parameters);
    static void send(const VTREventServices::Send& service, const QString& name,
                     const std::optional<QVariantMap>& parameters);

    PendingEventQueue& m_queue;
    VTRFirstUseRegistry& m_firstUse;
    VTREventServices m_services;
};
