#pragma once

#include "VTRAdapterPrint.h"
#include "VTRFbPerformance.h"

#include <QHash>

#include <memory>
#include <mutex>

// A trace the performance client is timing.
class RunningTrace
{
public:
    virtual ~RunningTrace() = default;
    virtual void stop() = 0;
};

// Performance traces of the backend-as-a-service client; one per process. Tests install a recording fake.
class TraceClient
{
public:
    virtual ~TraceClient() = default;
    // The running trace, or null when none could be started.
    virtual std::shared_ptr<RunningTrace> startTrace(const QString& name) = 0;
};

// Linux: traces are recorded by the phone platform's performance service only. Says so once; starts nothing.
class UnavailableTraceClient final : public TraceClient
{
public:
    std::shared_ptr<RunningTrace> startTrace(const QString&) override
    {
        m_unavailable.print();
        return nullptr;
    }

private:
    VTROnceLine m_unavailable{
        QStringLiteral("[Performance client] Performance traces are not available on this platform")};
};

// The performance adapter ("VantorFbPerformanceAdapter.VTRFbPerformanceAdapter"): at most one running trace per
// key; starting a running key again keeps its start time, stopping forgets the key whether or not it ran.
class VTRFbPerformanceAdapter final : public VTRFbPerformanceProvider
{
public:
    void startTrace(const VTRPerformanceTrace& trace) override;
    void stopTrace(const VTRPerformanceTrace& trace) override;

    static std::shared_ptr<TraceClient> client();
    static void setClient(std::shared_ptr<TraceClient> client);

private:
    std::mutex m_mutex; // held for each whole check-and-update, client call included
    QHash<VTRPerformanceTrace, std::shared_ptr<RunningTrace>> m_activeTraces;
};
