#include "VTRCore.h"

#include "VTRConfigurationClient.h"
#include "VTRServerConfiguration.h"

#include <atomic>

namespace {

// Process-wide, never freed. Each slot is swapped atomically as one pointer, so a reader holds either the old or
// the new value in full, and keeps it alive for as long as it uses it.
std::atomic<std::shared_ptr<const VTRServerConfiguration>> storedServerConfig;
std::atomic<std::shared_ptr<VTRCoreDelegate>> storedDelegate;
std::atomic<std::shared_ptr<VTRDynamicLinksDelegate>> storedDynamicLinksDelegate;
std::atomic<std::shared_ptr<ServerConfigProvider>> storedServerConfigService;

} // namespace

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
