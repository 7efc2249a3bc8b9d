/*
 * Turns a meal written as free text into foods with scaled nutrition values, and keeps each user's
 * meal record and a few reply settings in memory behind one mutex. Text is split into items, a
 * leading number becomes the servings, and the rest is looked up in a small table. Records are
 * read as copies and changed through a callback that runs under the lock; streaks are counted from
 * the logged UTC days.
 */
#include "FakeBackendMealRoutes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>

namespace {

using json = nlohmann::json;

std::chrono::sys_days todayUtc()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

double roundToTenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower() is undefined for negative values,
    // which UTF-8 bytes would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Rewrites the joining words as commas, then splits once: "Eggs and rice with milk" becomes
// "Eggs,rice,milk". The spaces in the separators keep a word such as "candy" whole, and blank
// items are dropped.
std::vector<std::string> splitItems(const std::string& text)
{
    std::string rest = text;
    for (const std::string separator : {" and ", " with "}) {
        std::string::size_type at;
        // The search runs on a lowered copy so that "AND" matches too, while rest keeps its case
        // for naming foods. lower() works byte by byte, so positions agree in both strings.
        while ((at = lower(rest).find(separator)) != std::string::npos) {
            rest.replace(at, separator.size(), ",");
        }
    }
    std::vector<std::string> items;
    std::string::size_type start = 0;
    while (start <= rest.size()) {
        const auto comma = rest.find(',', start);
        const std::string item =
            trim(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) {
            items.push_back(item);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return items;
}

// Two servings of apple give 190 kcal, 1.0 protein, 50.2 carbohydrates and 0.6 fats. The id, log
// date and group id are not set here.
FakeFood scaled(const FakeMealState::TableFood& entry, double servings)
{
    FakeFood food;
    food.name = entry.name;
    food.calories = std::llround(double(entry.calories) * servings);
    food.protein = roundToTenth(entry.protein * servings);
    food.carbohydrates = roundToTenth(entry.carbohydrates * servings);
    food.fats = roundToTenth(entry.fats * servings);
    food.servings = servings;
    food.servingSize = entry.servingSize;
    return food;
}

json foodsJson(const std::vector<FakeFood>& foods)
{
    // An explicit array, so an empty list serialises as [] and not as null.
    json list = json::array();
    for (const FakeFood& food : foods) {
        list.push_back(food.toJson());
    }
    return list;
}

// Adds up the values already rounded per food, as they appear in the reply; rounding again removes
// the binary noise of adding tenths.
void totals(const std::vector<FakeFood>& foods, json& out)
{
    std::int64_t calories = 0;
    double protein = 0.0;
    double carbs = 0.0;
    double fats = 0.0;
    for (const FakeFood& food : foods) {
        calories += food.calories;
        protein += food.protein;
        carbs += food.carbohydrates;
        fats += food.fats;
    }
    out["totalCalories"] = calories;
    out["totalProtein"] = roundToTenth(protein);
    out["totalCarbs"] = roundToTenth(carbs);
    out["totalFats"] = roundToTenth(fats);
}

} // namespace

nlohmann::json FakeFood::toJson() const
{
    json food{{"id", id},           {"calories", calories},        {"carbohydrates", carbohydrates},
              {"fats", fats},       {"food_name", name},           {"log_date", logDate},
              {"protein", protein}, {"serving_size", servingSize}, {"servings", servings},
              {"group_id", groupId}};
    if (imageUrl) {
        food["image_url"] = *imageUrl;
    }
    return food;
}

nlohmann::json FakeMeal::toJson() const
{
    // The key names differ on purpose of format: a meal has "logDate" and "food", a food has
    // "log_date" and a saved meal has "foods".
    json meal{{"logDate", logDate}, {"food", foodsJson(foods)}, {"imageUrls", imageUrls}};
    totals(foods, meal);
    return meal;
}

nlohmann::json FakeSavedMeal::toJson() const
{
    json saved{{"group_id", groupId}, {"foods", foodsJson(foods)}, {"name", name}, {"imageUrls", imageUrls}};
    totals(foods, saved);
    return saved;
}

const std::vector<FakeMealState::TableFood>& FakeMealState::foodTable()
{
    // Values per serving; the longer keys come first so that "chicken breast" wins over "chicken".
    static const std::vector<TableFood> table{
        {"chicken breast", "Chicken breast", 165, 31.0, 0.0, 3.6, "100 g"},
        {"crème brûlée", "Crème brûlée", 330, 4.6, 30.0, 21.0, "1 ramekin (120 g)"},
        {"peanut butter", "Peanut butter", 188, 8.0, 6.0, 16.0, "2 tbsp (32 g)"},
        {"chicken", "Chicken", 190, 29.0, 0.0, 7.5, "100 g"},
        {"apple", "Apple", 95, 0.5, 25.1, 0.3, "1 medium (182 g)"},
        {"banana", "Banana", 105, 1.3, 27.0, 0.4, "1 medium (118 g)"},
        {"egg", "Egg", 78, 6.3, 0.6, 5.3, "1 large (50 g)"},
        {"rice", "Rice", 206, 4.3, 44.5, 0.4, "1 cup cooked (158 g)"},
        {"oatmeal", "Oatmeal", 154, 5.4, 27.3, 2.6, "1 cup cooked (234 g)"},
        {"bread", "Bread", 79, 2.7, 14.7, 1.0, "1 slice (30 g)"},
        {"milk", "Milk", 103, 8.0, 12.2, 2.4, "1 cup (244 ml)"},
        {"salmon", "Salmon", 208, 20.4, 0.0, 13.4, "100 g"},
        {"yogurt", "Greek yogurt", 100, 17.3, 6.1, 0.7, "170 g"},
        {"avocado", "Avocado", 240, 3.0, 12.8, 22.0, "1 fruit (150 g)"},
        {"coffee", "Coffee", 2, 0.3, 0.0, 0.0, "1 cup (240 ml)"},
    };
    return table;
}

// "2 eggs and Toast" gives Egg with 2 servings (156 kcal) and a generic food named "Toast" with
// 200 kcal. Text without items gives an empty list.
std::vector<FakeFood> FakeMealState::analyseText(const std::string& text)
{
    std::vector<FakeFood> foods;
    // White space must follow the number: "1.5 bananas" means 1.5 servings, while "2eggs" stays
    // whole and counts as one serving.
    static const std::regex leadingNumber(R"(^(\d+(?:\.\d+)?)\s+(.*)$)");
    for (const std::string& item : splitItems(text)) {
        double servings = 1.0;
        std::string rest = item;
        std::smatch match;
        if (std::regex_match(item, match, leadingNumber)) {
            servings = std::stod(match[1].str());
            rest = match[2].str();
        }
        const std::string key = lower(rest);
        // The first entry whose key occurs anywhere in the item wins, so plurals such as "eggs"
        // still find "egg".
        const auto entry = std::find_if(foodTable().begin(), foodTable().end(),
                                        [&](const TableFood& food) { return key.find(food.key) != std::string::npos; });
        if (entry != foodTable().end()) {
            foods.push_back(scaled(*entry, servings));
        } else {
            // A generic food for anything the table does not know, named as the person wrote it.
            const TableFood generic{"", "", 200, 10.0, 20.0, 8.0, "1 serving"};
            FakeFood food = scaled(generic, servings);
            food.name = rest;
            foods.push_back(food);
        }
    }
    return foods;
}

// Returns a copy taken under the lock. An unknown user gets a default record and, unlike in
// update(), no entry is created.
FakeMealRecord FakeMealState::record(const FakeUser& user) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(user.uuid);
    return found == m_records.end() ? FakeMealRecord{} : found->second;
}

// The callback runs with m_mutex held, so its reads and writes form one step for other threads
// using these methods. A user's first update starts from a default record.
void FakeMealState::update(const FakeUser& user, const std::function<void(FakeMealRecord&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_records[user.uuid]);
}

std::int64_t FakeMealState::nextFoodId()
{
    return m_nextFoodId++;
}

std::string FakeMealState::nextGroupId()
{
    return "meal-" + std::to_string(m_nextGroup++);
}

std::int64_t FakeMealState::streak(const FakeUser& user) const
{
    return streakOn(record(user).loggedDays, todayUtc());
}

// An unlogged today does not break the run: with days 7, 8 and 9 logged and today being 10,
// counting starts at 9 and gives 3. If yesterday is missing as well, the result is 0.
std::int64_t FakeMealState::streakOn(const std::set<std::chrono::sys_days>& loggedDays, std::chrono::sys_days today)
{
    std::chrono::sys_days day = loggedDays.contains(today) ? today : today - std::chrono::days(1);
    std::int64_t run = 0;
    while (loggedDays.contains(day)) {
        ++run;
        day -= std::chrono::days(1);
    }
    return run;
}

// Takes no lock, so it can be called on the record inside an update() callback. A second call on
// the same UTC day changes nothing, as the days are a set.
void FakeMealState::noteLoggedToday(FakeMealRecord& record)
{
    record.loggedDays.insert(todayUtc());
}

void FakeMealState::setPhotoUrlPrefix(std::string prefix)
{
    std::lock_guard lock(m_mutex);
    m_photoUrlPrefix = std::move(prefix);
}

std::string FakeMealState::photoUrlPrefix() const
{
    std::lock_guard lock(m_mutex);
    return m_photoUrlPrefix;
}

void FakeMealState::setStreamPause(std::chrono::milliseconds pause)
{
    std::lock_guard lock(m_mutex);
    m_streamPause = pause;
}

std::chrono::milliseconds FakeMealState::streamPause() const
{
    std::lock_guard lock(m_mutex);
    return m_streamPause;
}

void FakeMealState::setHoldLogReplies(bool hold)
{
    std::lock_guard lock(m_mutex);
    m_holdLogReplies = hold;
}

bool FakeMealState::holdsLogReplies() const
{
    std::lock_guard lock(m_mutex);
    return m_holdLogReplies;
}

// Joined in order, the pieces give the text back; empty text gives none. "caféteria" in UTF-8
// becomes "caf", the first byte of "é", its second byte and "teria", with the pause before the
// second and fourth pieces.
std::vector<StreamPiece> unevenPieces(const std::string& text, std::chrono::milliseconds pause)
{
    static constexpr std::size_t kSizes[] = {3, 41, 1, 97, 12, 256, 7, 64};
    // A cut just after the lead byte of the first multi-byte character.
    std::size_t multiByteCut = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0xC0) {
            multiByteCut = i + 1;
            break;
        }
    }
    std::vector<StreamPiece> pieces;
    std::size_t position = 0;
    for (std::size_t n = 0; position < text.size(); ++n) {
        std::size_t end = std::min(text.size(), position + kSizes[n % std::size(kSizes)]);
        // Shortens only a piece that would run across the cut. Both comparisons are strict, so end
        // stays above position and the loop always advances.
        if (multiByteCut > position && multiByteCut < end) {
            end = multiByteCut;
        }
        pieces.push_back({n % 2 == 1 ? pause : std::chrono::milliseconds(0), text.substr(position, end - position)});
        position = end;
    }
    return pieces;
}
