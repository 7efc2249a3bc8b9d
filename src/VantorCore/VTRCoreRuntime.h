#pragma once

// Internal to the core: what VTRCore keeps for the process once the host has installed its services. Nothing
// outside VTRCore's own files includes this header.

#include "VTRAdultVerdict.h"
#include "VTRCollectionGate.h"
#include "VTRConsentService.h"
#include "VTRCoreEnvironment.h"
#include "VTRCounters.h"
#include "VTRDeveloperTools.h"
#include "VTRDeviceIdProvider.h"
#include "VTREventDispatch.h"
#include "VTRForceUpdate.h"
#include "VTRPendingEventQueue.h"
#include "VTRRating.h"
#include "VTRRatingStore.h"
#include "VTRTrackingPermissionService.h"

#include <QObject>

#include <atomic>
#include <mutex>

// The one set of event, consent and identity pieces of the process, wired to the host's services. Built on the main
// thread by VTRCore::install() (the gate's timer and the context object live there) and never rebuilt while the app
// runs. Members are declared in the order they depend on each other: the dispatcher needs the queue, the first-use
// registry and the gate; the consent and tracking-permission services report answers through the dispatcher.
struct VTRCoreRuntime
{
    explicit VTRCoreRuntime(const VTRCoreEnvironment& environment);
    VTRCoreRuntime(const VTRCoreRuntime&) = delete;
    VTRCoreRuntime& operator=(const VTRCoreRuntime&) = delete;

    // Queues a "consent_response" event for an answer to the tracking prompt or the consent form.
    void reportConsent(VTRConsentSource source, bool consentGranted);

    VTRCoreEnvironment environment;
    PendingEventQueue queue;
    VTRCounterStore counters;
    AdSessionStore adSession;
    VTRFirstUseRegistry firstUse;
    VTRAppVersionMarker versions;
    VTRCollectionGate gate;
    VTREventDispatcher dispatcher;
    VTRConsentService consent;
    VTRTrackingPermissionService att;
    VTRDeviceIdProvider deviceIds;
    // The rating prompt's counters and flow, the forced update and the tester badge, all used on the main thread.
    VTRRatingStore ratingStore;
    VTRRating rating;
    VTRForceUpdate forceUpdate;

    // Lives on the main thread: set-up is started as an event to it, and the became-active handler is bound to it,
    // so neither outlives the runtime.
    QObject mainThread;
    // Set from the moment setup() accepts a call until its sequence has finished.
    std::atomic<bool> setupRunning{false};
    // The became-active handler is registered once.
    std::once_flag activationObserved;
    // Wakes a set-up held for the host's age verdict; lives on the main thread.
    VTRAdultVerdictSignal adultVerdict;
    VTRQADeviceIdBadge testerBadge;
};
