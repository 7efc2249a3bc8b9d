/*
 * Takes one capture session from camera to food log along two routes, both gated by capturing(). A
 * shutter or library photo goes through previewAndLogPhoto(), which outlines it on a pool thread,
 * comes back through a queued call and logs it after the preview time. A scanned code starts a
 * lookup while its photo arrives separately, in either order; the barcode members record which
 * half is in, so that the later one sends the pair. dismiss() closes the gate for good.
 */
#include "AddFoodViewModel.h"

#include "BarcodeProductLookup.h"
#include "BarcodeResultModel.h"
#include "CameraController.h"
#include "CameraSource.h"
#include "CaptureServices.h"
#include "Clock.h"
#include "Console.h"
#include "FoodLogsViewModel.h"
#include "Haptics.h"
#include "SubjectOutline.h"

#include <QFile>
#include <QImageReader>
#include <QThreadPool>

AddFoodViewModel::AddFoodViewModel(QObject* parent) : CaptureScreenModel(parent) {}

AddFoodViewModel::~AddFoodViewModel() = default;

void AddFoodViewModel::setScreenSize(const QSizeF& size)
{
    if (m_screenSize == size) {
        return;
    }
    m_screenSize = size;
    // Before mounting there is no camera to tell; mountCamera() hands over the stored size, so an
    // early one is not lost.
    if (m_camera) {
        m_camera->setScreenSize(size);
    }
    Q_EMIT screenSizeChanged();
}

void AddFoodViewModel::started()
{
    services()->clock().schedule(kCameraMountDelay, this, [this] { mountCamera(); });
}

void AddFoodViewModel::mountCamera()
{
    // The delay leaves time for the sheet to close or a library photo to be picked; either makes
    // the camera pointless. The m_camera test keeps a second call from making another.
    if (m_camera || m_showPreview || !capturing()) {
        return;
    }
    m_camera = new CameraController(services()->makeCamera(), services()->haptics(), services()->console(), this);
    m_camera->setScreenSize(m_screenSize);
    m_camera->setMode(foodLogs()->selectedView());
    // The signal reports later changes only, hence the direct setMode() above. With the camera as
    // context object the connection ends with it.
    connect(foodLogs(), &FoodLogsViewModel::selectedViewChanged, m_camera,
            [this] { m_camera->setMode(foodLogs()->selectedView()); });
    connect(m_camera, &CameraController::photoTaken, this, [this](const QImage& photo) { previewAndLogPhoto(photo); });
    connect(m_camera, &CameraController::barcodeDetected, this, &AddFoodViewModel::startBarcodeLookup);
    connect(m_camera, &CameraController::barcodePhotoTaken, this, &AddFoodViewModel::barcodeImageChanged);
    Q_EMIT cameraChanged();
}

void AddFoodViewModel::tapShutter()
{
    // Checked before the haptic, so an ignored tap gives no feedback. A tap before mounting is
    // felt but takes no photo.
    if (!capturing() || m_showPreview) {
        return;
    }
    services()->haptics().impact(HapticImpact::Medium);
    if (m_camera) {
        m_camera->tapShutter();
    }
}

void AddFoodViewModel::pickPhoto(const QUrl& file)
{
    if (!capturing() || m_showPreview) {
        return;
    }
    QFile source(file.toLocalFile());
    if (!file.isLocalFile() || !source.open(QIODevice::ReadOnly)) {
        services()->console().print(QStringLiteral("Error loading image: ") +
                                    (file.isLocalFile() ? source.errorString() : QStringLiteral("not a local file")));
        return;
    }
    QImageReader reader(&source);
    // Applies the orientation stored in the file; without it a rotated photo would be previewed
    // and logged sideways.
    reader.setAutoTransform(true);
    const QImage photo = reader.read();
    if (photo.isNull()) {
        return;
    }
    // Set only after decoding succeeds, and before previewAndLogPhoto() copies it to choose
    // between "select_photo" and "take_photo".
    if (!m_didUploadPhoto) {
        m_didUploadPhoto = true;
        Q_EMIT didUploadPhotoChanged();
    }
    previewAndLogPhoto(photo);
}

