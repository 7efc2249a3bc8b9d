/*
 * Edits a private copy of one food's amounts and sends it to the food log on request. The food is
 * looked up by its two positions at each use, while the edited values are copied once by load()
 * and then changed by stepping or picking. Signals run in a chain: a new address announces a new
 * food, and a new food announces new values. load() must run before the first edit, since stepping
 * relies on the per-serving values it computes.
 */
#include "FoodEditorModel.h"

#include "FoodLogsViewModel.h"
#include "Formatting.h"
#include "MealCardText.h"

FoodEditorModel::FoodEditorModel(QObject* parent) : QObject(parent)
{
    connect(this, &FoodEditorModel::addressChanged, this, &FoodEditorModel::foodChanged);
    // The change check compares with the stored food, which may change under the screen.
    connect(this, &FoodEditorModel::foodChanged, this, &FoodEditorModel::valuesChanged);
}

void FoodEditorModel::setFoodLogs(FoodLogsViewModel* foodLogs)
{
    if (m_foodLogs == foodLogs) {
        return;
    }
    // Without this, changes in the previous food log would still announce a new food here.
    if (m_foodLogs) {
        disconnect(m_foodLogs, nullptr, this, nullptr);
    }
    m_foodLogs = foodLogs;
    if (m_foodLogs) {
        connect(m_foodLogs, &FoodLogsViewModel::mealsChanged, this, &FoodEditorModel::foodChanged);
    }
    Q_EMIT addressChanged();
}

void FoodEditorModel::setMealIndex(int index)
{
    if (m_mealIndex != index) {
        m_mealIndex = index;
        Q_EMIT addressChanged();
    }
}

void FoodEditorModel::setFoodIndex(int index)
{
    if (m_foodIndex != index) {
        m_foodIndex = index;
        Q_EMIT addressChanged();
    }
}

// The pointer leads into the food log's own list, so use it at once and do not keep it: a change
// of the meals can invalidate it. Null covers a missing or destroyed food log and either position
// out of range, including the initial -1.
const FoodLog* FoodEditorModel::food() const
{
    if (!m_foodLogs) {
        return nullptr;
    }
    const QList<Meal>& meals = m_foodLogs->meals();
    if (m_mealIndex < 0 || m_mealIndex >= meals.size()) {
        return nullptr;
    }
    const QList<FoodLog>& foods = meals[m_mealIndex].food;
    if (m_foodIndex < 0 || m_foodIndex >= foods.size()) {
        return nullptr;
    }
    return &foods[m_foodIndex];
}

QString FoodEditorModel::foodName() const
{
    const FoodLog* f = food();
    return f ? MealCardText::capitalizedWords(f->food_name) : QString();
}

QString FoodEditorModel::mealTitle() const
{
    return MealCardText::mealTitle(m_mealIndex);
}

QString FoodEditorModel::servingSize() const
{
    const FoodLog* f = food();
    // The leading space is there even when no serving size, or no food, is present.
    return QLatin1Char(' ') + (f && f->serving_size ? MealCardText::capitalizedWords(*f->serving_size) : QString());
}

QString FoodEditorModel::imageUrl() const
{
    const FoodLog* f = food();
    return f ? f->image_url.value_or(QString()) : QString();
}

QString FoodEditorModel::servingsText() const
{
    return ServingMath::servingsDisplay(m_values.servings).text;
}

int FoodEditorModel::servingsDenominator() const
{
    return ServingMath::servingsDisplay(m_values.servings).denominator;
}

bool FoodEditorModel::offersMinus() const
{
    return ServingMath::offersMinus(m_values.servings);
}

QString FoodEditorModel::caloriesText() const
{
    return QString::number(m_values.calories.value_or(0));
}

QString FoodEditorModel::proteinText() const
{
    return Formatting::formatNumber(m_values.protein) + QLatin1Char('g');
}

QString FoodEditorModel::fatsText() const
{
    return Formatting::formatNumber(m_values.fats) + QLatin1Char('g');
}

QString FoodEditorModel::carbsText() const
{
    return Formatting::formatNumber(m_values.carbs) + QLatin1Char('g');
}

bool FoodEditorModel::hasChanges() const
{
    const FoodLog* f = food();
    // Compares with the stored food as it is now, so the answer can change without an edit when
    // the meals are updated.
    return f && ServingMath::differs(m_values, *f);
}

void FoodEditorModel::setValues(const ServingMath::Values& values)
{
    // Equal values are dropped silently, so picking the number already shown causes no update in
    // the view.
    if (m_values != values) {
        m_values = values;
        Q_EMIT valuesChanged();
    }
}

void FoodEditorModel::load()
{
    const FoodLog* f = food();
    if (!f) {
        return;
    }
    // Set before setValues(), whose signal may lead straight to a step that needs it. With no food
    // at the address, the earlier values and per-serving amounts stay.
    m_one = ServingMath::perServing(*f);
    setValues(ServingMath::valuesOf(*f));
}

void FoodEditorModel::increment()
{
    setValues(ServingMath::step(m_values, ServingMath::kStep, m_one));
}

void FoodEditorModel::decrement()
{
    // The same test that shows the minus button, so a call made while it is hidden does nothing.
    if (ServingMath::offersMinus(m_values.servings)) {
        setValues(ServingMath::step(m_values, -ServingMath::kStep, m_one));
    }
}

int FoodEditorModel::pickerMaximum(Value value) const
{
    return value == Value::Calories ? 3000 : 250;
}

int FoodEditorModel::pickerStart(Value value) const
{
    switch (value) {
    case Value::Calories:
        // The whole number is widened to double for the shared helper, and an absent value stays
        // absent rather than becoming 0.
        return ServingMath::pickerStart(m_values.calories ? std::optional<double>(double(*m_values.calories))
                                                          : std::nullopt);
    case Value::Protein:
        return ServingMath::pickerStart(m_values.protein);
    case Value::Fats:
        return ServingMath::pickerStart(m_values.fats);
    case Value::Carbs:
        return ServingMath::pickerStart(m_values.carbs);
    }
    // Reached only by a number outside the enum.
    return 0;
}

void FoodEditorModel::pick(Value value, int picked)
{
    // Working on a copy lets setValues() compare old with new and signal once. The other amounts
    // stay as they are, and a picked whole number replaces any fraction: 12.5 becomes 12.
    ServingMath::Values next = m_values;
    switch (value) {
    case Value::Calories:
        next.calories = picked;
        break;
    case Value::Protein:
        next.protein = picked;
        break;
    case Value::Fats:
        next.fats = picked;
        break;
    case Value::Carbs:
        next.carbs = picked;
        break;
    }
    setValues(next);
}

void FoodEditorModel::save()
{
    const FoodLog* f = food();
    if (!f) {
        return;
    }
    // The fields are filled by position, with carbs before fats, unlike the order of the Value
    // enum. Both are doubles, so swapping them would compile and store the wrong amounts.
    m_foodLogs->updateFood(FoodUpdate{f->id, m_mealIndex, m_foodIndex, m_values.servings.value_or(0.0),
                                      m_values.calories.value_or(0), m_values.protein.value_or(0.0),
                                      m_values.carbs.value_or(0.0), m_values.fats.value_or(0.0)});
    // Sent right after the request, without waiting for the backend's answer.
    Q_EMIT closeRequested();
}

void FoodEditorModel::deleteFood()
{
    const FoodLog* f = food();
    if (!f) {
        return;
    }
    // The positions go along with the id, so they must still address this food when the call is
    // made; food() has just checked that they address one.
    m_foodLogs->deleteFood(f->id, m_mealIndex, m_foodIndex);
    Q_EMIT closeRequested();
}
