#pragma once

// The API session and the platform fakes every signed-in view model is built over, with nothing on the network until
// a test points "API_URL" somewhere. The rigs of the view-model tests build on it.

#include "ApiSession.h"
#include "CapturingConsole.h"
#include "CountingWidgetCenter.h"
#include "FakeAppBundle.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "MemoryKeyValueStore.h"
#include "RecordingProductAnalytics.h"
#include "UserInfoViewModel.h"

#include <optional>

struct SessionFakes
{
    FakeAppBundle bundle;
    MemoryKeyValueStore defaults;
    CapturingConsole console;
    FakeClock clock;
    FakeNotificationCenter notifications;
    CountingWidgetCenter widgets;
    RecordingProductAnalytics analytics;
    ApiSession api{bundle, console};

    // start: where the fake clock stands; its own default when not given.
    explicit SessionFakes(std::optional<QDateTime> start = std::nullopt)
    {
        if (start) {
            clock.setNow(*start);
        }
    }

    // appGroup: the widgets' store to hand over, or none.
    UserInfoViewModel::Services userInfoServices(KeyValueStore* appGroup)
    {
        return {api, defaults, appGroup, console, clock, notifications, widgets, analytics};
    }
};
