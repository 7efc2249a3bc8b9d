// Platewise: creates the platform layers, builds the app over them, runs the launch sequence and shows the window.

#include "AgeRangeService.h"
#include "AppBundle.h"
#include "AppComposition.h"
#include "AppLifecycle.h"
#include "AppWindow.h"
#include "AudioInput.h"
#include "BackendServices.h"
#include "CameraSource.h"
#include "Clock.h"
#include "CloudStorage.h"
#include "Console.h"
#include "DeclaredAgeRangeManager.h"
#include "Haptics.h"
#include "HealthStore.h"
#include "KeyValueStore.h"
#include "KeychainWorker.h"
#include "NotificationCenter.h"
#include "Presenter.h"
#include "ProductAnalyticsClient.h"
#include "PushRegistration.h"
#include "SecureStore.h"
#include "SocialSdk.h"
#include "SpeechRecognizer.h"
#include "TrackingAuthorization.h"
#include "UrlOpener.h"
#include "VoicePermissions.h"
#include "WebLogin.h"
#include "WidgetCenter.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <memory>

int main(int argc, char* argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Tessaro"));
    QGuiApplication::setApplicationName(QStringLiteral("platewise"));
    QGuiApplication app(argc, argv);

    StdoutConsole console;

    const QString plistPath = PlistAppBundle::pathFromEnvironment(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Info.plist")));
    QString error;
    const auto bundle = PlistAppBundle::load(plistPath, &error);
    if (!bundle) {
        // One line that names the file and what is wrong with it; nothing else runs over a settings file
        // the app cannot trust.
        std::fprintf(stderr, "platewise: cannot start: %s\n", qPrintable(error));
        return 1;
    }

    auto defaults = openStandardStore(&error);
    if (!defaults) {
        std::fprintf(stderr, "platewise: cannot open the settings store: %s\n", qPrintable(error));
        return 1;
    }
    // The widgets' shared store is optional: without it the widgets simply get no identity.
    auto appGroup = openAppGroupStore(QString(kWidgetSuiteName), &error);
    if (!appGroup) {
        console.print(QStringLiteral("Could not open the shared widget store: ") + error);
    }

    LibsecretSecureStore secureStore;
    // Every keychain call of the session and of Vantor runs on this worker's thread, never on the GUI thread.
    KeychainWorker keychain(secureStore);
    SystemClock clock;
    QtAppLifecycle lifecycle;
    NullHaptics haptics;
    ConsoleWidgetCenter widgets(console);
    LinuxSocialSdk socialSdk(console);
    LinuxAgeRangeService ageRangeService(console);
    LinuxPushRegistration push(console);
    LinuxTrackingAuthorization trackingAuthorization(console);
    QueuedPresenter presenter;
    DesktopUrlOpener urlOpener;
    DesktopNotificationPresenter desktop(console);
    // The add-food screens' devices: the camera and microphone through Qt Multimedia, offline speech recognition.
    LinuxVoicePermissions voicePermissions;
    const std::unique_ptr<SpeechRecognizer> recognizer = makePocketSphinxRecognizer(defaultSpeechModelDir());
    if (!recognizer) {
        console.print(QStringLiteral("Voice input is not available: the speech model was not found"));
    }
    // PLATEWISE_CAMERA_IMAGE names a picture to film instead of the camera (a barcode, on a machine without one).
    const QString cameraImage = qEnvironmentVariable("PLATEWISE_CAMERA_IMAGE");
    std::function<std::unique_ptr<CameraSource>()> makeCamera = &makeQtCameraSource;
    if (!cameraImage.isEmpty()) {
        makeCamera = [cameraImage] { return makeImageFileCameraSource(cameraImage); };
    }
    LinuxHealthStore health(console);

    // The layers that share the backend session's network manager.
    std::unique_ptr<OAuthWebLogin> webLogin;
    std::unique_ptr<HttpProductAnalyticsClient> productAnalytics;
    std::unique_ptr<HttpCloudStorage> cloudStorage;
    std::unique_ptr<LinuxBackendServices> backendServices;
    auto makeNetworked = [&](QNetworkAccessManager& network) {
        QString loginError;
        webLogin =
            std::make_unique<OAuthWebLogin>(WebLoginConfig::fromBundle(*bundle, &loginError), network, clock, console);
        if (!loginError.isEmpty()) {
            console.print(QStringLiteral("Hosted login is not configured: ") + loginError);
        }
        productAnalytics = std::make_unique<HttpProductAnalyticsClient>(network, clock, console);
        cloudStorage = std::make_unique<HttpCloudStorage>(network, CloudStorageConfig::fromBundle(*bundle));
        backendServices = std::make_unique<LinuxBackendServices>(*bundle, console, network);
        return NetworkedLayers{*webLogin, *productAnalytics, *cloudStorage, *backendServices};
    };
    auto makeNotificationCenter = [&](NotificationPresenter fired) -> std::unique_ptr<NotificationCenter> {
        return std::make_unique<LinuxNotificationCenter>(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), clock, console, std::move(fired));
    };

    AppComposition composition(PlatformLayers{
        .bundle = *bundle,
        .defaults = *defaults,
        .appGroup = appGroup.get(),
        .keychain = keychain,
        .console = console,
        .clock = clock,
        .lifecycle = lifecycle,
        .haptics = haptics,
        .widgets = widgets,
        .socialSdk = socialSdk,
        .ageRangeService = ageRangeService,
        .push = &push,
        .trackingAuthorization = trackingAuthorization,
        .presenter = presenter,
        .urlOpener = urlOpener,
        .makeNetworked = makeNetworked,
        .makeNotificationCenter = makeNotificationCenter,
        .showNotification = desktop.asFunction(),
        .isSandboxBuild = [] { return DeclaredAgeRangeManager::isSandboxReceipt(std::nullopt); },
        .health = health,
        .captureDevices = CaptureDevices{makeCamera, recognizer.get(), &voicePermissions, &makeQtAudioInput},
    });

    AppWindow::configureAppearance();
    QQmlApplicationEngine engine;
    if (!AppWindow::load(engine, composition.services())) {
        return 1;
    }
    return QGuiApplication::exec();
}
