#pragma once

#include "FakeBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One weight-history entry as the fake backend keeps it.
struct FakeWeightEntry
{
    std::string day; // "yyyy-MM-dd"
    double weight = 0.0;

    bool operator==(const FakeWeightEntry&) const = default;
};

// What the fake backend holds about one person, keyed by their uuid.
struct FakeAccountRecord
{
    nlohmann::json profile; // the "user_info" object of the profile fetch
    std::vector<FakeWeightEntry> weights;
    nlohmann::json notifications; // the reminder times; null until stored
    bool registered = false;      // POST "/user" accepted
    bool deleted = false;         // POST "/delete_account" accepted
    std::string deviceToken;      // from the last registration
};

// The in-memory data behind the account routes. Tests seed it before a call and read it back after; the routes
// change it while they answer. Every access takes its lock, so reads from the test thread are safe.
class FakeAccountState
{
public:
    // The person's record, made on first use with a profile that names their uuid and e-mail and says that no
    // fitness profile has been set up.
    FakeAccountRecord record(const FakeUser& user) const;
    void update(const FakeUser& user, const std::function<void(FakeAccountRecord&)>& change);

    // Where the profile fetch takes the person's "streak" from: the count the backend keeps beside their meals
    // (FakeMealState::streak()). Without a source the stored profile goes out as it is, with any streak seeded in it.
    void setStreakSource(std::function<std::int64_t(const FakeUser&)> source);
    std::optional<std::int64_t> countedStreak(const FakeUser& user) const;

    // The weight unit used to convert the history when the unit of measurement changes.
    static constexpr double kPoundsPerKilogram = 2.20462;

private:
    FakeAccountRecord& recordLocked(const FakeUser& user) const;

    mutable std::mutex m_mutex;
    mutable std::map<std::string, FakeAccountRecord> m_records;
    std::function<std::int64_t(const FakeUser&)> m_streakSource;
};

// Installs the account and user-profile routes on the backend and returns the state they work on:
//   POST /user, POST /delete_account, GET /user_info/v2, POST /user/fitness_profiles, GET /user_info/weight,
//   GET|POST /user/notifications, PUT /user/fitness_profile, PUT|DELETE /user/weight, POST /update_goals_weight,
//   POST /user/update_unit_of_measurement, POST /user/update_fitness_goal.
// Every route needs the caller's bearer token; a body or query of the wrong shape is answered 422 with a "detail".
std::shared_ptr<FakeAccountState> installAccountRoutes(FakeBackend& backend);
// The same routes again over an existing state: they replace routes a test installed in their place.
void installAccountRoutes(FakeBackend& backend, const std::shared_ptr<FakeAccountState>& state);
