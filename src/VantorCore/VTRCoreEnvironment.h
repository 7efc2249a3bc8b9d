#pragma once

#include <QUrl>

#include <optional>

class AppBundle;
class AppLifecycle;
class Clock;
class Haptics;
class KeychainWorker;
class KeyValueStore;
class Presenter;
class QNetworkAccessManager;
class TrackingAuthorization;
class UrlOpener;

// The host services Vantor runs on. main() builds them and hands them to VTRCore::install() once, before set-up;
// tests hand over fakes. Vantor keeps the references for as long as it is installed (in the app: until the process
// ends), so every service must outlive it.
struct VTRCoreEnvironment
{
    // The standard user defaults: the core's counters and markers, the collection gate's released flag.
    KeyValueStore& standardStore;
    // The keychain, reached through its worker thread: the per-install device identifier.
    KeychainWorker& keychain;
    // The host app's Info.plist.
    const AppBundle& bundle;
    // Times the release of held analytics sends.
    Clock& clock;
    // Drives the became-active handler; the tracking prompt waits for the app to be in front.
    AppLifecycle& lifecycle;
    // The platform's tracking-permission status and prompt.
    TrackingAuthorization& trackingAuthorization;
    // The main thread's network manager, for the configuration fetch.
    QNetworkAccessManager& network;
    // Opens the store's pages for the rating prompt and the forced update.
    UrlOpener& urlOpener;
    // Shows the forced-update alert over the window.
    Presenter& presenter;
    // The touch feedback of the tester badge and the version view.
    Haptics& haptics;
    // Where the build's store receipt is; a receipt named "sandboxReceipt" marks a tester build. None on Linux.
    std::optional<QUrl> appStoreReceiptUrl;
};
