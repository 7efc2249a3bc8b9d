#include "FoodLogsViewModel.h"

#include "ApiSession.h"
#include "Clock.h"
#include "Console.h"
#include "MealStreamRequest.h"
#include "WidgetCenter.h"

#include <QTimeZone>

namespace {

bool isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

std::optional<int> optionalInt(const QVariant& value)
{
    if (isAbsent(value)) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QVariant intValue(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QString describeMeal(const Meal& meal)
{
    QStringList foods;
    for (const FoodLog& food : meal.food) {
        foods << food.food_name;
    }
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

QString FoodLogsViewModel::uploadFailureText()
{
    return QStringLiteral("Couldn't upload your photo. Check your connection and try again.");
}

FoodLogsViewModel::FoodLogsViewModel(const Services& services, UserInfoViewModel& userInfo, QObject* parent)
    : QObject(parent), m_api(services.api), m_streams(services.streams), m_storage(services.storage),
      m_appGroup(services.appGroup), m_console(services.console), m_clock(services.clock), m_haptics(services.haptics),
      m_widgets(services.widgets), m_analytics(services.analytics), m_userInfo(userInfo)
{}

FoodLogsViewModel::~FoodLogsViewModel()
{
    // Aborts the transfers still running; their handlers are not called any more.
    for (auto& [token, log] : m_logs) {
        delete log.request.data();
    }
}

// ---- Published state ----

void FoodLogsViewModel::setMeals(const QList<Meal>& meals)
{
    if (m_meals == meals) {
        return;
    }
    m_meals = meals;
    Q_EMIT mealsChanged();
}

void FoodLogsViewModel::setSavedMeals(const QList<SavedMeal>& savedMeals)
{
    if (m_savedMeals == savedMeals) {
        return;
    }
    m_savedMeals = savedMeals;
    Q_EMIT savedMealsChanged();
}

void FoodLogsViewModel::setExpandedPlusButton(bool expanded)
{
    if (m_expandedPlusButton == expanded) {
        return;
    }
    m_expandedPlusButton = expanded;
    Q_EMIT expandedPlusButtonChanged();
}

void FoodLogsViewModel::setAddingFood(bool adding)
{
    if (m_addingFood == adding) {
        return;
    }
    m_addingFood = adding;
    Q_EMIT addingFoodChanged();
}

void FoodLogsViewModel::setAddingFoodTextInput(bool adding)
{
    if (m_addingFoodTextInput == adding) {
        return;
    }
    m_addingFoodTextInput = adding;
    Q_EMIT addingFoodTextInputChanged();
}

void FoodLogsViewModel::setAddingFoodSaved(bool adding)
{
    if (m_addingFoodSaved == adding) {
        return;
    }
    m_addingFoodSaved = adding;
    Q_EMIT addingFoodSavedChanged();
}

void FoodLogsViewModel::setAddingFoodMealGroup(const std::optional<QString>& groupId)
{
    if (m_addingFoodMealGroup == groupId) {
        return;
    }
    m_addingFoodMealGroup = groupId;
    Q_EMIT addingFoodMealGroupChanged();
}

void FoodLogsViewModel::setAddingFoodMealIndex(std::optional<int> index)
{
    if (m_addingFoodMealIndex == index) {
        return;
    }
    m_addingFoodMealIndex = index;
    Q_EMIT addingFoodMealIndexChanged();
}

void FoodLogsViewModel::setLoadingFoodMealIndex(std::optional<int> index)
{
    if (m_loadingFoodMealIndex == index) {
        return;
    }
    m_loadingFoodMealIndex = index;
    Q_EMIT loadingFoodMealIndexChanged();
}

void FoodLogsViewModel::setSelectedView(int view)
{
    if (m_selectedView == view) {
        return;
    }
    m_selectedView = view;
    Q_EMIT selectedViewChanged();
}

void FoodLogsViewModel::setError(bool error)
{
    if (m_error == error) {
        return;
    }
    m_error = error;
    Q_EMIT errorChanged();
}

void FoodLogsViewModel::setErrorMessage(const std::optional<QString>& message)
{
    if (m_errorMessage == message) {
        return;
    }
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void FoodLogsViewModel::setSelectedDate(const std::optional<QDateTime>& date)
{
    if (m_selectedDate == date) {
        return;
    }
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
}

void FoodLogsViewModel::setPendingRatingPrompt(bool pending)
{
    if (m_pendingRatingPrompt == pending) {
        return;
    }
    m_pendingRatingPrompt = pending;
    Q_EMIT pendingRatingPromptChanged();
}

QVariantList FoodLogsViewModel::mealsVariant() const
{
    QVariantList list;
    list.reserve(m_meals.size());
    for (const Meal& meal : m_meals) {
        list.append(meal.toVariantMap());
    }
    return list;
}

QVariantList FoodLogsViewModel::savedMealsVariant() const
{
    QVariantList list;
    list.reserve(m_savedMeals.size());
    for (const SavedMeal& saved : m_savedMeals) {
        list.append(saved.toVariantMap());
    }
    return list;
}

QVariant FoodLogsViewModel::addingFoodMealGroupValue() const
{
    return m_addingFoodMealGroup ? QVariant(*m_addingFoodMealGroup) : QVariant();
}

void FoodLogsViewModel::setAddingFoodMealGroupValue(const QVariant& value)
{
    setAddingFoodMealGroup(isAbsent(value) ? std::nullopt : std::optional<QString>(value.toString()));
}

QVariant FoodLogsViewModel::addingFoodMealIndexValue() const
{
    return intValue(m_addingFoodMealIndex);
}

void FoodLogsViewModel::setAddingFoodMealIndexValue(const QVariant& value)
{
    setAddingFoodMealIndex(optionalInt(value));
}

QVariant FoodLogsViewModel::loadingFoodMealIndexValue() const
{
    return intValue(m_loadingFoodMealIndex);
}

void FoodLogsViewModel::setLoadingFoodMealIndexValue(const QVariant& value)
{
    setLoadingFoodMealIndex(optionalInt(value));
}

QVariant FoodLogsViewModel::errorMessageValue() const
{
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

void FoodLogsViewModel::setErrorMessageValue(const QVariant& value)
{
    setErrorMessage(isAbsent(value) ? std::nullopt : std::optional<QString>(value.toString()));
}

QVariant FoodLogsViewModel::selectedDateValue() const
{
    return m_selectedDate ? QVariant(*m_selectedDate) : QVariant();
}

void FoodLogsViewModel::setSelectedDateValue(const QVariant& value)
{
    const QDateTime date = value.toDateTime();
    setSelectedDate(isAbsent(value) || !date.isValid() ? std::nullopt : std::optional<QDateTime>(date));
}

void FoodLogsViewModel::reloadWidgets()
{
    m_widgets.reloadAllTimelines();
}

// ---- Day fetch ----

QCoro::Task<> FoodLogsViewModel::fetchMeals(QString userUUID, QDateTime date)
{
    const QPointer<FoodLogsViewModel> self(this);
    Console& console = m_console;
    const UrlErrorLines lines{ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};
    if (!m_api.baseUrl(lines)) {
        co_return;
    }
    const std::optional<FoodLogDates::DayWindow> window = FoodLogDates::dayWindow(date, QTimeZone::systemTimeZone());
    if (!window) {
        console.print(QStringLiteral("Could not determine end of the day"));
        co_return;
    }
    const std::optional<QUrl> url =
        m_api.endpoint(lines, QStringLiteral("/meals"),
                       {{QStringLiteral("user_uuid"), userUUID},
                        {QStringLiteral("start_timestamp"), FoodLogDates::windowTimestamp(window->start)},
                        {QStringLiteral("end_timestamp"), FoodLogDates::windowTimestamp(window->end)}});
    if (!url) {
        co_return;
    }
    const quint64 generation = ++m_fetchGeneration;
    const ApiReply reply = co_await m_api.get(*url);
    if (!self) {
        co_return;
    }
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Fetch meals failed: ") + reply.errorText);
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Fetch meals failed: HTTP ") + QString::number(*reply.status));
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
    m_shownDay = window;
    m_meals = std::move(decoded).value().meals;
    Q_EMIT mealsChanged();
    reloadWidgets();
}

std::optional<QString> FoodLogsViewModel::logDateForNewMeal() const
{
    if (!m_selectedDate) {
        return std::nullopt;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (FoodLogDates::sameDay(*m_selectedDate, m_clock.now(), zone)) {
        return std::nullopt;
    }
    const Meal* lastMeal = nullptr;
    for (const Meal& meal : m_meals) {
        if (!meal.isLoading()) {
            lastMeal = &meal;
        }
    }
    if (!lastMeal) {
        m_console.print(QStringLiteral("DEBUG: No non-loading meals found. Using selectedDate."));
        return FoodLogDates::logDateText(*m_selectedDate);
    }
    m_console.print(QStringLiteral("DEBUG: lastMeal (non-loading) = ") + describeMeal(*lastMeal));
    if (const std::optional<QDateTime> logged = FoodLogDates::parseLogDate(lastMeal->logDate)) {
        return FoodLogDates::logDateText(logged->addSecs(60));
    }
    m_console.print(QStringLiteral("DEBUG: lastMeal.logDate is empty or can't parse. Using selectedDate."));
    return FoodLogDates::logDateText(*m_selectedDate);
}
