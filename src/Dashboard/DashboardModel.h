#pragma once

#include "HealthStepsLoader.h"
#include "SavedMealsModel.h"
#include "WeekStrip.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppLifecycle;
class Clock;
class FoodLogsViewModel;
class Haptics;
class StepCountReader;
class UserInfoViewModel;

// The home screen's state and rules over the food log and the profile: the chosen day and the four-week strip it
// is picked from, the calorie card (calories left, calories burned by walking, streak), the three macro cards, and
// what the meal cards ask of the food log. The meals themselves are the food log's list model, shown row by row.
//
// The chosen day starts from the food log's selected day (today while none is selected) each time the screen comes
// into view, so the day shown and the day new meals are logged on always agree. Choosing another day publishes it
// as the selected day and fetches its meals.
class DashboardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell")
    // The strip: weeks of day entries {key: "yyyy-MM-dd", initial, number, today}, oldest week first.
    Q_PROPERTY(QVariantList weeks READ weeks NOTIFY weeksChanged)
    Q_PROPERTY(int currentWeekIndex READ currentWeekIndex WRITE setCurrentWeekIndex NOTIFY currentWeekIndexChanged)
    Q_PROPERTY(QString selectedDayKey READ selectedDayKey NOTIFY selectedDayChanged)
    Q_PROPERTY(int caloriesLeft READ caloriesLeftValue NOTIFY nutritionChanged)
    // False until steps were asked for and answered; the card then shows "?".
    Q_PROPERTY(bool stepsConnected READ stepsConnected NOTIFY stepsChanged)
    Q_PROPERTY(QString burnedText READ burnedText NOTIFY stepsChanged)
    Q_PROPERTY(int streak READ streakValue NOTIFY nutritionChanged)
    // Protein, carbs and fats in that order: {title, amountText, status, fill, over}.
    Q_PROPERTY(QVariantList macroCards READ macroCards NOTIFY nutritionChanged)
    Q_PROPERTY(bool hasMeals READ hasMeals NOTIFY nutritionChanged)
    // Whether a meal of the day is still being analysed (its placeholder is at the end of the list).
    Q_PROPERTY(bool anyMealLoading READ anyMealLoading NOTIFY nutritionChanged)
    Q_PROPERTY(SavedMealsModel* savedMeals READ savedMeals CONSTANT)

public:
    struct Services
    {
        FoodLogsViewModel& foodLogs;
        UserInfoViewModel& userInfo;
        Clock& clock;
        Haptics& haptics;
        StepCountReader& steps;
        AppLifecycle& lifecycle;
    };

    explicit DashboardModel(const Services& services, QObject* parent = nullptr);
    ~DashboardModel() override;

    QVariantList weeks() const;
    const QList<WeekStrip::Week>& weekDays() const { return m_weeks; }
    int currentWeekIndex() const { return m_currentWeekIndex; }
    void setCurrentWeekIndex(int index);
    QString selectedDayKey() const;
    const QDateTime& currentDate() const { return m_currentDate; }
    qint64 caloriesLeft() const;
    int caloriesLeftValue() const { return clampToInt(caloriesLeft()); }
    bool stepsConnected() const { return m_stepsLoader.authorizationStatus(); }
    QString burnedText() const;
    qint64 streak() const;
    int streakValue() const { return clampToInt(streak()); }
    QVariantList macroCards() const;
    bool hasMeals() const;
    bool anyMealLoading() const;
    SavedMealsModel* savedMeals() const { return m_savedMeals; }

    // The screen came into view: the chosen day is the food log's selected day (or now), the strip is built afresh
    // and shows that day's week, and the step counts are read and then watched. Nothing is fetched.
    Q_INVOKABLE void appeared();
    // The screen left: the watch on new step counts stops.
    Q_INVOKABLE void disappeared();
    // A tap on a day cell: a medium haptic; when the day differs from the chosen one, it becomes the chosen and the
    // selected day (00:00 of it) and its meals are fetched.
    Q_INVOKABLE void chooseDay(const QString& key);
    // Pull to refresh: fetches the chosen day again, without publishing it.
    Q_INVOKABLE void refresh();
    // The info and settings buttons of the header play a medium haptic.
    Q_INVOKABLE void headerButtonTapped();

    // ---- What a meal card asks ----
    Q_INVOKABLE QString mealTitle(int index) const;
    Q_INVOKABLE QString mealTime(const QString& logDate) const;
    Q_INVOKABLE QString number(double value) const;
    Q_INVOKABLE QString capitalized(const QString& text) const;
    Q_INVOKABLE QStringList photos(const QVariant& imageUrls) const;
    // Whether the meal at index can be added to, saved or deleted: it is not being analysed, it has foods, and its
    // first food a group id, which names the meal towards the backend. The card asks with its row's values.
    Q_INVOKABLE bool canChangeMeal(int index) const;
    Q_INVOKABLE bool offersMealActions(bool loading, int foodCount, const QString& groupId) const;
    // The add tile: makes the meal the target of the next log and opens the add menu. Both add fields or neither.
    Q_INVOKABLE void addToMeal(int index);
    Q_INVOKABLE void deleteMeal(int index);
    Q_INVOKABLE QString groupIdOf(int index) const;
    // The position of the first food with that id in the meal, or 0.
    Q_INVOKABLE int foodPosition(int mealIndex, const QString& foodId) const;

    // ---- The save-meal screen ----
    Q_INVOKABLE bool canSaveMeal(const QString& name) const { return !name.isEmpty(); }
    // A soft haptic, then the name exactly as typed is saved for that group.
    Q_INVOKABLE void saveMeal(const QString& name, const QString& groupId);

Q_SIGNALS:
    void weeksChanged();
    void currentWeekIndexChanged();
    void selectedDayChanged();
    void nutritionChanged();
    void stepsChanged();

private:
    static int clampToInt(qint64 value);
    void rebuildWeeks();
    void setCurrentDate(const QDateTime& date);

    FoodLogsViewModel& m_foodLogs;
    UserInfoViewModel& m_userInfo;
    Clock& m_clock;
    Haptics& m_haptics;
    SavedMealsModel* m_savedMeals;
    // Whether steps are connected, and the week's counts: the card shows the calories of the last day.
    HealthStepsLoader m_stepsLoader;

    QList<WeekStrip::Week> m_weeks;
    QDate m_today;
    int m_currentWeekIndex = WeekStrip::kWeekCount - 1;
    QDateTime m_currentDate;
};
