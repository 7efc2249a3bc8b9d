/*
 * Starts and stops traces through the process's client and keeps the running ones in a map by key:
 * a start adds an entry, the matching stop takes it out.
 */
#include "VTRFbPerformanceAdapter.h"

#include "VTRAdapterRegistration.h"
#include "VTRClientSlot.h"

namespace {

VTRClientSlot<TraceClient>& clientSlot()
{
    static auto* slot = new VTRClientSlot<TraceClient>([] { return std::make_shared<UnavailableTraceClient>(); });
    return *slot;
}

} // namespace

std::shared_ptr<TraceClient> VTRFbPerformanceAdapter::client()
{
    return clientSlot().get();
}

void VTRFbPerformanceAdapter::setClient(std::shared_ptr<TraceClient> client)
{
    clientSlot().set(std::move(client));
}

void VTRFbPerformanceAdapter::startTrace(const VTRPerformanceTrace& trace)
{
    // This mutex is not recursive and stays held over the client call, so a client must not call
    // back into the adapter from startTrace().
    std::lock_guard lock(m_mutex);
    if (m_activeTraces.contains(trace)) {
        return;
    }
    if (std::shared_ptr<RunningTrace> running = client()->startTrace(trace.rawValue())) {
        m_activeTraces.insert(trace, std::move(running));
    } else {
        m_activeTraces.remove(trace);
    }
}

void VTRFbPerformanceAdapter::stopTrace(const VTRPerformanceTrace& trace)
{
    std::lock_guard lock(m_mutex);
    // take() yields null for an unknown key, so a second stop does nothing.
    if (const std::shared_ptr<RunningTrace> running = m_activeTraces.take(trace)) {
        running->stop();
    }
}

VTR_REGISTER_ADAPTER(VTRFbPerformanceAdapter, "VantorFbPerformanceAdapter.VTRFbPerformanceAdapter")
