#include "FoodLogsViewModel.h"

#include "AddFoodFlags.h"
#include "DayMealsStore.h"
#include "MealListModel.h"
#include "MealLogRunner.h"
#include "SavedMealListModel.h"
#include "SavedMealsStore.h"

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

// Every change of a list model's rows, as one signal.
template <typename Emit>
void connectRowChanges(QAbstractItemModel* model, QObject* context, Emit emitChanged, QList<int> ignoredRoles = {})
{
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, emitChanged);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, emitChanged);
    QObject::connect(model, &QAbstractItemModel::modelReset, context, emitChanged);
    QObject::connect(model, &QAbstractItemModel::dataChanged, context,
                     [emitChanged, ignoredRoles](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         if (roles.isEmpty() || roles != ignoredRoles) {
                             emitChanged();
                         }
                     });
}

} // namespace

QString FoodLogsViewModel::uploadFailureText()
{
    return MealLogRunner::uploadFailureText();
}

FoodLogsViewModel::FoodLogsViewModel(const Services& services, UserInfoViewModel& userInfo, QObject* parent)
    : QObject(parent), m_flags(new AddFoodFlags(this)), m_day(new DayMealsStore(services, userInfo, this)),
      m_runner(new MealLogRunner(services, userInfo, *m_day, *m_flags, this)),
      m_saved(new SavedMealsStore(services, userInfo, *m_flags, *m_runner, this)),
      m_edits(new MealEdits(services, *m_day, this))
{
    forwardSignals();
    // The meal card whose add-to-meal reply is awaited shows its loading state through the meals list.
    connect(m_flags, &AddFoodFlags::loadingFoodMealIndexChanged, this,
            [this] { m_day->model()->setBusyRow(m_flags->loadingFoodMealIndex()); });
}

FoodLogsViewModel::~FoodLogsViewModel()
{
    // The runner first: it aborts the transfers still running, whose handlers reach the other parts.
    delete m_runner;
}

void FoodLogsViewModel::forwardSignals()
{
    connectRowChanges(m_day->model(), this, [this] { Q_EMIT mealsChanged(); }, {MealListModel::BusyRole});
    connectRowChanges(m_saved->model(), this, [this] { Q_EMIT savedMealsChanged(); });
    connect(m_day, &DayMealsStore::selectedDateChanged, this, &FoodLogsViewModel::selectedDateChanged);
    connect(m_runner, &MealLogRunner::ratingPromptRequested, this, &FoodLogsViewModel::ratingPromptRequested);
    connect(m_flags, &AddFoodFlags::expandedPlusButtonChanged, this, &FoodLogsViewModel::expandedPlusButtonChanged);
    connect(m_flags, &AddFoodFlags::addingFoodChanged, this, &FoodLogsViewModel::addingFoodChanged);
    connect(m_flags, &AddFoodFlags::addingFoodTextInputChanged, this, &FoodLogsViewModel::addingFoodTextInputChanged);
    connect(m_flags, &AddFoodFlags::addingFoodSavedChanged, this, &FoodLogsViewModel::addingFoodSavedChanged);
    connect(m_flags, &AddFoodFlags::addingFoodMealGroupChanged, this, &FoodLogsViewModel::addingFoodMealGroupChanged);
    connect(m_flags, &AddFoodFlags::addingFoodMealIndexChanged, this, &FoodLogsViewModel::addingFoodMealIndexChanged);
    connect(m_flags, &AddFoodFlags::loadingFoodMealIndexChanged, this, &FoodLogsViewModel::loadingFoodMealIndexChanged);
    connect(m_flags, &AddFoodFlags::selectedViewChanged, this, &FoodLogsViewModel::selectedViewChanged);
    connect(m_flags, &AddFoodFlags::errorChanged, this, &FoodLogsViewModel::errorChanged);
    connect(m_flags, &AddFoodFlags::errorMessageChanged, this, &FoodLogsViewModel::errorMessageChanged);
    connect(m_flags, &AddFoodFlags::pendingRatingPromptChanged, this, &FoodLogsViewModel::pendingRatingPromptChanged);
}

// ---- The lists ----

MealListModel* FoodLogsViewModel::mealsModel() const
{
    return m_day->model();
}

SavedMealListModel* FoodLogsViewModel::savedMealsModel() const
{
    return m_saved->model();
}

const QList<Meal>& FoodLogsViewModel::meals() const
{
    return m_day->meals();
}

void FoodLogsViewModel::setMeals(const QList<Meal>& meals)
{
    m_day->model()->setMeals(meals);
}

const QList<SavedMeal>& FoodLogsViewModel::savedMeals() const
{
    return m_saved->savedMeals();
}

void FoodLogsViewModel::setSavedMeals(const QList<SavedMeal>& savedMeals)
{
    m_saved->model()->setSavedMeals(savedMeals);
}

// ---- Published state ----

