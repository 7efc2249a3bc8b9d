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
    setIsDisabled(disabled);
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
    if (m_enableAfterSeconds < 0) {
        return;
    }
    Clock& clock = m_clock ? *m_clock : EngineClock::of(this);
    clock.schedule(std::chrono::seconds(m_enableAfterSeconds), this, [this] { setIsDisabled(false); });
}

bool GradientButtonState::tap()
{
    if (m_isDisabled) {
        return false;
    }
    Q_EMIT activated();
    return true;
}

void GradientButtonState::setIsDisabled(bool isDisabled)
{
    if (isDisabled == m_isDisabled) {
        return;
    }
    m_isDisabled = isDisabled;
    Q_EMIT isDisabledChanged();
}
