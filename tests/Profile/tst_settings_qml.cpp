// Runs the Qt Quick tests of the settings screens (tests/Profile/qml/settings/tst_*.qml) over the profile rig: Alice
// signed in against the fake backend, her profile fetched, recording link opener and clipboard. The tests reach the rig
// through the context property "rig".

#include "PlatewiseQmlPlugins.h"
#include "ProfileRig.h"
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
};

class SettingsQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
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
