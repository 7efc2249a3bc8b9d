#pragma once

#include "BarcodeProduct.h"
#include "BarcodeResultModel.h"
#include "CameraController.h"
#include "CaptureScreenModel.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// The capture screen's state and rules: the live camera (mounted a moment after the screen appears), the photo
// taken with the shutter or picked from the library, its outline preview and the log 2 seconds later, and the
// barcode route (product lookup and the photo taken with the code side by side; a known product opens the card,
// an unknown one goes to the backend with its photo, exactly once).
//
// Created by the capture sheet for each opening; its start schedules the camera's mounting. When the sheet closes
// (swiped away, Escape, or closed by a log) the sheet tells it so before the screen goes: from then on nothing is
// taken, looked up or logged from this screen, except a photo already being previewed, which is logged on time.
class AddFoodViewModel : public CaptureScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    // Null until the camera is mounted.
    Q_PROPERTY(CameraController* camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(bool showPreview READ showPreview NOTIFY showPreviewChanged)
    Q_PROPERTY(QImage image READ image NOTIFY showPreviewChanged)
    // The subject outline of the previewed photo; null until it is ready (or when none could be made).
    Q_PROPERTY(QImage previewImage READ previewImage NOTIFY previewImageChanged)
    Q_PROPERTY(bool hasPreviewImage READ hasPreviewImage NOTIFY previewImageChanged)
    Q_PROPERTY(bool didUploadPhoto READ didUploadPhoto NOTIFY didUploadPhotoChanged)
    // The result card while a found product is shown; null otherwise.
    Q_PROPERTY(BarcodeResultModel* barcodeCard READ barcodeCard NOTIFY barcodeCardChanged)
    // The size the camera preview fills on screen, for the barcode region of interest.
    Q_PROPERTY(QSizeF screenSize READ screenSize WRITE setScreenSize NOTIFY screenSizeChanged)

public:
    static constexpr auto kCameraMountDelay = std::chrono::milliseconds(10);
    static constexpr auto kPreviewDuration = std::chrono::milliseconds(2000);

    explicit AddFoodViewModel(QObject* parent = nullptr);
    ~AddFoodViewModel() override;

    CameraController* camera() const { return m_camera; }
    bool showPreview() const { return m_showPreview; }
    const QImage& image() const { return m_image; }
    const QImage& previewImage() const { return m_previewImage; }
    bool hasPreviewImage() const { return !m_previewImage.isNull(); }
    bool didUploadPhoto() const { return m_didUploadPhoto; }
    BarcodeResultModel* barcodeCard() const { return m_barcodeCard; }
    QSizeF screenSize() const { return m_screenSize; }
    void setScreenSize(const QSizeF& size);

    bool isLookingUpBarcode() const { return m_lookingUpBarcode; }
    const std::optional<QString>& barcode() const { return m_barcode; }

    // The shutter was released: a medium tap of feedback, and the camera takes one photo.
    Q_INVOKABLE void tapShutter();
    // A file chosen in the photo library: read (turned upright), previewed and logged. A file that cannot be read
    // prints "Error loading image: ..." and changes nothing; one that is not an image is ignored.
    Q_INVOKABLE void pickPhoto(const QUrl& file);
    // The sheet closed: the camera's photos and codes, a lookup under way and a barcode photo waiting for it are
    // dropped and the card goes. A photo being previewed keeps its log, which no longer depends on this screen.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void cameraChanged();
    void showPreviewChanged();
    void previewImageChanged();
    void didUploadPhotoChanged();
    void barcodeCardChanged();
    void screenSizeChanged();

private:
    void started() override;
    void mountCamera();
    void previewAndLogPhoto(const QImage& photo);
    void startBarcodeLookup(const QString& code);
    static QCoro::Task<> runBarcodeLookup(QPointer<AddFoodViewModel> self, QString code);
    void handleBarcodeProduct(std::optional<BarcodeProductInfo> product, const QString& code);
    void barcodeImageChanged(const QImage& photo);
    void sendBarcode(const QImage& photo, const QString& code);
    void closeBarcodeCard();
    // Whether the screen still takes photos and codes: set up and not dismissed.
    bool capturing() const { return !m_dismissed && services() && foodLogs(); }

    CameraController* m_camera = nullptr;
    QSizeF m_screenSize{390, 844};

    QImage m_image;
    QImage m_previewImage;
    bool m_didUploadPhoto = false;
    bool m_showPreview = false;
    bool m_dismissed = false;

    std::optional<QString> m_barcode;
    std::optional<QImage> m_pendingBarcodeImage;
    bool m_lookingUpBarcode = false;
    // Once a product was found, the scan is settled: its photo never goes the unknown-product way, not even after
    // the card was cancelled.
    bool m_productFound = false;
    bool m_barcodeSent = false;
    BarcodeResultModel* m_barcodeCard = nullptr;
};
