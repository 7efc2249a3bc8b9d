#pragma once

#include "WaitCeiling.h"

#include <QDateTime>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>

// The same ceiling for Qt Quick tests: after `import PlatewiseTest`, `WaitCeiling.ms` is WaitCeiling::kMs, for every
// tryCompare, tryVerify and SignalSpy.wait (whose own default of 5 s is a margin, not a ceiling). Like kMs it is read
// when a wait starts and ends waits by the program's end for them, but it gives a wait at most half the time left
// until then: those waits count their time in 50 ms steps, each of which a busy machine stretches by the events it
// handles, so a wait may take longer than it was given. A QUICK_TEST runner calls this from its setup before the
// first test file loads; calling it again does nothing.
inline void registerQmlWaitCeiling()
{
    [[maybe_unused]] static const int type =
        qmlRegisterSingletonType("PlatewiseTest", 1, 0, "WaitCeiling", [](QQmlEngine*, QJSEngine* engine) {
            const double end = double(QDateTime::currentMSecsSinceEpoch() + WaitCeiling::leftInProgramMs());
            return engine
                ->evaluate(QStringLiteral(
                    "(function (nominal, end) { return { get ms() {"
                    " return Math.min(nominal, Math.max(1, Math.floor((end - Date.now()) / 2))); } }; })"))
                .call({QJSValue(WaitCeiling::kNominalMs), QJSValue(end)});
        });
}
