#pragma once

#include "Clock.h"

#include <QList>

#include <chrono>
#include <functional>

// The delayed steps of one showing of a page, on the injected clock. They all end with the page: a step runs only
// while the page is still the one on screen, and stop() cancels every one still waiting and refuses new ones, so
// nothing of a page that has gone (a state change, a haptic) happens behind the next one.
class PageTimers
{
public:
    // The steps run only while `context` lives and `current` says the page is on screen.
    PageTimers(Clock& clock, QObject* context, std::function<bool()> current)
        : m_clock(clock), m_context(context), m_current(std::move(current))
    {}
    PageTimers(const PageTimers&) = delete;
    PageTimers& operator=(const PageTimers&) = delete;

    void after(std::chrono::milliseconds delay, std::function<void()> step)
    {
        if (m_stopped) {
            return;
        }
        // Finished calls are dropped now and then so that a long-lived page does not collect handles.
        m_calls.removeIf([](const ScheduledCall& call) { return !call.isPending(); });
        m_calls.append(m_clock.schedule(delay, m_context, [this, step = std::move(step)] {
            if (m_current()) {
                step();
            }
        }));
    }

    void stop()
    {
        m_stopped = true;
        for (ScheduledCall& call : m_calls) {
            call.cancel();
        }
        m_calls.clear();
    }

    bool isStopped() const { return m_stopped; }
    Clock& clock() const { return m_clock; }

private:
    Clock& m_clock;
    QObject* m_context;
    std::function<bool()> m_current;
    QList<ScheduledCall> m_calls;
    bool m_stopped = false;
};
