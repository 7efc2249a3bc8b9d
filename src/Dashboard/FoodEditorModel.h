#pragma once

#include "FoodLogsViewModel.h"
#include "ServingMath.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The food editor of one food of the day's meals, addressed by the meal's and the food's positions. It keeps the
// edited values to itself: the day's meals change only when the backend confirms the save or the deletion. The
// food is read afresh from the meals on every change of them; the edited values are loaded when the screen comes
// into view (load()) and are not reloaded when the meals change.
class FoodEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs WRITE setFoodLogs NOTIFY addressChanged)
    Q_PROPERTY(int mealIndex READ mealIndex WRITE setMealIndex NOTIFY addressChanged)
    Q_PROPERTY(int foodIndex READ foodIndex WRITE setFoodIndex NOTIFY addressChanged)
    // Whether the two positions address a food; the screen shows nothing else while they do not.
    Q_PROPERTY(bool valid READ valid NOTIFY foodChanged)
    Q_PROPERTY(QString foodName READ foodName NOTIFY foodChanged)
    Q_PROPERTY(QString mealTitle READ mealTitle NOTIFY foodChanged)
    Q_PROPERTY(QString servingSize READ servingSize NOTIFY foodChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY foodChanged)
    Q_PROPERTY(QString servingsText READ servingsText NOTIFY valuesChanged)
    // 2, 3 or 4 while the servings show as the fraction 1/denominator; 0 otherwise.
    Q_PROPERTY(int servingsDenominator READ servingsDenominator NOTIFY valuesChanged)
    Q_PROPERTY(bool offersMinus READ offersMinus NOTIFY valuesChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY valuesChanged)
    Q_PROPERTY(QString proteinText READ proteinText NOTIFY valuesChanged)
    Q_PROPERTY(QString fatsText READ fatsText NOTIFY valuesChanged)
    Q_PROPERTY(QString carbsText READ carbsText NOTIFY valuesChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY valuesChanged)

public:
    enum class Value
    {
        Calories,
        Protein,
        Fats,
        Carbs,
    };
    Q_ENUM(Value)

    explicit FoodEditorModel(QObject* parent = nullptr);

    FoodLogsViewModel* foodLogs() const { return m_foodLogs; }
    void setFoodLogs(FoodLogsViewModel* foodLogs);
    int mealIndex() const { return m_mealIndex; }
    void setMealIndex(int index);
    int foodIndex() const { return m_foodIndex; }
    void setFoodIndex(int index);

    bool valid() const { return food() != nullptr; }
    QString foodName() const;
    QString mealTitle() const;
    QString servingSize() const;
    QString imageUrl() const;
    QString servingsText() const;
    int servingsDenominator() const;
    bool offersMinus() const;
    QString caloriesText() const;
    QString proteinText() const;
    QString fatsText() const;
    QString carbsText() const;
    bool hasChanges() const;

    const ServingMath::Values& values() const { return m_values; }

    // The screen came into view: the edited values are the food's, and the value of one serving is computed.
    Q_INVOKABLE void load();
    Q_INVOKABLE void increment();
    Q_INVOKABLE void decrement();

    // The picker wheels: the range's upper end (3000 calories, 250 grams), where the wheel opens, and a picked value
    // stored as the edited one (the servings and the per-serving values stay).
    Q_INVOKABLE int pickerMaximum(Value value) const;
    Q_INVOKABLE int pickerStart(Value value) const;
    Q_INVOKABLE void pick(Value value, int picked);

    // Sends the edited values (absent as 0) and asks to close; nothing happens while the positions address no food.
    Q_INVOKABLE void save();
    // Asks the food log to delete the food and asks to close; nothing happens while the positions address no food.
    Q_INVOKABLE void deleteFood();

Q_SIGNALS:
    void addressChanged();
    void foodChanged();
    void valuesChanged();
    void closeRequested();

private:
    const FoodLog* food() const;
    void setValues(const ServingMath::Values& values);

    QPointer<FoodLogsViewModel> m_foodLogs;
    int m_mealIndex = -1;
    int m_foodIndex = -1;
    ServingMath::Values m_values;
    ServingMath::PerServing m_one;
};
