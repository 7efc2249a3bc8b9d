/*
 * Turns the food log's error flag into one timed showing of the banner. A change of the flag
 * reaches errorChanged, which reacts only to a rise and leaves the rest to two timers on the
 * clock. The flag and the message stay in the food log, which is held weakly and may go first.
 */
#include "ErrorBannerModel.h"

#include "Clock.h"
#include "Console.h"
#include "FoodLogsViewModel.h"
#include "Haptics.h"

QString ErrorBannerModel::fallbackText()
{
    return QStringLiteral("Error logging food please try again");
}

// Starting from the food log's present flag means an error that is already set does not show the
// banner.
ErrorBannerModel::ErrorBannerModel(FoodLogsViewModel& foodLogs, Clock& clock, Haptics& haptics, Console& console,
                                   QObject* parent)
    : QObject(parent), m_foodLogs(&foodLogs), m_clock(clock), m_haptics(haptics), m_console(console),
      m_lastError(foodLogs.error())
{
    connect(&foodLogs, &FoodLogsViewModel::errorChanged, this, &ErrorBannerModel::errorChanged);
    connect(&foodLogs, &FoodLogsViewModel::errorMessageChanged, this, &ErrorBannerModel::textChanged);
}

QString ErrorBannerModel::text() const
{
    if (m_foodLogs && m_foodLogs->errorMessage()) {
        return *m_foodLogs->errorMessage();
    }
    return fallbackText();
}

void ErrorBannerModel::report(const QString& message)
{
    if (!m_foodLogs) {
        return;
    }
    // The message goes first, so the banner has its text when the flag raises it.
    m_foodLogs->setErrorMessage(message);
    m_foodLogs->setError(true);
}

void ErrorBannerModel::errorChanged()
{
    const bool error = m_foodLogs && m_foodLogs->error();
    const bool rose = error && !m_lastError;
    m_lastError = error;
    if (!rose) {
        return;
    }
    m_console.print(QStringLiteral("ErrorBannerView: Detected error state change to true"));
    m_haptics.impact(HapticImpact::Heavy);
    setShown(true);
    // Every rise schedules its own hide and clear; nothing cancels them, so a cycle always ends 5 s after its error.
    m_clock.schedule(kShownFor, this, [this] { setShown(false); });
    m_clock.schedule(kClearedAfter, this, [this] {
        if (m_foodLogs) {
            // Lowering the flag also brings m_lastError back to false through errorChanged,
            // without which the next error would not count as a rise.
            m_foodLogs->setError(false);
            m_foodLogs->setErrorMessage(std::nullopt);
        }
    });
}

void ErrorBannerModel::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    Q_EMIT shownChanged();
}
