#pragma once

#include "VTRCoreConfiguration.h"
#include "VTRJSONValue.h"

#include <memory>

struct VTRServerConfiguration;
class ServerConfigProvider;

// Vantor's static entry point for the host app. Vantor keeps its state for the whole process: the delegates of
// the last set-up, the last configuration fetched from the configuration service and the client that fetches it.
// Set-up writes this state; the services, the rating flow and the forced update read it, from any thread.
//
// Every value is published whole: a reader on another thread sees either the previous value or the new one, never
// a value half replaced.
class VTRCore
{
public:
    VTRCore() = delete;

    // The last configuration fetched; null until the first fetch has completed. Never changes once returned.
    static std::shared_ptr<const VTRServerConfiguration> serverConfig();
    // Stores a fetched configuration, replacing the previous one. Nothing ever clears it.
    static void setServerConfig(VTRServerConfiguration configuration);
    // The remote values of the stored configuration; empty while none has been fetched.
    static VTRJSONValue::Object agConfig();

    static std::shared_ptr<VTRCoreDelegate> delegate();
    static void setDelegate(std::shared_ptr<VTRCoreDelegate> delegate);
    static std::shared_ptr<VTRDynamicLinksDelegate> dynamicLinksDelegate();
    static void setDynamicLinksDelegate(std::shared_ptr<VTRDynamicLinksDelegate> delegate);
    // Replaces both stored delegates with those of `configuration`, absent ones included.
    static void storeDelegates(const VTRCoreConfiguration& configuration);

    // The configuration-service client set-up fetches with; null until one is installed. It is built from
    // services the host creates (network access, bundle, decryptor), so the host or set-up installs it once.
    static std::shared_ptr<ServerConfigProvider> serverConfigService();
    static void setServerConfigService(std::shared_ptr<ServerConfigProvider> service);
};
