#pragma once

// The onboarding's real QML over a router with fakes, in a phone-sized window, and the ways a test finds and
// touches what it shows.

#include "CapturingConsole.h"
#include "EngineClock.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "MemoryKeyValueStore.h"
#include "OnboardingRouter.h"
#include "RecordingHaptics.h"
#include "Screenshots.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

// The onboarding's real QML over a router with fakes, in a phone-sized window. Saves what it shows as PNG files
// when PLATEWISE_SCREENSHOT_DIR names a folder.
struct Screen
{
    // The video introduction finds its clips and music through `media`; by default it finds none, and so plays
    // nothing.
    explicit Screen(BundledMedia::Finder media = [](const QString&, const QString&) { return std::optional<QUrl>(); })
    {
        router = std::make_unique<OnboardingRouter>(OnboardingRouter::Services{
            store, clock, haptics, console, {}, {}, &notifications, {}, &lifecycle, std::move(media)});
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        EngineClock::attach(*view.engine(), clock);
        QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list) {
                warnings.append(error.toString());
            }
        });
        view.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(390, 844);
        view.setColor(Qt::white);
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Platewise/Onboarding/Flow/OnboardingFlowView.qml")));
        view.show();
    }

    // Lets the QML animations (real time) settle, then saves the window.
    bool shoot(const QString& name, int settleMs = 400)
    {
        QTest::qWait(settleMs);
        const QImage image = view.grabWindow();
        if (image.isNull()) {
            return false;
        }
        return saveScreenshot(image, name);
    }

    // On the current page, or else in the window's popups (sheets).
    QQuickItem* findText(const QString& text) const
    {
        if (QQuickItem* item = findText(currentPage(), text)) {
            return item;
        }
        QQuickItem* top = view.contentItem();
        while (top->parentItem()) {
            top = top->parentItem();
        }
        return findText(top, text);
    }

    static QQuickItem* findText(QQuickItem* item, const QString& text)
    {
        if (item->isVisible() && item->property("text").toString() == text) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findText(child, text)) {
                return found;
            }
        }
        return nullptr;
    }

    // Clicks the middle of the item that shows `text`.
    bool click(const QString& text)
    {
        QQuickItem* item = findText(text);
        if (!item) {
            return false;
        }
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
        return true;
    }

    // The page on screen (during a cross-fade, the incoming one).
    QQuickItem* currentPage() const
    {
        auto* page = view.rootObject()->property("currentPage").value<QQuickItem*>();
        return page ? page : view.contentItem();
    }

    // The item of that name on the current page, or anywhere in the window's popups.
    QQuickItem* find(const QString& name) const
    {
        if (QQuickItem* item = findNamed(currentPage(), name)) {
            return item;
        }
        QQuickItem* top = view.contentItem();
        while (top->parentItem()) {
            top = top->parentItem();
        }
        return findNamed(top, name);
    }

    static QQuickItem* findNamed(QQuickItem* item, const QString& name)
    {
        if (!item->isVisible()) {
            return nullptr;
        }
        if (item->objectName() == name) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findNamed(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // Taps the middle of the named item.
    bool tap(const QString& name)
    {
        QQuickItem* item = find(name);
        if (!item) {
            qWarning("nothing named %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
        return true;
    }

    // Drags from the middle of the named item by (dx, dy) in small steps, as a finger does.
    bool drag(const QString& name, QPoint by, int steps = 12)
    {
        QQuickItem* item = find(name);
        if (!item) {
            qWarning("nothing named %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        const QPoint from = item->mapToScene(item->boundingRect().center()).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&view, from + by * i / steps, 16);
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, from + by, 16);
        return true;
    }

    // Turns the named wheel to the row showing `text`, as a flick that comes to rest there would.
    bool turn(const QString& name, const QString& text)
    {
        QQuickItem* wheel = find(name);
        if (!wheel) {
            qWarning("no wheel %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        const int rows = wheel->property("count").toInt();
        for (int row = 0; row < rows; ++row) {
            QVariant result;
            QMetaObject::invokeMethod(wheel, "textAt", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, row));
            if (result.toString() == text) {
                QMetaObject::invokeMethod(wheel, "turnTo", Q_ARG(QVariant, row));
                return wheel->property("currentIndex").toInt() == row;
            }
        }
        qWarning("wheel %s has no row %s", qPrintable(name), qPrintable(text));
        return false;
    }

    // Waits until only the page of `page` is on screen (the previous one has faded out).
    bool settleOn(OnboardingPages::Page page)
    {
        return QTest::qWaitFor([&] { return router->page() == page && view.rootObject()->childItems().size() == 1; });
    }

    MemoryKeyValueStore store;
    FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
    RecordingHaptics haptics;
    CapturingConsole console;
    FakeNotificationCenter notifications;
    FakeAppLifecycle lifecycle;
    std::unique_ptr<OnboardingRouter> router;
    QQuickView view;
    QStringList warnings;
};
