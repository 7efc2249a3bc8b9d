#pragma once

#include <QObject>

// Tells the set-up sequence, on the main thread, that the host has reported an adult. Lives in the core's runtime.
class VTRAdultVerdictSignal : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void adultReported();
};
