#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <limits>

// How long a test waits for something that must happen: a signal, a request reaching the peer, a screen showing a
// value. Only a hang reaches it; a loaded machine running the sanitized build is slow, never this slow. Waiting
// this long costs nothing when the event comes, since every wait returns as soon as it does.
//
// A check that something does NOT happen never waits on this (or on any margin): it waits for a later marker that
// must come after the thing would have happened, then checks it did not.
//
// A wait that fails must say so while ctest still listens. One failing wait at the full ceiling fits a program's
// limit (ctest's TIMEOUT, handed to the program as PLATEWISE_TEST_TIMEOUT by platewise_add_test), but a mistake in a
// shared helper fails a wait in every test function, row and cleanup after it, and ctest would end the program
// before the second or third of them printed a word. So every wait ends by five sixths of the program's limit:
// `kMs` is read when a wait starts and gives the ceiling, or the time left until then if that is shorter; once it is
// used up, a wait checks once and fails at once. The last sixth is for the program to finish and exit.
namespace WaitCeiling {

inline constexpr int kNominalMs = 60000;

namespace Detail {

// Started before main(), as close to the program's start as ctest's clock is.
inline const QElapsedTimer kProgramClock = [] {
    QElapsedTimer clock;
    clock.start();
    return clock;
}();

} // namespace Detail

// The milliseconds left for waits in this program; a program run by hand, without a limit, has no end to them.
inline qint64 leftInProgramMs()
{
    static const qint64 limitMs = qEnvironmentVariableIntValue("PLATEWISE_TEST_TIMEOUT") * qint64(1000);
    if (limitMs <= 0)
        return std::numeric_limits<int>::max();
    return limitMs * 5 / 6 - Detail::kProgramClock.elapsed();
}

// The time a wait asking for `ms` may take from now: never past the end above, and at least one millisecond, since
// 0 means "the default" or "forever" to some of Qt's waits.
inline int forWait(int ms)
{
    return int(std::min<qint64>(ms, std::max<qint64>(1, leftInProgramMs())));
}

// Reads as an int wherever a wait takes its timeout: `spy.wait(WaitCeiling::kMs)`,
// `QTRY_VERIFY_WITH_TIMEOUT(x, WaitCeiling::kMs)`, `QTest::qWaitFor(f, WaitCeiling::kMs)`.
struct Ceiling
{
    operator int() const { return forWait(kNominalMs); } // NOLINT(google-explicit-constructor)
};
inline constexpr Ceiling kMs{};

} // namespace WaitCeiling
