#pragma once

#include "Clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class AppBundle;
class KeyValueStore;

// Holds the library's Firebase Analytics sends while the host app defers collection (Info.plist
// "FIREBASE_ANALYTICS_COLLECTION_ENABLED" false) until the tracking-permission question is answered or a timeout
// passes; then switches collection on, remembers that for later launches ("VTRFbCollectionGate.released") and
// replays the held sends in the order they were submitted. Open, it costs one lock per send.
//
// One per process, owned by the core: linking the Firebase Analytics wrapper arms it, set-up schedules its
// timeout, event dispatch submits every Firebase Analytics send to it, the tracking-permission service releases
// it. submit() and release() are safe from any thread; the lock is never held while a send runs, a line is logged,
// the adapter is called or the store is written, so a send may itself submit.
class VTRCollectionGate
{
public:
    enum class State
    {
        Open,     // sends run at once
        Holding,  // sends are kept
        Draining, // kept sends are being replayed; new ones are still kept, behind them
    };

    using SendAction = std::function<void()>;

    static constexpr int capacity = 500;
    static constexpr char releasedKey[] = "VTRFbCollectionGate.released";
    static constexpr char collectionEnabledInfoKey[] = "FIREBASE_ANALYTICS_COLLECTION_ENABLED";

    // The bundle, store and clock must outlive the gate. The gate's timer lives on the thread that creates it.
    VTRCollectionGate(const AppBundle& bundle, KeyValueStore& defaults, Clock& clock);
    ~VTRCollectionGate();
    VTRCollectionGate(const VTRCollectionGate&) = delete;
    VTRCollectionGate& operator=(const VTRCollectionGate&) = delete;

    // Starts holding when the Info.plist defers collection and no earlier launch released the gate. Only an open
    // gate can arm.
    void armIfConfigured();
    // Runs the action at once when open; else keeps it (at most `capacity`, later ones are dropped and the first
    // drop of a holding period is logged with its label).
    void submit(const QString& label, SendAction action);
    // Opens a holding gate: enables collection on the Firebase Analytics adapter, sets the persisted flag and
    // replays the held sends on this thread. Does nothing unless holding.
    void release(const QString& reason);
    // Releases a holding gate after `seconds` (negative counts as zero) with the reason "timeout after <seconds>s",
    // unless released earlier. Once per process: a second call is ignored. A timeout that is not finite or
    // beyond what a timer can count (about 24 days) never fires.
    void scheduleTimeout(double seconds);

    State state() const;
    int heldCount() const;
    bool hasTimeout() const;

private:
    struct HeldSend
    {
        QString label;
        SendAction action;
    };

    const AppBundle& m_bundle;
    KeyValueStore& m_defaults;
    Clock& m_clock;
    QObject m_timerContext; // the timeout fires on this object's thread and dies with the gate

    mutable std::mutex m_mutex;
    State m_state = State::Open;
    std::vector<HeldSend> m_held;
    bool m_fullWarningGiven = false;
    bool m_timeoutArmed = false;
    ScheduledCall m_timeout;
};
