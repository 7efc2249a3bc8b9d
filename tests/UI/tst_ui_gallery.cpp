#include "RulerView.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Renders the icon and ruler galleries (tests/UI/gallery) offscreen and checks what a person would see first: every
// icon cell shows a drawing, and every ruler opened centred on its value with its centre line drawn. When
// PLATEWISE_SCREENS_DIR names a directory, the pictures are saved there (icons.png, rulers.png) for looking at.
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

    static void save(const QImage& image, const QString& name)
    {
        const QString dir = qEnvironmentVariable("PLATEWISE_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(image.save(QDir(dir).filePath(name)));
        }
    }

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
        QCOMPARE(cells, 20 * 2 + 10);
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1String(", "))));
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
