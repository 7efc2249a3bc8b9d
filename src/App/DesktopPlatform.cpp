/*
 * Builds the desktop's platform layers in two stages. The constructor opens the widget store and
 * the speech recognizer, printing a line and carrying on with a null pointer when either fails.
 * What needs a network manager waits behind makeNetworked, which keeps the new layers here and
 * hands out the objects themselves, so this object has to outlive their users.
 */
#include "DesktopPlatform.h"

#include "AppBundle.h"
#include "AudioInput.h"
#include "CameraSource.h"
#include "DeclaredAgeRangeManager.h"

#include <QStandardPaths>

DesktopPlatform::DesktopPlatform(AppBundle& appBundle) : bundle(appBundle)
{
    QString error;
    appGroup = openAppGroupStore(QString(kWidgetSuiteName), &error);
    if (!appGroup) {
        console.print(QStringLiteral("Could not open the shared widget store: ") + error);
    }

    recognizer = makePocketSphinxRecognizer(defaultSpeechModelDir());
    if (!recognizer) {
        console.print(QStringLiteral("Voice input is not available: the speech model was not found"));
    }
    // PLATEWISE_CAMERA_IMAGE names a picture to film instead of the camera (a barcode, on a machine without one).
    const QString cameraImage = qEnvironmentVariable("PLATEWISE_CAMERA_IMAGE");
    // Only a factory is chosen here; no camera source is made until someone calls it.
    std::function<std::unique_ptr<CameraSource>()> makeCamera = &makeQtCameraSource;
    if (!cameraImage.isEmpty()) {
        makeCamera = [cameraImage] { return makeImageFileCameraSource(cameraImage); };
    }
    // The recognizer goes in as a plain pointer, null without a speech model, and stays owned by
    // this object.
    captureDevices = CaptureDevices{makeCamera, recognizer.get(), &voicePermissions, &makeQtAudioInput};

    // Another call replaces all four layers and destroys those of the call before.
    makeNetworked = [this](QNetworkAccessManager& network) {
        QString loginError;
        webLogin =
            std::make_unique<OAuthWebLogin>(WebLoginConfig::fromBundle(bundle, &loginError), network, clock, console);
        if (!loginError.isEmpty()) {
            console.print(QStringLiteral("Hosted login is not configured: ") + loginError);
        }
        productAnalytics = std::make_unique<HttpProductAnalyticsClient>(network, clock, console);
        cloudStorage = std::make_unique<HttpCloudStorage>(network, CloudStorageConfig::fromBundle(bundle));
        backendServices = std::make_unique<LinuxBackendServices>(bundle, console, network);
        return NetworkedLayers{*webLogin, *productAnalytics, *cloudStorage, *backendServices};
    };
    makeNotificationCenter = [this](NotificationPresenter fired) -> std::unique_ptr<NotificationCenter> {
        return std::make_unique<LinuxNotificationCenter>(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), clock, console, std::move(fired));
    };
    // With no receipt there is no file name to match, so this desktop is never a test build.
    isSandboxBuild = [] { return DeclaredAgeRangeManager::isSandboxReceipt(std::nullopt); };
}

DesktopPlatform::~DesktopPlatform() = default;
