#pragma once

// What the walks through the Plan tab share: Ann with a metric profile on the fake backend, signed in on the real
// root window with the Plan tab on screen, and the ways a test reads and moves about the tab.

#include "QuickDriver.h"
#include "RootNavigation.h"
#include "RootWindow.h"
#include "TabBarModel.h"
#include "WaitCeiling.h"

#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace PlanWalk {

using namespace Qt::StringLiterals;

inline const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

struct Rig : BackendWalkRig
{
    Rig() : BackendWalkRig(kAnn)
    {
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid},    {"fitness_profile_setup", true},
                              {"unit", "metric"},          {"weight", 81.65},
                              {"goal_weight", 75.0},       {"weight_change_per_week", 0.5},
                              {"fitness_level", "3-5"},    {"goal", "Lose"},
                              {"height_centimeters", 178}, {"height_feet", 5},
                              {"height_inches", 10},       {"sex", "female"},
                              {"calorie_goal", 2100},      {"protein_goal", 140},
                              {"carbs_goal", 220},         {"fats_goal", 70}};
        });
    }

    nlohmann::json profile() const { return accounts->record(kAnn).profile; }
};

// The texts of the health profile card's values, top to bottom.
inline QStringList healthValues(QQuickWindow& window)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == QLatin1String("healthRowValue") && item->isVisible()) {
            found << item;
        }
        pending << item->childItems();
    }
    std::sort(found.begin(), found.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    QStringList texts;
    for (QQuickItem* item : found) {
        texts << item->property("text").toString();
    }
    return texts;
}

inline QString tileValue(QQuickWindow& window, const QString& key)
{
    QQuickItem* tile = QuickDriver::findAny(window, u"macroTile_"_s + key);
    auto* value = tile ? tile->findChild<QQuickItem*>(u"macroTileValue"_s) : nullptr;
    return value ? value->property("text").toString() : QString();
}

inline void scrollTo(QQuickWindow& window, QQuickItem* item)
{
    QQuickItem* scroll = QuickDriver::findAny(window, u"planScroll"_s);
    QVERIFY(scroll);
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    const qreal bottom = content->height() - scroll->height();
    scroll->setProperty("contentY", qBound(0.0, y - 120, qMax(0.0, bottom)));
}

inline void settle(QQuickWindow& window)
{
    QQuickItem* stack = QuickDriver::findAny(window, u"planStack"_s);
    QVERIFY(stack);
    QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), WaitCeiling::kMs);
}

// Keeps a picture of the window once it has painted (see savePicture).
inline void save(QQuickWindow& window, const QString& name)
{
    QVERIFY(savePicture(window, name));
}

inline void configure()
{
    AppWindow::configureAppearance();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Ann signed in on the root window and the Plan tab tapped; null when it did not get there.
inline QQuickWindow* showPlan(QQmlApplicationEngine& engine, Rig& rig)
{
    QQuickWindow* window = showSignedIn(engine, rig, kAnn);
    if (!window) {
        return nullptr;
    }
    QuickDriver::click(*window, QuickDriver::find(*window, u"planTabButton"_s));
    if (!QTest::qWaitFor([&] { return QuickDriver::find(*window, u"planTab"_s) != nullptr; }, WaitCeiling::kMs)) {
        qWarning("The Plan tab did not come");
        return nullptr;
    }
    return window;
}

} // namespace PlanWalk
