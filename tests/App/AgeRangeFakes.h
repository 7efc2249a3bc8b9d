/*
 * Gathers the manager's fake collaborators in one struct, so that a test can prepare them, pass
 * them on together and read them afterwards.
 */
#pragma once

// What a DeclaredAgeRangeManager talks to, as fakes.

#include "CapturingConsole.h"
#include "DeclaredAgeRangeManager.h"
#include "FakeAgeRangeService.h"
#include "FakeBackendServices.h"
#include "FakeClock.h"
#include "MemoryKeyValueStore.h"
#include "RecordingPresenter.h"

#include <functional>

struct AgeRangeFakes
{
    MemoryKeyValueStore defaults;
    FakeAgeRangeService ageRange;
    FakeBackendServices backend;
    RecordingPresenter presenter;
    FakeClock clock;
    CapturingConsole console;

    // The remote configuration's switch for the age verification.
    void switchVerificationOn() { backend.setServerValue(QStringLiteral("ios_dar_enabled"), true); }

    DeclaredAgeRangeManager::Services managerServices(std::function<bool()> isSandboxBuild = {})
    {
        // Positional: the order must match the members of Services. Without an argument
        // isSandboxBuild is an empty function, and calling it unchecked would throw.
        return {defaults, ageRange, backend, presenter, clock, console, std::move(isSandboxBuild)};
    }
};
