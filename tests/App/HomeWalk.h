#pragma once

// What the walks through the Home tab share: Ann's day on the fake backend (three meals today, the fake clock's
// 2024-01-01, two of them with photos from a second peer, and one the day before), Ann signed in on the real root
// window, and the ways a test moves about the Home tab.

#include "QuickDriver.h"
#include "RemoteImageLoader.h"
#include "RootWindow.h"
#include "WaitCeiling.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace HomeWalk {

inline const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

// A plate seen from above, as JPEG bytes.
inline std::string platePhoto(QColor food)
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(QColor(0xd9, 0xc8, 0xb0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(120, 120), 100, 100);
    painter.setBrush(food);
    painter.drawEllipse(QPointF(120, 120), 60, 50);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

inline FakeFood food(std::int64_t id, const std::string& name, const std::string& group, const std::string& logDate,
                     std::int64_t calories, double protein, double carbs, double fats,
                     std::optional<std::string> imageUrl = std::nullopt)
{
    FakeFood f;
    f.id = id;
    f.name = name;
    f.calories = calories;
    f.protein = protein;
    f.carbohydrates = carbs;
    f.fats = fats;
    f.servings = 1;
    f.servingSize = "1 plate";
    f.groupId = group;
    f.logDate = logDate;
    f.imageUrl = imageUrl;
    return f;
}

struct Rig : BackendWalkRig
{
    LoopbackPeer photos;

    Rig() : BackendWalkRig(kAnn)
    {
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 6},
                              {"calorie_goal", 2100},   {"protein_goal", 140},           {"carbs_goal", 220},
                              {"fats_goal", 70}};
        });
        photos.on("GET", "/oats.jpg", PeerReply::text(200, platePhoto(QColor(0xc8, 0x9b, 0x5a)), "image/jpeg"));
        photos.on("GET", "/salad.jpg", PeerReply::text(200, platePhoto(QColor(0x5a, 0xa0, 0x46)), "image/jpeg"));
        const std::string oats = photos.baseUrl() + "/oats.jpg";
        const std::string salad = photos.baseUrl() + "/salad.jpg";
        // Today (the fake clock's 2024-01-01) has three meals; the day before has one.
        meals->update(kAnn, [&](FakeMealRecord& record) {
            record.meals = {
                FakeMeal{"g-breakfast",
                         "2024-01-01T07:45:00",
                         {food(101, "overnight OATS with berries", "g-breakfast", "2024-01-01T07:45:00", 420, 14, 62,
                               11, oats)},
                         {oats}},
                FakeMeal{"g-lunch",
                         "2024-01-01T12:20:00",
                         {food(201, "grilled chicken salad", "g-lunch", "2024-01-01T12:20:00", 510, 42, 18, 27),
                          food(202, "sourdough bread", "g-lunch", "2024-01-01T12:20:00", 160, 6, 30, 1.5)},
                         {oats, salad}},
                FakeMeal{"g-snack",
                         "2024-01-01T15:05:00",
                         {food(301, "greek yogurt", "g-snack", "2024-01-01T15:05:00", 130, 17.5, 8, 3.2)},
                         {}},
                FakeMeal{"g-sunday",
                         "2023-12-31T19:00:00",
                         {food(401, "pasta", "g-sunday", "2023-12-31T19:00:00", 700, 20, 110, 15)},
                         {}},
            };
        });
    }

    // Ann signed in on the root window, the Home tab showing today's three meals; null when it did not get there.
    QQuickWindow* showHome(QQmlApplicationEngine& engine)
    {
        build().services().images.setLoopbackHttpAllowed(true);
        QQuickWindow* window = showSignedIn(engine, *this, kAnn);
        if (window && !QTest::qWaitFor([&] { return QuickDriver::find(*window, QStringLiteral("mealCard2")); },
                                       WaitCeiling::kMs)) {
            qWarning("Today's meals did not come");
            return nullptr;
        }
        return window;
    }
};

