/*
 * Works out whether a button is disabled from two inputs: a flag that setDisabled and the timer
 * callback both write, so the latest wins, and a lock that overrides it.
 */
#include "GradientButtonState.h"

#include "EngineClock.h"

#include <chrono>

GradientButtonState::GradientButtonState(QObject* parent) : QObject(parent) {}

void GradientButtonState::setDisabled(bool disabled)
{
    if (disabled == m_disabled) {
        return;
    }
    m_disabled = disabled;
    Q_EMIT disabledChanged();
    setFollowsPage(disabled);
}

void GradientButtonState::setLocked(bool locked)
{
    if (locked == m_locked) {
        return;
    }
    // Taken before m_locked changes: if the flag already disables the button, locking it alters
    // nothing effective and isDisabledChanged stays silent.
    const bool before = isDisabled();
    m_locked = locked;
    Q_EMIT lockedChanged();
    reportSince(before);
}

void GradientButtonState::setEnableAfterSeconds(int seconds)
{
    if (seconds == m_enableAfterSeconds) {
        return;
    }
    m_enableAfterSeconds = seconds;
    Q_EMIT enableAfterSecondsChanged();
}

void GradientButtonState::appeared()
{
    // A negative value, such as the default -1, means no timer; 0 still goes through the clock.
    if (m_enableAfterSeconds < 0) {
        return;
    }
    Clock& clock = m_clock ? *m_clock : EngineClock::of(this);
    // The callback leaves m_disabled alone, so disabled can still read true on an enabled button.
    clock.schedule(std::chrono::seconds(m_enableAfterSeconds), this, [this] { setFollowsPage(false); });
}

bool GradientButtonState::tap()
{
    if (isDisabled()) {
        return false;
    }
    Q_EMIT activated();
    return true;
}

void GradientButtonState::setFollowsPage(bool disabled)
{
    const bool before = isDisabled();
    m_followsPage = disabled;
    reportSince(before);
}

void GradientButtonState::reportSince(bool before)
{
    if (isDisabled() != before) {
        Q_EMIT isDisabledChanged();
    }
}
