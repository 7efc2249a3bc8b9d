#pragma once

// The two long-lived view models of the signed-in app over fakes, with nothing on the network: the base of the
// app-shell tests whose objects watch them.

#include "ApiSession.h"
#include "CapturingConsole.h"
#include "CountingWidgetCenter.h"
#include "FakeAppBundle.h"
#include "FakeClock.h"
#include "FakeCloudStorage.h"
#include "FakeNotificationCenter.h"
#include "FoodLogsViewModel.h"
#include "MealStreamRequest.h"
#include "MemoryKeyValueStore.h"
#include "RecordingHaptics.h"
#include "RecordingProductAnalytics.h"
#include "UserInfoViewModel.h"

struct ViewModelRig
{
    FakeAppBundle bundle;
    MemoryKeyValueStore defaults;
    CapturingConsole console;
    FakeClock clock;
    FakeNotificationCenter notifications;
    CountingWidgetCenter widgets;
    RecordingProductAnalytics analytics;
    RecordingHaptics haptics;
    FakeCloudStorage storage;
    ApiSession api{bundle, console};
    MealStreamClient streams{api, console};
    UserInfoViewModel userInfo{{api, defaults, nullptr, console, clock, notifications, widgets, analytics}};
    FoodLogsViewModel foodLogs{{api, streams, storage, nullptr, console, clock, haptics, widgets, analytics}, userInfo};
};
