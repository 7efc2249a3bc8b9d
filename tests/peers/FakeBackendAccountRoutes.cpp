/*
 * Answers the account calls of the fake backend from one in-memory record per user, holding the
 * profile, the weight history and the reminder times. A handler first checks the shape of the
 * query or body and passes a refusal on as it is; after that it reads a copy of the caller's
 * record or changes the record in place through update(). The handlers share one state, kept alive
 * by the shared pointer each of them captures. The profile is stored in the form the reply sends,
 * so number codes in a request become texts when they are stored, not when they are read.
 */
#include "FakeBackendAccountRoutes.h"

#include "RequestShape.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <regex>

namespace {

using json = nlohmann::json;

using RequestShape::checkBody;
using RequestShape::checkQuery;
using RequestShape::Field;
using RequestShape::invalid;
using RequestShape::Kind;

// The day in UTC, whatever timezone a request names. The buffer holds the ten characters of a day
// such as "2025-03-01" and the closing zero. gmtime_r fills a local struct, where gmtime would use
// one shared between threads.
std::string todayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[11];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// Scales, rounds to a whole number and scales back: 81.64 becomes 816.4, then 816, then 81.6.
// Halves go away from zero.
double roundToTenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}

// Turns the activity code of a request into the text the profile holds. Codes are not
// range-checked here: whatever is neither 1 nor 2 gets the last text.
const char* activityText(std::int64_t code)
{
    switch (code) {
    case 1:
        return "0-2";
    case 2:
        return "3-5";
    default:
        return "6+";
    }
}

// Works as activityText() does, with the last text for each code other than 1 and 2.
const char* goalText(std::int64_t code)
{
    switch (code) {
    case 1:
        return "Lose weight";
    case 2:
        return "Maintain weight";
    default:
        return "Gain weight";
    }
}

// Keeps at most one entry per day and the list in day order. A second weight for a day replaces
// the first in place, which leaves the order as it was; only a new day needs the sort. Comparing
// the days as text gives date order because they are written year first with fixed widths.
void upsertWeight(FakeAccountRecord& record, const std::string& day, double weight)
{
    const auto entry = std::find_if(record.weights.begin(), record.weights.end(),
                                    [&](const FakeWeightEntry& e) { return e.day == day; });
    if (entry != record.weights.end()) {
        entry->weight = weight;
    } else {
        record.weights.push_back({day, weight});
        std::sort(record.weights.begin(), record.weights.end(),
                  [](const FakeWeightEntry& a, const FakeWeightEntry& b) { return a.day < b.day; });
    }
}

PeerReply ok(const std::string& message)
{
    return PeerReply::json(200, {{"message", message}});
}

using State = std::shared_ptr<FakeAccountState>;

