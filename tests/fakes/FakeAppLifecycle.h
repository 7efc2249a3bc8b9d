#pragma once

#include "AppLifecycle.h"

// An AppLifecycle that a test moves between states; it signals exactly as the real one does.
class FakeAppLifecycle final : public AppLifecycle
{
    Q_OBJECT

public:
    explicit FakeAppLifecycle(State initial = State::Active, QObject* parent = nullptr)
        : AppLifecycle(parent), m_state(initial)
    {}

    State state() const override { return m_state; }

    void setState(State state)
    {
        if (state == m_state)
            return;
        m_state = state;
        Q_EMIT stateChanged(state);
        if (state == State::Active)
            Q_EMIT becameActive();
    }

private:
    State m_state;
};
