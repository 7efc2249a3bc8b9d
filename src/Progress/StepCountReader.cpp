/*
 * Asks a health store for leave to read steps and for daily step sums, and turns its callbacks
 * into coroutine results through HealthAnswer::await(). Both authorization requests share the same
 * checks and the same question; they differ only in what follows an earlier denial.
 * last7DaysStepCount() awaits fetchDailySteps(), which sends one query per day and completes on
 * the last answer. Since answers may come on another thread or twice, the callbacks here that
 * print or gather results first check a flag, then move to this object's thread.
 */
#include "StepCountReader.h"

#include "Clock.h"
#include "Console.h"
#include "HealthAnswer.h"

#include <algorithm>
#include <atomic>
#include <memory>

StepCountReader::StepCountReader(Services services, QObject* parent) : QObject(parent), m_services(std::move(services))
{}

// A returned value is the final answer and the store must not be asked; nullopt means the request
// may go ahead. `denied` is written only for an earlier denial, so the caller has to set it to
// false beforehand.
std::optional<bool> StepCountReader::refusedBeforeAsking(bool* denied)
{
    HealthStore& store = m_services.store;
    if (!store.isHealthDataAvailable()) {
        m_services.console.print(QStringLiteral("Health data is not available on this device."));
        return false;
    }
    if (!store.hasStepCountType()) {
        m_services.console.print(QStringLiteral("Unable to create step type."));
        return false;
    }
    if (store.stepCountAuthorizationStatus() == HealthStore::AuthorizationStatus::SharingDenied) {
        m_services.console.print(
            QStringLiteral("Authorization previously denied. Consider guiding the user to change settings."));
        *denied = true;
        return false;
    }
    return std::nullopt;
}

QCoro::Task<bool> StepCountReader::askForReading()
{
    // Wraps the callback form for co_await: `deliver` resumes this coroutine with the success
    // flag, so an error and a plain refusal both come back as false.
    co_return co_await HealthAnswer::await<bool>(
        this, [this](std::function<void(bool)> deliver) { requestStepReadAuthorization(std::move(deliver)); });
}

QCoro::Task<bool> StepCountReader::requestAuthorizationOnboarding()
{
    bool denied = false;
    if (const auto refused = refusedBeforeAsking(&denied)) {
        co_return *refused;
    }
    co_return co_await askForReading();
}

QCoro::Task<bool> StepCountReader::requestAuthorization()
{
    bool denied = false;
    if (const auto refused = refusedBeforeAsking(&denied)) {
        // Access was refused before: the store will not ask again, only the system's settings can change it.
        if (denied && m_services.openHealthSettings) {
            m_services.openHealthSettings();
        }
        co_return *refused;
    }
    co_return co_await askForReading();
}

void StepCountReader::requestStepReadAuthorization(std::function<void(bool)> done)
{
    // The answer is printed and delivered on this object's thread, whichever thread the store answers on, and once.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The flag is shared because a std::function may be copied, and each copy must see the same
    // answer state. The atomic exchange lets just one caller through even when two threads answer
    // together.
    m_services.store.requestStepReadAuthorization(
        [this, answered, done = std::move(done)](HealthStore::AuthorizationAnswer answer) {
            if (answered->exchange(true)) {
                return;
            }
            // Queued work is dropped if this object is destroyed before its turn, in which case
            // `done` is not called.
            HealthAnswer::runOnThreadOf(this, [this, done, answer] {
                Console& console = m_services.console;
                if (answer.success) {
                    console.print(QStringLiteral("Authorization successful."));
                } else if (answer.error) {
                    console.print(QStringLiteral("Authorization error: ") + *answer.error);
                } else {
                    console.print(QStringLiteral("Authorization was not successful but no error was returned."));
                }
                done(answer.success);
            });
        });
}

