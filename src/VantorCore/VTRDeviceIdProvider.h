#pragma once

#include "VTRHostBundle.h"

#include <QString>

#include <mutex>
#include <optional>

class AppBundle;
class SecureStore;

// The identifier of this installation of the host app: a random upper-case UUID kept in the keychain under
// "<bundle identifier>.deviceId", so it survives restarts. Set-up gives it to the crash reporter and the
// attribution services; testers copy it from the badge.
//
// Within a process the provider is in one of three states: nothing known, unsaved (an identifier was made but the
// keychain would not store it) and settled. Until it is settled every read asks the keychain again and offers the
// unsaved identifier once more; an identifier found in the keychain always wins. Once settled it never changes and
// the keychain is not touched again. One lock covers each whole read, keychain calls included, so concurrent first
// reads make one search and at most one new identifier.
class VTRDeviceIdProvider
{
public:
    // `store` and `bundle` must outlive the provider. The app makes one for the process.
    VTRDeviceIdProvider(SecureStore& store, const AppBundle& bundle);

    // The identifier; may be called from any thread. Until it is settled it may wait for the keychain, so set-up
    // and the became-active handler call it on the host's keychain thread (KeychainWorker), never on the main
    // thread. A bundle without an identifier is a build error and stops the process.
    QString deviceId();

    // The two caches, for tests.
    std::optional<QString> cachedDeviceId() const;
    std::optional<QString> pendingDeviceId() const;

private:
    std::optional<QString> readKeychain(const QString& account);
    bool saveKeychain(const QString& account, const QString& identifier);

    SecureStore& m_store;
    const AppBundle& m_bundle;
    mutable std::mutex m_mutex;
    std::optional<QString> m_cachedDeviceId;
    std::optional<QString> m_pendingDeviceId;
};

// The numeric store id in a store link: the first run of digits directly after the letters "id" at the start of a
// word ("…/app/platewise/id1234567890" gives "1234567890"; "?id=42" gives nothing).
std::optional<QString> appStoreId(const QString& storeLink);

// Whether the running build carries a test receipt: true exactly when the bundle reports a receipt location whose
// last path component is "sandboxReceipt". Whether a file exists there does not matter.
bool isSandboxReceipt(const VTRHostBundle& bundle);
