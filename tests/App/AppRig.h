#pragma once

// The whole app built the way main() builds it, through AppComposition, over the fakes of FakePlatform and a settings
// store in memory.

#include "AppComposition.h"
#include "FakePlatform.h"
#include "MemoryKeyValueStore.h"
#include "VTRCore.h"
#include "WaitCeiling.h"

#include <QTest>

#include <memory>

struct AppRig : FakePlatform
{
    MemoryKeyValueStore defaults;
    std::unique_ptr<AppComposition> app;

    AppRig()
    {
        bundle.set(QStringLiteral("CFBundleIdentifier"), QStringLiteral("Tessaro.platewise"));
        bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0.0"));
    }

    // Vantor keeps process-wide state that points at these fakes: it goes with them.
    ~AppRig()
    {
        // A set-up held for the age verdict (no splash ran, or it found no adult) ends only once one is reported.
        VTRCore::reportAdultVerdict(true);
        if (!QTest::qWaitFor([] { return !VTRCore::isSetupRunning(); }, WaitCeiling::kMs)) {
            qWarning("Vantor's set-up was still running when the rig went");
        }
        app.reset();
        VTRCore::resetForTesting();
    }

    AppComposition& build()
    {
        app = std::make_unique<AppComposition>(layers(defaults));
        return *app;
    }
};
