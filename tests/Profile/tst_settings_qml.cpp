// Runs the Qt Quick tests of the settings screens (tests/Profile/qml/settings/tst_*.qml) over the profile rig: Alice
// signed in against the fake backend, her profile fetched, recording link opener and clipboard, and a food log whose
// day's meals a test sets. The tests reach the rig through the context property "rig".

#include "FakeCloudStorage.h"
#include "FoodLogsViewModel.h"
#include "MealStreamRequest.h"
#include "PlatewiseQmlPlugins.h"
#include "ProfileRig.h"
#include "QmlWaitCeiling.h"
#include "Screenshots.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QLocale>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <memory>

// What the QML tests may ask of the rig.
class SettingsQmlRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo CONSTANT)
    Q_PROPERTY(ProfileServices* profile READ profile CONSTANT)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs CONSTANT)

public:
    SettingsQmlRig()
    {
        m_rig.setProfile(AccountTest::kAlice, {{"user_uuid", AccountTest::kAlice.uuid},
                                               {"fitness_profile_setup", true},
                                               {"unit", "imperial"},
                                               {"weight", 154.3},
                                               {"height_feet", 5},
                                               {"height_inches", 7},
                                               {"goal_weight", 140.0},
                                               {"weight_change_per_week", 1.0},
                                               {"calorie_goal", 1900}});
        m_rig.setReminderTimes("08:00:00", "12:30:00", "19:00:00");
        m_rig.notifications.setStatus(NotificationAuthorization::Authorized);
    }

    UserInfoViewModel* userInfo() { return m_rig.userInfo.get(); }
    ProfileServices* profile() { return m_rig.profile.get(); }
    FoodLogsViewModel* foodLogs() { return &m_foodLogs; }

    // Alice's profile with these JSON fields, published (see ProfileRig::publish).
    Q_INVOKABLE bool publish(const QString& fields) { return m_rig.publish(fields); }
    // The day's meals, each {"calories", "protein", "carbs", "fats"}.
    Q_INVOKABLE void setMeals(const QVariantList& meals)
    {
        QList<Meal> list;
        for (const QVariant& item : meals) {
            const QVariantMap fields = item.toMap();
            Meal meal;
            meal.totalCalories = fields.value(QStringLiteral("calories")).toLongLong();
            meal.totalProtein = fields.value(QStringLiteral("protein")).toDouble();
            meal.totalCarbs = fields.value(QStringLiteral("carbs")).toDouble();
            meal.totalFats = fields.value(QStringLiteral("fats")).toDouble();
            list << meal;
        }
        m_foodLogs.setMeals(list);
    }
    // The reminder times the backend holds; the published ones are forgotten, so the screen loads them.
    Q_INVOKABLE void setReminderTimes(const QString& breakfast, const QString& lunch, const QString& dinner)
    {
        m_rig.accounts->update(AccountTest::kAlice, [&](FakeAccountRecord& record) {
            record.notifications = {{"breakfast_time", breakfast.toStdString()},
                                    {"lunch_time", lunch.toStdString()},
                                    {"dinner_time", dinner.toStdString()}};
        });
        m_rig.userInfo->setNotificationTimes(std::nullopt);
    }
    // The reminder times request fails from now on (or answers again).
    Q_INVOKABLE void refuseReminderTimes(bool refuse)
    {
        if (refuse) {
            m_rig.backend.addRoute("GET", "/user/notifications", [](const RecordedRequest&, const FakeUser*) {
                return PeerReply::json(500, {{"detail", "down"}});
            });
        } else {
            installAccountRoutes(m_rig.backend, m_rig.accounts);
        }
    }
    // Signs Alice in again after a test signed her out.
    Q_INVOKABLE void signInAgain()
    {
        m_rig.storeSession(AccountTest::kAlice);
        m_rig.signIn(AccountTest::kAlice);
    }

    Q_INVOKABLE bool fetchProfile() { return QCoro::waitFor(m_rig.userInfo->fetchUserInfo()).has_value(); }
    Q_INVOKABLE bool loggedIn() const { return m_rig.settings->isRestored() && m_rig.settings->isLoggedIn(); }
    Q_INVOKABLE QString backendUnit() const
    {
        return AccountTest::qs(m_rig.accounts->record(AccountTest::kAlice).profile.value("unit", ""));
    }
    Q_INVOKABLE QString backendTime(const QString& field) const
    {
        return AccountTest::qs(
            m_rig.accounts->record(AccountTest::kAlice).notifications.value(field.toStdString(), ""));
    }
    Q_INVOKABLE void denyNotifications() { m_rig.notifications.setStatus(NotificationAuthorization::Denied); }
    Q_INVOKABLE QString unexpectedRequests() const { return m_rig.unexpected(); }

    // Where a picture of the screen goes: <PLATEWISE_SCREENSHOT_DIR>/<name>.png, or "" when pictures are not kept.
    Q_INVOKABLE QString screenshotPath(const QString& name) const { return ::screenshotPath(name); }

private:
    ProfileRig m_rig;
    FakeCloudStorage m_storage;
    RecordingHaptics m_foodHaptics;
    MealStreamClient m_streams{m_rig.api, m_rig.console};
    FoodLogsViewModel m_foodLogs{{m_rig.api, m_streams, m_storage, nullptr, m_rig.console, m_rig.clock, m_foodHaptics,
                                  m_rig.widgets, m_rig.analytics},
                                 *m_rig.userInfo};
};

class SettingsQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_rig = std::make_unique<SettingsQmlRig>();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }

    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<SettingsQmlRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(settings_qml, SettingsQmlSetup)

#include "tst_settings_qml.moc"
