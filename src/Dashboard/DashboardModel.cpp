/*
 * Turns the food log, the profile, the step counts and the clock into the values the home screen
 * binds to, and passes its taps back to the food log. Meals and totals are not stored here: the
 * getters compute them from the services on each read, and the forwarded signals nutritionChanged
 * and stepsChanged tell the view when to read again. What is stored is the chosen day, the strip,
 * the date marked as today and the visible week. appeared() lines these four up and starts the
 * step reading, so it has to run when the screen comes into view.
 */
#include "DashboardModel.h"

#include "Clock.h"
#include "DayNutrition.h"
#include "FoodLogsViewModel.h"
#include "Formatting.h"
#include "Haptics.h"
#include "MealCardText.h"
#include "SavedMealsModel.h"
#include "UserInfoViewModel.h"

#include <QLocale>

#include <QPointer>
#include <algorithm>
#include <limits>

namespace {

// Shared by the strip's keys, selectedDayKey() and chooseDay(), so a key handed out here can be
// compared as text and parsed back into the same day.
const QString kDayKeyFormat = QStringLiteral("yyyy-MM-dd");

// The first character of the locale's short weekday name: "Mon" gives "M".
QString weekdayInitial(const QDate& day)
{
    return QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat).left(1);
}

} // namespace

// The services are held as references and must outlive this object. Meal and profile changes lead
// to one signal because the calorie and macro cards combine goals with totals.
DashboardModel::DashboardModel(const Services& services, QObject* parent)
    : QObject(parent), m_foodLogs(services.foodLogs), m_userInfo(services.userInfo), m_clock(services.clock),
      m_haptics(services.haptics), m_savedMeals(new SavedMealsModel(services.foodLogs, services.clock, this)),
      m_stepsLoader(services.steps, services.lifecycle), m_currentDate(services.clock.now())
{
    connect(&m_foodLogs, &FoodLogsViewModel::mealsChanged, this, &DashboardModel::nutritionChanged);
    connect(&m_userInfo, &UserInfoViewModel::userInfoChanged, this, &DashboardModel::nutritionChanged);
    connect(&m_stepsLoader, &HealthStepsLoader::authorizationStatusChanged, this, &DashboardModel::stepsChanged);
    connect(&m_stepsLoader, &HealthStepsLoader::dataChanged, this, &DashboardModel::stepsChanged);
    rebuildWeeks();
}

DashboardModel::~DashboardModel() = default;

// ---- The strip ----

void DashboardModel::rebuildWeeks()
{
    const QDate today = m_clock.now().date();
    const auto weeks = WeekStrip::makeWeeks(today, QLocale().firstDayOfWeek());
    // Today is compared as well as the dates: the entries carry a "today" flag, which can move
    // while the strip's dates stay the same.
    if (weeks != m_weeks || today != m_today) {
        m_weeks = weeks;
        m_today = today;
        Q_EMIT weeksChanged();
    }
}

QVariantList DashboardModel::weeks() const
{
    QVariantList weeks;
    for (const WeekStrip::Week& week : m_weeks) {
        QVariantList days;
        for (const QDate& day : week) {
            days.append(QVariantMap{{QStringLiteral("key"), day.toString(kDayKeyFormat)},
                                    {QStringLiteral("initial"), weekdayInitial(day)},
                                    {QStringLiteral("number"), QString::number(day.day())},
                                    {QStringLiteral("today"), day == m_today}});
        }
        // The QVariant wrapper keeps the week as one nested entry; appending the bare list would
        // splice its days into the outer list.
        weeks.append(QVariant(days));
    }
    return weeks;
}

void DashboardModel::setCurrentWeekIndex(int index)
{
    // An index outside the strip is ignored, so the visible week stays as it was.
    if (index < 0 || index >= m_weeks.size() || index == m_currentWeekIndex) {
        return;
    }
    m_currentWeekIndex = index;
    Q_EMIT currentWeekIndexChanged();
}

QString DashboardModel::selectedDayKey() const
{
    return m_currentDate.date().toString(kDayKeyFormat);
}

