/*
 * Gives the screens one object and hands nearly every call on to the part that does the work.
 * Calls go down to the day's meals, the log runner, the saved meals or the edits; changes come
 * back up as signals of the parts and their list models, which are merged here into a few signals.
 * Optional state crosses to QML as QVariant, with an invalid variant standing for absent. The
 * parts depend on one another, so the order in which they are built and destroyed matters.
 */
#include "FoodLogsViewModel.h"

#include "AddFoodFlags.h"
#include "DayMealsStore.h"
#include "MealListModel.h"
#include "MealLogRunner.h"
#include "SavedMealListModel.h"
#include "SavedMealsStore.h"

namespace {

// QML's undefined arrives as an invalid variant and its null as a valid variant holding null, so
// both have to be tested.
bool isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Text that is no number, such as "abc", gives nullopt. Without the ok flag it would become 0,
// which is the index of the first row.
std::optional<int> optionalInt(const QVariant& value)
{
    if (isAbsent(value)) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Index 0 stays a present value; only nullopt becomes the invalid variant, which QML reads as
// undefined.
QVariant intValue(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Every change of a list model's rows, as one signal.
template <typename Emit>
void connectRowChanges(QAbstractItemModel* model, QObject* context, Emit emitChanged, QList<int> ignoredRoles = {})
{
    // Using context as the receiver ends the connections when that object is destroyed, so
    // emitChanged never runs on a dead one.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, emitChanged);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, emitChanged);
    QObject::connect(model, &QAbstractItemModel::modelReset, context, emitChanged);
    QObject::connect(model, &QAbstractItemModel::dataChanged, context,
                     [emitChanged, ignoredRoles](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         // An empty role list means that any role may have changed, so it is
                         // passed on. Otherwise the lists are compared whole: with {BusyRole}
                         // ignored, a change of {BusyRole} alone is dropped, while BusyRole
                         // together with another role still counts. With the default empty
                         // ignoredRoles every change passes.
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

// Members are initialised in the order the header declares them: m_runner dereferences m_day, and
// m_saved dereferences m_runner, so those declarations must keep their order. Each part has this
// object as its QObject parent, which deletes it.
FoodLogsViewModel::FoodLogsViewModel(const Services& services, UserInfoViewModel& userInfo, QObject* parent)
    : AddFoodFlags(parent), m_day(new DayMealsStore(services, userInfo, this)),
      m_runner(new MealLogRunner(services, userInfo, *m_day, *this, this)),
      m_saved(new SavedMealsStore(services, userInfo, *this, *m_runner, this)),
      m_edits(new MealEdits(services, *m_day, this))
{
    forwardSignals();
    // The meal card whose add-to-meal reply is awaited shows its loading state through the meals list.
    connect(this, &AddFoodFlags::loadingFoodMealIndexChanged, this,
            [this] { m_day->model()->setBusyRow(loadingFoodMealIndex()); });
}

// The remaining parts are deleted afterwards by the QObject base. Deleting the runner by hand
// takes it out of the child list, so it is not deleted twice.
FoodLogsViewModel::~FoodLogsViewModel()
{
    // The runner first: it aborts the transfers still running, whose handlers reach the other parts.
    delete m_runner;
}

void FoodLogsViewModel::forwardSignals()
{
    // A fetched day is one change of the list, however many rows it touched.
    MealListModel* meals = m_day->model();
    connectRowChanges(meals, this,
                      [this, meals] {
                          // Row signals sent during a replacement are held back here, and the
                          // model's replaced signal, connected below, reports them once. Without
                          // this test a fetch that removes two meals and inserts one would emit
                          // mealsChanged for each step.
                          if (!meals->isReplacing()) {
                              Q_EMIT mealsChanged();
                          }
                      },
                      {MealListModel::BusyRole});
    connect(meals, &MealListModel::replaced, this, &FoodLogsViewModel::mealsChanged);
    connectRowChanges(m_saved->model(), this, [this] { Q_EMIT savedMealsChanged(); });
    connect(m_day, &DayMealsStore::selectedDateChanged, this, &FoodLogsViewModel::selectedDateChanged);
    connect(m_runner, &MealLogRunner::ratingPromptRequested, this, &FoodLogsViewModel::ratingPromptRequested);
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

// No signal is emitted here: mealsChanged follows from what the model reports, so an extra emit
// would announce the same change twice.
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

const std::optional<QDateTime>& FoodLogsViewModel::selectedDate() const
{
    return m_day->selectedDate();
}
void FoodLogsViewModel::setSelectedDate(const std::optional<QDateTime>& date)
{
    m_day->setSelectedDate(date);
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

// Null, undefined and values that cannot be converted all clear the index.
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

// An invalid date clears the selection just as null does, so a selectedDate set from QML is either
// absent or valid. Converting before the absence test does no harm, since an invalid variant
// merely yields an invalid QDateTime.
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

// Goes to the saved-meals part and not straight to the runner, which that part was handed at
// construction.
void FoodLogsViewModel::logSavedMeal(const QString& groupId)
{
    m_saved->log(groupId);
}

void FoodLogsViewModel::updateFood(const FoodUpdate& update)
{
    m_edits->updateFood(update);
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
