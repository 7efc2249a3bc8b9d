/*
 * Drives the saved-meals cover by passing its actions on to the food log, keeping only a loading
 * flag itself. A load raises the flag, awaits the fetch in a free coroutine and lowers the flag
 * through a callback. Adding and deleting do not touch the flag.
 */
#include "SavedMealsModel.h"

#include "Clock.h"
#include "FoodLogsViewModel.h"
#include "VTRCore.h"
#include "VTREventCatalogue.h"

#include <QPointer>

namespace {

// The pointers are held by value because either object may be destroyed while the fetch is
// suspended; `done` uses the owner, so it runs only while that exists.
QCoro::Task<> fetchThenClear(QPointer<FoodLogsViewModel> foodLogs, QPointer<QObject> owner, std::function<void()> done)
{
    if (foodLogs) {
        co_await foodLogs->fetchSavedMeals();
    }
    if (owner) {
        done();
    }
}

} // namespace

SavedMealsModel::SavedMealsModel(FoodLogsViewModel& foodLogs, Clock& clock, QObject* parent)
    : QObject(parent), m_foodLogs(foodLogs), m_clock(clock)
{}

void SavedMealsModel::setLoading(bool loading)
{
    if (m_loading != loading) {
        m_loading = loading;
        Q_EMIT loadingChanged();
    }
}

void SavedMealsModel::load()
{
    setLoading(true);
    // Overlapping loads are not guarded: the first to return clears the flag.
    fetchThenClear(&m_foodLogs, this, [this] { setLoading(false); });
}

void SavedMealsModel::add(const QString& groupId)
{
    VTRCore::track(CoreFeatureUsedEvent(QStringLiteral("saved")));
    m_foodLogs.logSavedMeal(groupId);
    QPointer<FoodLogsViewModel> foodLogs(&m_foodLogs);
    // The callback captures a QPointer rather than `this`, so it needs only the food log to be
    // alive when the second is up.
    m_clock.schedule(std::chrono::seconds(1), &m_foodLogs, [foodLogs] {
        if (foodLogs) {
            foodLogs->requestRatingPrompt();
        }
    });
}

void SavedMealsModel::remove(const QString& groupId, int index)
{
    m_foodLogs.deleteSavedMeal(groupId, index);
}
