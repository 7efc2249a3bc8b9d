// Runs the Qt Quick tests of the weight screens (tests/Progress/qml/tst_*.qml) over a signed-in profile view model
// against the fake backend on loopback, on a fake clock. The tests reach the rig through the context property "rig".

#include "EngineClock.h"
#include "NetworkIdle.h"
#include "PlatewiseQmlPlugins.h"
#include "QmlWaitCeiling.h"
#include "Screenshots.h"
#include "WeightRig.h"

#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace AccountTest;

namespace {

// A value handed over from a test: JavaScript objects and arrays arrive as maps and lists.
QVariant plain(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

nlohmann::json toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString().toStdString();
    default:
        return value.toDouble();
    }
}

} // namespace

// What the QML tests may ask of the rig.
class WeightQmlRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo CONSTANT)
    Q_PROPERTY(WeightServices* services READ services CONSTANT)

public:
    UserInfoViewModel* userInfo() { return &m_weights.userInfo; }
    WeightServices* services() { return &m_weights.services; }
    Clock& clock() { return m_rig.clock; }

    // The backend holds `weeks` weeks of entries, every other day, ending yesterday, and a profile; the view model
    // fetched both. Zero weeks: nothing, and the view model has fetched nothing either.
    Q_INVOKABLE void seed(int weeks, const QString& unit)
    {
        m_rig.accounts->update(kAlice, [&](FakeAccountRecord& record) {
            record.weights.clear();
            const QDate yesterday = m_rig.clock.now().date().addDays(-1);
            for (int day = weeks * 7 - 1; day >= 0; day -= 2) {
                const double weight = 82.0 - day * 0.12 + (day % 3) * 0.4;
                record.weights.push_back({yesterday.addDays(-day).toString(u"yyyy-MM-dd").toStdString(), weight});
            }
        });
        m_rig.setProfile(kAlice, {{"user_uuid", kAlice.uuid},
                                  {"fitness_profile_setup", true},
                                  {"weight", 80.4},
                                  {"goal_weight", 75.0},
                                  {"unit", unit.toStdString()}});
        m_userInfo.setUserWeight(std::nullopt);
        m_userInfo.setUserInfo(std::nullopt);
        if (weeks > 0) {
            QCoro::waitFor(m_userInfo.fetchWeightHistory());
            QCoro::waitFor(m_userInfo.fetchUserInfo());
        }
    }

    // The backend holds `profile` (its fields over Alice's uuid and a set-up fitness profile) and `weights` (pairs of
    // "yyyy-MM-dd" and a weight), and the view model has fetched both; a null profile or weight list has not been
    // fetched at all.
    Q_INVOKABLE void show(const QVariant& profile, const QVariant& weights)
    {
        const QVariant fields = plain(profile);
        const QVariant entries = plain(weights);
        m_rig.accounts->update(kAlice, [&](FakeAccountRecord& record) {
            record.weights.clear();
            for (const QVariant& row : entries.toList()) {
                const QVariantList pair = row.toList();
                record.weights.push_back({pair.value(0).toString().toStdString(), pair.value(1).toDouble()});
            }
        });
        nlohmann::json json = {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}};
        const QVariantMap map = fields.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            json[it.key().toStdString()] = toJson(it.value());
        }
        m_rig.setProfile(kAlice, json);
        m_userInfo.setUserWeight(std::nullopt);
        m_userInfo.setUserInfo(std::nullopt);
        if (entries.typeId() == QMetaType::QVariantList) {
            QCoro::waitFor(m_userInfo.fetchWeightHistory());
        }
        if (fields.typeId() == QMetaType::QVariantMap) {
            QCoro::waitFor(m_userInfo.fetchUserInfo());
        }
    }

    // The backend's record of the weight requests it received, in arrival order: "PUT <date>=<weight>" and
    // "DELETE <date>".
    Q_INVOKABLE QStringList weightRequests() const
    {
        QStringList out;
        for (const RecordedRequest& request : m_rig.backend.peer().requests()) {
            if (request.path != "/user/weight") {
                continue;
            }
            const nlohmann::json body = request.jsonBody();
            QString line = QString::fromStdString(request.method + ' ' + body.value("date", std::string()));
            if (body.contains("weight") && body["weight"].is_number()) {
                line += QLatin1Char('=') + QString::number(body["weight"].get<double>());
            }
            out << line;
        }
        return out;
    }

    // True once every request sent has been answered. The peer records a request before its route runs, so what the
    // backend holds is read only after this.
    Q_INVOKABLE bool nothingInFlight() { return isNetworkIdle(m_rig.api.network()); }

    Q_INVOKABLE QStringList consoleLines() const { return m_rig.console.lines(); }

    // "yyyy-MM-dd=weight" of each entry the backend holds.
    Q_INVOKABLE QStringList backendWeights() const
    {
        QStringList out;
        for (const FakeWeightEntry& entry : m_rig.accounts->record(kAlice).weights) {
            out << QString::fromStdString(entry.day) + QLatin1Char('=') + QString::number(entry.weight);
        }
        return out;
    }

    // While unreachable, every request fails below HTTP at once.
    Q_INVOKABLE void setBackendReachable(bool reachable)
    {
        m_rig.bundle.set(QStringLiteral("API_URL"), reachable ? m_rig.backend.peer().baseUrlString() : closedBaseUrl());
    }

    Q_INVOKABLE QString unexpectedRequests() const { return m_rig.unexpected(); }
    Q_INVOKABLE void advanceClock(int milliseconds) { m_rig.clock.advance(std::chrono::milliseconds(milliseconds)); }
    Q_INVOKABLE QStringList haptics() const { return m_weights.haptics.calls(); }

    Q_INVOKABLE QString screenshotPath(const QString& name) const { return ::screenshotPath(name); }

private:
    WeightRig m_weights{QDateTime(QDate(2025, 3, 20), QTime(15, 30))};
    Rig& m_rig = m_weights.account;
    UserInfoViewModel& m_userInfo = m_weights.userInfo;
};

class WeightQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_rig = std::make_unique<WeightQmlRig>();
        EngineClock::attach(*engine, m_rig->clock());
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }

private:
    std::unique_ptr<WeightQmlRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(weight_qml, WeightQmlSetup)

#include "tst_weight_qml.moc"
