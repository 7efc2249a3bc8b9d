#pragma once

// Included by adapter modules (and tests) to make an adapter class findable by its qualified name.

#include "VTRAdapterRegistry.h"
#include "VTRAmplitude.h"
#include "VTRAppsFlyer.h"
#include "VTRConsentService.h"
#include "VTRCorvex.h"
#include "VTRCrashlytics.h"
#include "VTRDatadog.h"
#include "VTRFbAnalytics.h"
#include "VTRFbPerformance.h"
#include "VTRFbRemoteConfig.h"
#include "VTROneSignal.h"
#include "VTRSingular.h"

#include <type_traits>

namespace VTRAdapterRegistration {

// Every provider interface a wrapper links against.
template <typename... Providers> struct ProviderList
{
};
using AllProviders = ProviderList<VTRCorvexProvider, VTRAmplitudeProvider, VTRAppsFlyerProvider, VTRDatadogProvider,
                                  VTRFbAnalyticsProvider, VTRCrashlyticsProvider, VTRFbPerformanceProvider,
                                  VTRFbRemoteConfigProvider, VTRCMPProvider, VTROneSignalProvider, VTRSingularProvider>;

template <typename Adapter, typename... Providers>
VTRAdapterRegistry::Factories factoriesFor(ProviderList<Providers...>)
{
    VTRAdapterRegistry::Factories factories;
    (
        [&factories] {
            if constexpr (std::is_base_of_v<Providers, Adapter>) {
                factories[typeid(Providers)] = [] {
                    return std::static_pointer_cast<void>(std::shared_ptr<Providers>(std::make_shared<Adapter>()));
                };
            }
        }(),
        ...);
    return factories;
}

// Registers Adapter under qualifiedName ("<Module>.<Class>") with one factory per provider interface it
// implements. Adapter needs a constructor without arguments.
template <typename Adapter> void add(VTRAdapterRegistry& registry, const char* qualifiedName)
{
    static_assert(std::is_default_constructible_v<Adapter>, "adapters are created without arguments");
    registry.add(QString::fromUtf8(qualifiedName), factoriesFor<Adapter>(AllProviders{}));
}

// A static object of this type in an adapter's own library registers the adapter when the program starts.
template <typename Adapter> struct Registrar
{
    explicit Registrar(const char* qualifiedName) { add<Adapter>(VTRAdapterRegistry::process(), qualifiedName); }
};

} // namespace VTRAdapterRegistration

#define VTR_ADAPTER_CONCAT_INNER(a, b) a##b
#define VTR_ADAPTER_CONCAT(a, b) VTR_ADAPTER_CONCAT_INNER(a, b)

// In an adapter module's .cpp, at namespace scope:
//
//     VTR_REGISTER_ADAPTER(VTRAmplitudeAdapter, "VantorAmplitudeAdapter.VTRAmplitudeAdapter")
//
// The module's library must be linked whole-archive (vantor_link_adapters does that), or the linker drops the
// object file that holds the registration, since nothing else refers to it.
#define VTR_REGISTER_ADAPTER(AdapterClass, qualifiedName)                                                              \
    namespace {                                                                                                        \
    const VTRAdapterRegistration::Registrar<AdapterClass> VTR_ADAPTER_CONCAT(vtrAdapterRegistrar_,                     \
                                                                             __LINE__){qualifiedName};                 \
    }