void AddFoodViewModel::previewAndLogPhoto(const QImage& photo)
{
    // m_showPreview is never set back, so the first photo accepted here is the only one this
    // screen previews and logs.
    if (photo.isNull() || m_showPreview || !capturing()) {
        return;
    }
    m_image = photo;
    m_showPreview = true;
    Q_EMIT showPreviewChanged();

    // The outline is made off the GUI thread; the 2 seconds of preview start once it is done. The log itself does
    // not depend on this screen: once a photo is previewed it is logged, even when the sheet was closed meanwhile.
    QPointer<AddFoodViewModel> self(this);
    QPointer<FoodLogsViewModel> foodLogs(this->foodLogs());
    CaptureServices* services = this->services();
    const bool fromLibrary = m_didUploadPhoto;
    QThreadPool::globalInstance()->start([self, foodLogs, services, photo, fromLibrary] {
        SubjectOutline outline = SubjectOutline::compute(photo);
        QMetaObject::invokeMethod(
            foodLogs.data(),
            [self, foodLogs, services, photo, fromLibrary, outline = std::move(outline)] {
                if (!foodLogs) {
                    return;
                }
                for (const QString& line : outline.lines) {
                    services->console().print(line);
                }
                // Only the outline needs the screen. If that is gone, or no outline was made, the
                // log still goes ahead.
                if (self && !outline.outline.isNull()) {
                    self->m_previewImage = outline.outline;
                    Q_EMIT self->previewImageChanged();
                }
                services->clock().schedule(kPreviewDuration, foodLogs, [foodLogs, services, photo, fromLibrary] {
                    foodLogs->setAddingFood(false);
                    services->featureUsed(fromLibrary ? QStringLiteral("select_photo") : QStringLiteral("take_photo"));
                    foodLogs->logPhotoMeal(photo);
                });
            },
            Qt::QueuedConnection);
    });
}

void AddFoodViewModel::dismiss()
{
    if (m_dismissed) {
        return;
    }
    // Set first, so capturing() is already false when closeBarcodeCard() notifies listeners. A
    // running lookup is not cancelled; its result is dropped after the await.
    m_dismissed = true;
    m_lookingUpBarcode = false;
    m_pendingBarcodeImage.reset();
    closeBarcodeCard();
}

void AddFoodViewModel::startBarcodeLookup(const QString& code)
{
    if (!capturing()) {
        return;
    }
    m_barcode = code;
    m_lookingUpBarcode = true;
    runBarcodeLookup(this, code);
}

// Static, with its arguments held by value in the coroutine frame, because the screen may be
// destroyed during the await. That is why self is tested again before the result is handed over.
QCoro::Task<> AddFoodViewModel::runBarcodeLookup(QPointer<AddFoodViewModel> self, QString code)
{
    if (!self->services()) {
        co_return;
    }
    BarcodeProductLookup lookup(self->services()->network(), self->services()->bundle());
    std::optional<BarcodeProductInfo> product = co_await lookup.fetch(code);
    if (self && self->capturing()) {
        self->handleBarcodeProduct(std::move(product), code);
    }
}

void AddFoodViewModel::handleBarcodeProduct(std::optional<BarcodeProductInfo> product, const QString& code)
{
    m_lookingUpBarcode = false;
    if (product) {
        m_productFound = true;
        m_barcodeCard = new BarcodeResultModel(std::move(*product), *foodLogs(), this);
        connect(m_barcodeCard, &BarcodeResultModel::dismissed, this, &AddFoodViewModel::closeBarcodeCard);
        Q_EMIT barcodeCardChanged();
        return;
    }
    // If the photo has not come yet, nothing is sent here; barcodeImageChanged() then finds the
    // lookup over and sends it.
    if (m_pendingBarcodeImage && !m_pendingBarcodeImage->isNull()) {
        sendBarcode(*m_pendingBarcodeImage, code);
    }
}

void AddFoodViewModel::barcodeImageChanged(const QImage& photo)
{
    if (!capturing()) {
        return;
    }
    services()->console().print(QStringLiteral("captured image changed"));
    // Stored before the tests below, so that a lookup still running finds the photo when it ends
    // without a product.
    m_pendingBarcodeImage = photo;
    if (m_lookingUpBarcode || m_barcodeCard || m_productFound || photo.isNull() || !m_barcode) {
        return;
    }
    sendBarcode(photo, *m_barcode);
}

void AddFoodViewModel::sendBarcode(const QImage& photo, const QString& code)
{
    if (m_barcodeSent || !capturing()) {
        return;
    }
    // Set before the food log is called, so a call that comes back here meanwhile stops at the
    // test above.
    m_barcodeSent = true;
    foodLogs()->setAddingFood(false);
    foodLogs()->logBarcodeMeal(photo, code);
}

void AddFoodViewModel::closeBarcodeCard()
{
    if (!m_barcodeCard) {
        return;
    }
    // This can run inside the card's own dismissed signal, where a direct delete would destroy the
    // sender while it is emitting. The pointer is cleared before the signal, so listeners read
    // null.
    m_barcodeCard->deleteLater();
    m_barcodeCard = nullptr;
    Q_EMIT barcodeCardChanged();
}
