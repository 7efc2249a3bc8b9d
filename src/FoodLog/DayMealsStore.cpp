/*
 * Fetches one day's meals into the list model and answers questions about the rows in it. A fetch
 * checks the user, the base URL, the day window and the endpoint before it sends anything, and
 * checks its own lifetime, the reply and its generation before it changes anything. The day window
 * and the rows are replaced together, because isOnShownDay() judges meals by the window of the
 * rows on show. The lookups return positions that hold only until the list changes, so callers
 * should look them up again after a suspension.
 */
#include "DayMealsStore.h"

#include "ApiSession.h"
#include "Clock.h"
#include "Console.h"
#include "FoodLogRequests.h"
#include "MealListModel.h"
#include "UserInfoViewModel.h"
#include "WidgetCenter.h"

#include <QPointer>
#include <QTimeZone>

namespace {

QString describeMeal(const Meal& meal)
{
    QStringList foods;
    for (const FoodLog& food : meal.food) {
        foods << food.food_name;
    }
    // The last three texts go into one arg() call, which fills them in a single pass, so a "%7"
    // inside a food name is not taken for a place marker. Absent optionals print as "nil", which
    // keeps a missing loading flag apart from false.
    return QStringLiteral("Meal(logDate: \"%1\", totalCalories: %2, totalProtein: %3, totalCarbs: %4, totalFats: %5, "
                          "food: [%6], loading: %7, imageUrls: %8)")
        .arg(meal.logDate)
        .arg(meal.totalCalories)
        .arg(meal.totalProtein)
        .arg(meal.totalCarbs)
        .arg(meal.totalFats)
        .arg(foods.join(QStringLiteral(", ")),
             meal.loading ? (*meal.loading ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("nil"),
             meal.imageUrls ? QString::number(meal.imageUrls->size()) + QStringLiteral(" url(s)")
                            : QStringLiteral("nil"));
}

} // namespace

// The model is a child of the store and is deleted with it. The services and the user info are
// held by reference and must outlive the store.
DayMealsStore::DayMealsStore(const FoodLogServices& services, UserInfoViewModel& userInfo, QObject* parent)
    : QObject(parent), m_api(services.api), m_userInfo(userInfo), m_console(services.console), m_clock(services.clock),
      m_widgets(services.widgets), m_model(new MealListModel(this))
{}

const QList<Meal>& DayMealsStore::meals() const
{
    return m_model->meals();
}

void DayMealsStore::setSelectedDate(const std::optional<QDateTime>& date)
{
    if (m_selectedDate == date) {
        return;
    }
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
}

// The date is taken by value so that it lives in the coroutine frame. Each early return leaves the
// rows and the shown day as they were.
QCoro::Task<> DayMealsStore::fetch(QDateTime date)
{
    const QPointer<DayMealsStore> self(this);
    Console& console = m_console;
    const QString userUUID = m_userInfo.currentUserUUID();
    if (userUUID.isEmpty()) {
        console.print(QStringLiteral("Fetch meals skipped: nobody is signed in"));
        co_return;
    }
    const UrlErrorLines lines = FoodLogRequests::urlLines();
    if (!m_api.baseUrl(lines)) {
        co_return;
    }
    const std::optional<FoodLogDates::DayWindow> window = FoodLogDates::dayWindow(date, QTimeZone::systemTimeZone());
    if (!window) {
        console.print(QStringLiteral("Could not determine end of the day"));
        co_return;
    }
    // The window is local but travels in UTC: in a zone two hours ahead, a day runs from 22:00:00
    // on the date before to 21:59:59.
    const std::optional<QUrl> url =
        m_api.endpoint(lines, QStringLiteral("/meals"),
                       {{QStringLiteral("user_uuid"), userUUID},
                        {QStringLiteral("start_timestamp"), FoodLogDates::windowTimestamp(window->start)},
                        {QStringLiteral("end_timestamp"), FoodLogDates::windowTimestamp(window->end)}});
    if (!url) {
        co_return;
    }
    // Counted only once a request is certain to be sent, so a call that stops at an earlier check
    // does not displace a fetch under way. If fetch 1 is answered after fetch 2 has started, 1 no
    // longer equals 2 and its reply is dropped.
    const quint64 generation = ++m_fetchGeneration;
    const ApiReply reply = co_await m_api.get(*url);
    // The store may have been destroyed during the wait, so this check must come before any use of
    // a member.
    if (!self) {
        co_return;
    }
    if (!FoodLogRequests::fetchSucceeded(console, reply)) {
        co_return;
    }
    Decoded<FoodLogResponse> decoded = FoodLogResponse::parse(reply.body);
    if (!decoded) {
        co_return;
    }
    if (generation != m_fetchGeneration) {
        // Another day was asked for after this one: its reply decides what is shown.
        console.print(QStringLiteral("Fetch meals: a later request is under way; this reply is dropped"));
        co_return;
    }
    // Set before the rows, so that a listener reacting to the new list already sees the day it
    // belongs to.
    m_shownDay = window;
    m_model->setMeals(decoded.value().meals);
    m_widgets.reloadAllTimelines();
}

std::optional<QString> DayMealsStore::logDateForNewMeal() const
{
    if (!m_selectedDate) {
        return std::nullopt;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (FoodLogDates::sameDay(*m_selectedDate, m_clock.now(), zone)) {
        return std::nullopt;
    }
    // Takes the last finished row in list order, without comparing dates. Placeholders are passed
    // over because they carry no log date. The pointer leads into the model's list and is valid
    // only while that is unchanged.
    const Meal* lastMeal = nullptr;
    for (const Meal& meal : meals()) {
        if (!meal.isLoading()) {
            lastMeal = &meal;
        }
    }
    if (!lastMeal) {
        m_console.print(QStringLiteral("DEBUG: No non-loading meals found. Using selectedDate."));
        return FoodLogDates::logDateText(*m_selectedDate);
    }
    m_console.print(QStringLiteral("DEBUG: lastMeal (non-loading) = ") + describeMeal(*lastMeal));
    // A last meal logged at 18:30:00 gives the new one 18:31:00, which places it directly after.
    // Text that is not in the exact "T" form fails to parse and falls through to the selected
    // instant.
    if (const std::optional<QDateTime> logged = FoodLogDates::parseLogDate(lastMeal->logDate)) {
        return FoodLogDates::logDateText(logged->addSecs(60));
    }
    m_console.print(QStringLiteral("DEBUG: lastMeal.logDate is empty or can't parse. Using selectedDate."));
    return FoodLogDates::logDateText(*m_selectedDate);
}

std::optional<int> DayMealsStore::indexOfPlaceholder(quint64 token) const
{
    const QList<Meal>& list = meals();
    for (int i = 0; i < list.size(); ++i) {
        // Both conditions are needed: once a row has stopped loading, its token no longer makes it
        // a placeholder.
        if (list[i].logToken == token && list[i].isLoading()) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> DayMealsStore::indexOfGroup(const QString& groupId) const
{
    // Meal::groupId() is empty for a meal without foods, such as a placeholder, so an empty search
    // text would match the wrong row.
    if (groupId.isEmpty()) {
        return std::nullopt;
    }
    const QList<Meal>& list = meals();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].groupId() == groupId) {
            return i;
        }
    }
    return std::nullopt;
}

bool DayMealsStore::isOnShownDay(const Meal& meal) const
{
    if (!m_shownDay) {
        return true; // no day fetched yet: the list is the one the logs built
    }
    // A log date that cannot be parsed counts as not on the day. Parsed dates have whole seconds,
    // so a window ending one second before the next day leaves no gap.
    const std::optional<QDateTime> logged = FoodLogDates::parseLogDate(meal.logDate);
    return logged && m_shownDay->contains(*logged);
}