// These routes, like those of the two functions below, are added with the default access,
// SignedIn. That is why the handlers may dereference caller without testing it for null.
void installProfileRoutes(FakeBackend& backend, const State& state)
{
    backend.addRoute("POST", "/user", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        // checkBody() hands back a reply when the body does not fit the table, and otherwise
        // leaves the parsed object in body, so body may be read only after this test.
        if (auto refusal = checkBody(request,
                                     {{"userID", Kind::Text},
                                      {"email", Kind::Text},
                                      {"ios_device_token", Kind::Text},
                                      {"timezone", Kind::Text}},
                                     body)) {
            return *refusal;
        }
        // The identity in the body has already been matched with the token's owner, so the record
        // is found through caller and not through the body. The timezone is required but not
        // stored.
        state->update(*caller, [&](FakeAccountRecord& record) {
            record.registered = true;
            record.deviceToken = body["ios_device_token"].get<std::string>();
        });
        return ok("User stored");
    });

    backend.addRoute("POST", "/delete_account", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal = checkBody(request, {{"user_id", Kind::Text}, {"email", Kind::Text}}, body)) {
            return *refusal;
        }
        // Only sets a mark. The profile, weights and reminder times stay in the record, and the
        // routes here do not look at the mark.
        state->update(*caller, [](FakeAccountRecord& record) { record.deleted = true; });
        return ok("Account deleted");
    });

    backend.addRoute("GET", "/user_info/v2", [state](const RecordedRequest& request, const FakeUser* caller) {
        if (auto refusal = checkQuery(request, {"user_id", "email", "timezone"})) {
            return *refusal;
        }
        // Works on a copy, so the streak added next goes into this reply and not into the stored
        // profile. Without a streak source no streak is added.
        json profile = state->record(*caller).profile;
        if (const std::optional<std::int64_t> streak = state->countedStreak(*caller)) {
            profile["streak"] = *streak;
        }
        return PeerReply::json(200, {{"user_info", profile}});
    });

    backend.addRoute("POST", "/user/fitness_profiles", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        // The false on the last field lets it be missing, which is why notifications is looked up
        // with contains() before it is used. The weights are whole numbers here, while the later
        // weight updates also take fractions.
        if (auto refusal = checkBody(request,
                                     {{"user_uuid", Kind::Text},
                                      {"weight", Kind::Integer},
                                      {"sex", Kind::Text},
                                      {"age", Kind::Integer},
                                      {"fitness_level", Kind::Integer},
                                      {"goal", Kind::Integer},
                                      {"calorie_goal", Kind::Integer},
                                      {"height_feet", Kind::Integer},
                                      {"height_inches", Kind::Integer},
                                      {"born_date", Kind::Text},
                                      {"protein_goal", Kind::Integer},
                                      {"fats_goal", Kind::Integer},
                                      {"carbs_goal", Kind::Integer},
                                      {"weight_change_per_week", Kind::Number},
                                      {"goal_weight", Kind::Integer},
                                      {"unit", Kind::Text},
                                      {"height_centimeters", Kind::Integer},
                                      {"notifications", Kind::Object, false}},
                                     body)) {
            return *refusal;
        }
        state->update(*caller, [&](FakeAccountRecord& record) {
            json& profile = record.profile;
            profile["fitness_profile_setup"] = true;
            // Stored as a double although the request sends an integer, so 180 is written in the
            // reply as 180.0, the same type that the later weight updates store. The goal weight
            // and weekly change below follow the same rule.
            profile["weight"] = body["weight"].get<double>();
            profile["sex"] = body["sex"];
            profile["age"] = body["age"];
            // The code is replaced by its text on the way in: 2 is stored as "3-5". PUT
            // /user/fitness_profile writes to this same key, though its request calls the value
            // activity_level.
            profile["fitness_level"] = activityText(body["fitness_level"].get<std::int64_t>());
            profile["goal"] = goalText(body["goal"].get<std::int64_t>());
            // These keys have the same name in the request and in the profile, so they are copied
            // unchanged.
            for (const char* key : {"calorie_goal", "protein_goal", "fats_goal", "carbs_goal", "height_feet",
                                    "height_inches", "height_centimeters", "unit"}) {
                profile[key] = body[key];
            }
            profile["weight_change_per_week"] = body["weight_change_per_week"].get<double>();
            profile["goal_weight"] = body["goal_weight"].get<double>();
            // The first weight also opens the history, under today's UTC day. Zero or less reaches
            // the profile but makes no entry, and setting up the profile twice in one day leaves
            // one entry.
            if (body["weight"].get<std::int64_t>() > 0) {
                upsertWeight(record, todayUtc(), body["weight"].get<double>());
            }
            // Without reminder times in the request, those stored earlier stay.
            if (body.contains("notifications")) {
                record.notifications = body["notifications"];
            }
        });
        return ok("Fitness profile created");
    });

    backend.addRoute("GET", "/user_info/weight", [state](const RecordedRequest& request, const FakeUser* caller) {
        if (auto refusal = checkQuery(request, {"user_id", "email", "timezone"})) {
            return *refusal;
        }
        const FakeAccountRecord record = state->record(*caller);
        // Made an array from the start, so that an empty history is sent as [] and not as null.
        json entries = json::array();
        bool loggedToday = false;
        // Taken once before the loop, so the entries are all compared with the same day even if
        // midnight passes meanwhile. A weight logged under a local date counts as today only if
        // that is also the UTC day.
        const std::string today = todayUtc();
        for (const FakeWeightEntry& entry : record.weights) {
            entries.push_back({{"date_recorded", entry.day}, {"recorded_weight", entry.weight}});
            loggedToday = loggedToday || entry.day == today;
        }
        return PeerReply::json(200, {{"user_info_weight", entries}, {"has_user_logged_weight_today", loggedToday}});
    });
}

