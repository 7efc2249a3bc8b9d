#pragma once

#include "StrictJson.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The records in which the backend describes what a person ate: a logged meal, one recognised food, a saved
// meal, and the three replies that carry them. They are plain values, decoded strictly (see StrictReader: a
// missing or null required key, a value of the wrong JSON kind, or an integer field holding a fraction fails the
// record and everything around it) and never encoded back: every request body is built by the call that sends it.
// Field names are the JSON keys. Integers are 64-bit and read without passing through a double, so a food id
// beyond 2^53 keeps every digit.

// One recognised food of a meal.
struct FoodLog
{
    qint64 id = 0;
    std::optional<qint64> calories;
    std::optional<double> carbohydrates;
    std::optional<double> fats;
    QString food_name;
    std::optional<QString> log_date; // carried, not interpreted
    std::optional<double> protein;
    std::optional<QString> serving_size;
    std::optional<double> servings;   // an absent value stands for one serving
    std::optional<QString> group_id;  // the meal the food belongs to
    std::optional<QString> image_url; // carried, not interpreted

    static Decoded<FoodLog> fromJson(const nlohmann::json& json);

    // For QML: the same keys; "id" as decimal text, since a JavaScript number cannot hold every 64-bit id.
    QVariantMap toVariantMap() const;

    bool operator==(const FoodLog&) const = default;
};

// One logged meal of a day. A meal has no id of its own: the app names it by its position in the day's list, the
// backend by the group id its foods carry.
struct Meal
{
    QString logDate; // UTC "yyyy-MM-ddTHH:mm:ss"; empty on the loading placeholder
    qint64 totalCalories = 0;
    double totalProtein = 0.0;
    double totalCarbs = 0.0;
    double totalFats = 0.0;
    QList<FoodLog> food;
    std::optional<bool> loading; // true only on the local placeholder of a meal still being analysed
    std::optional<QStringList> imageUrls;

    // Local only, never decoded: the log that appended this placeholder (0 on every other meal). It lets a
    // finished log find its own placeholder however the list changed meanwhile. Not part of equality.
    quint64 logToken = 0;

    static Decoded<Meal> fromJson(const nlohmann::json& json);

    // The placeholder that stands for a meal still being analysed: empty log date, zero totals, no food, loading
    // true and an empty (present) photo list.
    static Meal loadingPlaceholder(quint64 logToken = 0);

    bool isLoading() const { return loading.value_or(false); }
    // The group id of the first food, which names the meal towards the backend; empty when there is none.
    QString groupId() const;

    // The totals from the current foods: calories summed, each macro summed and rounded to one decimal (halves
    // away from zero); a missing value counts as 0.
    void recomputeTotals();

    // Every decoded field, in order; an absent `loading` differs from false.
    friend bool operator==(const Meal& a, const Meal& b)
    {
        return a.logDate == b.logDate && a.totalCalories == b.totalCalories && a.totalProtein == b.totalProtein &&
               a.totalCarbs == b.totalCarbs && a.totalFats == b.totalFats && a.food == b.food &&
               a.loading == b.loading && a.imageUrls == b.imageUrls;
    }
};

// A named meal the person can log again. Its foods sit under "foods", where Meal uses "food".
struct SavedMeal
{
    QString group_id;
    qint64 totalCalories = 0;
    double totalProtein = 0.0;
    double totalCarbs = 0.0;
    double totalFats = 0.0;
    QList<FoodLog> foods;
    QString name;
    std::optional<QStringList> imageUrls;

    static Decoded<SavedMeal> fromJson(const nlohmann::json& json);
    QVariantMap toVariantMap() const;

    bool operator==(const SavedMeal&) const = default;
};

// The reply of the day's meals. responseMessage must be there but is never used.
struct FoodLogResponse
{
    QString responseMessage;
    QList<Meal> meals;

    static Decoded<FoodLogResponse> fromJson(const nlohmann::json& json);
    static Decoded<FoodLogResponse> parse(const QByteArray& body);
};

// The reply of the saved meals.
struct SavedMealsResponse
{
    QList<SavedMeal> saved_meals;

    static Decoded<SavedMealsResponse> fromJson(const nlohmann::json& json);
    static Decoded<SavedMealsResponse> parse(const QByteArray& body);
};

// One line of a meal-logging reply (and the whole reply of a saved-meal log). "error" as message marks an error
// line; a line that carries a meal completes the log.
struct MessageChunk
{
    QString message;
    // How many foods the line lists as recognised so far. They are not used, so they are only counted, never
    // decoded: the list must be an array, whatever its elements hold.
    std::optional<qsizetype> foodCount;
    std::optional<Meal> meal;
    std::optional<qint64> streak;
    std::optional<QString> reason; // on an error line, the text to show

    bool isError() const { return message == QLatin1String("error"); }

    static Decoded<MessageChunk> fromJson(const nlohmann::json& json);
    static Decoded<MessageChunk> parse(const QByteArray& body);

    // A short description for console lines: the message, whether a meal came and the streak.
    QString describe() const;
};

// round(10 * value) / 10 with halves away from zero: 10.07 gives 10.1, 0.25 gives 0.3.
double roundToTenth(double value);
