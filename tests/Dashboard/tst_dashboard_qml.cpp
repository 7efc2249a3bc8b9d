// Runs the Qt Quick tests of the Home tab's screens (tests/Dashboard/qml/tst_*.qml): the home screen, the food
// editor with its picker sheet, the save-meal screen and the saved-meals list, over the food-log rig (the signed-in
// food log and profile against the fake backend on loopback) with a fake step store. The clock stands at Friday
// 14 March 2025, 12:00 UTC. The tests reach the rig through the context property "rig"; start() gives each test a
// fresh one.

#include "DashboardModel.h"
#include "EngineClock.h"
#include "FakeAppLifecycle.h"
#include "FakeHealthStore.h"
#include "FoodLogRig.h"
#include "PlatewiseQmlPlugins.h"
#include "QmlWaitCeiling.h"
#include "Screenshots.h"
#include "StepCountReader.h"

#include <QJsonDocument>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

const QDateTime kNow(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc());

nlohmann::json parsed(const QString& json)
{
    return nlohmann::json::parse(json.toStdString());
}

// The backend's own record of a meal given as the app's JSON record.
FakeMeal fakeMeal(const nlohmann::json& meal)
{
    FakeMeal fake;
    fake.logDate = meal["logDate"].get<std::string>();
    for (const nlohmann::json& food : meal["food"]) {
        FakeFood f;
        f.id = food["id"].get<std::int64_t>();
        f.name = food["food_name"].get<std::string>();
        f.groupId = food.value("group_id", std::string());
        f.calories = food.value("calories", std::int64_t(0));
        f.protein = food.value("protein", 0.0);
        f.carbohydrates = food.value("carbohydrates", 0.0);
        f.fats = food.value("fats", 0.0);
        f.servings = food.value("servings", 1.0);
        f.servingSize = food.value("serving_size", std::string());
        f.logDate = fake.logDate;
        fake.foods.push_back(f);
    }
    fake.groupId = fake.foods.empty() ? std::string() : fake.foods.front().groupId;
    for (const nlohmann::json& url : meal.value("imageUrls", nlohmann::json::array())) {
        fake.imageUrls.push_back(url.get<std::string>());
    }
    return fake;
}

// One rig's worth of the Home tab: the food log and profile, the step store and the home screen's model.
struct HomeRig : FoodLogTest::Rig
{
    FakeHealthStore health;
    StepCountReader steps{{health, console, clock, {}}};
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    std::unique_ptr<DashboardModel> dashboard;

    HomeRig()
    {
        clock.setNow(kNow);
        dashboard = std::make_unique<DashboardModel>(
            DashboardModel::Services{model, userInfo, clock, haptics, steps, lifecycle});
    }
};

} // namespace

// What the QML tests may ask of the rig.
class DashboardQmlRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DashboardModel* dashboard READ dashboard NOTIFY started)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs NOTIFY started)

