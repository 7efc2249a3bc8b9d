#include "UserInfoViewModel.h"

#include "ApiSession.h"
#include "Clock.h"
#include "Console.h"
#include "KeyValueStore.h"
#include "ProductAnalyticsClient.h"
#include "StoredKeys.h"
#include "UserInfoRequests.h"
#include "UserOnboarding.h"
#include "WidgetCenter.h"

#include <QTimeZone>

using namespace std::chrono_literals;
using namespace UserInfoRequests;

UserInfoViewModel::UserInfoViewModel(const Services& services, QObject* parent)
    : QObject(parent), m_api(services.api), m_defaults(services.defaults), m_console(services.console),
      m_clock(services.clock), m_widgets(services.widgets), m_analytics(services.analytics),
      m_widgetIdentity(services.appGroup), m_reminders(services.notifications, services.console)
{
    m_lastUserUUID = currentUserUUID();
}

UserInfoViewModel::~UserInfoViewModel() = default;

void UserInfoViewModel::setUserInfo(const std::optional<UserInfo>& info)
{
    if (m_userInfo == info) {
        return;
    }
    m_userInfo = info;
    Q_EMIT userInfoChanged();
    refreshCurrentUserUUID();
}

void UserInfoViewModel::setUserWeight(const std::optional<QList<WeightHistoricalData>>& weights)
{
    if (m_userWeight == weights) {
        return;
    }
    m_userWeight = weights;
    Q_EMIT userWeightChanged();
}

void UserInfoViewModel::setHasUserLoggedWeightToday(std::optional<bool> value)
{
    if (m_hasUserLoggedWeightToday == value) {
        return;
    }
    m_hasUserLoggedWeightToday = value;
    Q_EMIT hasUserLoggedWeightTodayChanged();
}

void UserInfoViewModel::setNotificationTimes(const std::optional<Notifications>& times)
{
    if (m_notificationTimes == times) {
        return;
    }
    m_notificationTimes = times;
    Q_EMIT notificationTimesChanged();
}

QVariant UserInfoViewModel::hasUserLoggedWeightTodayValue() const
{
    return m_hasUserLoggedWeightToday ? QVariant(*m_hasUserLoggedWeightToday) : QVariant();
}

bool UserInfoViewModel::isWeightLoggedToday() const
{
    return ::isWeightLoggedToday(m_userWeight, m_clock.now());
}

QString UserInfoViewModel::currentUserUUID() const
{
    if (m_userInfo && !m_userInfo->user_uuid.isEmpty()) {
        return m_userInfo->user_uuid;
    }
    if (const std::optional<SignedInIdentity> identity = m_api.identity()) {
        if (auto uuid = m_widgetIdentity.userUuid(identity->userId)) {
            return *uuid;
        }
    }
    return QString();
}

void UserInfoViewModel::refreshCurrentUserUUID()
{
    const QString uuid = currentUserUUID();
    if (uuid == m_lastUserUUID) {
        return;
    }
    m_lastUserUUID = uuid;
    Q_EMIT currentUserUUIDChanged();
}

void UserInfoViewModel::sendFetchFailureEvent()
{
    m_analytics.capture(QStringLiteral("[Error] Fetch User Info"),
                        {{QStringLiteral("user_id"), m_api.identity() ? m_api.identity()->userId : QString()}});
}

QCoro::Task<std::optional<UserInfo>> UserInfoViewModel::fetchUserInfo()
{
    const QPointer<UserInfoViewModel> self(this);
    // A copy: the session may end, or another person sign in, while the fetch runs.
    const std::optional<SignedInIdentity> identity = m_api.identity();
    if (!identity) {
        co_return std::nullopt;
    }

    // Whatever a previous account left for the widgets goes before anything is fetched.
    if (m_widgetIdentity.claim(identity->userId)) {
        refreshCurrentUserUUID();
    }

    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user_info/v2"),
                                                   identityQuery(identity->userId, identity->email));
    if (!url) {
        co_return std::nullopt;
    }

    std::optional<UserInfo> received;
    for (int attempt = 1; !received; ++attempt) {
        const ApiReply reply = co_await m_api.get(*url);
        if (!self) {
            co_return std::nullopt;
        }
        bool failed = false; // a transport or decoding failure: reported with the analytics event
        bool decodingFailed = false;
        QString failure;
        if (!reply.isHttp()) {
            failed = true;
            failure = reply.errorText;
        } else if (!reply.succeeded(SuccessRule::Any2xx)) {
            m_console.print(QStringLiteral("Fetch User Info failed: HTTP ") + QString::number(*reply.status));
            if (*reply.status < 500 || attempt >= kFetchAttempts) {
                co_return std::nullopt;
            }
        } else {
            Decoded<UserResponse> decoded = UserResponse::parse(reply.body);
            if (decoded) {
                received = std::move(decoded).value().user_info;
                break;
            }
            failed = decodingFailed = true;
            failure = decoded.error().toString();
        }
        if (failed) {
            sendFetchFailureEvent();
            m_console.print(QStringLiteral("Fetch User Info failed: ") + failure);
            if (decodingFailed || attempt >= kFetchAttempts) {
                co_return std::nullopt;
            }
        }
        // A wait cut short does not end the loop: the next attempt goes out all the same.
        co_await m_clock.sleep(std::chrono::seconds(attempt));
        if (!self) {
            co_return std::nullopt;
        }
    }

    // A reply for a session that has ended in the meantime (signed out, or another person signed in) is dropped,
    // so it can neither publish nor hand the old identity back to the widgets.
    if (!m_api.identity() || m_api.identity()->userId != identity->userId) {
        m_console.print(QStringLiteral("Fetch User Info: the session changed while fetching; reply dropped"));
        co_return std::nullopt;
    }

    UserInfo info = std::move(*received);
    if (!info.profile_url || info.profile_url->isEmpty()) {
        info.profile_url = identity->profileURL;
    }
    setUserInfo(info);
    // Answers given before this sign-in are this person's, also when their account needs them no more.
    StoredOnboarding::claim(m_defaults, info.user_uuid);
    if (!info.fitness_profile_setup) {
        postFitnessProfile(info.user_uuid);
    }
    if (m_widgetIdentity.write(identity->userId, info.user_uuid, info.email.value_or(identity->email))) {
        m_console.print(QStringLiteral("DEBUG: We synced"));
    } else {
        m_console.print(QStringLiteral("DEBUG: Can't access shared defaults"));
    }
    refreshCurrentUserUUID();
    m_widgets.reloadAllTimelines();
    co_return info;
}

