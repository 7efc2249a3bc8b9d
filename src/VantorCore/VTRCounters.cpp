/*
 * Keeps ad-session totals, the last seen app version and first-use tokens in a key-value store
 * that outlasts the process. Every public operation that touches the store runs its whole
 * read-modify-write inside VTRCounterStore::withLock(), and the file-local helpers take the store
 * itself because they are called with that lock already held. Impressions build up through
 * recordImpression() until takeSession() turns them into one event and clears them. Entries of an
 * unexpected type read as zero or empty rather than failing.
 */
#include "VTRCounters.h"

#include "AppBundle.h"
#include "KeyValueStore.h"

#include <QStringList>
#include <QVariantList>

#include <array>

namespace {

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

QString formatKey(AdFormat format)
{
    return key(AdSessionStore::keyPrefix) + rawText(format);
}

// An integer entry; absent, or anything that is not a number, reads as 0.
qint64 readInteger(const KeyValueStore& store, const QString& name)
{
    bool ok = false;
    const qint64 value = store.value(name).toLongLong(&ok);
    return ok ? value : 0;
}

// The read and the write are separate store calls, so two unlocked callers could both read 4 and
// both write 5, losing one count. An absent entry becomes 1.
void increment(KeyValueStore& store, const QString& name)
{
    store.setValue(name, QVariant::fromValue<qint64>(readInteger(store, name) + 1));
}

// The stored revenue text; absent, not a text, or not a decimal reads as 0.
VTRDecimal readRevenue(const KeyValueStore& store)
{
    const QVariant value = store.value(key(AdSessionStore::revenueKey));
    // Only text is accepted, so a revenue stored as a floating-point number counts as 0 instead of
    // bringing rounding into the exact sum.
    if (value.metaType().id() != QMetaType::QString) {
        return {};
    }
    return VTRDecimal::fromString(value.toString()).value_or(VTRDecimal());
}

// The stored token list; a value of any other shape counts as no tokens.
QStringList readTokens(const KeyValueStore& store)
{
    const QVariant value = store.value(key(VTRFirstUseRegistry::tokensKey));
    if (value.metaType().id() == QMetaType::QStringList) {
        return value.toStringList();
    }
    if (value.metaType().id() != QMetaType::QVariantList) {
        return {};
    }
    QStringList tokens;
    for (const QVariant& element : value.toList()) {
        // One element that isn't text rejects the whole list: "a" followed by the number 3 yields
        // no tokens, not just "a".
        if (element.metaType().id() != QMetaType::QString) {
            return {};
        }
        tokens.append(element.toString());
    }
    return tokens;
}

// The order is a contract: takeSession() passes the counts by position to the event's constructor.
// The same list decides which per-format keys are cleared, so a format missing here would still be
// counted by recordImpression() but never reported or removed.
constexpr std::array kSessionFormats = {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded, AdFormat::native,
                                        AdFormat::appOpen};

} // namespace

void AdSessionStore::recordImpression(std::optional<AdFormat> format, const std::optional<VTRDecimal>& revenue)
{
    // All entries change under one lock, so a summary can't see the total without its matching
    // format count or revenue. An impression without a format raises only the total, which can
    // therefore exceed the sum of the format counts: two banners and one unknown give 3 against 2.
    m_counters.withLock([&](KeyValueStore& store) {
        increment(store, key(impressionsKey));
        if (format) {
            increment(store, formatKey(*format));
        }
        if (revenue) {
            store.setValue(key(revenueKey), (readRevenue(store) + *revenue).toString());
        }
    });
}

VTRDecimal AdSessionStore::revenue()
{
    return m_counters.withLock([](KeyValueStore& store) { return readRevenue(store); });
}

std::optional<AdImpressionsSessionEvent> AdSessionStore::takeSession()
{
    return m_counters.withLock([](KeyValueStore& store) -> std::optional<AdImpressionsSessionEvent> {
        const qint64 impressions = readInteger(store, key(impressionsKey));
        if (impressions < 1) {
            return std::nullopt;
        }
        const VTRDecimal revenue = readRevenue(store);
        std::array<qint64, kSessionFormats.size()> counts{};
        for (std::size_t i = 0; i < kSessionFormats.size(); ++i) {
            counts[i] = readInteger(store, formatKey(kSessionFormats[i]));
        }
        // Taken and cleared under one lock, so an impression counted meanwhile lands in the next summary.
        store.remove(key(impressionsKey));
        store.remove(key(revenueKey));
        for (const AdFormat format : kSessionFormats) {
            store.remove(formatKey(format));
        }
        return AdImpressionsSessionEvent(impressions, revenue, counts[0], counts[1], counts[2], counts[3], counts[4]);
    });
}

void AdSessionStore::reset()
{
    // Unlike takeSession(), this clears even when the impression total is 0, so leftover revenue
    // or format counts go too.
    m_counters.withLock([](KeyValueStore& store) {
        store.remove(key(impressionsKey));
        store.remove(key(revenueKey));
        for (const AdFormat format : kSessionFormats) {
            store.remove(formatKey(format));
        }
    });
}

std::optional<QString> VTRAppVersionMarker::currentAppVersion(const AppBundle& bundle)
{
    return bundle.infoString(QStringLiteral("CFBundleShortVersionString"));
}

std::optional<std::pair<QString, QString>>
VTRAppVersionMarker::detectAppUpdate(const std::optional<QString>& currentVersion)
{
    if (!currentVersion) {
        return std::nullopt;
    }
    return m_counters.withLock([&](KeyValueStore& store) -> std::optional<std::pair<QString, QString>> {
        // The old value must be read before the next line overwrites it. With "1.2" stored and
        // "1.3" running, this call returns the pair ("1.2", "1.3"); a second call finds "1.3" and
        // returns nothing, so an update is reported once. A first run stores its version and
        // reports nothing.
        const QVariant stored = store.value(key(lastSeenAppVersionKey));
        store.setValue(key(lastSeenAppVersionKey), *currentVersion);
        if (stored.metaType().id() != QMetaType::QString) {
            return std::nullopt;
        }
        const QString previous = stored.toString();
        if (previous == *currentVersion) {
            return std::nullopt;
        }
        return std::pair(previous, *currentVersion);
    });
}

bool VTRFirstUseRegistry::markFirstUse(const QString& token)
{
    return m_counters.withLock([&](KeyValueStore& store) {
        // Loading happens under the same lock as the check, so two threads making the first call
        // can't both load or both claim the same token.
        if (!m_loaded) {
            m_tokens = readTokens(store);
            m_known = QSet<QString>(m_tokens.cbegin(), m_tokens.cend());
            m_loaded = true;
        }
        if (m_known.contains(token)) {
            return false;
        }
        // The set answers look-ups while the list keeps registration order for the store; both
        // must gain the token together, or later answers and the saved list would disagree.
        m_known.insert(token);
        m_tokens.append(token);
        store.setValue(key(tokensKey), m_tokens);
        return true;
    });
}
