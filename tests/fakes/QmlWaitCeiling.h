#pragma once

#include "WaitCeiling.h"

#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>

// The same ceiling for Qt Quick tests: after `import PlatewiseTest`, `WaitCeiling.ms` is WaitCeiling::kMs, for every
// tryCompare, tryVerify and SignalSpy.wait (whose own default of 5 s is a margin, not a ceiling). A QUICK_TEST
// runner calls this from its setup before the first test file loads; calling it again does nothing.
inline void registerQmlWaitCeiling()
{
    [[maybe_unused]] static const int type =
        qmlRegisterSingletonType("PlatewiseTest", 1, 0, "WaitCeiling", [](QQmlEngine*, QJSEngine* engine) {
            QJSValue ceiling = engine->newObject();
            ceiling.setProperty(QStringLiteral("ms"), WaitCeiling::kMs);
            return ceiling;
        });
}