void UserInfoViewModel::postFitnessProfile(const QString& userUUID)
{
    const bool stored = m_defaults.contains(SettingsKeys::userOnboardingData);
    if (!StoredOnboarding::claim(m_defaults, userUUID)) {
        if (stored) {
            m_console.print(QStringLiteral("The stored onboarding answers belong to another account; not uploaded"));
        }
        restartOnboarding();
        return;
    }
    const Decoded<UserOnboarding> answers = UserOnboarding::load(m_defaults);
    if (!answers) {
        m_console.print(QStringLiteral("Failed to load user data: ") + answers.error().toString());
        restartOnboarding();
        return;
    }
    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user/fitness_profiles"));
    if (!url) {
        return;
    }
    nlohmann::json body = FitnessProfileUpload::body(answers.value(), userUUID);
    // The local copy follows the answers at once; it never waits for, or depends on, the reply.
    applyOnboardingProfile(answers.value());
    sendFitnessProfile(*url, std::move(body), userUUID);
}

void UserInfoViewModel::restartOnboarding()
{
    // The root view listens to this flag: it takes the person through the onboarding again, whose new answers
    // belong to nobody until the next profile fetch claims and uploads them.
    m_defaults.setValue(SettingsKeys::onboardingCompleted, false);
}

QCoro::Task<> UserInfoViewModel::sendFitnessProfile(QUrl url, nlohmann::json body, QString userUUID)
{
    // The view model may be gone by the reply: only services are used until it is known to be there.
    const QPointer<UserInfoViewModel> self(this);
    Console& console = m_console;
    const bool carriesReminderTimes = body.contains("notifications");
    const ApiReply reply = co_await m_api.send("POST", url, std::move(body), std::nullopt);
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Error creating post: ") + reply.errorText);
        co_return;
    }
    // The start-up fetch of the reminder times goes out while this upload is under way and may be answered before
    // the backend holds the times chosen in onboarding; once it does, they are read again, shown and scheduled.
    if (self && carriesReminderTimes && reply.succeeded(SuccessRule::Any2xx)) {
        co_await self->resyncMealNotifications(userUUID);
    }
}

void UserInfoViewModel::applyOnboardingProfile(const UserOnboarding& answers)
{
    const std::optional<double> weight =
        answers.weight ? std::optional<double>(double(*answers.weight)) : std::optional<double>();
    if (!weight) {
        m_console.print(QStringLiteral("Weight is not available."));
    } else {
        WeightHistoricalData entry;
        entry.date_recorded = m_clock.now();
        entry.recorded_weight = *weight;
        setUserWeight(QList<WeightHistoricalData>{entry});
    }

    if (!m_userInfo) {
        return;
    }
    UserInfo info = *m_userInfo;
    info.fitness_profile_setup = true;
    info.sex = answers.gender;
    info.weight = weight;
    info.goal = answers.goal;
    info.goal_weight = double(answers.goalWeight.value_or(0));
    info.weight_change_per_week = answers.weightChangePerWeek;
    info.fitness_level = answers.activityLevel;
    const auto& plan = answers.plan;
    info.calorie_goal = plan ? plan->calorieGoal : std::nullopt;
    info.protein_goal = plan ? plan->proteinGoal : std::nullopt;
    info.fats_goal = plan ? plan->fatsGoal : std::nullopt;
    info.carbs_goal = plan ? plan->carbsGoal : std::nullopt;
    const auto& height = answers.height;
    info.height_feet = height ? height->feet : std::nullopt;
    info.height_inches = height ? height->inches : std::nullopt;
    info.height_centimeters = height ? height->centimeters : std::nullopt;
    info.unit = answers.unit;
    setUserInfo(info);
}

QCoro::Task<> UserInfoViewModel::fetchWeightHistory()
{
    const QPointer<UserInfoViewModel> self(this);
    const std::optional<SignedInIdentity> identity = m_api.identity();
    if (!identity) {
        co_return;
    }
    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user_info/weight"),
                                                   identityQuery(identity->userId, identity->email));
    if (!url) {
        co_return;
    }
    const ApiReply reply = co_await m_api.get(*url);
    if (!self) {
        co_return;
    }
    if (!reply.isHttp()) {
        sendFetchFailureEvent();
        m_console.print(QStringLiteral("Fetch User Info failed: ") + reply.errorText);
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        m_console.print(QStringLiteral("Fetch User Info failed: HTTP ") + QString::number(*reply.status));
        co_return;
    }
    Decoded<UserWeightResponse> decoded = UserWeightResponse::parse(reply.body);
    if (!decoded) {
        co_return;
    }
    setUserWeight(decoded.value().user_info_weight);
    setHasUserLoggedWeightToday(decoded.value().has_user_logged_weight_today);
}
