#pragma once

#include "FakeBackend.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One food as the fake backend keeps it.
struct FakeFood
{
    std::int64_t id = 0;
    std::string name;
    std::int64_t calories = 0;
    double protein = 0.0;
    double carbohydrates = 0.0;
    double fats = 0.0;
    double servings = 1.0;
    std::string servingSize;
    std::string groupId;
    std::string logDate;
    std::optional<std::string> imageUrl;

    nlohmann::json toJson() const;
};

// One logged meal: the foods that share a group id.
struct FakeMeal
{
    std::string groupId;
    std::string logDate; // UTC "yyyy-MM-ddTHH:mm:ss"
    std::vector<FakeFood> foods;
    std::vector<std::string> imageUrls;

    nlohmann::json toJson() const; // the app's Meal record
};

// One saved meal.
struct FakeSavedMeal
{
    std::string groupId;
    std::string name;
    std::vector<FakeFood> foods;
    std::vector<std::string> imageUrls;

    nlohmann::json toJson() const; // the app's Saved_Meal record
};

// What the fake backend holds about one person's food.
struct FakeMealRecord
{
    std::vector<FakeMeal> meals;
    std::vector<FakeSavedMeal> savedMeals;
    // The UTC calendar days on which the person logged food, whichever day each meal was logged for.
    std::set<std::chrono::sys_days> loggedDays;
};

// The in-memory data behind the meal routes, and the fixed food table that stands in for the backend's analysis.
// Tests seed it and read it back; the routes change it while they answer. Every access takes its lock.
class FakeMealState
{
public:
    // A food of the fixed table: its values for one serving.
    struct TableFood
    {
        const char* key; // matched, lower case, anywhere in a described item
        const char* name;
        std::int64_t calories;
        double protein;
        double carbohydrates;
        double fats;
        const char* servingSize;
    };
    static const std::vector<TableFood>& foodTable();

    // The foods a description names: it is split at ",", " and " and " with "; each item may start with a number
    // of servings ("2 eggs"); an item that names no food of the table becomes a generic food named as typed.
    // Ids and group id are left empty here.
    static std::vector<FakeFood> analyseText(const std::string& text);

    FakeMealRecord record(const FakeUser& user) const;
    void update(const FakeUser& user, const std::function<void(FakeMealRecord&)>& change);

    // Food ids start above 2^53, so every id exercises the app's 64-bit handling.
    std::int64_t nextFoodId();
    std::string nextGroupId();

    // The streak a reply reports, counted today (UTC) from the days the person logged food (streakOn()).
    std::int64_t streak(const FakeUser& user) const;
    // The days in a row, up to `today`, on which food was logged. A day without a log yet does not end the run
    // before it is over: the run that reached yesterday still counts today. 0 once a whole day went without one.
    static std::int64_t streakOn(const std::set<std::chrono::sys_days>& loggedDays, std::chrono::sys_days today);
    // The person logged food now: today (UTC) joins their logged days.
    static void noteLoggedToday(FakeMealRecord& record);

    // Prefix of the photo URLs put into meals logged from a photo ("" by default).
    void setPhotoUrlPrefix(std::string prefix);
    std::string photoUrlPrefix() const;
    // The pause before some of the pieces of a streamed reply (10 ms by default).
    void setStreamPause(std::chrono::milliseconds pause);
    std::chrono::milliseconds streamPause() const;
    // Whether each streamed log reply holds its status line until the test releases it (LoopbackPeer::release()),
    // so that something can surely happen while the reply is on its way. The meal is stored at once either way.
    void setHoldLogReplies(bool hold);
    bool holdsLogReplies() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, FakeMealRecord> m_records;
    // Atomic, not under m_mutex: the routes draw ids while they hold it in update().
    std::atomic<std::int64_t> m_nextFoodId{9007199254740993}; // 2^53 + 1
    std::atomic<int> m_nextGroup{1};
    std::string m_photoUrlPrefix;
    std::chrono::milliseconds m_streamPause{10};
    bool m_holdLogReplies = false;
};

// The pieces a streamed reply is sent in: uneven sizes, so a line is split across pieces and several lines share
// one; the first multi-byte character is cut in two; every other piece waits `pause` first.
std::vector<StreamPiece> unevenPieces(const std::string& text, std::chrono::milliseconds pause);

// Installs the meal routes on the backend and returns the state they work on:
//   GET /meals, POST|PUT /meal, POST|PUT /meal/barcode (streamed, one JSON object per line), PUT /meal/food,
//   DELETE /meal/food/<id>, DELETE /meal, GET|POST|DELETE /saved_meals, POST|PUT /meal/saved_meals.
// Every route needs the caller's bearer token; a body or query of the wrong shape is answered 422 with a "detail".
std::shared_ptr<FakeMealState> installMealRoutes(FakeBackend& backend);
