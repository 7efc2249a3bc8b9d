// Runs the Qt Quick tests of the health-profile menu and its editors (tests/Profile/qml/editors/tst_*.qml) over the
// editor rig: Alice signed in against the fake backend on loopback, with recording haptics. The tests reach the rig
// through the context property "rig".

#include "EditorRig.h"
#include "PlatewiseQmlPlugins.h"
#include "QmlWaitCeiling.h"
#include "Screenshots.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <memory>

// What the QML tests may ask of the rig.
class EditorQmlRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo CONSTANT)
    Q_PROPERTY(ProfileServices* services READ services CONSTANT)

public:
    UserInfoViewModel* userInfo() { return &m_rig.userInfo; }
    ProfileServices* services() { return &m_rig.profileServices; }

    // Keeps the profile (Alice's, with these JSON fields) on the backend and publishes it; forgets the requests and
    // haptics so far.
    Q_INVOKABLE bool publish(const QString& fields)
    {
        return m_rig.publish(EditorTest::aliceProfile(nlohmann::json::parse(fields.toStdString())));
    }
    Q_INVOKABLE double goalWeight() const
    {
        const auto& info = m_rig.userInfo.userInfo();
        return info && info->goal_weight ? *info->goal_weight : -1;
    }
    Q_INVOKABLE int profileUpdates() const { return int(m_rig.requests("PUT", "/user/fitness_profile").size()); }
    // The fields of the one PUT "/user/fitness_profile" sent (as JSON text), or "" when there was not exactly one.
    Q_INVOKABLE QString sentFields() const
    {
        const nlohmann::json fields = m_rig.sentProfileFields();
        return fields.is_null() ? QString() : QString::fromStdString(fields.dump());
    }
    Q_INVOKABLE QStringList haptics() const { return m_rig.haptics.calls(); }
    Q_INVOKABLE void clearHaptics() { m_rig.haptics.clear(); }
    Q_INVOKABLE QString unexpectedRequests() const { return m_rig.unexpected(); }

    // Where a picture of the screen goes: <PLATEWISE_SCREENSHOT_DIR>/<name>.png, or "" when pictures are not kept.
    Q_INVOKABLE QString screenshotPath(const QString& name) const { return ::screenshotPath(name); }

private:
    EditorTest::EditorRig m_rig;
};

class EditorQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_rig = std::make_unique<EditorQmlRig>();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }

private:
    std::unique_ptr<EditorQmlRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(health_editors_qml, EditorQmlSetup)

#include "tst_health_editors_qml.moc"
