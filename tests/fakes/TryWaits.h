#pragma once

// Included ahead of every source of a test program (platewise_add_test), so that each QTRY_* waits as WaitCeiling
// says. Qt 6.4's own QTRY_*, once its timeout has run out, waits twice as long again only to tell whether a longer
// timeout would have passed, so a check under the 60 s ceiling reports after 180 s, when ctest has long ended the
// program without its message; and it counts its time in 50 ms steps, which a loaded machine stretches. Here a
// QTRY_* waits by the clock until WaitCeiling::forWait(timeout) has passed, then fails at once with its message.

#include "WaitCeiling.h"

#include <QDeadlineTimer>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestcase.h>

#include <algorithm>

#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                                       \
    {                                                                                                                  \
        const QDeadlineTimer qt_test_deadline(WaitCeiling::forWait(timeout), Qt::PreciseTimer);                        \
        if (!(expr))                                                                                                   \
            QTest::qWait(0);                                                                                           \
        while (!(QTest::runningTest() && QTest::currentTestFailed()) && !(expr) && !qt_test_deadline.hasExpired())     \
            QTest::qWait(int(std::min<qint64>(50, qt_test_deadline.remainingTime())));                                 \
    }
