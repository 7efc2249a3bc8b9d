/*
 * Keeps the library's process-wide state in atomic slots and builds the runtime that its services
 * live in. install() creates one VTRCoreRuntime from the environment, then the configuration
 * service, then the identifier source for Corvex. The accessors load or swap a slot, and before
 * install() they answer null, false or an empty value unless a setter has filled it. Pointers
 * handed out share ownership, so they stay valid after a slot is replaced or reset.
 */
#include "VTRCore.h"

#include "AppImages.h"
#include "KeychainWorker.h"

#include "VTRConfigurationClient.h"
#include "VTRCoreRuntime.h"
#include "VTRCorvex.h"
#include "VTREventCatalogue.h"
#include "VTRFieldDecryption.h"
#include "VTRLog.h"
#include "VTRServerConfiguration.h"

#include <QCoreApplication>

#include <atomic>

namespace {

// Process-wide, never freed. Each slot is swapped atomically as one pointer, so a reader holds either the old or
// the new value in full, and keeps it alive for as long as it uses it.
std::atomic<std::shared_ptr<const VTRServerConfiguration>> storedServerConfig;
std::atomic<std::shared_ptr<VTRCoreDelegate>> storedDelegate;
std::atomic<std::shared_ptr<VTRDynamicLinksDelegate>> storedDynamicLinksDelegate;
std::atomic<std::shared_ptr<ServerConfigProvider>> storedServerConfigService;
// False stands both for no verdict yet and for a verdict of not adult.
std::atomic<bool> storedAdultVerdict{false};

// The pieces install() builds. Allocated once and never destroyed: they refer to services that main() owns, and a
// static destructor would run after main() has returned and destroyed them.
std::atomic<std::shared_ptr<VTRCoreRuntime>>& installedRuntime()
{
    static auto* slot = new std::atomic<std::shared_ptr<VTRCoreRuntime>>();
    return *slot;
}

// The configuration client together with the decryptor it reads the credentials through.
struct OwnedConfigService
{
    OwnedConfigService(QNetworkAccessManager& network, const AppBundle& bundle)
        : decryptor(bundle), service(network, bundle, decryptor)
    {}

    // Declared before the service because members are built in declaration order and the service's
    // constructor receives it; it is also destroyed after the service.
    Decryptor decryptor;
    ServerConfigService service;
};

} // namespace

// Members are passed on to others (counters to adSession, gate to dispatcher, consent to att), so
// each has to be declared in the class before its users. The callbacks capture this, which ties
// them to the runtime's lifetime and address.
VTRCoreRuntime::VTRCoreRuntime(const VTRCoreEnvironment& environment)
    : environment(environment), counters(environment.standardStore), adSession(counters), firstUse(counters),
      versions(counters), gate(environment.bundle, environment.standardStore, environment.clock),
      dispatcher(queue, firstUse, VTREventServices::wrappers(gate)),
      consent([this](VTRConsentSource source, bool granted) { reportConsent(source, granted); }),
      att(environment.trackingAuthorization, environment.lifecycle, environment.bundle, consent, gate,
          [this](VTRConsentSource source, bool granted) { reportConsent(source, granted); }),
      deviceIds(environment.keychain.store(), environment.bundle), ratingStore(environment.standardStore),
      rating(VTRRating::Services{ratingStore, environment.clock, environment.urlOpener,
                                 [this](const ReviewGatingEvent& event) { dispatcher.track(event); },
                                 [] {
                                     // Looked up on each call, so a configuration that arrives
                                     // after construction is seen; the local pointer keeps it
                                     // alive while storePage is copied.
                                     const std::shared_ptr<const VTRServerConfiguration> configuration =
                                         VTRCore::serverConfig();
                                     return configuration ? configuration->storePage : std::nullopt;
                                 },
                                 [this] { return AppImages::primaryIcon(this->environment.bundle); }}),
      forceUpdate(VTRForceUpdate::Services{environment.presenter, environment.urlOpener, environment.lifecycle,
                                           environment.clock, environment.bundle}),
      testerBadge(environment.clock, environment.haptics)
{}

void VTRCoreRuntime::reportConsent(VTRConsentSource source, bool consentGranted)
{
    dispatcher.track(
        ConsentResponseEvent(source == VTRConsentSource::att ? ConsentType::att : ConsentType::cmp, consentGranted));
}

void VTRCore::install(const VTRCoreEnvironment& environment)
{
    if (installedRuntime().load()) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core already installed, ignored");
        return;
    }
    auto runtime = std::make_shared<VTRCoreRuntime>(environment);
    std::shared_ptr<VTRCoreRuntime> none;
    // Two threads can both pass the check above; only the one that still finds null here wins, and
    // the other's runtime is released on return. The services are set after this point, so a
    // losing call replaces nothing.
    if (!installedRuntime().compare_exchange_strong(none, runtime)) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core already installed, ignored");
        return;
    }

    auto config = std::make_shared<OwnedConfigService>(environment.network, environment.bundle);
    // The aliasing pointer addresses the service but owns the whole OwnedConfigService, so the
    // decryptor lives as long as the service is in use. This overwrites a service set earlier, so
    // a substitute has to be set after install().
    setServerConfigService(std::shared_ptr<ServerConfigProvider>(config, &config->service));

    // The Corvex wrapper reads the identifier on every call, also for pulses sent before set-up.
    VTRCorvex::setDeviceIdSource([weak = std::weak_ptr<VTRCoreRuntime>(runtime)] {
        // The weak pointer lets the runtime go even while the wrapper still holds this callback;
        // the identifier is then empty.
        const std::shared_ptr<VTRCoreRuntime> current = weak.lock();
        return current ? current->deviceIds.deviceId() : QString();
    });
}

