/*
 * Plays the meal side of the backend: logging from text, photo or barcode, listing by time range,
 * editing and deleting foods, and keeping meals to log again. The handlers share one FakeMealState
 * and change the caller's record inside update(), carrying the outcome out through captured locals
 * that pick the reply afterwards. Request checks come before any change, so a 422 leaves the
 * record as it was. A log goes from its route through placeLog() to answerLog(), which calls
 * analyse(), stores the foods and streams the progress lines. Logged and saved meals hold separate
 * copies of their foods.
 */
#include "FakeBackendMealRoutes.h"

#include "RequestShape.h"

#include <algorithm>
#include <ctime>
#include <regex>

namespace {

using json = nlohmann::json;
using State = std::shared_ptr<FakeMealState>;

using RequestShape::checkBody;
using RequestShape::checkQuery;
using RequestShape::Field;
using RequestShape::invalid;
using RequestShape::Kind;

// Matches the whole text against the digit layout, so "2024-05-01T12:30:00" passes, and a trailing
// "Z" or a space in place of the "T" fails. It looks at the form alone, not at whether the day
// exists. The fixed width matters later: GET "/meals" compares these dates as plain strings.
bool isLogDate(const std::string& text)
{
    static const std::regex form(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})");
    return std::regex_match(text, form);
}

// The current time in UTC, in the form isLogDate() accepts. It stands in when a new meal is logged
// without a "log_date".
std::string nowLogDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // Nineteen characters, as in "2024-05-01T12:30:00", plus the terminating zero.
    char text[20];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

json messageLine(const std::string& message)
{
    return {{"message", message}};
}

// The "message" of a failed log is the fixed word "error"; the text for the person goes in
// "reason".
json errorLine(const std::string& reason)
{
    return {{"message", "error"}, {"reason", reason}};
}

// Joins the objects as newline-delimited JSON. An indent of -1 keeps an object on one line, and
// line breaks inside strings are escaped, so a raw newline always ends an object. The last line
// gets one too. With ASCII escaping off, characters such as "…" go out as UTF-8 bytes, which a
// piece boundary may split.
std::string ndjson(const std::vector<json>& lines)
{
    std::string text;
    for (const json& line : lines) {
        text += line.dump(-1, ' ', false) + '\n';
    }
    return text;
}

json foodsJson(const std::vector<FakeFood>& foods)
{
    json list = json::array();
    for (const FakeFood& food : foods) {
        list.push_back(food.toJson());
    }
    return list;
}

// What a log request boils down to once its body is checked. The source decides which of text,
// bucketPath and barcode are filled: text alone for Text, bucketPath for Photo, and both
// bucketPath and barcode for Barcode. A set groupId is what makes answerLog() add to a meal
// instead of creating one.
struct LogInput
{
    enum class Source
    {
        Text,
        Photo,
        Barcode,
    };
    Source source = Source::Text;
    std::string text;
    std::string bucketPath;
    std::string barcode;
    std::optional<std::string> groupId; // PUT: the meal to add to
    std::optional<std::string> logDate; // POST
};

// Turns the input into foods with fixed, repeatable results, so tests can predict them. The foods
// do not belong to a meal yet; answerLog() gives them their ids, group and date. An empty result
// means that no food was recognised.
std::vector<FakeFood> analyse(const LogInput& input)
{
    switch (input.source) {
    case LogInput::Source::Text:
        return FakeMealState::analyseText(input.text);
    case LogInput::Source::Photo:
        // The fake cannot look at the photo: every photo shows the same plate.
        return FakeMealState::analyseText("chicken breast and rice");
    // Any barcode yields one product with the same nutrition values; only the name carries the
    // code, so "123" becomes "Product 123".
    case LogInput::Source::Barcode: {
        FakeFood food;
        food.name = "Product " + input.barcode;
        food.calories = 250;
        food.protein = 5.0;
        food.carbohydrates = 30.0;
        food.fats = 12.0;
        food.servingSize = "1 package";
        return {food};
    }
    }
    return {};
}

