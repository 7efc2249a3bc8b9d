#pragma once

#include "VTRCoreConfiguration.h"

#include <QVariantMap>

#include <memory>
#include <optional>

class AppBundle;
class BackendServices;
class Console;
class SocialSdk;

// The launch sequence: what the app starts once the platform has launched it, in a fixed order, before the first
// screen asks for anything. It is also Vantor's delegate, which takes no action when set-up has finished.
class AppDelegate final : public VTRCoreDelegate
{
public:
    struct Services
    {
        const AppBundle& bundle;
        Console& console;
        SocialSdk& social;
        BackendServices& backend;
    };

    explicit AppDelegate(const Services& services) : m_services(services) {}

    // Prints the backend address, forwards the launch to the social-platform hook, configures the
    // backend-as-a-service client and starts Vantor's set-up (which returns at once). Always true.
    // `self` is this delegate as Vantor will hold it; `links` receives attribution deep links.
    static bool didFinishLaunching(const std::shared_ptr<AppDelegate>& self,
                                   const std::optional<QVariantMap>& launchOptions,
                                   std::shared_ptr<VTRDynamicLinksDelegate> links);

    // Vantor's delegate: nothing to do when its set-up ends.
    QCoro::Task<> didFinishSetup() override;

    // The Vantor configuration the launch passes.
    static VTRCoreConfiguration vantorConfiguration(std::shared_ptr<VTRCoreDelegate> delegate,
                                                    std::shared_ptr<VTRDynamicLinksDelegate> links,
                                                    const std::optional<QVariantMap>& launchOptions);

private:
    Services m_services;
};
