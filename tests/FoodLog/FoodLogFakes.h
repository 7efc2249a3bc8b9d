#pragma once

// The two long-lived view models of the signed-in app, the profile and the food logs, over the session fakes.

#include "FakeCloudStorage.h"
#include "FoodLogsViewModel.h"
#include "MealStreamRequest.h"
#include "MemoryKeyValueStore.h"
#include "RecordingHaptics.h"
#include "SessionFakes.h"
#include "UserInfoViewModel.h"

struct FoodLogFakes : SessionFakes
{
    MemoryKeyValueStore appGroup;
    RecordingHaptics haptics;
    FakeCloudStorage storage;
    MealStreamClient streams{api, console};
    UserInfoViewModel userInfo;
    FoodLogsViewModel foodLogs;

    // withAppGroup: whether the view models are handed the widgets' store; start: where the fake clock stands.
    explicit FoodLogFakes(bool withAppGroup = false, std::optional<QDateTime> start = std::nullopt)
        : SessionFakes(start), userInfo(userInfoServices(withAppGroup ? &appGroup : nullptr)),
          foodLogs(
              {api, streams, storage, withAppGroup ? &appGroup : nullptr, console, clock, haptics, widgets, analytics},
              userInfo)
    {}
};
