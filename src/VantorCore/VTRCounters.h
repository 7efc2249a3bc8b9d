#pragma once

#include "VTRDecimal.h"
#include "VTREvent.h"
#include "VTREventCatalogue.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>
#include <utility>

class AppBundle;
class KeyValueStore;

// The user-defaults store that Vantor's counters and markers live in, with the one lock that every read-modify-write
// of them takes: impressions are counted on the host's threads while set-up takes the summary on its own, and
// events on several threads register first uses. The store itself must outlive this object, and nothing else may
// write these keys.
class VTRCounterStore
{
public:
    explicit VTRCounterStore(KeyValueStore& store) : m_store(store) {}
    VTRCounterStore(const VTRCounterStore&) = delete;
    VTRCounterStore& operator=(const VTRCounterStore&) = delete;

    // Runs work(store) under the lock. work must not call back into the counters.
    template <typename Work> decltype(auto) withLock(Work&& work)
    {
        std::lock_guard lock(m_mutex);
        return std::forward<Work>(work)(m_store);
    }

private:
    KeyValueStore& m_store;
    std::mutex m_mutex;
};

// The ads shown since the last summary: a total, one count per format and the summed revenue kept as exact decimal
// text, under "com.vantor.core.adSession.*".
class AdSessionStore
{
public:
    static constexpr char impressionsKey[] = "com.vantor.core.adSession.impressions";
    static constexpr char revenueKey[] = "com.vantor.core.adSession.revenue";
    // The per-format keys: this prefix and the format's raw text.
    static constexpr char keyPrefix[] = "com.vantor.core.adSession.";

    explicit AdSessionStore(VTRCounterStore& counters) : m_counters(counters) {}

    // Counts one impression: the total, the format's count when a format is given, and the revenue when given.
    void recordImpression(std::optional<AdFormat> format, const std::optional<VTRDecimal>& revenue);
    // The summed revenue; 0 when none is stored or the stored text is not a decimal.
    VTRDecimal revenue();
    // The counts and revenue since the last summary, which are cleared; nullopt (and nothing cleared) when no
    // impression was counted.
    std::optional<AdImpressionsSessionEvent> takeSession();
    // Removes every ad-session key.
    void reset();

private:
    VTRCounterStore& m_counters;
};

// The app version seen at the last set-up, under "com.vantor.core.lastSeenAppVersion".
class VTRAppVersionMarker
{
public:
    static constexpr char lastSeenAppVersionKey[] = "com.vantor.core.lastSeenAppVersion";

    explicit VTRAppVersionMarker(VTRCounterStore& counters) : m_counters(counters) {}

    // "CFBundleShortVersionString" when it is a text.
    static std::optional<QString> currentAppVersion(const AppBundle& bundle);

    // Stores currentVersion as the last seen one and returns (previous, current) when a different version was
    // stored before (exact text comparison; going back counts too). No current version: nullopt, nothing stored.
    std::optional<std::pair<QString, QString>> detectAppUpdate(const std::optional<QString>& currentVersion);

private:
    VTRCounterStore& m_counters;
};

// Which first-use tokens were seen on this install, under "com.vantor.core.firstUseTokens" in registration order.
// The list is read from the store once, by the first call, and then kept in memory: a token seen before costs one
// look-up, whatever the number of tokens; only a new token writes the list back (the store coalesces its writes
// to disk).
class VTRFirstUseRegistry
{
public:
    static constexpr char tokensKey[] = "com.vantor.core.firstUseTokens";

    explicit VTRFirstUseRegistry(VTRCounterStore& counters) : m_counters(counters) {}

    // True when this call registered the token (exact text) for the first time on this install; false after.
    bool markFirstUse(const QString& token);

private:
    VTRCounterStore& m_counters;
    // Under the counters' lock.
    bool m_loaded = false;
    QStringList m_tokens;
    QSet<QString> m_known;
};
