#include "AppDelegate.h"

#include "AppBundle.h"
#include "BackendServices.h"
#include "Console.h"
#include "SocialSdk.h"
#include "VTRCore.h"

bool AppDelegate::didFinishLaunching(const std::shared_ptr<AppDelegate>& self,
                                     const std::optional<QVariantMap>& launchOptions,
                                     std::shared_ptr<VTRDynamicLinksDelegate> links)
{
    const Services& services = self->m_services;
    const auto apiUrl = services.bundle.infoString(QStringLiteral("API_URL"));
    services.console.print(apiUrl ? QStringLiteral("API URL: ") + *apiUrl : QStringLiteral("API URL is not set"));

    services.social.applicationDidFinishLaunching(launchOptions.value_or(QVariantMap()));
    // Foreground presentation of notifications is asked of AppCallbacks by the notification presenter that main()
    // builds, so there is no delegate to install here.
    services.backend.configure();

    VTRCore::setup(vantorConfiguration(self, std::move(links), launchOptions));
    return true;
}

VTRCoreConfiguration AppDelegate::vantorConfiguration(std::shared_ptr<VTRCoreDelegate> delegate,
                                                      std::shared_ptr<VTRDynamicLinksDelegate> links,
                                                      const std::optional<QVariantMap>& launchOptions)
{
    VTRCoreConfiguration configuration;
    configuration.launchOptions = launchOptions;
    configuration.delegate = std::move(delegate);
    configuration.dynamicLinksDelegate = std::move(links);
    configuration.autoRequestsATT = true;
    configuration.attReleaseTimeout = std::chrono::duration<double>(8.0);
    // The splash reports the age verdict; until it says "adult" no outside tracker starts.
    configuration.holdsTrackersUntilAdult = true;
    return configuration;
}

// The configuration has been fetched and the device identifier read: the first forced-update check of the launch,
// and the tester badge in a tester build.
QCoro::Task<> AppDelegate::didFinishSetup()
{
    VTRCore::checkForceUpdate();
    VTRCore::presentTesterBadgeIfNeeded();
    co_return;
}
