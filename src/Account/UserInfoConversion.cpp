// The unit switch of UserInfoViewModel: imperial <-> metric on the backend, with the stored measurements converted.

#include "UserInfoViewModel.h"

#include "ApiSession.h"
#include "Console.h"
#include "UnitConversion.h"
#include "UserInfoRequests.h"

using namespace UserInfoRequests;

namespace {

struct StepDescription
{
    QByteArray method;
    QString path;
    QString statusLine; // followed by the status and ")"
    QString errorLine;  // followed by the transport error
};

} // namespace

QCoro::Task<bool> UserInfoViewModel::runConversionStep(ConversionStep step, QString baseUrl, nlohmann::json body)
{
    StepDescription description;
    switch (step) {
    case ConversionStep::GoalsWeight:
        description = {"POST", QStringLiteral("/update_goals_weight"),
                       QStringLiteral("Convert unit: weight update failed (HTTP "),
                       QStringLiteral("Convert unit: weight update error: ")};
        break;
    case ConversionStep::UnitOfMeasurement:
        description = {"POST", QStringLiteral("/user/update_unit_of_measurement"),
                       QStringLiteral("Convert unit: unit update failed (HTTP "),
                       QStringLiteral("Convert unit: unit update error: ")};
        break;
    case ConversionStep::FitnessProfile:
        description = {"PUT", QStringLiteral("/user/fitness_profile"),
                       QStringLiteral("Convert unit: fitness_profile update failed (HTTP "),
                       QStringLiteral("Convert unit: fitness_profile update error: ")};
        break;
    case ConversionStep::PlanGoals:
        description = {"POST", QStringLiteral("/user/update_fitness_goal"),
                       QStringLiteral("Convert unit: plan restore failed (HTTP "),
                       QStringLiteral("Convert unit: plan restore error: ")};
        break;
    }
    const QUrl url(baseUrl + description.path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        co_return false;
    }
    Console& console = m_console;
    const ApiReply reply = co_await m_api.send(description.method, url, std::move(body));
    if (!reply.isHttp()) {
        console.print(description.errorLine + reply.errorText);
        co_return false;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(description.statusLine + QString::number(*reply.status) + u')');
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> UserInfoViewModel::refetchAfterFailedStep()
{
    // The steps before the failed one stay in effect on the backend, which may now hold a half-converted profile;
    // fetching it again makes the screens show what it really holds rather than what was there before the switch.
    co_await fetchUserInfo();
    co_return false;
}

QCoro::Task<bool> UserInfoViewModel::convertUnit(QString target)
{
    const QPointer<UserInfoViewModel> self(this);
    const std::optional<QString> base = m_api.baseUrl(profileLines());
    if (!base) {
        co_return false;
    }
    const QString uuid = currentUserUUID();
    const nlohmann::json unitBody = {{"user_uuid", uuid.toStdString()}, {"unit_of_measurement", target.toStdString()}};

    if (UnitConversion::currentUnit(m_userInfo) == target) {
        const bool switched = co_await runConversionStep(ConversionStep::UnitOfMeasurement, *base, unitBody);
        if (self) {
            co_await fetchUserInfo();
        }
        co_return switched;
    }

    const std::optional<UserInfo> start = m_userInfo;
    if (!start || !start->weight || *start->weight <= 0) {
        m_console.print(QStringLiteral("Convert unit: no current weight to convert from"));
        co_return false;
    }
    const bool towardsMetric = target == QStringLiteral("metric");

    const std::optional<SignedInIdentity> identity = m_api.identity();
    bool ok = false;
    if (identity) {
        const nlohmann::json weightBody = {
            {"user_id", identity->userId.toStdString()},
            {"email", identity->email.toStdString()},
            {"weight", UnitConversion::convertWeight(*start->weight, towardsMetric)},
            {"metric", target.toStdString()},
        };
        ok = co_await runConversionStep(ConversionStep::GoalsWeight, *base, weightBody);
    }
    if (!self) {
        co_return false;
    }
    if (!ok) {
        co_return co_await refetchAfterFailedStep();
    }

    ok = co_await runConversionStep(ConversionStep::UnitOfMeasurement, *base, unitBody);
    if (!self) {
        co_return false;
    }
    if (!ok) {
        co_return co_await refetchAfterFailedStep();
    }

    nlohmann::json fields = UnitConversion::convertedFitnessFields(m_userInfo.value_or(*start), towardsMetric);
    if (!fields.empty()) {
        fields["user_uuid"] = uuid.toStdString();
        ok = co_await runConversionStep(ConversionStep::FitnessProfile, *base, std::move(fields));
        if (!self) {
            co_return false;
        }
        if (!ok) {
            co_return co_await refetchAfterFailedStep();
        }
    }

    nlohmann::json goals = UnitConversion::planGoals(*start);
    if (!goals.empty()) {
        goals["user_uuid"] = uuid.toStdString();
        ok = co_await runConversionStep(ConversionStep::PlanGoals, *base, std::move(goals));
        if (!self) {
            co_return false;
        }
        if (!ok) {
            co_return co_await refetchAfterFailedStep();
        }
    }

    co_await fetchUserInfo();
    if (self) {
        co_await fetchWeightHistory();
    }
    co_return true;
}
