// The unit switch of UserInfoViewModel: imperial <-> metric on the backend, with the stored measurements converted.

#include "UserInfoViewModel.h"

#include "ApiSession.h"
#include "Console.h"
#include "UnitConversion.h"
#include "UserInfoRequests.h"

#include <iterator>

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
    const std::optional<QString> base = m_api.baseUrl(profileLines());
    if (!base) {
        co_return false;
    }
    const QString uuid = currentUserUUID();
    // Nothing of an attempt that stopped at its first step reached the backend.
    if (m_interruptedConversion &&
        (m_interruptedConversion->userUUID != uuid || m_interruptedConversion->stepsDone == 0)) {
        m_interruptedConversion.reset();
    }

    if (!m_interruptedConversion && UnitConversion::currentUnit(m_userInfo) == target) {
        const QPointer<UserInfoViewModel> self(this);
        const nlohmann::json unitBody = {{"user_uuid", uuid.toStdString()},
                                         {"unit_of_measurement", target.toStdString()}};
        const bool switched = co_await runConversionStep(ConversionStep::UnitOfMeasurement, *base, unitBody);
        if (self) {
            co_await fetchUserInfo();
        }
        co_return switched;
    }
    co_return co_await convertAndStore(*base, uuid, target);
}

QCoro::Task<bool> UserInfoViewModel::convertAndStore(QString baseUrl, QString uuid, QString target)
{
    const QPointer<UserInfoViewModel> self(this);
    // Every value sent comes from the profile as it was before the first attempt, so a value that one attempt
    // already converted is never converted again.
    const std::optional<UserInfo> source =
        m_interruptedConversion ? std::optional<UserInfo>(m_interruptedConversion->source) : m_userInfo;
    if (!source || !source->weight || *source->weight <= 0) {
        m_console.print(QStringLiteral("Convert unit: no current weight to convert from"));
        co_return false;
    }
    // Resuming towards the same unit skips what went through; switching back redoes every step with the values
    // the profile had, which undoes the steps that went through.
    int stepsDone = 0;
    if (m_interruptedConversion && m_interruptedConversion->target == target) {
        stepsDone = m_interruptedConversion->stepsDone;
    }
    m_interruptedConversion = InterruptedConversion{uuid, *source, target, stepsDone};

    const bool converting = UnitConversion::currentUnit(source) != target;
    const bool towardsMetric = target == QStringLiteral("metric");
    const std::optional<SignedInIdentity> identity = m_api.identity();

    const ConversionStep steps[] = {ConversionStep::GoalsWeight, ConversionStep::UnitOfMeasurement,
                                    ConversionStep::FitnessProfile, ConversionStep::PlanGoals};
    for (int index = stepsDone; index < int(std::size(steps)); ++index) {
        nlohmann::json body = nlohmann::json::object();
        switch (steps[index]) {
        case ConversionStep::GoalsWeight:
            if (identity) {
                body = {
                    {"user_id", identity->userId.toStdString()},
                    {"email", identity->email.toStdString()},
                    {"weight",
                     converting ? UnitConversion::convertWeight(*source->weight, towardsMetric) : *source->weight},
                    {"metric", target.toStdString()},
                };
            }
            break;
        case ConversionStep::UnitOfMeasurement:
            body = {{"user_uuid", uuid.toStdString()}, {"unit_of_measurement", target.toStdString()}};
            break;
        case ConversionStep::FitnessProfile:
            body = UnitConversion::fitnessFieldsIn(*source, target);
            break;
        case ConversionStep::PlanGoals:
            body = UnitConversion::planGoals(*source);
            break;
        }
        const bool optional =
            steps[index] == ConversionStep::FitnessProfile || steps[index] == ConversionStep::PlanGoals;
        bool ok = true;
        if (body.empty() && !optional) {
            ok = false; // no identity to name the person by
        } else if (!body.empty()) {
            if (optional) {
                body["user_uuid"] = uuid.toStdString();
            }
            ok = co_await runConversionStep(steps[index], baseUrl, std::move(body));
            if (!self) {
                co_return false;
            }
        }
        if (!ok) {
            co_return co_await refetchAfterFailedStep();
        }
        if (m_interruptedConversion) {
            m_interruptedConversion->stepsDone = index + 1;
        }
    }
    m_interruptedConversion.reset();

    co_await fetchUserInfo();
    if (self) {
        co_await fetchWeightHistory();
    }
    co_return true;
}