bool FoodLogsViewModel::expandedPlusButton() const
{
    return m_flags->expandedPlusButton();
}
void FoodLogsViewModel::setExpandedPlusButton(bool expanded)
{
    m_flags->setExpandedPlusButton(expanded);
}
bool FoodLogsViewModel::addingFood() const
{
    return m_flags->addingFood();
}
void FoodLogsViewModel::setAddingFood(bool adding)
{
    m_flags->setAddingFood(adding);
}
bool FoodLogsViewModel::addingFoodTextInput() const
{
    return m_flags->addingFoodTextInput();
}
void FoodLogsViewModel::setAddingFoodTextInput(bool adding)
{
    m_flags->setAddingFoodTextInput(adding);
}
bool FoodLogsViewModel::addingFoodSaved() const
{
    return m_flags->addingFoodSaved();
}
void FoodLogsViewModel::setAddingFoodSaved(bool adding)
{
    m_flags->setAddingFoodSaved(adding);
}
const std::optional<QString>& FoodLogsViewModel::addingFoodMealGroup() const
{
    return m_flags->addingFoodMealGroup();
}
void FoodLogsViewModel::setAddingFoodMealGroup(const std::optional<QString>& groupId)
{
    m_flags->setAddingFoodMealGroup(groupId);
}
std::optional<int> FoodLogsViewModel::addingFoodMealIndex() const
{
    return m_flags->addingFoodMealIndex();
}
void FoodLogsViewModel::setAddingFoodMealIndex(std::optional<int> index)
{
    m_flags->setAddingFoodMealIndex(index);
}
std::optional<int> FoodLogsViewModel::loadingFoodMealIndex() const
{
    return m_flags->loadingFoodMealIndex();
}
void FoodLogsViewModel::setLoadingFoodMealIndex(std::optional<int> index)
{
    m_flags->setLoadingFoodMealIndex(index);
}
int FoodLogsViewModel::selectedView() const
{
    return m_flags->selectedView();
}
void FoodLogsViewModel::setSelectedView(int view)
{
    m_flags->setSelectedView(view);
}
bool FoodLogsViewModel::error() const
{
    return m_flags->error();
}
void FoodLogsViewModel::setError(bool error)
{
    m_flags->setError(error);
}
const std::optional<QString>& FoodLogsViewModel::errorMessage() const
{
    return m_flags->errorMessage();
}
void FoodLogsViewModel::setErrorMessage(const std::optional<QString>& message)
{
    m_flags->setErrorMessage(message);
}
const std::optional<QDateTime>& FoodLogsViewModel::selectedDate() const
{
    return m_day->selectedDate();
}
void FoodLogsViewModel::setSelectedDate(const std::optional<QDateTime>& date)
{
    m_day->setSelectedDate(date);
}
bool FoodLogsViewModel::pendingRatingPrompt() const
{
    return m_flags->pendingRatingPrompt();
}
void FoodLogsViewModel::setPendingRatingPrompt(bool pending)
{
    m_flags->setPendingRatingPrompt(pending);
}

QVariant FoodLogsViewModel::addingFoodMealGroupValue() const
{
    const std::optional<QString>& group = addingFoodMealGroup();
    return group ? QVariant(*group) : QVariant();
}

void FoodLogsViewModel::setAddingFoodMealGroupValue(const QVariant& value)
{
    setAddingFoodMealGroup(isAbsent(value) ? std::nullopt : std::optional<QString>(value.toString()));
}

QVariant FoodLogsViewModel::addingFoodMealIndexValue() const
{
    return intValue(addingFoodMealIndex());
}

void FoodLogsViewModel::setAddingFoodMealIndexValue(const QVariant& value)
{
    setAddingFoodMealIndex(optionalInt(value));
}

QVariant FoodLogsViewModel::loadingFoodMealIndexValue() const
{
    return intValue(loadingFoodMealIndex());
}

void FoodLogsViewModel::setLoadingFoodMealIndexValue(const QVariant& value)
{
    setLoadingFoodMealIndex(optionalInt(value));
}

QVariant FoodLogsViewModel::errorMessageValue() const
{
    const std::optional<QString>& message = errorMessage();
    return message ? QVariant(*message) : QVariant();
}

void FoodLogsViewModel::setErrorMessageValue(const QVariant& value)
{
    setErrorMessage(isAbsent(value) ? std::nullopt : std::optional<QString>(value.toString()));
}

QVariant FoodLogsViewModel::selectedDateValue() const
{
    const std::optional<QDateTime>& date = selectedDate();
    return date ? QVariant(*date) : QVariant();
}

void FoodLogsViewModel::setSelectedDateValue(const QVariant& value)
{
    const QDateTime date = value.toDateTime();
    setSelectedDate(isAbsent(value) || !date.isValid() ? std::nullopt : std::optional<QDateTime>(date));
}

int FoodLogsViewModel::logsInFlight() const
{
    return m_runner->logsInFlight();
}

// ---- Operations ----

QCoro::Task<> FoodLogsViewModel::fetchMeals(QDateTime date)
{
    return m_day->fetch(std::move(date));
}

std::optional<QString> FoodLogsViewModel::logDateForNewMeal() const
{
    return m_day->logDateForNewMeal();
}

void FoodLogsViewModel::logTextMeal(const QString& text)
{
    m_runner->logText(text);
}

void FoodLogsViewModel::logPhotoMeal(const QImage& image)
{
    m_runner->logPhoto(image);
}

void FoodLogsViewModel::logBarcodeMeal(const QImage& image, const QString& barcode)
{
    m_runner->logBarcode(image, barcode);
}

void FoodLogsViewModel::logSavedMeal(const QString& groupId)
{
    m_saved->log(groupId);
}

void FoodLogsViewModel::handleUpdateFoodResponse(const ApiReply& reply, const FoodUpdate& update)
{
    m_edits->handleUpdateFoodResponse(reply, update);
}

void FoodLogsViewModel::deleteFood(qint64 foodId, int mealIndex, int foodIndex)
{
    m_edits->deleteFood(foodId, mealIndex, foodIndex);
}

void FoodLogsViewModel::deleteMeal(const QString& groupId, int mealIndex)
{
    m_edits->deleteMeal(groupId, mealIndex);
}

void FoodLogsViewModel::deleteSavedMeal(const QString& groupId, int savedMealIndex)
{
    m_saved->remove(groupId, savedMealIndex);
}

QCoro::Task<> FoodLogsViewModel::fetchSavedMeals()
{
    return m_saved->fetch();
}

void FoodLogsViewModel::saveMeal(const QString& name, const QString& groupId)
{
    m_saved->save(name, groupId);
}