// Sends the lines as a chunked body cut into uneven pieces, so a client has to reassemble lines
// that arrive in parts. While the state holds log replies, the reply waits until it is released.
// The record has already been changed by then, so a test can see the meal stored while its client
// is still waiting.
PeerReply streamed(const State& state, int status, const std::vector<json>& lines)
{
    PeerReply reply = PeerReply::chunked(status, unevenPieces(ndjson(lines), state->streamPause()));
    if (state->holdsLogReplies()) {
        reply.delayed(StreamPiece::kUntilReleased);
    }
    return reply;
}

// One streamed log: the analysis, then a new meal (POST) or the foods added to an existing one (PUT).
PeerReply answerLog(const State& state, const FakeUser& caller, const LogInput& input)
{
    std::vector<json> lines{messageLine("Analysing your meal…")};
    std::vector<FakeFood> foods = analyse(input);
    // Nothing recognised still answers 200, with the failure told in the last line. Returning here
    // leaves the record and the streak untouched.
    if (foods.empty()) {
        lines.push_back(errorLine("We couldn't find any food in that description."));
        return streamed(state, 200, lines);
    }
    lines.push_back(
        {{"message", "Recognised " + std::to_string(foods.size()) + " food(s)"}, {"food", foodsJson(foods)}});

    // A text log has no picture, and the empty string marks that below. Barcode logs do get a
    // picture, as their body carries a bucket path too.
    const std::string photoUrl =
        input.source == LogInput::Source::Text ? std::string() : state->photoUrlPrefix() + input.bucketPath;
    // Stays empty when the meal to add to is not found, which is how the code after update() tells
    // the two outcomes apart.
    std::optional<FakeMeal> result;
    state->update(caller, [&](FakeMealRecord& record) {
        FakeMeal* meal = nullptr;
        if (input.groupId) {
            const auto found = std::find_if(record.meals.begin(), record.meals.end(),
                                            [&](const FakeMeal& m) { return m.groupId == *input.groupId; });
            if (found == record.meals.end()) {
                return;
            }
            meal = &*found;
        } else {
            // The pointer is taken after the push, because growing the vector can move its
            // elements. Nothing is added to record.meals after this, so it stays valid to the end
            // of the callback.
            record.meals.push_back({state->nextGroupId(), input.logDate.value_or(nowLogDate()), {}, {}});
            meal = &record.meals.back();
        }
        // Works on a copy of each food and stamps it with a fresh id and the meal's own group and
        // date. Foods added to an older meal therefore take that meal's date, not the current
        // time.
        for (FakeFood food : foods) {
            food.id = state->nextFoodId();
            food.groupId = meal->groupId;
            food.logDate = meal->logDate;
            if (!photoUrl.empty()) {
                food.imageUrl = photoUrl;
            }
            meal->foods.push_back(food);
        }
        if (!photoUrl.empty()) {
            meal->imageUrls.push_back(photoUrl);
        }
        // Copied once the foods and the picture are in place, so the reply shows the whole meal,
        // including foods it held before a PUT.
        result = *meal;
        FakeMealState::noteLoggedToday(record);
    });
    if (!result) {
        // The body is built in full before it is sent, so the status can still be 404 although the
        // progress lines come first in it.
        lines.push_back(errorLine("That meal no longer exists."));
        return streamed(state, 404, lines);
    }
    lines.push_back({{"message", "Meal logged"}, {"meal", result->toJson()}, {"streak", state->streak(caller)}});
    return streamed(state, 200, lines);
}

// Where a log goes: into the meal the body's "group_id" names when adding to one, else on the optional "log_date".
// A refusal when that date is malformed.
std::optional<PeerReply> placeLog(const json& body, bool adding, LogInput& input)
{
    if (adding) {
        input.groupId = body["group_id"].get<std::string>();
    } else if (body.contains("log_date")) {
        input.logDate = body["log_date"].get<std::string>();
        if (!isLogDate(*input.logDate)) {
            return invalid("log_date must be yyyy-MM-ddTHH:mm:ss");
        }
    }
    return std::nullopt;
}

