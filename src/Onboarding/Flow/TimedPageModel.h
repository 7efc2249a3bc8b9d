#pragma once

#include "PageTimers.h"
#include "StepModel.h"

#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

// The base of the onboarding's information pages (no question asked): their timed steps run on the injected clock
// and only while the page is the one on screen, so a page that was left plays no more haptics and changes nothing.
// "Next" may unlock a fixed time after the page came on screen; it then moves the onboarding one screen on with a
// medium haptic and a short cross-fade. The thank-you page is this model alone.
class TimedPageModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY nextEnabledChanged)
    Q_PROPERTY(int enableAfterSeconds READ enableAfterSeconds CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static constexpr int kAdvanceTransitionMs = 200;

    // `unlockAfter` absent: "Next" is enabled from the start.
    TimedPageModel(StepContext context, double progress, Clock& clock,
                   std::optional<std::chrono::milliseconds> unlockAfter, QObject* parent = nullptr);

    bool nextEnabled() const { return m_nextEnabled; }
    // The page's "Next" button starts grey and enables itself this many whole seconds after coming on screen, in
    // step with nextEnabled; -1 when it is enabled from the start.
    int enableAfterSeconds() const { return m_enableAfterSeconds; }
    // False in the moment the page is built, true from the next moment on: what the page draws in or grows when
    // it appears animates from its first state to its shown one.
    bool shown() const { return m_shown; }

    // The page's way forward; does nothing before it unlocks or once the page was left.
    Q_INVOKABLE virtual bool next();

Q_SIGNALS:
    void nextEnabledChanged();
    void shownChanged();

protected:
    // Runs `step` after `delay` on the clock, unless the page has been left or destroyed by then.
    void later(std::chrono::milliseconds delay, std::function<void()> step);
    // A medium haptic, then one screen on; false when "Next" is still locked or the page was left.
    bool moveOn();
    // The page has just become `shown`.
    virtual void appeared() {}

private:
    PageTimers m_timers;
    bool m_nextEnabled = true;
    int m_enableAfterSeconds = -1;
    bool m_shown = false;
};
