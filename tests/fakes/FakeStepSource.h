#pragma once

#include "StepSource.h"

// Step counts as the test sets them; every read is answered at once and counted.
class FakeStepSource final : public StepSource
{
    Q_OBJECT

public:
    using StepSource::StepSource;

    void read(Reading done) override
    {
        ++m_reads;
        done(m_connected, m_days);
    }

    void set(bool connected, const QList<DaySteps>& days)
    {
        m_connected = connected;
        m_days = days;
    }
    // The counts moved: as the health store's change observation would say.
    void announceChange() { Q_EMIT changed(); }
    int reads() const { return m_reads; }

private:
    bool m_connected = false;
    QList<DaySteps> m_days;
    int m_reads = 0;
};