void installLogRoutes(FakeBackend& backend, const State& state)
{
    // POST and PUT differ in one field: PUT must name the "group_id" to add to, while POST may
    // give a "log_date". The flag is captured by value, so a handler keeps the setting of its own
    // method after the loop ends.
    for (const char* method : {"POST", "PUT"}) {
        const bool adding = std::string(method) == "PUT";
        backend.addRoute(method, "/meal", [state, adding](const RecordedRequest& request, const FakeUser* caller) {
            json body;
            std::vector<Field> fields{
                {"user_uuid", Kind::Text}, {"input_text", Kind::Text, false}, {"bucket_path", Kind::Text, false}};
            fields.push_back(adding ? Field{"group_id", Kind::Text} : Field{"log_date", Kind::Text, false});
            if (auto refusal = checkBody(request, fields, body)) {
                return *refusal;
            }
            // Equal answers mean that both are present or both are absent, and either case is
            // refused.
            if (body.contains("input_text") == body.contains("bucket_path")) {
                return invalid("exactly one of input_text and bucket_path");
            }
            LogInput input;
            if (body.contains("input_text")) {
                input.text = body["input_text"].get<std::string>();
            } else {
                input.source = LogInput::Source::Photo;
                input.bucketPath = body["bucket_path"].get<std::string>();
            }
            if (auto refusal = placeLog(body, adding, input)) {
                return *refusal;
            }
            return answerLog(state, *caller, input);
        });

        backend.addRoute(
            method, "/meal/barcode", [state, adding](const RecordedRequest& request, const FakeUser* caller) {
                json body;
                std::vector<Field> fields{
                    {"user_uuid", Kind::Text}, {"bucket_path", Kind::Text}, {"barcode", Kind::Text}};
                fields.push_back(adding ? Field{"group_id", Kind::Text} : Field{"log_date", Kind::Text, false});
                if (auto refusal = checkBody(request, fields, body)) {
                    return *refusal;
                }
                LogInput input;
                input.source = LogInput::Source::Barcode;
                input.bucketPath = body["bucket_path"].get<std::string>();
                input.barcode = body["barcode"].get<std::string>();
                if (auto refusal = placeLog(body, adding, input)) {
                    return *refusal;
                }
                return answerLog(state, *caller, input);
            });
    }
}

// A meal does not outlive its last food. This runs after a food deletion, so removing the only
// food also takes the meal out of GET "/meals".
void dropEmptyMeals(FakeMealRecord& record)
{
    std::erase_if(record.meals, [](const FakeMeal& meal) { return meal.foods.empty(); });
}

// A DELETE route whose body names a "group_id": removes the caller's entries of that group from the list, 404 when
// there are none.
template <typename Entry>
void addGroupDeletion(FakeBackend& backend, const State& state, const std::string& path,
                      std::vector<Entry> FakeMealRecord::*list, const std::string& deleted, const std::string& missing)
{
    backend.addRoute(
        "DELETE", path, [state, list, deleted, missing](const RecordedRequest& request, const FakeUser* caller) {
            json body;
            if (auto refusal = checkBody(request, {{"group_id", Kind::Text}}, body)) {
                return *refusal;
            }
            const std::string group = body["group_id"].get<std::string>();
            bool found = false;
            state->update(*caller, [&](FakeMealRecord& record) {
                found = std::erase_if(record.*list, [&](const Entry& e) { return e.groupId == group; }) > 0;
            });
            return found ? PeerReply::json(200, {{"message", deleted}}) : PeerReply::json(404, {{"detail", missing}});
        });
}

