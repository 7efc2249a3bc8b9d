// Runs the Qt Quick tests of the capture screens (tests/Capture/qml/tst_*.qml) over the capture rig: the signed-in
// food log against the fake backend and product database on loopback, fake camera, microphone and recogniser. The
// tests reach the rig through the context property "rig".

#include "BarcodeImages.h"
#include "CaptureRig.h"
#include "PlatewiseQmlPlugins.h"
#include "QmlWaitCeiling.h"
#include "Screenshots.h"

#include <QObject>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

#include <memory>

// What the QML tests may ask of the rig.
class CaptureQmlRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CaptureServices* services READ services CONSTANT)
    // The same services on a device that has no speech recogniser at all.
    Q_PROPERTY(CaptureServices* servicesWithoutRecognizer READ servicesWithoutRecognizer CONSTANT)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs CONSTANT)

public:
    CaptureServices* services() { return &m_rig.services; }
    CaptureServices* servicesWithoutRecognizer() { return &m_withoutRecognizer; }
    FoodLogsViewModel* foodLogs() { return &m_rig.foodLogs; }

    Q_INVOKABLE void advanceClock(int milliseconds) { m_rig.clock.advance(std::chrono::milliseconds(milliseconds)); }
    Q_INVOKABLE QStringList features() const { return m_rig.features; }
    Q_INVOKABLE QStringList loggedTexts() const { return m_rig.loggedTexts(); }
    Q_INVOKABLE int photoLogs() const { return int(m_rig.requests("POST", "/meal").size()) - loggedTexts().size(); }
    Q_INVOKABLE int barcodeLogs() const { return int(m_rig.requests("POST", "/meal/barcode").size()); }
    Q_INVOKABLE int outlines() const
    {
        return int(m_rig.linesStartingWith(QStringLiteral("Rendering outline")).size());
    }
    Q_INVOKABLE QString unexpectedRequests() const { return m_rig.unexpected(); }
    Q_INVOKABLE QStringList haptics() const { return m_rig.haptics.calls(); }
    // How many photos the camera the screen made last was asked for.
    Q_INVOKABLE int photoRequests() const { return m_rig.camera ? m_rig.camera->photoRequests() : -1; }

    // What refuses voice input: "available" (the recogniser is busy), "speech" or "record" (a permission),
    // "session" (the audio session), "engine" (the microphone does not start); "" for nothing.
    Q_INVOKABLE void refuseVoice(const QString& refused)
    {
        m_rig.recognizer.setAvailable(refused != QLatin1String("available"));
        m_rig.permissions.speechGranted = refused != QLatin1String("speech");
        m_rig.permissions.recordGranted = refused != QLatin1String("record");
        m_rig.permissions.sessionWorks = refused != QLatin1String("session");
        m_rig.microphoneStarts = refused != QLatin1String("engine");
    }

    // Whether the cameras the screens make from now on find a camera.
    Q_INVOKABLE void setCameraPresent(bool present) { m_rig.cameraPresent = present; }

    // The camera: a meal on the table in every frame, photos taken of it, or a barcode in view.
    Q_INVOKABLE void showMeal()
    {
        m_rig.camera->setAutoPhoto(meal());
        m_rig.camera->deliverFrame(meal());
    }
    Q_INVOKABLE void showBarcode(const QString& code)
    {
        m_rig.camera->deliverFrame(BarcodeImages::ean13Frame(code.toStdString()));
    }
    Q_INVOKABLE QUrl libraryPhoto()
    {
        const QString path = m_dir.filePath(QStringLiteral("library.png"));
        meal().save(path);
        return QUrl::fromLocalFile(path);
    }

    // The recogniser hears words for the current recording.
    Q_INVOKABLE void say(const QString& text, bool isFinal)
    {
        m_rig.recognizer.say(m_rig.recognizer.lastTask(), text, isFinal);
    }
    // The recogniser reports an error for the current recording.
    Q_INVOKABLE void failRecognition()
    {
        m_rig.recognizer.fail(m_rig.recognizer.lastTask(), QStringLiteral("No speech"));
    }

    // Where a picture of the screen goes: <PLATEWISE_SCREENSHOT_DIR>/<name>.png, or "" when pictures are not kept.
    Q_INVOKABLE QString screenshotPath(const QString& name) const { return ::screenshotPath(name); }

private:
    // A bowl of something green on a wooden table, drawn the way a portrait camera frame shows it.
    static QImage meal()
    {
        QImage image(720, 1280, QImage::Format_RGB32);
        image.fill(QColor(150, 105, 70));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(245, 245, 240));
        painter.drawEllipse(QPointF(360, 640), 260, 260);
        painter.setBrush(QColor(90, 160, 60));
        painter.drawEllipse(QPointF(340, 620), 150, 130);
        painter.setBrush(QColor(230, 190, 60));
        painter.drawEllipse(QPointF(430, 700), 70, 60);
        return image;
    }

    CaptureRig m_rig;
    CaptureServices m_withoutRecognizer{CaptureServices::Services{
        m_rig.clock, m_rig.console, m_rig.haptics, m_rig.api.network(), m_rig.bundle, {}, {}}};
    QTemporaryDir m_dir;
};

class CaptureQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_rig = std::make_unique<CaptureQmlRig>();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }

private:
    std::unique_ptr<CaptureQmlRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(capture_qml, CaptureQmlSetup)

#include "tst_capture_qml.moc"
