/*
 * Keeps a queue of deferred sends and a three-state switch, both guarded by one mutex. Arming
 * moves the switch from Open to Holding, a release moves it through Draining back to Open, and the
 * state seen under the lock decides whether a submitted send runs or is queued. A timeout is just
 * another caller of release(), so whichever trigger comes first does the work. Arming has to come
 * before the timeout is scheduled, because scheduling does nothing on an open gate.
 */
#include "VTRCollectionGate.h"

#include "AppBundle.h"
#include "KeyValueStore.h"
#include "VTRFbAnalytics.h"
#include "VTRLog.h"

#include <QMetaObject>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The longest delay a timer can count in milliseconds; a timeout beyond it never fires instead of overflowing.
constexpr double maxTimeoutSeconds = std::numeric_limits<int>::max() / 1000.0;

} // namespace

VTRCollectionGate::VTRCollectionGate(const AppBundle& bundle, KeyValueStore& defaults, Clock& clock)
    : m_bundle(bundle), m_defaults(defaults), m_clock(clock)
{}

VTRCollectionGate::~VTRCollectionGate()
{
    m_timeout.cancel();
}

void VTRCollectionGate::armIfConfigured()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Open) {
            return;
        }
    }
    const QVariant configured = m_bundle.infoValue(QString::fromLatin1(collectionEnabledInfoKey));
    if (!configured.isValid()) {
        return;
    }
    // No conversion is tried: a string "NO" or the number 0 leaves the gate open, with a warning.
    if (configured.typeId() != QMetaType::Bool) {
        VTRLog::log(VTRLogTier::Warning,
                    "FIREBASE_ANALYTICS_COLLECTION_ENABLED is not a Boolean, Firebase collection gate not armed");
        return;
    }
    if (configured.toBool()) {
        return;
    }
    const QVariant released = m_defaults.value(QString::fromLatin1(releasedKey));
    if (released.typeId() == QMetaType::Bool && released.toBool()) {
        return;
    }
    {
        // The lock was dropped while the bundle and the store were read, so the state is tested
        // again before it changes.
        std::lock_guard lock(m_mutex);
        if (m_state != State::Open) {
            return;
        }
        m_state = State::Holding;
    }
    VTRLog::log(VTRLogTier::Notice, "Firebase Analytics collection held until ATT resolves");
    if (VTRFbAnalytics::holdsFallback()) {
        VTRLog::log(VTRLogTier::Error,
                    "Collection deferred in Info.plist but no Firebase Analytics adapter is linked — nothing can "
                    "release it, Firebase Analytics stays disabled");
    }
}

void VTRCollectionGate::submit(const QString& label, SendAction action)
{
    std::unique_lock lock(m_mutex);
    if (m_state == State::Open) {
        // Unlock before running: the mutex is not recursive, so a send that submits again would
        // otherwise block itself.
        lock.unlock();
        action();
        return;
    }
    if (static_cast<int>(m_held.size()) >= capacity) {
        const bool warned = std::exchange(m_fullWarningGiven, true);
        lock.unlock();
        if (!warned) {
            VTRLog::logDetails(VTRLogTier::Error, "Firebase collection gate full, dropping sends",
                               [&] { return label; });
        }
        return;
    }
    m_held.push_back({label, std::move(action)});
}

void VTRCollectionGate::release(const QString& reason)
{
    ScheduledCall timeout;
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Holding) {
            return;
        }
        // Leaving Holding first turns away a second release, while new sends keep queueing behind
        // the held ones.
        m_state = State::Draining;
        timeout = std::exchange(m_timeout, ScheduledCall());
        m_timeoutArmed = false;
    }
    timeout.cancel();

    VTRLog::logDetails(VTRLogTier::Notice, "Firebase Analytics collection released", [&] { return reason; });
    VTRFbAnalytics::shared()->setCollectionEnabled(true);
    m_defaults.setValue(QString::fromLatin1(releasedKey), true);

    std::unique_lock lock(m_mutex);
    while (!m_held.empty()) {
        // Take the queue out and run it unlocked. If three sends are held and one submits another,
        // the first pass replays three and the second pass the new one.
        std::vector<HeldSend> batch = std::exchange(m_held, {});
        lock.unlock();
        VTRLog::logDetails(VTRLogTier::Notice, "Replaying Firebase sends held for the collection gate",
                           [&] { return VTRLogText::integer(qint64(batch.size())); });
        for (HeldSend& send : batch) {
            send.action();
        }
        lock.lock();
    }
    // The lock has been held since the queue was seen empty, so no send can be queued between that
    // test and opening, where nothing would replay it.
    m_state = State::Open;
    m_fullWarningGiven = false;
}

void VTRCollectionGate::scheduleTimeout(double seconds)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Holding || m_timeoutArmed) {
            return;
        }
        // Set before the timer exists, so a second call is refused even while the start is still
        // queued for the other thread.
        m_timeoutArmed = true;
    }
    if (!std::isfinite(seconds) || seconds > maxTimeoutSeconds) {
        return; // armed, so no later call schedules one, but it never fires
    }
    // 2.5 seconds become 2500 ms and -3 becomes 0; NaN was turned away above, so the rounding gets
    // a finite number.
    const auto delay = std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000.0));
    const QString reason = QStringLiteral("timeout after ") + VTRLogText::number(seconds) + QLatin1Char('s');

    // The timer must be started on the thread the gate's context lives on; set-up may call from elsewhere.
    QMetaObject::invokeMethod(&m_timerContext, [this, delay, reason] {
        ScheduledCall call = m_clock.schedule(delay, &m_timerContext, [this, reason] { release(reason); });
        std::unique_lock lock(m_mutex);
        if (m_state != State::Holding) {
            lock.unlock();
            call.cancel(); // released while the timer was on its way
            return;
        }
        m_timeout = call;
    });
}

VTRCollectionGate::State VTRCollectionGate::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

int VTRCollectionGate::heldCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_held.size());
}

bool VTRCollectionGate::hasTimeout() const
{
    std::lock_guard lock(m_mutex);
    return m_timeoutArmed;
}
