/*
 * Converts the backend's JSON into food log records and the records into variant maps. A raw body
 * enters through a parse() function, and fromJson() fills a fresh record key by key through a
 * StrictReader, whose finish() hands back the result. Absent optional values stay absent all the
 * way into the maps, so that "unknown" is not mistaken for 0. Totals arrive with the replies and
 * are recomputed here only when recomputeTotals() is called.
 */
#include "FoodLogRecords.h"

#include <QVariantList>
#include <QtNumeric>

#include <cmath>
#include <limits>

using StrictJson::StrictReader;

namespace {

// An optional list of texts: absent when missing or null; any element that is not text fails the record.
void readOptionalTexts(StrictReader& reader, std::string_view key, std::optional<QStringList>& out)
{
    // Cleared first and assigned only at the end, so a failure halfway leaves the value absent and
    // not partly filled.
    out.reset();
    const nlohmann::json* array = reader.optionalArray(key);
    // Absent and empty stay different: a missing key returns here with no list, while an empty
    // array goes on and yields a list with no entries.
    if (!array) {
        return;
    }
    QStringList texts;
    texts.reserve(qsizetype(array->size()));
    qsizetype index = 0;
    for (const nlohmann::json& element : *array) {
        if (!element.is_string()) {
            // The path names the element, counted from 0: a number in second place of "imageUrls"
            // is reported as "imageUrls[1]", with "number" as the type found. The key is a
            // string_view, which need not end in a null, so its size is passed along.
            reader.fail(DecodeError{
                QString::fromUtf8(key.data(), qsizetype(key.size())) + u'[' + QString::number(index) + u']',
                QStringLiteral("Expected string value but found %1 instead.").arg(QLatin1String(element.type_name()))});
            return;
        }
        const std::string& text = element.get_ref<const std::string&>();
        texts.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        ++index;
    }
    // Reached only when every element was text.
    out = std::move(texts);
}

QVariant optionalVariant(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant optionalVariant(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Calories have their own overload so that they stay a 64-bit integer in the variant and do not
// pass through a double.
QVariant optionalVariant(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant optionalVariant(const std::optional<QStringList>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariantList foodsVariant(const QList<FoodLog>& foods)
{
    QVariantList list;
    list.reserve(foods.size());
    for (const FoodLog& food : foods) {
        list.append(food.toVariantMap());
    }
    return list;
}

QString describeNumber(double value)
{
    // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 prints as 0.3.
    return QString::number(value, 'g', 15);
}

} // namespace

double roundToTenth(double value)
{
    // Halves go away from zero: 12.25 becomes 122.5, then 123, then 12.3, and -12.25 becomes
    // -12.3.
    return std::round(value * 10.0) / 10.0;
}

// Only the id and the name are required. Any other value may be absent, so code that calculates
// with a food has to choose a default, as recomputeTotals() does with 0.
Decoded<FoodLog> FoodLog::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    FoodLog food;
    reader.required("id", food.id);
    reader.optional("calories", food.calories);
    reader.optional("carbohydrates", food.carbohydrates);
    reader.optional("fats", food.fats);
    reader.required("food_name", food.food_name);
    reader.optional("log_date", food.log_date);
    reader.optional("protein", food.protein);
    reader.optional("serving_size", food.serving_size);
    reader.optional("servings", food.servings);
    reader.optional("group_id", food.group_id);
    reader.optional("image_url", food.image_url);
    return reader.finish(std::move(food));
}

// Every key is present in the map, with an invalid variant for an absent value. The id goes out as
// text because a JavaScript number cannot hold all 64-bit integers exactly.
QVariantMap FoodLog::toVariantMap() const
{
    return {
        {QStringLiteral("id"), QString::number(id)},
        {QStringLiteral("calories"), optionalVariant(calories)},
        {QStringLiteral("carbohydrates"), optionalVariant(carbohydrates)},
        {QStringLiteral("fats"), optionalVariant(fats)},
        {QStringLiteral("food_name"), food_name},
        {QStringLiteral("log_date"), optionalVariant(log_date)},
        {QStringLiteral("protein"), optionalVariant(protein)},
        {QStringLiteral("serving_size"), optionalVariant(serving_size)},
        {QStringLiteral("servings"), optionalVariant(servings)},
        {QStringLiteral("group_id"), optionalVariant(group_id)},
        {QStringLiteral("image_url"), optionalVariant(image_url)},
    };
}

// The totals are taken as sent and are not checked against the foods. The log token is not part of
// the JSON; only loadingPlaceholder() sets it here.
Decoded<Meal> Meal::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    Meal meal;
    reader.required("logDate", meal.logDate);
    reader.required("totalCalories", meal.totalCalories);
    reader.required("totalProtein", meal.totalProtein);
    reader.required("totalCarbs", meal.totalCarbs);
    reader.required("totalFats", meal.totalFats);
    reader.required("food", meal.food);
    reader.optional("loading", meal.loading);
    readOptionalTexts(reader, "imageUrls", meal.imageUrls);
    return reader.finish(std::move(meal));
}

// Stands in the list until the reply to a log arrives; DayMealsStore::indexOfPlaceholder() finds
// it again by its token and loading flag. It has no foods and so no group id, and its photo list
// is present but empty.
Meal Meal::loadingPlaceholder(quint64 logToken)
{
    Meal meal;
    meal.loading = true;
    meal.imageUrls = QStringList();
    meal.logToken = logToken;
    return meal;
}

// The first food speaks for the whole meal. The result is empty both for a meal without foods and
// for a first food without a group, so callers must treat empty as "no group".
QString Meal::groupId() const
{
    if (food.isEmpty()) {
        return QString();
    }
    return food.first().group_id.value_or(QString());
}

// Call this after changing `food`, since nothing else here brings the totals in line. Absent
// values count as 0, and a meal without foods ends with all totals at 0.
void Meal::recomputeTotals()
{
    qint64 calories = 0;
    double protein = 0.0;
    double carbs = 0.0;
    double fats = 0.0;
    for (const FoodLog& item : food) {
        // A reply may carry any 64-bit calories: the sum stops at the end of the range instead of overflowing.
        const qint64 add = item.calories.value_or(0);
        if (qAddOverflow(calories, add, &calories)) {
            // A sum can overflow only when both numbers have the same sign, so the sign of `add`
            // tells which end of the range was passed.
            calories = add > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        }
        protein += item.protein.value_or(0.0);
        carbs += item.carbohydrates.value_or(0.0);
        fats += item.fats.value_or(0.0);
    }
    totalCalories = calories;
    // Rounded once, after adding up: three foods with 0.04 g each make 0.12 and show 0.1, while
    // rounding each first would give 0.
    totalProtein = roundToTenth(protein);
    totalCarbs = roundToTenth(carbs);
    totalFats = roundToTenth(fats);
}

// The shape differs from Meal: the group id sits on the record itself and is required, and the
// list key is "foods", not "food".
Decoded<SavedMeal> SavedMeal::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    SavedMeal saved;
    reader.required("group_id", saved.group_id);
    reader.required("totalCalories", saved.totalCalories);
    reader.required("totalProtein", saved.totalProtein);
    reader.required("totalCarbs", saved.totalCarbs);
    reader.required("totalFats", saved.totalFats);
    reader.required("foods", saved.foods);
    reader.required("name", saved.name);
    readOptionalTexts(reader, "imageUrls", saved.imageUrls);
    return reader.finish(std::move(saved));
}

QVariantMap SavedMeal::toVariantMap() const
{
    return {
        {QStringLiteral("group_id"), group_id},
        {QStringLiteral("totalCalories"), totalCalories},
        {QStringLiteral("totalProtein"), totalProtein},
        {QStringLiteral("totalCarbs"), totalCarbs},
        {QStringLiteral("totalFats"), totalFats},
        {QStringLiteral("foods"), foodsVariant(foods)},
        {QStringLiteral("name"), name},
        {QStringLiteral("imageUrls"), optionalVariant(imageUrls)},
    };
}

Decoded<FoodLogResponse> FoodLogResponse::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    FoodLogResponse response;
    reader.required("responseMessage", response.responseMessage);
    // The key is required even for a day without meals, which has to arrive as an empty array.
    // When decoding fails, DayMealsStore::fetch() keeps the rows it has.
    reader.required("meals", response.meals);
    return reader.finish(std::move(response));
}

