/*
 * Answers every health question at once for a system without health data: each callback runs on
 * the calling thread before the method returns. The only state is whether the console line was
 * printed and the last observer number.
 */
#include "HealthStore.h"

#include "Console.h"

namespace {

const QString kNotAvailable = QStringLiteral("Health data is not available on this system");

} // namespace

bool LinuxHealthStore::isHealthDataAvailable() const
{
    if (!m_told) {
        m_told = true;
        m_console.print(QStringLiteral("[Health] Step counts are not available on this system"));
    }
    return false;
}

void LinuxHealthStore::requestStepReadAuthorization(std::function<void(AuthorizationAnswer)> done)
{
    done(AuthorizationAnswer{false, kNotAvailable});
}

void LinuxHealthStore::stepReadRequestStatus(std::function<void(RequestStatus)> done)
{
    done(RequestStatus::ShouldRequest);
}

void LinuxHealthStore::stepCountSum(const QDateTime&, const QDateTime&, std::function<void(StepStatistics)> done)
{
    // An absent sum rather than 0, which would read as a measured count.
    done(StepStatistics{std::nullopt, kNotAvailable});
}

HealthStore::ObserverId LinuxHealthStore::startStepObserver(ObserverUpdate)
{
    // Nothing ever changes here, so the watch never fires.
    return ++m_lastObserver;
}