void DashboardModel::setCurrentDate(const QDateTime& date)
{
    if (m_currentDate == date) {
        return;
    }
    // The time of day is stored too, but the signal depends on the calendar day alone, since that
    // is all selectedDayKey() shows. Going from 14:20 to 00:00 of one day changes the value
    // silently.
    const bool otherDay = m_currentDate.date() != date.date();
    m_currentDate = date;
    if (otherDay) {
        Q_EMIT selectedDayChanged();
    }
}

void DashboardModel::appeared()
{
    // The order matters: the week is looked up by the chosen day in the rebuilt strip, so both
    // must be current before weekIndexOf() runs.
    setCurrentDate(m_foodLogs.selectedDate().value_or(m_clock.now()));
    rebuildWeeks();
    const int week = WeekStrip::weekIndexOf(m_weeks, m_currentDate.date());
    // A chosen day outside the strip falls back to the newest week, index 3 of four.
    const int index = week >= 0 ? week : int(m_weeks.size()) - 1;
    if (index != m_currentWeekIndex) {
        m_currentWeekIndex = index;
        Q_EMIT currentWeekIndexChanged();
    }
    m_stepsLoader.appeared();
}

void DashboardModel::disappeared()
{
    m_stepsLoader.disappeared();
}

void DashboardModel::chooseDay(const QString& key)
{
    const QDate day = QDate::fromString(key, kDayKeyFormat);
    if (!day.isValid()) {
        return;
    }
    const QDateTime start = day.startOfDay();
    // Taken before setCurrentDate() overwrites the old value. It compares moments, not days: with
    // 14:20 today as the chosen date, a tap on today counts as a change to 00:00 and fetches,
    // while a second tap gives only the haptic.
    const bool changed = start != m_currentDate;
    setCurrentDate(start);
    m_haptics.impact(HapticImpact::Medium);
    if (!changed) {
        return;
    }
    rebuildWeeks();
    m_foodLogs.setSelectedDate(start);
    m_foodLogs.fetchMeals(start);
}

void DashboardModel::refresh()
{
    // Midnight may have passed since the strip was built; the fetch still goes to the chosen day,
    // not to the new today.
    rebuildWeeks();
    m_foodLogs.fetchMeals(m_currentDate);
}

void DashboardModel::headerButtonTapped()
{
    m_haptics.impact(HapticImpact::Medium);
}

// ---- The cards ----