// A Sunday-first locale with a 12-hour clock, as a phone in the US shows the screens.
inline void configure()
{
    AppWindow::configureAppearance();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The home screen's scrolling list, whose top lies at its origin (the figures above the meals come first).
inline QQuickItem* homeScroll(QQuickWindow& window)
{
    return QuickDriver::findAny(window, QStringLiteral("dashboardScroll"));
}

// How far the home screen is scrolled down from its top.
inline qreal scrolledBy(QQuickItem* scroll)
{
    return scroll->property("contentY").toReal() - scroll->property("originY").toReal();
}

inline void scrollToTop(QQuickWindow& window)
{
    QQuickItem* scroll = homeScroll(window);
    QVERIFY(scroll);
    scroll->setProperty("contentY", scroll->property("originY"));
}

// Scrolls the home screen so that the item lies in the upper part of the window.
inline void scrollTo(QQuickWindow& window, QQuickItem* item)
{
    QQuickItem* scroll = homeScroll(window);
    QVERIFY(scroll);
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    scroll->setProperty("contentY", qMax(scroll->property("originY").toReal(), y - 120));
}

// Whether every photo tile of the window shows its photo.
inline bool photosShown(QQuickWindow& window)
{
    QList<QQuickItem*> pending{window.contentItem()};
    int photos = 0;
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == QLatin1String("mealPhoto")) {
            ++photos;
            if (!item->property("loaded").toBool()) {
                return false;
            }
        }
        pending << item->childItems();
    }
    return photos > 0;
}

// Waits until the shell's stack has ended its transition.
inline void settle(QQuickWindow& window)
{
    QQuickItem* stack = QuickDriver::findAny(window, QStringLiteral("shellStack"));
    QVERIFY(stack);
    QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), WaitCeiling::kMs);
}

inline void save(QQuickWindow& window, const QString& name)
{
    QVERIFY(savePicture(window, name));
}

// Whether the item is where a person sees it: shown, and wholly inside the window above the tab bar's buttons.
inline bool onScreen(QQuickWindow& window, QQuickItem* item)
{
    if (!item || !item->isVisible()) {
        return false;
    }
    qreal bottom = window.height();
    if (QQuickItem* tab = QuickDriver::find(window, QStringLiteral("homeTabButton"))) {
        bottom = tab->mapToScene(QPointF(0, 0)).y();
    }
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return rect.top() >= 0 && rect.bottom() <= bottom && rect.left() >= 0 && rect.right() <= window.width();
}

// A finger drawn quickly up the home screen by `distance` points and lifted while moving, so the list flicks on;
// returns once the list has come to rest.
inline void swipeUp(QQuickWindow& window, int distance = 400)
{
    QQuickItem* scroll = homeScroll(window);
    QVERIFY(scroll);
    constexpr int kSteps = 10;
    QPoint at(195, 640);
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    for (int i = 0; i < kSteps; ++i) {
        at.ry() -= distance / kSteps;
        QTest::mouseMove(&window, at, 16);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 16);
    QTRY_VERIFY_WITH_TIMEOUT(!scroll->property("moving").toBool(), WaitCeiling::kMs);
}

// Scrolls the home screen down half a screen at a time until the card of that row is made, then brings it into
// the upper part of the window; null when the list ended without it.
inline QQuickItem* scrollToCard(QQuickWindow& window, int row)
{
    QQuickItem* scroll = homeScroll(window);
    const QString name = QStringLiteral("mealCard") + QString::number(row);
    while (scroll) {
        if (QQuickItem* card = QuickDriver::find(window, name)) {
            scrollTo(window, card);
            return card;
        }
        if (scroll->property("atYEnd").toBool()) {
            return nullptr;
        }
        scroll->setProperty("contentY", scroll->property("contentY").toReal() + scroll->height() / 2);
    }
    return nullptr;
}

} // namespace HomeWalk
