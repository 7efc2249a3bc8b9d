#pragma once

// The services a FoodLogsViewModel talks to, as fakes, with the fake backend and its meal routes on loopback. One rig
// per test function (init/cleanup), so nothing carries over between rows.

#include "FakeBackend.h"
#include "FakeBackendMealRoutes.h"
#include "FoodLogDates.h"
#include "FoodLogFakes.h"
#include "NetworkIdle.h"
#include "WaitCeiling.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTest>

#include <memory>

namespace FoodLogTest {

inline QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

inline const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice@example.com", "token-alice"};

// A food as the backend sends it.
inline nlohmann::json foodJson(std::int64_t id, const std::string& name, const std::string& group,
                               std::optional<std::int64_t> calories = std::nullopt,
                               std::optional<double> protein = std::nullopt)
{
    nlohmann::json food{{"id", id}, {"food_name", name}, {"group_id", group}};
    if (calories) {
        food["calories"] = *calories;
    }
    if (protein) {
        food["protein"] = *protein;
    }
    return food;
}

// A meal as the backend sends it: the totals are whatever the test says.
inline nlohmann::json mealJson(const std::string& logDate, const nlohmann::json& foods, std::int64_t calories = 100)
{
    return {{"logDate", logDate}, {"totalCalories", calories}, {"totalProtein", 1.0},
            {"totalCarbs", 2.0},  {"totalFats", 3.0},          {"food", foods}};
}

inline Meal meal(const nlohmann::json& json)
{
    Decoded<Meal> decoded = Meal::fromJson(json);
    if (!decoded) {
        qFatal("test meal does not decode: %s", qPrintable(decoded.error().toString()));
    }
    return decoded.value();
}

// A meal of one food in the given group.
inline Meal simpleMeal(const std::string& group, std::int64_t foodId,
                       const std::string& logDate = "2025-03-14T18:30:00")
{
    return meal(mealJson(logDate, nlohmann::json::array({foodJson(foodId, "Food " + group, group, 100, 1.0)})));
}

inline QImage testPhoto(int width = 640, int height = 480)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// The view models hold the widgets' store, and the clock stands at the real time.
struct Rig : FoodLogFakes
{
    FakeBackend backend;
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    FoodLogsViewModel& model = foodLogs; // the view model under test

    Rig() : FoodLogFakes(true, QDateTime::currentDateTime())
    {
        backend.addUser(kAlice);
        meals->setStreamPause(std::chrono::milliseconds(2));
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        signIn();
    }

    // Alice is signed in as the session and the widgets' store say after a sign-in, before any profile fetch.
    void signIn()
    {
        api.setSignedInSession(
            SignedInSession{qs(kAlice.accessToken), {qs(kAlice.userId), qs(kAlice.email), QString()}});
        appGroup.setValue(QStringLiteral("login_subject_id"), qs(kAlice.userId));
        appGroup.setValue(QStringLiteral("user_uuid"), qs(kAlice.uuid));
    }

    void signOut()
    {
        api.setSignedInSession(std::nullopt);
        appGroup.remove(QStringLiteral("user_uuid"));
    }

    // True when no request is on its way to any peer: nothing was sent, or everything sent has been answered.
    // Requests go out as soon as they are made, so a call that sends nothing leaves this true at once.
    bool nothingInFlight()
    {
        return isNetworkIdle(api.network()) && streams.findChildren<MealStreamRequest*>().isEmpty();
    }

    QString uuid() const { return qs(kAlice.uuid); }

    // Seeds the backend and the published list with the same meals.
    void seed(const std::vector<FakeMeal>& fakeMeals)
    {
        meals->update(kAlice, [&](FakeMealRecord& record) { record.meals = fakeMeals; });
        QList<Meal> list;
        for (const FakeMeal& fake : fakeMeals) {
            list.append(meal(fake.toJson()));
        }
        model.setMeals(list);
    }

    void setStreak(std::optional<qint64> streak)
    {
        UserInfo info;
        info.user_uuid = uuid();
        info.streak = streak;
        userInfo.setUserInfo(info);
    }

    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        return backend.peer().requests(method, path);
    }

    QStringList linesStartingWith(const QString& prefix) const
    {
        QStringList matching;
        for (const QString& line : console.lines()) {
            if (line.startsWith(prefix)) {
                matching << line;
            }
        }
        return matching;
    }

    QString unexpected() const { return qs(backend.peer().describeUnexpected()); }
};

inline FakeMeal fakeMeal(const std::string& group, std::int64_t foodId, const std::string& logDate,
                         const std::string& name = "Apple", std::int64_t calories = 95)
{
    FakeFood food;
    food.id = foodId;
    food.name = name;
    food.calories = calories;
    food.protein = 0.5;
    food.groupId = group;
    food.logDate = logDate;
    return FakeMeal{group, logDate, {food}, {}};
}

// The base of the food-log test objects: a fresh Rig for each test function, dropped after it once the fake backend
// has confirmed that it was sent nothing it did not expect.
class RigTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<Rig> m_rig;

    void waitForLogs() { QTRY_COMPARE_WITH_TIMEOUT(m_rig->model.logsInFlight(), 0, WaitCeiling::kMs); }

    // The group id of each meal shown, "loading" for a placeholder.
    QStringList groups() const
    {
        QStringList list;
        for (const Meal& meal : m_rig->model.meals()) {
            list << (meal.isLoading() ? QStringLiteral("loading") : meal.groupId());
        }
        return list;
    }

    // What a table row does to the meals list while a reply is on its way: "drop A" and "drop B" remove the first or
    // the second meal; anything else leaves the list as it is.
    void changeMealsMeanwhile(const QString& change)
    {
        QList<Meal> meals = m_rig->model.meals();
        if (change == QLatin1String("drop A")) {
            meals.removeAt(0);
        } else if (change == QLatin1String("drop B")) {
            meals.removeAt(1);
        }
        m_rig->model.setMeals(meals);
    }

private Q_SLOTS:
    void init() { m_rig = std::make_unique<Rig>(); }

    void cleanup()
    {
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }
};

} // namespace FoodLogTest
