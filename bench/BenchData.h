#pragma once

// The reply bodies the benchmarks decode, built the way the backend writes them.

#include <QByteArray>
#include <QList>

#include <nlohmann/json.hpp>

namespace BenchData {

// One food of a meal, with every field the backend fills in.
nlohmann::json food(int id, int meal);
// One meal of `foods` foods.
nlohmann::json meal(int index, int foods);

// The streamed reply of one meal log: `progressLines` progress lines, each listing the foods recognised so far,
// then the line that carries the meal. Lines end with "\n".
QByteArray mealStream(int progressLines, int foods);
// The same reply cut into its lines, without line ends.
QList<QByteArray> streamLines(const QByteArray& stream);

// The day's meals reply with `meals` meals.
QByteArray dayOfMeals(int meals, int foodsPerMeal);
// The profile reply with every field set.
QByteArray profile();
// The weight-history reply with `entries` daily entries.
QByteArray weightHistory(int entries);

} // namespace BenchData
