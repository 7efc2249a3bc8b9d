#pragma once

#include "FakeAppBundle.h"
#include "FakeClock.h"
#include "MemoryKeyValueStore.h"
#include "RecordingAdapters.h"
#include "VTRLog.h"

#include <QStringList>

#include <memory>

// What the Vantor tests over adapters, the collection gate, consent and the core host run against: Vantor's log
// captured while the rig lives, the bundle, defaults and clock a collection gate reads, a recording Firebase
// Analytics adapter to install, and a fallback adapter in every wrapper's slot when the rig is made and again when it
// goes. Make one per test function and drop it after whatever holds its bundle, defaults or clock.
struct VantorTestRig
{
    std::shared_ptr<VTRCapturingLogSink> log = std::make_shared<VTRCapturingLogSink>();
    VTRScopedLogSink scope{log};
    std::shared_ptr<RecordingFbAnalyticsAdapter> analytics = std::make_shared<RecordingFbAnalyticsAdapter>();
    FakeAppBundle bundle;
    MemoryKeyValueStore defaults;
    FakeClock clock;

    VantorTestRig() { resetAdapterSlots(); }
    ~VantorTestRig() { resetAdapterSlots(); }
    VantorTestRig(const VantorTestRig&) = delete;
    VantorTestRig& operator=(const VantorTestRig&) = delete;

    // Puts `analytics` in Firebase Analytics' slot.
    void installAnalytics() { VTRFbAnalytics::setShared(analytics); }

    // The message of every line written, in order.
    QStringList messages() const
    {
        QStringList result;
        for (const VTRLogLine& line : log->lines()) {
            result.append(line.message);
        }
        return result;
    }

    // "message" or "message: detail" for every line written, in order.
    QStringList lines() const
    {
        QStringList result;
        for (const VTRLogLine& line : log->lines()) {
            result.append(line.detail ? line.message + QStringLiteral(": ") + *line.detail : line.message);
        }
        return result;
    }
};
