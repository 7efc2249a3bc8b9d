/*
 * Builds deterministic JSON replies from plain indices, so equal arguments give equal bytes and
 * timings stay comparable between runs. Single foods nest into meals, and meals into either a
 * day's reply or the last line of a stream; one shared serialiser turns each finished reply into
 * bytes. The meal index runs through food ids, group ids and image addresses, which keeps a meal
 * and its foods consistent with each other.
 */
#include "BenchData.h"

#include <QDate>
#include <QString>

namespace BenchData {

namespace {

QByteArray dumpLine(const nlohmann::json& value)
{
    // Without an indent argument, dump() writes compact JSON and escapes newlines inside strings,
    // so the result is one physical line and '\n' can separate records.
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string groupId(int meal)
{
    // The large base keeps the last group at twelve digits, as a UUID needs: meal 3 gives
    // 100000000003.
    return "8f14e45f-ceea-467a-9af4-" + std::to_string(100000000000 + meal);
}

} // namespace

nlohmann::json food(int id, int meal)
{
    // The LL suffix matters: ids start above the 32-bit range. The remainders vary the nutrients
    // within bounds, so id 102 gets 222 calories and 27.5 protein.
    return {{"id", 7000000000LL + id},
            {"calories", 120 + id % 300},
            {"carbohydrates", 12.5 + id % 7},
            {"fats", 3.25 + id % 5},
            {"food_name", "Grilled chicken breast with rice " + std::to_string(id)},
            {"log_date", "2025-03-14T12:30:00"},
            {"protein", 24.5 + id % 11},
            {"serving_size", "1 cup (150 g)"},
            {"servings", 1.5},
            {"group_id", groupId(meal)},
            {"image_url", "https://storage.example.com/platewise-dev/meals/" + groupId(meal) + ".jpg"}};
}

nlohmann::json meal(int index, int foods)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < foods; ++i) {
        // Ids stay unique across meals up to 100 foods each: meal 2 holds 200, 201 and so on.
        list.push_back(food(index * 100 + i, index));
    }
    return {{"logDate", "2025-03-14T12:30:00"},
            {"totalCalories", 640 + index},
            {"totalProtein", 48.5},
            {"totalCarbs", 61.2},
            {"totalFats", 17.9},
            {"food", list},
            {"imageUrls", {"https://storage.example.com/platewise-dev/meals/" + groupId(index) + ".jpg"}}};
}

QByteArray mealStream(int progressLines, int foods)
{
    QByteArray stream;
    nlohmann::json recognised = nlohmann::json::array();
    for (int line = 0; line < progressLines; ++line) {
        // The list grows by one food per line, then stays full: 6 lines with 5 foods list 1, 2, 3,
        // 4, 5, 5.
        if (line < foods) {
            recognised.push_back(food(line, 0));
        }
        stream += dumpLine({{"message", "Analysing your meal"}, {"food", recognised}}) + '\n';
    }
    stream += dumpLine({{"message", "done"}, {"meal", meal(0, foods)}, {"streak", 12}}) + '\n';
    return stream;
}

QList<QByteArray> streamLines(const QByteArray& stream)
{
    QList<QByteArray> lines = stream.split('\n');
    // The final '\n' makes split() return an empty last entry; dropping it leaves the meal line
    // last.
    lines.removeAll(QByteArray());
    return lines;
}

QByteArray dayOfMeals(int meals, int foodsPerMeal)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < meals; ++i) {
        list.push_back(meal(i, foodsPerMeal));
    }
    return dumpLine({{"responseMessage", "Meals fetched successfully"}, {"meals", list}});
}

QByteArray profile()
{
    return dumpLine({{"user_info",
                      {{"user_uuid", "5d41402a-bc4b-4a76-b971-9d911017c592"},
                       {"email", "alice@example.com"},
                       {"username", "alice"},
                       {"fitness_profile_setup", true},
                       {"height", 170},
                       {"weight", 68.5},
                       {"sex", "female"},
                       {"age", 34},
                       {"fitness_level", "3-5"},
                       {"goal", "lose"},
                       {"tdee", 2150},
                       {"streak", 12},
                       {"profile_url", "https://img.example.com/alice.png"},
                       {"calorie_goal", 1800},
                       {"protein_goal", 120},
                       {"carbs_goal", 180},
                       {"fats_goal", 60},
                       {"height_feet", 5},
                       {"height_inches", 7},
                       {"weight_change_per_week", 0.5},
                       {"goal_weight", 62.0},
                       {"unit", "metric"},
                       {"height_centimeters", 170}}}});
}

QByteArray weightHistory(int entries)
{
    nlohmann::json list = nlohmann::json::array();
    const QDate first(2024, 1, 1);
    for (int i = 0; i < entries; ++i) {
        // Dates ascend by one day while the weight falls by 0.01: 365 entries end on 2024-12-30 at
        // about 68.36.
        list.push_back({{"date_recorded", first.addDays(i).toString(Qt::ISODate).toStdString()},
                        {"recorded_weight", 72.0 - i * 0.01}});
    }
    return dumpLine({{"user_info_weight", list}, {"has_user_logged_weight_today", false}});
}

} // namespace BenchData
