/*
 * Answers every age question with the same error and prints that error once per service object.
 * The answers arrive before the asking call returns, so callers must be ready for that.
 */
#include "AgeRangeService.h"

#include "Console.h"

namespace {

QString notAvailable()
{
    return QStringLiteral("The age-range service is not available on this platform");
}

} // namespace

QString AgeRangeService::Response::description() const
{
    switch (kind) {
    case Kind::Sharing: {
        // A missing bound becomes empty text: 18 with no upper bound reads "sharing(range:
        // 18...)".
        const QString lower = lowerBound ? QString::number(*lowerBound) : QString();
        const QString upper = upperBound ? QString::number(*upperBound) : QString();
        return QStringLiteral("sharing(range: %1...%2)").arg(lower, upper);
    }
    case Kind::DeclinedSharing:
        return QStringLiteral("declinedSharing");
    case Kind::Other:
        break;
    }
    return QStringLiteral("unknown");
}

bool LinuxAgeRangeService::isAvailable() const
{
    tell();
    return false;
}

void LinuxAgeRangeService::isEligibleForAgeFeatures(std::function<void(Result<bool>)> answered)
{
    tell();
    answered({std::nullopt, notAvailable()});
}

void LinuxAgeRangeService::requestAgeRange(int, std::function<void(Result<Response>)> answered)
{
    tell();
    answered({std::nullopt, notAvailable()});
}

// Called from the const isAvailable() too, which is why the flag it sets is mutable.
void LinuxAgeRangeService::tell() const
{
    if (m_told)
        return;
    m_told = true;
    m_console.print(QStringLiteral("[AgeRangeService] ") + notAvailable());
}