void installReminderAndWeightRoutes(FakeBackend& backend, const State& state)
{
    backend.addRoute("GET", "/user/notifications", [state](const RecordedRequest& request, const FakeUser* caller) {
        if (auto refusal = checkQuery(request, {"user_uuid"})) {
            return *refusal;
        }
        const FakeAccountRecord record = state->record(*caller);
        // Null stands for no times stored, and is answered with 404 instead of an empty object.
        if (record.notifications.is_null()) {
            return PeerReply::json(404, {{"detail", "No reminder times stored"}});
        }
        return PeerReply::json(200, {{"notifications", record.notifications}});
    });

    backend.addRoute("POST", "/user/notifications", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal = checkBody(request,
                                     {{"user_uuid", Kind::Text},
                                      {"breakfast_time", Kind::Text},
                                      {"lunch_time", Kind::Text},
                                      {"dinner_time", Kind::Text}},
                                     body)) {
            return *refusal;
        }
        // With the identity removed, the body has the form that GET sends back under
        // "notifications". It then replaces the stored object as a whole; nothing is merged.
        body.erase("user_uuid");
        state->update(*caller, [&](FakeAccountRecord& record) { record.notifications = body; });
        return ok("Notification times updated");
    });

    backend.addRoute("PUT", "/user/weight", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal =
                checkBody(request, {{"user_uuid", Kind::Text}, {"date", Kind::Text}, {"weight", Kind::Number}}, body)) {
            return *refusal;
        }
        // The pattern must match the whole text, which guarantees that the first ten characters
        // are the day. It is static so that it is compiled once, not for each request.
        static const std::regex dateTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
        const std::string date = body["date"].get<std::string>();
        if (!std::regex_match(date, dateTime)) {
            return invalid("date must be yyyy-MM-dd HH:mm:ss");
        }
        state->update(*caller, [&](FakeAccountRecord& record) {
            // The time of day is cut off: "2025-03-01 08:30:00" is stored under "2025-03-01", so a
            // later request for the same day overwrites the weight. The profile's own weight is
            // not touched.
            upsertWeight(record, date.substr(0, 10), body["weight"].get<double>());
        });
        return ok("Weight saved");
    });

    backend.addRoute("DELETE", "/user/weight", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal = checkBody(request, {{"user_uuid", Kind::Text}, {"date", Kind::Text}}, body)) {
            return *refusal;
        }
        // Takes the bare day, unlike PUT, which wants a time as well. It is the form in which the
        // history stores its days, so it can be compared directly.
        static const std::regex day(R"(\d{4}-\d{2}-\d{2})");
        const std::string date = body["date"].get<std::string>();
        if (!std::regex_match(date, day)) {
            return invalid("date must be yyyy-MM-dd");
        }
        // Set inside the change and read after it, because update() returns nothing. It stays
        // false when no entry has that day, which gives the 404.
        bool removed = false;
        state->update(*caller, [&](FakeAccountRecord& record) {
            removed = std::erase_if(record.weights, [&](const FakeWeightEntry& e) { return e.day == date; }) > 0;
        });
        return removed ? ok("Weight deleted") : PeerReply::json(404, {{"detail", "No weight on that day"}});
    });
}

void installFitnessRoutes(FakeBackend& backend, const State& state)
{
    backend.addRoute("PUT", "/user/fitness_profile", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal = checkBody(request,
                                     {{"user_uuid", Kind::Text},
                                      {"activity_level", Kind::Integer, false},
                                      {"goal_weight", Kind::Number, false},
                                      {"weight_change_per_week", Kind::Number, false},
                                      {"feet", Kind::Integer, false},
                                      {"inches", Kind::Integer, false},
                                      {"centimeters", Kind::Integer, false}},
                                     body)) {
            return *refusal;
        }
        // Counts how many of the three height keys are present; only none or all will do. Feet and
        // inches without centimeters count 2 and are refused, so the stored heights in the two
        // units cannot drift apart through a partial update.
        const int heightKeys =
            int(body.contains("feet")) + int(body.contains("inches")) + int(body.contains("centimeters"));
        if (heightKeys != 0 && heightKeys != 3) {
            return invalid("feet, inches and centimeters come together");
        }
        // user_uuid is required, so a body with a single key holds the identity and no value to
        // change.
        if (body.size() == 1) {
            return invalid("nothing to update");
        }
        // A key missing from the request leaves its stored value alone. Several names differ
        // between the two sides, such as feet and height_feet, so the values are copied one by
        // one.
        state->update(*caller, [&](FakeAccountRecord& record) {
            json& profile = record.profile;
            if (body.contains("activity_level")) {
                profile["fitness_level"] = activityText(body["activity_level"].get<std::int64_t>());
            }
            if (body.contains("goal_weight")) {
                profile["goal_weight"] = body["goal_weight"].get<double>();
            }
            if (body.contains("weight_change_per_week")) {
                profile["weight_change_per_week"] = body["weight_change_per_week"].get<double>();
            }
            if (heightKeys == 3) {
                profile["height_feet"] = body["feet"];
                profile["height_inches"] = body["inches"];
                profile["height_centimeters"] = body["centimeters"];
            }
        });
        return ok("Fitness profile updated");
    });

    backend.addRoute("POST", "/update_goals_weight", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal = checkBody(
                request,
                {{"user_id", Kind::Text}, {"email", Kind::Text}, {"weight", Kind::Number}, {"metric", Kind::Text}},
                body)) {
            return *refusal;
        }
        // Changes the profile's current weight only and adds nothing to the history. The metric
        // field has to be sent, but the number is stored without conversion.
        state->update(*caller,
                      [&](FakeAccountRecord& record) { record.profile["weight"] = body["weight"].get<double>(); });
        return ok("Weight updated");
    });

    backend.addRoute(
        "POST", "/user/update_unit_of_measurement", [state](const RecordedRequest& request, const FakeUser* caller) {
            json body;
            if (auto refusal =
                    checkBody(request, {{"user_uuid", Kind::Text}, {"unit_of_measurement", Kind::Text}}, body)) {
                return *refusal;
            }
            const std::string unit = body["unit_of_measurement"].get<std::string>();
            if (unit != "imperial" && unit != "metric") {
                return invalid("unit_of_measurement must be imperial or metric");
            }
            state->update(*caller, [&](FakeAccountRecord& record) {
                // A profile that has no unit yet counts as imperial, so choosing imperial first
                // converts nothing, while choosing metric first converts the history.
                const std::string before = record.profile.value("unit", "imperial");
                record.profile["unit"] = unit;
                // Sending the unit already in use must stop here; otherwise the weights would be
                // converted a second time.
                if (before == unit) {
                    return;
                }
                // The history follows the unit, as the profile's own values do.
                for (FakeWeightEntry& entry : record.weights) {
                    // Pounds are divided to give kilograms, and kilograms multiplied to give
                    // pounds. The result is rounded to a tenth on each switch, so a weight
                    // switched there and back may come out slightly different.
                    entry.weight = roundToTenth(unit == "metric" ? entry.weight / FakeAccountState::kPoundsPerKilogram
                                                                 : entry.weight * FakeAccountState::kPoundsPerKilogram);
                }
            });
            return ok("Unit updated");
        });

    backend.addRoute("POST", "/user/update_fitness_goal",
                     [state](const RecordedRequest& request, const FakeUser* caller) {
                         json body;
                         if (auto refusal = checkBody(request,
                                                      {{"user_uuid", Kind::Text},
                                                       {"calorie_goal", Kind::Integer, false},
                                                       {"protein_goal", Kind::Integer, false},
                                                       {"carbs_goal", Kind::Integer, false},
                                                       {"fats_goal", Kind::Integer, false}},
                                                      body)) {
                             return *refusal;
                         }
                         // The goal keys are named alike in the request and the profile, so a loop
                         // can copy them; the identity is left out. A body with no goals is
                         // accepted and changes nothing, unlike in PUT /user/fitness_profile.
                         state->update(*caller, [&](FakeAccountRecord& record) {
                             for (const auto& [key, value] : body.items()) {
                                 if (key != "user_uuid") {
                                     record.profile[key] = value;
                                 }
                             }
                         });
                         return ok("Goals updated");
                     });
}

} // namespace