void installDayAndEditRoutes(FakeBackend& backend, const State& state)
{
    backend.addRoute("GET", "/meals", [state](const RecordedRequest& request, const FakeUser* caller) {
        if (auto refusal = checkQuery(request, {"user_uuid", "start_timestamp", "end_timestamp"})) {
            return *refusal;
        }
        // The query separates day and time with a space, whereas stored dates use a "T".
        static const std::regex timestamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
        const std::string start = *request.queryValue("start_timestamp");
        const std::string end = *request.queryValue("end_timestamp");
        if (!std::regex_match(start, timestamp) || !std::regex_match(end, timestamp)) {
            return invalid("timestamps must be yyyy-MM-dd HH:mm:ss");
        }
        std::vector<FakeMeal> meals = state->record(*caller).meals;
        // Sorts a local copy, so the stored order is kept. Meals with the same date stay in the
        // order they were stored.
        std::stable_sort(meals.begin(), meals.end(),
                         [](const FakeMeal& a, const FakeMeal& b) { return a.logDate < b.logDate; });
        json list = json::array();
        for (const FakeMeal& meal : meals) {
            std::string when = meal.logDate;
            // Index 10 is the "T" after the ten characters of the day: "2024-05-01T12:30:00"
            // becomes "2024-05-01 12:30:00". Both sides then have the same zero-padded layout, so
            // comparing strings compares times. Both bounds are inclusive. A stored date must be
            // long enough to have that index, which also applies to dates seeded by a test.
            when[10] = ' ';
            if (when >= start && when <= end) {
                list.push_back(meal.toJson());
            }
        }
        return PeerReply::json(200, {{"responseMessage", "Meals fetched"}, {"meals", list}});
    });

    backend.addRoute("PUT", "/meal/food", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal = checkBody(request,
                                     {{"log_id", Kind::Integer},
                                      {"servings", Kind::Number},
                                      {"calories", Kind::Integer},
                                      {"protein", Kind::Number},
                                      {"carbohydrates", Kind::Number},
                                      {"fats", Kind::Number}},
                                     body)) {
            return *refusal;
        }
        const std::int64_t id = body["log_id"].get<std::int64_t>();
        bool found = false;
        // Stores the values as sent: the nutrition numbers are not scaled by "servings". With
        // servings 2 and calories 500, the food ends up with exactly those two values. Name, group
        // and date are left alone.
        state->update(*caller, [&](FakeMealRecord& record) {
            for (FakeMeal& meal : record.meals) {
                for (FakeFood& food : meal.foods) {
                    if (food.id == id) {
                        food.servings = body["servings"].get<double>();
                        food.calories = body["calories"].get<std::int64_t>();
                        food.protein = body["protein"].get<double>();
                        food.carbohydrates = body["carbohydrates"].get<double>();
                        food.fats = body["fats"].get<double>();
                        found = true;
                    }
                }
            }
        });
        return found ? PeerReply::json(200, {{"message", "Food updated"}})
                     : PeerReply::json(404, {{"detail", "No such food"}});
    });

    backend.addRoute("DELETE", PathPattern::regex(R"(/meal/food/-?\d+)"),
                     [state](const RecordedRequest& request, const FakeUser* caller) {
                         if (!request.body.empty()) {
                             return invalid("a food deletion has no body");
                         }
                         // The route pattern has let through only an optional minus and digits
                         // after the prefix, so "/meal/food/42" gives 42.
                         const std::int64_t id = std::stoll(request.path.substr(std::string("/meal/food/").size()));
                         bool found = false;
                         state->update(*caller, [&](FakeMealRecord& record) {
                             for (FakeMeal& meal : record.meals) {
                                 // The erase stands before the "||" on purpose: with found first,
                                 // a hit in one meal would short-circuit and skip the erase in
                                 // those after it.
                                 found = std::erase_if(meal.foods, [&](const FakeFood& f) { return f.id == id; }) > 0 ||
                                         found;
                             }
                             dropEmptyMeals(record);
                         });
                         return found ? PeerReply::json(200, {{"message", "Food deleted"}})
                                      : PeerReply::json(404, {{"detail", "No such food"}});
                     });

    addGroupDeletion(backend, state, "/meal", &FakeMealRecord::meals, "Meal deleted", "No such meal");
}

