// The food log's reply bodies decoded strictly: the day's meals, the saved meals and a meal-logging reply. Every
// input goes to all three decoders; a decoded day is then used the way the food log uses it (totals recomputed
// after an edit, the values QML shows).

#include "FoodLogRecords.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    Decoded<FoodLogResponse> day = FoodLogResponse::parse(body);
    if (day) {
        for (Meal& meal : day.value().meals) {
            (void)meal.groupId();
            for (const FoodLog& food : meal.food) {
                (void)food.toVariantMap();
            }
            meal.recomputeTotals();
        }
    } else {
        (void)day.error().toString();
    }

    const Decoded<SavedMealsResponse> saved = SavedMealsResponse::parse(body);
    if (saved) {
        for (const SavedMeal& meal : saved.value().saved_meals) {
            (void)meal.toVariantMap();
        }
    }

    const Decoded<MessageChunk> chunk = MessageChunk::parse(body);
    if (chunk) {
        (void)chunk.value().describe();
    }
    return 0;
}