int DashboardModel::clampToInt(qint64 value)
{
    // The sums are 64-bit while the QML properties are int. Clamping keeps the sign and pins the
    // size: 3000000000 becomes 2147483647 instead of wrapping to a negative number.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 DashboardModel::caloriesLeft() const
{
    const auto& info = m_userInfo.userInfo();
    // Without a profile the goal counts as 0, so 500 calories eaten give -500.
    return DayNutrition::caloriesLeft(info ? info->calorie_goal : std::nullopt, m_foodLogs.meals());
}

qint64 DashboardModel::streak() const
{
    const auto& info = m_userInfo.userInfo();
    return info ? info->streak.value_or(0) : 0;
}

QString DashboardModel::burnedText() const
{
    // Checked first so that unknown ("?") stays distinct from a known zero ("0").
    if (!stepsConnected()) {
        return QStringLiteral("?");
    }
    // Connected with no days read yet (or none at all): nothing burned.
    const QList<StepsData>& days = m_stepsLoader.data();
    return QString::number(days.isEmpty() ? 0 : StepCounts::burnedCalories(days.last().value));
}

QVariantList DashboardModel::macroCards() const
{
    const auto& info = m_userInfo.userInfo();
    const DayNutrition::MacroTotals totals = DayNutrition::macroTotals(m_foodLogs.meals());
    // Pairs a goal with its total so that one loop builds all three cards; the order of the rows
    // is the order on screen. An absent goal becomes 0 in the loop.
    const struct
    {
        const char* key;
        std::optional<qint64> goal;
        double total;
    } cards[] = {
        {"protein", info ? info->protein_goal : std::nullopt, totals.protein},
        {"carbs", info ? info->carbs_goal : std::nullopt, totals.carbs},
        {"fats", info ? info->fats_goal : std::nullopt, totals.fats},
    };
    QVariantList list;
    for (const auto& card : cards) {
        const auto progress = DayNutrition::macroProgress(card.goal.value_or(0), card.total);
        list.append(QVariantMap{{QStringLiteral("key"), QString::fromLatin1(card.key)},
                                {QStringLiteral("title"), Formatting::macroDisplayName(QString::fromLatin1(card.key))},
                                {QStringLiteral("amountText"), progress.amountText},
                                {QStringLiteral("status"), progress.status},
                                {QStringLiteral("fill"), progress.fill},
                                {QStringLiteral("over"), progress.over}});
    }
    return list;
}

bool DashboardModel::hasMeals() const
{
    return !m_foodLogs.meals().isEmpty();
}

bool DashboardModel::anyMealLoading() const
{
    const QList<Meal>& meals = m_foodLogs.meals();
    // False for a day without meals, as any_of finds nothing in an empty list.
    return std::any_of(meals.cbegin(), meals.cend(), [](const Meal& meal) { return meal.isLoading(); });
}

// ---- Meal cards ----

QString DashboardModel::mealTitle(int index) const
{
    // The index counts from 0 and the title from 1: index 0 gives "Meal 1".
    return MealCardText::mealTitle(index);
}

QString DashboardModel::mealTime(const QString& logDate) const
{
    // Text in the 19-character date and time form is read as UTC and converted to the display
    // zone; anything else comes back unchanged.
    return MealCardText::timeText(logDate);
}

QString DashboardModel::number(double value) const
{
    return Formatting::formatNumber(value);
}

QString DashboardModel::capitalized(const QString& text) const
{
    return MealCardText::capitalizedWords(text);
}

QStringList DashboardModel::photos(const QVariant& imageUrls) const
{
    // QML's undefined arrives as an invalid variant and its null as a null one; both mean no
    // photos.
    if (!imageUrls.isValid() || imageUrls.isNull()) {
        return {};
    }
    return MealCardText::photosNewestFirst(imageUrls.toStringList());
}

QString DashboardModel::groupIdOf(int index) const
{
    const QList<Meal>& meals = m_foodLogs.meals();
    // An index out of range gives an empty id, which offersMealActions() takes as not changeable.
    return index >= 0 && index < meals.size() ? meals[index].groupId() : QString();
}

bool DashboardModel::canChangeMeal(int index) const
{
    const QList<Meal>& meals = m_foodLogs.meals();
    // The bounds are tested first because the row is read right after. The rule itself lives in
    // offersMealActions(), so the card and the actions below cannot disagree on it.
    return index >= 0 && index < meals.size() &&
           offersMealActions(meals[index].isLoading(), int(meals[index].food.size()), meals[index].groupId());
}

bool DashboardModel::offersMealActions(bool loading, int foodCount, const QString& groupId) const
{
    return !loading && foodCount > 0 && !groupId.isEmpty();
}

void DashboardModel::addToMeal(int index)
{
    if (!canChangeMeal(index)) {
        return;
    }
    // The target is complete before the menu opens, so whatever reacts to the menu finds both the
    // group and the index set.
    m_foodLogs.setAddingFoodMealGroup(groupIdOf(index));
    m_foodLogs.setAddingFoodMealIndex(index);
    m_foodLogs.setExpandedPlusButton(true);
}

void DashboardModel::deleteMeal(int index)
{
    if (canChangeMeal(index)) {
        m_foodLogs.deleteMeal(groupIdOf(index), index);
    }
}

int DashboardModel::foodPosition(int mealIndex, const QString& foodId) const
{
    const QList<Meal>& meals = m_foodLogs.meals();
    if (mealIndex < 0 || mealIndex >= meals.size()) {
        return 0;
    }
    const QList<FoodLog>& foods = meals[mealIndex].food;
    for (int i = 0; i < foods.size(); ++i) {
        // Compared as text because the card passes the id as a string. The fallback 0 looks the
        // same as a match in first place, so the result does not prove that the food exists.
        if (QString::number(foods[i].id) == foodId) {
            return i;
        }
    }
    return 0;
}

void DashboardModel::saveMeal(const QString& name, const QString& groupId)
{
    // A meal without a group id cannot be named towards the backend: nothing is sent for it.
    if (!canSaveMeal(name) || groupId.isEmpty()) {
        return;
    }
    m_haptics.impact(HapticImpact::Soft);
    m_foodLogs.saveMeal(name, groupId);
}
