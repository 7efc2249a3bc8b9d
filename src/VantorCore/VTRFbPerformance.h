#pragma once

#include "VTRServiceTypes.h"

#include <memory>

class VTRAdapterRegistry;

// What an adapter for performance traces of the backend-as-a-service client (Firebase Performance) implements.
// Created without arguments.
class VTRFbPerformanceProvider
{
public:
    virtual ~VTRFbPerformanceProvider() = default;

    virtual void startTrace(const VTRPerformanceTrace& trace) = 0;
    virtual void stopTrace(const VTRPerformanceTrace& trace) = 0;
};

// Installed while no Firebase Performance adapter is linked: does nothing.
class EmptyVTRFbPerformanceAdapter final : public VTRFbPerformanceProvider
{
public:
    void startTrace(const VTRPerformanceTrace&) override {}
    void stopTrace(const VTRPerformanceTrace&) override {}
};

// The library's only way to reach Firebase Performance. Static only; every call reads the shared slot afresh.
class VTRFbPerformance
{
public:
    VTRFbPerformance() = delete;

    static std::shared_ptr<VTRFbPerformanceProvider> shared();
    static void setShared(std::shared_ptr<VTRFbPerformanceProvider> adapter);
    // Candidates: "VantorFbPerformanceAdapter.VTRFbPerformanceAdapter", then the "_v10_0_0" and "_v12_0_0" modules.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void startTrace(const VTRPerformanceTrace& trace);
    static void stopTrace(const VTRPerformanceTrace& trace);
};
