/*
 * Runs a page's delayed steps through one set of timers tied to isCurrent, and gates the move
 * forward on the unlock flag that one of those steps may set.
 */
#include "TimedPageModel.h"

using namespace std::chrono_literals;

// The seconds are cut to whole ones: 2000 ms gives 2, and 2500 ms would give 2 as well.
TimedPageModel::TimedPageModel(StepContext context, double progress, Clock& clock,
                               std::optional<std::chrono::milliseconds> unlockAfter, QObject* parent)
    : StepModel(std::move(context), progress, parent), m_timers(clock, this, [this] { return isCurrent(); }),
      m_nextEnabled(!unlockAfter.has_value()),
      m_enableAfterSeconds(unlockAfter ? int(std::chrono::duration_cast<std::chrono::seconds>(*unlockAfter).count())
                                       : -1)
{
    // Deferred even at zero delay, because a virtual call made inside this constructor would not
    // reach a derived class's appeared().
    later(0ms, [this] {
        m_shown = true;
        Q_EMIT shownChanged();
        appeared();
    });
    if (unlockAfter) {
        later(*unlockAfter, [this] {
            m_nextEnabled = true;
            Q_EMIT nextEnabledChanged();
        });
    }
}

bool TimedPageModel::next()
{
    return moveOn();
}

void TimedPageModel::later(std::chrono::milliseconds delay, std::function<void()> step)
{
    m_timers.after(delay, std::move(step));
}

bool TimedPageModel::moveOn()
{
    if (!m_nextEnabled || !isCurrent()) {
        return false;
    }
    impact(HapticImpact::Medium);
    return advance(1, kAdvanceTransitionMs);
}