// The caller must hold m_mutex, and may use the reference only while it does. The record is found
// by uuid and created on first use with the fitness profile not set up, so reading an unknown user
// also adds one, even through this const method.
FakeAccountRecord& FakeAccountState::recordLocked(const FakeUser& user) const
{
    auto found = m_records.find(user.uuid);
    if (found == m_records.end()) {
        FakeAccountRecord record;
        record.profile = {{"user_uuid", user.uuid}, {"email", user.email}, {"fitness_profile_setup", false}};
        found = m_records.emplace(user.uuid, std::move(record)).first;
    }
    return found->second;
}

// Returns a copy, so the caller can read it without the lock and does not see later changes.
FakeAccountRecord FakeAccountState::record(const FakeUser& user) const
{
    std::lock_guard lock(m_mutex);
    return recordLocked(user);
}

// Runs the change under the lock, so fields set in one call appear together to whoever calls
// record(). The change should not call this object's other methods, which take the same lock, nor
// keep the reference it is given.
void FakeAccountState::update(const FakeUser& user, const std::function<void(FakeAccountRecord&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(recordLocked(user));
}

// Replaces any earlier source. An empty function removes it, since countedStreak() tests for that.
void FakeAccountState::setStreakSource(std::function<std::int64_t(const FakeUser&)> source)
{
    std::lock_guard lock(m_mutex);
    m_streakSource = std::move(source);
}

std::optional<std::int64_t> FakeAccountState::countedStreak(const FakeUser& user) const
{
    // Copied under the lock and called from the copy, so a source set meanwhile cannot replace the
    // function while it runs.
    std::function<std::int64_t(const FakeUser&)> source;
    {
        std::lock_guard lock(m_mutex);
        source = m_streakSource;
    }
    // Asked outside the lock: the source takes the meal state's own.
    return source ? std::optional(source(user)) : std::nullopt;
}

// Creates a fresh state and returns it, so the caller can look at or change the same records the
// routes use. The other overload is for a state that exists already.
std::shared_ptr<FakeAccountState> installAccountRoutes(FakeBackend& backend)
{
    auto state = std::make_shared<FakeAccountState>();
    installAccountRoutes(backend, state);
    return state;
}

void installAccountRoutes(FakeBackend& backend, const std::shared_ptr<FakeAccountState>& state)
{
    installProfileRoutes(backend, state);
    installReminderAndWeightRoutes(backend, state);
    installFitnessRoutes(backend, state);
}
