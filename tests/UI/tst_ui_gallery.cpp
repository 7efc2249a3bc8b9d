#include "RulerView.h"
#include "Screenshots.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// Renders the icon, control and ruler galleries (tests/UI/gallery) offscreen and checks what a person would see
// first: every icon and symbol cell shows a drawing, the soft shadow is blurred, the busy ring turns, and every ruler
// opened centred on its value. When PLATEWISE_SCREENSHOT_DIR names a directory, the pictures are saved there
// (icons.png, controls.png, rulers.png) for looking at. Shadows are painted, not shader effects, so the offscreen
// pictures show them as the window does.
class UiGalleryTest : public QObject
{
    Q_OBJECT

private:
    QQuickWindow* load(QQmlApplicationEngine& engine, const QString& file)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl::fromLocalFile(QStringLiteral(PLATEWISE_GALLERY_DIR "/") + file));
        if (engine.rootObjects().isEmpty()) {
            return nullptr;
        }
        return qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    }

    static QQuickItem* findItem(QQuickWindow* window, const QString& name)
    {
        const QList<QQuickItem*> items = allItems(window->contentItem());
        const auto it =
            std::find_if(items.begin(), items.end(), [&](QQuickItem* i) { return i->objectName() == name; });
        return it == items.end() ? nullptr : *it;
    }

    static void save(const QImage& image, const QString& name) { QVERIFY(saveScreenshot(image, name)); }

    // Every item of the scene below `item`, in visual order.
    static QList<QQuickItem*> allItems(QQuickItem* item)
    {
        QList<QQuickItem*> items;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            items << child << allItems(child);
        }
        return items;
    }

    // The item's rectangle in the pixels of a window picture taken at `ratio` pixels per point.
    static QRect pictureRect(QQuickItem* item, qreal ratio)
    {
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
    }

    // Whether any pixel of `area` differs clearly from `background`.
    static bool showsDrawing(const QImage& image, const QRect& area, const QColor& background)
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int difference = qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green()) +
                                       qAbs(pixel.blue() - background.blue());
                if (difference > 60) {
                    return true;
                }
            }
        }
        return false;
    }

private Q_SLOTS:
    void iconsShowTheirDrawings()
    {
        QQmlApplicationEngine engine;
        QQuickWindow* window = load(engine, QStringLiteral("IconGallery.qml"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        save(image, QStringLiteral("icons.png"));

        QStringList blank;
        int cells = 0;
        const QList<QQuickItem*> items = allItems(window->contentItem());
        for (QQuickItem* item : items) {
            if (!item->objectName().startsWith(QLatin1String("cell:"))) {
                continue;
            }
            ++cells;
            const QColor background = item->property("color").value<QColor>();
            if (!showsDrawing(image, pictureRect(item, window->effectiveDevicePixelRatio()), background)) {
                blank << item->objectName();
            }
        }
        QCOMPARE(cells, 30 * 2 + 10 + 5 * 2);
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1String(", "))));
    }

    // The controls' picture: the soft shadow is a real blur, drawn offscreen too: darkest just below the card and
    // fading to the background further down.
    void controlsShowTheirShadows()
    {
        QQmlApplicationEngine engine;
        QQuickWindow* window = load(engine, QStringLiteral("ControlsGallery.qml"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const qreal ratio = window->effectiveDevicePixelRatio();
        QQuickItem* card = findItem(window, QStringLiteral("shadowCard"));
        QVERIFY(card);
        const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QImage image;
        const auto lightness = [&](qreal below) {
            return image.pixelColor((QPointF(box.center().x(), box.bottom() + below) * ratio).toPoint()).lightness();
        };
        // Canvases paint on a later frame than the first one.
        QTRY_VERIFY_WITH_TIMEOUT((image = window->grabWindow(), lightness(6) < 200), WaitCeiling::kMs);
        save(image, QStringLiteral("controls.png"));
        const int near = lightness(6);
        const int middle = lightness(20);
        const int far = lightness(45);
        QVERIFY2(near < middle && middle < far, qPrintable(QStringLiteral("%1 %2 %3").arg(near).arg(middle).arg(far)));
        QVERIFY2(far > 245, qPrintable(QString::number(far)));
        // The card itself stays white: the shadow is only below and around it.
        QCOMPARE(image.pixelColor((box.center() * ratio).toPoint()), QColor(Qt::white));
    }

    void busyRingTurns()
    {
        QQmlApplicationEngine engine;
        QQuickWindow* window = load(engine, QStringLiteral("ControlsGallery.qml"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* ring = findItem(window, QStringLiteral("busyRing"));
        QVERIFY(ring);
        const QRect area = pictureRect(ring, window->effectiveDevicePixelRatio());
        QImage first;
        QTRY_VERIFY_WITH_TIMEOUT(
            (first = window->grabWindow().copy(area), showsDrawing(first, first.rect(), Qt::white)), WaitCeiling::kMs);
        // It keeps turning: the picture changes.
        QTRY_VERIFY_WITH_TIMEOUT(window->grabWindow().copy(area) != first, WaitCeiling::kMs);
    }

    void rulersOpenCentredOnTheirValues()
    {
        QQmlApplicationEngine engine;
        QQuickWindow* window = load(engine, QStringLiteral("RulerGallery.qml"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grabWindow();
        save(image, QStringLiteral("rulers.png"));

        int rulers = 0;
        const QList<QQuickItem*> items = allItems(window->contentItem());
        for (QQuickItem* item : items) {
            auto* view = qobject_cast<RulerView*>(item);
            if (!view || !view->objectName().startsWith(QLatin1String("ruler:"))) {
                continue;
            }
            ++rulers;
            const Ruler::Geometry geometry = view->geometry();
            QCOMPARE(view->shownValue(), view->value());
            QCOMPARE(view->offset(), geometry.centringOffset(view->value()));
            const auto* flick = view->findChild<QQuickItem*>(QStringLiteral("rulerFlickable"));
            QVERIFY(flick);
            const bool horizontal = geometry.style().axis == Ruler::Axis::Horizontal;
            QCOMPARE(flick->property(horizontal ? "contentX" : "contentY").toReal(), view->offset());
        }
        QCOMPARE(rulers, 6);
    }
};

QTEST_MAIN(UiGalleryTest)
#include "tst_ui_gallery.moc"
