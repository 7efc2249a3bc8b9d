// Runs the Qt Quick tests of the Plan tab's own screens (tests/Profile/qml/plan/tst_*.qml) over the profile rig:
// Alice signed in against the fake backend, the weight and steps cards' services, the fake clock the goal editor
// waits on. The tests reach the rig through the context property "rig".

#include "PlatewiseQmlPlugins.h"
#include "ProfileRig.h"
#include "QmlWaitCeiling.h"
#include "Screenshots.h"

#include <QLocale>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <chrono>
#include <memory>

// What the QML tests may ask of the rig.
class PlanQmlRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo CONSTANT)
    Q_PROPERTY(ProfileServices* services READ services CONSTANT)

public:
    UserInfoViewModel* userInfo() { return m_rig.userInfo.get(); }
    ProfileServices* services() { return m_rig.profile.get(); }

    // Alice's profile with these JSON fields, published (see ProfileRig::publish); the requests so far are
    // forgotten.
    Q_INVOKABLE bool publish(const QString& fields)
    {
        const bool published = m_rig.publish(fields);
        m_rig.backend.peer().clearRequests();
        return published;
    }
    // A goal field of the profile the backend holds, or -1.
    Q_INVOKABLE int backendGoal(const QString& field) const
    {
        const nlohmann::json profile = m_rig.accounts->record(AccountTest::kAlice).profile;
        const auto found = profile.find(field.toStdString());
        return found != profile.end() && found->is_number_integer() ? found->get<int>() : -1;
    }
    Q_INVOKABLE int goalPosts() const { return int(m_rig.requests("POST", "/user/update_fitness_goal").size()); }
    // Moves the fake clock the goal editor's wait for the wheel runs on.
    Q_INVOKABLE void advanceClock(int milliseconds) { m_rig.clock.advance(std::chrono::milliseconds(milliseconds)); }
    Q_INVOKABLE QStringList haptics() const { return m_rig.haptics.calls(); }
    Q_INVOKABLE void clearHaptics() { m_rig.haptics.clear(); }
    Q_INVOKABLE QString unexpectedRequests() const { return m_rig.unexpected(); }

    // Where a picture of the screen goes: <PLATEWISE_SCREENSHOT_DIR>/<name>.png, or "" when pictures are not kept.
    Q_INVOKABLE QString screenshotPath(const QString& name) const { return ::screenshotPath(name); }

private:
    ProfileRig m_rig;
};

class PlanQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_rig = std::make_unique<PlanQmlRig>();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }

    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<PlanQmlRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(plan_qml, PlanQmlSetup)

#include "tst_plan_qml.moc"