bool VTRCore::isInstalled()
{
    return runtime() != nullptr;
}

bool VTRCore::isSetupRunning()
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    return current && current->setupRunning.load();
}

void VTRCore::resetForTesting()
{
    // The slot is emptied first, while previous keeps the old runtime alive until its posted
    // events are removed.
    if (const std::shared_ptr<VTRCoreRuntime> previous = installedRuntime().exchange(nullptr)) {
        // A set-up start still waiting in the event loop holds the runtime; it must not run on the next test's.
        QCoreApplication::removePostedEvents(&previous->mainThread);
    }
    storedServerConfig.store(nullptr);
    storedDelegate.store(nullptr);
    storedDynamicLinksDelegate.store(nullptr);
    storedServerConfigService.store(nullptr);
    storedAdultVerdict = false;
    VTRCorvex::setDeviceIdSource({});
}

void VTRCore::reportAdultVerdict(bool isAdult)
{
    // exchange() returns the former value, so only a change to true goes on: false to true
    // signals, a second true does not, and true to false is stored silently. A verdict given
    // before install() is kept for hasAdultVerdict() but sends no signal.
    if (storedAdultVerdict.exchange(isAdult) == isAdult || !isAdult) {
        return;
    }
    if (const std::shared_ptr<VTRCoreRuntime> current = runtime()) {
        // Queued, so the signal is emitted from the event loop of the thread adultVerdict lives
        // in, whichever thread reports. The captured pointer keeps the runtime alive until then.
        QMetaObject::invokeMethod(
            &current->adultVerdict, [current] { Q_EMIT current->adultVerdict.adultReported(); }, Qt::QueuedConnection);
    }
}

bool VTRCore::hasAdultVerdict()
{
    return storedAdultVerdict;
}

std::shared_ptr<VTRCoreRuntime> VTRCore::runtime()
{
    return installedRuntime().load();
}

std::shared_ptr<VTREventDispatcher> VTRCore::eventDispatcher()
{
    std::shared_ptr<VTRCoreRuntime> current = runtime();
    // Shares ownership of the whole runtime, because the dispatcher was built on its queue,
    // firstUse and gate.
    return current ? std::shared_ptr<VTREventDispatcher>(current, &current->dispatcher) : nullptr;
}

std::shared_ptr<AdSessionStore> VTRCore::adSessionStore()
{
    std::shared_ptr<VTRCoreRuntime> current = runtime();
    return current ? std::shared_ptr<AdSessionStore>(current, &current->adSession) : nullptr;
}

// Only logs the key; the event is not kept for a later install().
void VTRCore::dropBeforeInstall(const QString& key)
{
    VTRLog::logDetails(VTRLogTier::Warning, "Event dropped, Vantor Core not installed", [&] { return key; });
}

std::shared_ptr<const VTRServerConfiguration> VTRCore::serverConfig()
{
    return storedServerConfig.load();
}

void VTRCore::setServerConfig(VTRServerConfiguration configuration)
{
    storedServerConfig.store(std::make_shared<const VTRServerConfiguration>(std::move(configuration)));
}

VTRJSONValue::Object VTRCore::agConfig()
{
    // Loaded once, so the null check and the read concern the same object even if
    // setServerConfig() runs between them.
    const std::shared_ptr<const VTRServerConfiguration> configuration = serverConfig();
    return configuration ? configuration->agConfig.values : VTRJSONValue::Object();
}

std::shared_ptr<VTRCoreDelegate> VTRCore::delegate()
{
    return storedDelegate.load();
}

void VTRCore::setDelegate(std::shared_ptr<VTRCoreDelegate> delegate)
{
    storedDelegate.store(std::move(delegate));
}

std::shared_ptr<VTRDynamicLinksDelegate> VTRCore::dynamicLinksDelegate()
{
    return storedDynamicLinksDelegate.load();
}

void VTRCore::setDynamicLinksDelegate(std::shared_ptr<VTRDynamicLinksDelegate> delegate)
{
    storedDynamicLinksDelegate.store(std::move(delegate));
}

void VTRCore::storeDelegates(const VTRCoreConfiguration& configuration)
{
    // These are two separate stores, so a reader in between can see the new delegate beside the
    // old dynamic-links one. A null field clears its slot.
    setDelegate(configuration.delegate);
    setDynamicLinksDelegate(configuration.dynamicLinksDelegate);
}

std::shared_ptr<ServerConfigProvider> VTRCore::serverConfigService()
{
    return storedServerConfigService.load();
}

void VTRCore::setServerConfigService(std::shared_ptr<ServerConfigProvider> service)
{
    storedServerConfigService.store(std::move(service));
}
