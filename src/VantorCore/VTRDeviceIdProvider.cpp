#include "VTRDeviceIdProvider.h"

#include "AppBundle.h"
#include "SecureStore.h"
#include "VTRLog.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

VTRDeviceIdProvider::VTRDeviceIdProvider(SecureStore& store, const AppBundle& bundle) : m_store(store), m_bundle(bundle)
{}

QString VTRDeviceIdProvider::deviceId()
{
    std::lock_guard lock(m_mutex);
    if (m_cachedDeviceId) {
        return *m_cachedDeviceId;
    }

    const QString bundleIdentifier = m_bundle.bundleIdentifier();
    if (bundleIdentifier.isEmpty()) {
        qFatal("Bundle identifier not found");
    }
    const QString account = bundleIdentifier + QStringLiteral(".deviceId");

    if (std::optional<QString> stored = readKeychain(account)) {
        // The secret store has no per-item accessibility classes to move the item between: an item is readable
        // whenever the user's collection is unlocked, so a hit needs no further step.
        m_pendingDeviceId.reset();
        m_cachedDeviceId = *stored;
        return *stored;
    }

    const QString identifier = m_pendingDeviceId.value_or(newIdentifier());
    if (saveKeychain(account, identifier)) {
        m_pendingDeviceId.reset();
        m_cachedDeviceId = identifier;
    } else {
        m_pendingDeviceId = identifier;
    }
    return identifier;
}

std::optional<QString> VTRDeviceIdProvider::cachedDeviceId() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedDeviceId;
}

std::optional<QString> VTRDeviceIdProvider::pendingDeviceId() const
{
    std::lock_guard lock(m_mutex);
    return m_pendingDeviceId;
}

std::optional<QString> VTRDeviceIdProvider::readKeychain(const QString& account)
{
    // Every kind of read failure counts as "not there" and is not logged: the identifier is made or offered again.
    return m_store.get(account);
}

bool VTRDeviceIdProvider::saveKeychain(const QString& account, const QString& identifier)
{
    // Add only: an item that exists (but could not be read) is never overwritten, since another process may
    // already hand out the identifier it holds.
    QString error;
    if (m_store.addIfAbsent(account, identifier, &error)) {
        return true;
    }
    VTRLog::logDetails(
        VTRLogTier::Warning, "Device id could not be persisted",
        [&] {
            return error.isEmpty() ? QStringLiteral("SecureStore add refused: item exists")
                                   : QStringLiteral("SecureStore add error: ") + error;
        },
        VTRLogSite::named("VTRDeviceIdProvider"));
    return false;
}

std::optional<QString> appStoreId(const QString& storeLink)
{
    static const QRegularExpression pattern(QStringLiteral("(?<=\\bid)\\d+"));
    const QRegularExpressionMatch match = pattern.match(storeLink);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(0);
}

bool isSandboxReceipt(const VTRHostBundle& bundle)
{
    const std::optional<QUrl> receipt = bundle.appStoreReceiptUrl();
    if (!receipt) {
        return false;
    }
    // The last path component, as a path API gives it: trailing slashes do not count.
    QString path = receipt->path();
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path.section(u'/', -1) == QStringLiteral("sandboxReceipt");
}