QCoro::Task<bool> StepCountReader::isHealthConnected()
{
    HealthStore& store = m_services.store;
    if (!store.isHealthDataAvailable() || !store.hasStepCountType()) {
        co_return false;
    }
    const HealthStore::RequestStatus status = co_await HealthAnswer::await<HealthStore::RequestStatus>(
        this, [&store](std::function<void(HealthStore::RequestStatus)> deliver) {
            store.stepReadRequestStatus(std::move(deliver));
        });
    // Connected means that the store sees no need to ask for read access; any other status counts
    // as not connected.
    co_return status == HealthStore::RequestStatus::Unnecessary;
}

QCoro::Task<QList<StepsData>> StepCountReader::last7DaysStepCount()
{
    const std::optional<QList<StepsData>> days = co_await HealthAnswer::await<std::optional<QList<StepsData>>>(
        this, [this](std::function<void(std::optional<QList<StepsData>>)> deliver) {
            fetchDailySteps([deliver](bool, std::optional<QList<StepsData>> list) { deliver(std::move(list)); });
        });
    // A completed fetch holds seven entries, even for days without steps, so an empty list here
    // means that there is no step type.
    co_return days.value_or(QList<StepsData>());
}

QDateTime StepCountReader::dayStart(const QDate& day) const
{
    return m_services.zone ? day.startOfDay(*m_services.zone) : day.startOfDay();
}

void StepCountReader::fetchDailySteps(std::function<void(bool, std::optional<QList<StepsData>>)> done)
{
    HealthStore& store = m_services.store;
    if (!store.hasStepCountType()) {
        // This answers inside the caller's own call, before any query is sent; the awaiter takes
        // such an immediate answer without suspending.
        done(false, std::nullopt);
        return;
    }
    const QDateTime now = m_services.clock.now();
    // The clock is read once so that all seven days count back from the same date. The zone is
    // applied before the date is taken: 23:30 UTC is already the next day at UTC+2.
    const QDate today = (m_services.zone ? now.toTimeZone(*m_services.zone) : now.toLocalTime()).date();

    // What the seven day queries share. Their answers are gathered here, on this object's thread, one at a time.
    struct Fetch
    {
        QList<StepsData> days;
        int pending = 0;
        std::function<void(bool, std::optional<QList<StepsData>>)> done;
    };
    // The callbacks can run after this function has returned, so they share ownership of the
    // gathered state.
    auto fetch = std::make_shared<Fetch>();
    fetch->done = std::move(done);
    // The full count is set before the first query goes out. A store that answers at once on this
    // thread runs the callback inside the loop, and a count raised per query would reach zero
    // after the first day.
    fetch->pending = 7;

    // All seven queries go out at once, today first; they may answer in any order.
    for (int offset = 0; offset >= -6; --offset) {
        const QDate day = today.addDays(offset);
        // A day runs from its start to the next day's start: 23 or 25 hours across a clock change, and a day whose
        // midnight is skipped starts at its first instant, without overlapping the day before.
        const QDateTime start = dayStart(day);
        const QDateTime end = dayStart(day.addDays(1));
        // Each query has its own flag. A repeated answer would otherwise lower the count twice and
        // finish the fetch with one day doubled and another absent.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        store.stepCountSum(start, end, [this, fetch, start, answered](HealthStore::StepStatistics statistics) {
            if (answered->exchange(true)) {
                return;
            }
            HealthAnswer::runOnThreadOf(this, [fetch, start, statistics] {
                // A failed query or a day without a sum is entered as 0 rather than left out,
                // which keeps one entry per day.
                const double value = !statistics.error && statistics.sum ? *statistics.sum : 0.0;
                fetch->days.append(StepsData::make(start, value));
                if (--fetch->pending > 0) {
                    return;
                }
                QList<StepsData> sorted = fetch->days;
                // Answers are appended as they arrive, so sorting by date is what puts the oldest
                // day first and today last.
                std::stable_sort(sorted.begin(), sorted.end(),
                                 [](const StepsData& a, const StepsData& b) { return a.date < b.date; });
                fetch->done(true, std::move(sorted));
            });
        });
    }
}