Decoded<FoodLogResponse> FoodLogResponse::parse(const QByteArray& body)
{
    return StrictJson::decodeBody<FoodLogResponse>(body);
}

Decoded<SavedMealsResponse> SavedMealsResponse::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    SavedMealsResponse response;
    reader.required("saved_meals", response.saved_meals);
    return reader.finish(std::move(response));
}

Decoded<SavedMealsResponse> SavedMealsResponse::parse(const QByteArray& body)
{
    return StrictJson::decodeBody<SavedMealsResponse>(body);
}

// Only the message is required, so one type serves chunks that carry a meal, a streak or a reason
// as well as those with text alone.
Decoded<MessageChunk> MessageChunk::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    MessageChunk chunk;
    reader.required("message", chunk.message);
    // Only the number of foods is kept and the elements are not decoded, so their content cannot
    // fail the chunk. An empty array gives 0, a missing one leaves the count absent.
    if (const nlohmann::json* foods = reader.optionalArray("food")) {
        chunk.foodCount = qsizetype(foods->size());
    }
    reader.optional("meal", chunk.meal);
    reader.optional("streak", chunk.streak);
    reader.optional("reason", chunk.reason);
    return reader.finish(std::move(chunk));
}

Decoded<MessageChunk> MessageChunk::parse(const QByteArray& body)
{
    return StrictJson::decodeBody<MessageChunk>(body);
}

QString MessageChunk::describe() const
{
    // Each part is formatted separately and then appended, so a percent sign in the message cannot
    // disturb later arguments. A chunk with message "ok" and streak 3 reads MessageChunk(message:
    // "ok", streak: 3).
    QString text = QStringLiteral("MessageChunk(message: \"%1\"").arg(message);
    if (foodCount) {
        text += QStringLiteral(", food: %1 item(s)").arg(*foodCount);
    }
    if (meal) {
        text += QStringLiteral(", meal: %1 food(s), %2 kcal, protein %3")
                    .arg(meal->food.size())
                    .arg(meal->totalCalories)
                    .arg(describeNumber(meal->totalProtein));
    }
    if (streak) {
        text += QStringLiteral(", streak: %1").arg(*streak);
    }
    if (reason) {
        text += QStringLiteral(", reason: \"%1\"").arg(*reason);
    }
    return text + u')';
}