public:
    DashboardModel* dashboard() const { return m_rig ? m_rig->dashboard.get() : nullptr; }
    FoodLogsViewModel* foodLogs() const { return m_rig ? &m_rig->model : nullptr; }

    // A fresh rig; the one before is dropped once its backend confirms it was sent nothing unexpected.
    Q_INVOKABLE QString start()
    {
        const QString unexpected = m_rig ? m_rig->unexpected() : QString();
        m_rig.reset();
        m_rig = std::make_unique<HomeRig>();
        Q_EMIT started();
        return unexpected;
    }
    Q_INVOKABLE QString unexpectedRequests() const { return m_rig->unexpected(); }

    // The profile, from the backend's JSON (snake_case keys); an empty object for none.
    Q_INVOKABLE void setProfile(const QVariantMap& profile)
    {
        if (profile.isEmpty()) {
            m_rig->userInfo.setUserInfo(std::nullopt);
            return;
        }
        nlohmann::json json = parsed(QString::fromUtf8(QJsonDocument::fromVariant(profile).toJson()));
        json["user_uuid"] = m_rig->uuid().toStdString();
        if (!json.contains("fitness_profile_setup")) {
            json["fitness_profile_setup"] = true;
        }
        m_rig->userInfo.setUserInfo(UserInfo::fromJson(json).value());
    }

    // The day's meals, from the backend's JSON records, published and held by the backend (so that it confirms
    // their edits and deletions); "loading" in place of a record is the placeholder of a meal being analysed.
    Q_INVOKABLE void setMeals(const QVariantList& meals)
    {
        QList<Meal> list;
        std::vector<FakeMeal> held;
        for (const QVariant& meal : meals) {
            if (meal.toString() == QLatin1String("loading")) {
                list.append(Meal::loadingPlaceholder(quint64(list.size()) + 1));
                continue;
            }
            const nlohmann::json json = parsed(QString::fromUtf8(QJsonDocument::fromVariant(meal).toJson()));
            list.append(FoodLogTest::meal(json));
            held.push_back(fakeMeal(json));
        }
        m_rig->meals->update(FoodLogTest::kAlice, [&](FakeMealRecord& record) { record.meals = held; });
        m_rig->model.setMeals(list);
    }

    // The saved meals the backend holds (the list screen fetches them as it comes on screen).
    Q_INVOKABLE void setBackendSavedMeals(const QVariantList& meals)
    {
        std::vector<FakeSavedMeal> saved;
        for (const QVariant& entry : meals) {
            const QVariantMap map = entry.toMap();
            FakeSavedMeal meal;
            meal.groupId = map.value(QStringLiteral("group")).toString().toStdString();
            meal.name = map.value(QStringLiteral("name")).toString().toStdString();
            for (const QVariant& url : map.value(QStringLiteral("imageUrls")).toList()) {
                meal.imageUrls.push_back(url.toString().toStdString());
            }
            std::int64_t id = 1;
            for (const QVariant& foodEntry : map.value(QStringLiteral("foods")).toList()) {
                const QVariantMap f = foodEntry.toMap();
                FakeFood food;
                food.id = id++;
                food.name = f.value(QStringLiteral("name")).toString().toStdString();
                food.calories = f.value(QStringLiteral("calories")).toLongLong();
                food.protein = f.value(QStringLiteral("protein")).toDouble();
                food.carbohydrates = f.value(QStringLiteral("carbs")).toDouble();
                food.fats = f.value(QStringLiteral("fats")).toDouble();
                food.groupId = meal.groupId;
                meal.foods.push_back(food);
            }
            saved.push_back(meal);
        }
        m_rig->meals->update(FoodLogTest::kAlice, [&](FakeMealRecord& record) { record.savedMeals = saved; });
    }

    // Step counting allowed, with today's count; or not connected.
    Q_INVOKABLE void connectSteps(bool connected, double todaysSteps)
    {
        m_rig->health.setRequestStatus(connected ? HealthStore::RequestStatus::Unnecessary
                                                 : HealthStore::RequestStatus::ShouldRequest);
        m_rig->health.clearSamples();
        if (todaysSteps > 0) {
            const QDateTime start = kNow.date().startOfDay();
            m_rig->health.addSample(start.addSecs(600), start.addSecs(1200), todaysSteps);
        }
        m_rig->health.notifyObservers();
    }

    Q_INVOKABLE int requestCount(const QString& method, const QString& path) const
    {
        return int(m_rig->requests(method.toStdString(), path.toStdString()).size());
    }
    // The JSON body of the last such request, as an object.
    Q_INVOKABLE QVariantMap lastBody(const QString& method, const QString& path) const
    {
        const auto requests = m_rig->requests(method.toStdString(), path.toStdString());
        if (requests.empty()) {
            return {};
        }
        return QJsonDocument::fromJson(QByteArray::fromStdString(requests.back().body)).toVariant().toMap();
    }
    Q_INVOKABLE QStringList haptics() const { return m_rig->haptics.calls(); }
    Q_INVOKABLE bool nothingInFlight() { return m_rig->nothingInFlight(); }

    // Where a picture of the screen goes: <PLATEWISE_SCREENSHOT_DIR>/<name>.png, or "" when pictures are not kept.
    Q_INVOKABLE QString screenshotPath(const QString& name) const { return ::screenshotPath(name); }

Q_SIGNALS:
    void started();

private:
    std::unique_ptr<HomeRig> m_rig;
};

class DashboardQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_rig = std::make_unique<DashboardQmlRig>();
        m_rig->start();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }

private:
    std::unique_ptr<DashboardQmlRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(dashboard_qml, DashboardQmlSetup)

#include "tst_dashboard_qml.moc"