void installSavedMealRoutes(FakeBackend& backend, const State& state)
{
    backend.addRoute("GET", "/saved_meals", [state](const RecordedRequest& request, const FakeUser* caller) {
        if (auto refusal = checkQuery(request, {"user_uuid"})) {
            return *refusal;
        }
        json list = json::array();
        for (const FakeSavedMeal& saved : state->record(*caller).savedMeals) {
            list.push_back(saved.toJson());
        }
        return PeerReply::json(200, {{"saved_meals", list}});
    });

    backend.addRoute("POST", "/saved_meals", [state](const RecordedRequest& request, const FakeUser* caller) {
        json body;
        if (auto refusal =
                checkBody(request, {{"user_uuid", Kind::Text}, {"name", Kind::Text}, {"group_id", Kind::Text}}, body)) {
            return *refusal;
        }
        const std::string group = body["group_id"].get<std::string>();
        bool found = false;
        state->update(*caller, [&](FakeMealRecord& record) {
            const auto meal = std::find_if(record.meals.begin(), record.meals.end(),
                                           [&](const FakeMeal& m) { return m.groupId == group; });
            if (meal == record.meals.end()) {
                return;
            }
            found = true;
            // The saved meal is a snapshot under a group id of its own, and its foods get new ids.
            // Editing or deleting the original by id therefore does not reach the copy, and the
            // reverse holds too.
            FakeSavedMeal saved{state->nextGroupId(), body["name"].get<std::string>(), meal->foods, meal->imageUrls};
            for (FakeFood& food : saved.foods) {
                food.id = state->nextFoodId();
                food.groupId = saved.groupId;
            }
            record.savedMeals.push_back(std::move(saved));
        });
        return found ? PeerReply::json(201, {{"message", "Meal saved"}})
                     : PeerReply::json(404, {{"detail", "No such meal"}});
    });

    addGroupDeletion(backend, state, "/saved_meals", &FakeMealRecord::savedMeals, "Saved meal deleted",
                     "No such saved meal");

    for (const char* method : {"POST", "PUT"}) {
        const bool adding = std::string(method) == "PUT";
        backend.addRoute(
            method, "/meal/saved_meals", [state, adding](const RecordedRequest& request, const FakeUser* caller) {
                json body;
                // Here "group_id" names the saved meal to log from; the meal that receives the
                // foods is "adding_to_group_id".
                std::vector<Field> fields{{"user_uuid", Kind::Text}, {"group_id", Kind::Text}};
                fields.push_back(adding ? Field{"adding_to_group_id", Kind::Text}
                                        : Field{"log_date", Kind::Text, false});
                if (auto refusal = checkBody(request, fields, body)) {
                    return *refusal;
                }
                if (!adding && body.contains("log_date") && !isLogDate(body["log_date"].get<std::string>())) {
                    return invalid("log_date must be yyyy-MM-ddTHH:mm:ss");
                }
                const std::string savedGroup = body["group_id"].get<std::string>();
                std::optional<FakeMeal> result;
                // Records which of the two lookups failed, so the 404 can name it. Both failures
                // return before anything in the record has changed.
                std::string missing;
                state->update(*caller, [&](FakeMealRecord& record) {
                    const auto saved = std::find_if(record.savedMeals.begin(), record.savedMeals.end(),
                                                    [&](const FakeSavedMeal& m) { return m.groupId == savedGroup; });
                    if (saved == record.savedMeals.end()) {
                        missing = "No such saved meal";
                        return;
                    }
                    FakeMeal* meal = nullptr;
                    if (adding) {
                        const std::string target = body["adding_to_group_id"].get<std::string>();
                        const auto found = std::find_if(record.meals.begin(), record.meals.end(),
                                                        [&](const FakeMeal& m) { return m.groupId == target; });
                        if (found == record.meals.end()) {
                            missing = "No such meal";
                            return;
                        }
                        meal = &*found;
                    } else {
                        // The new meal goes into record.meals, while the saved iterator points
                        // into record.savedMeals, so this push does not invalidate it.
                        record.meals.push_back({state->nextGroupId(), body.value("log_date", nowLogDate()), {}, {}});
                        meal = &record.meals.back();
                    }
                    // Fresh ids on each use let the same saved meal be logged repeatedly, with
                    // every logged food still editable and deletable on its own.
                    for (FakeFood food : saved->foods) {
                        food.id = state->nextFoodId();
                        food.groupId = meal->groupId;
                        food.logDate = meal->logDate;
                        meal->foods.push_back(food);
                    }
                    // Appends, so a meal that is added to keeps the pictures it already had.
                    meal->imageUrls.insert(meal->imageUrls.end(), saved->imageUrls.begin(), saved->imageUrls.end());
                    result = *meal;
                    FakeMealState::noteLoggedToday(record);
                });
                if (!result) {
                    return PeerReply::json(404, {{"detail", missing}});
                }
                return PeerReply::json(
                    200,
                    {{"message", "Saved meal logged"}, {"meal", result->toJson()}, {"streak", state->streak(*caller)}});
            });
    }
}

} // namespace
// Creates a fresh state and hands it to the three installers. Their handlers hold shared_ptr
// copies, so the state lives on with the routes even if the caller drops the returned pointer.
std::shared_ptr<FakeMealState> installMealRoutes(FakeBackend& backend)
{
    auto state = std::make_shared<FakeMealState>();
    installLogRoutes(backend, state);
    installDayAndEditRoutes(backend, state);
    installSavedMealRoutes(backend, state);
    return state;
}
