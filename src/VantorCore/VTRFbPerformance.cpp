/*
 * Forwards trace starts and stops to the adapter held in a process-wide slot, which linking fills
 * from a registry.
 */
#include "VTRFbPerformance.h"

#include "VTRAdapterRegistry.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTRFbPerformanceProvider, EmptyVTRFbPerformanceAdapter>& fbPerformanceSlot()
{
    static VTRServiceSlot<VTRFbPerformanceProvider, EmptyVTRFbPerformanceAdapter> instance;
    return instance;
}

} // namespace

std::shared_ptr<VTRFbPerformanceProvider> VTRFbPerformance::shared()
{
    return fbPerformanceSlot().get();
}

void VTRFbPerformance::setShared(std::shared_ptr<VTRFbPerformanceProvider> adapter)
{
    fbPerformanceSlot().set(std::move(adapter));
}

void VTRFbPerformance::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

// Takes the registry as an argument, so a caller can link from one other than the process registry
// that the overload above uses.
void VTRFbPerformance::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRFbPerformanceProvider>(
        registry, fbPerformanceSlot(),
        {{"VantorFbPerformanceAdapter.VTRFbPerformanceAdapter", "Firebase Performance adapter auto-bootstrapped"},
         {"VantorFbPerformanceAdapter_v10_0_0.VTRFbPerformanceAdapter",
          "Firebase Performance v10_0_0 adapter auto-bootstrapped"},
         {"VantorFbPerformanceAdapter_v12_0_0.VTRFbPerformanceAdapter",
          "Firebase Performance v12_0_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRFbPerformance::linkToAdapter"));
}

void VTRFbPerformance::startTrace(const VTRPerformanceTrace& trace)
{
    shared()->startTrace(trace);
}

void VTRFbPerformance::stopTrace(const VTRPerformanceTrace& trace)
{
    // Looks up the adapter again instead of remembering the one that started the trace. A trace
    // started before linking went to the fallback, so its stop reaches an adapter that never saw
    // the start.
    shared()->stopTrace(trace);
}
