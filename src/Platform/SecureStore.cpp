/*
 * Reads, writes and deletes secrets through libsecret's blocking calls. Each call takes an
 * Attributes table that selects the items and a Deadline whose thread cancels the call when the
 * timeout passes; report() turns a resulting GError into text. addIfAbsent() chains get() and
 * set(), so it can wait for up to two timeouts, and both removals go through clearMatching().
 */
#include "SecureStore.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const SecretSchema* schema()
{
    // Built once, on first use; being static, it stays valid for each later call that is given its
    // address.
    static const SecretSchema instance = [] {
        SecretSchema s{};
        s.name = "Tessaro.platewise.SecureStore";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // libsecret reads the attributes up to the entry with a null name.
        s.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &instance;
}

// The attribute table of one call. It keeps the UTF-8 copies alive for as long as libsecret may read them.
class Attributes
{
public:
    explicit Attributes(const QString& service, const std::optional<QString>& account = std::nullopt)
        : m_service(service.toUtf8()), m_table(g_hash_table_new(g_str_hash, g_str_equal))
    {
        // The table was made without destroy functions, so it frees neither the literals nor the
        // byte arrays it points into.
        g_hash_table_insert(m_table, const_cast<char*>("service"), m_service.data());
        if (account) {
            m_account = account->toUtf8();
            g_hash_table_insert(m_table, const_cast<char*>("account"), m_account.data());
        }
    }
    ~Attributes() { g_hash_table_unref(m_table); }
    // A copy would share the table pointer, and both destructors would release the same reference.
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* table() const { return m_table; }

private:
    QByteArray m_service;
    QByteArray m_account;
    GHashTable* m_table;
};

// Cancels one synchronous libsecret call when it has not finished in time. The synchronous calls block in a private
// main loop (an unlock prompt can wait forever), so a second thread does the cancelling.
class Deadline
{
public:
    explicit Deadline(std::chrono::milliseconds timeout) : m_cancellable(g_cancellable_new())
    {
        // The thread starts in the constructor body, when the mutex, the condition and both flags
        // it uses have been initialised.
        m_watchdog = std::thread([this, timeout] {
            std::unique_lock lock(m_mutex);
            // The predicate covers spurious wake-ups and a call that finished before the wait
            // began. The result is false only when the time is up and m_finished is still unset.
            if (!m_condition.wait_for(lock, timeout, [this] { return m_finished; })) {
                // Set before the cancel, so a call that returns because of it finds expired()
                // true.
                m_expired = true;
                g_cancellable_cancel(m_cancellable);
            }
        });
    }
    ~Deadline()
    {
        {
            // The lock must be released before join(), since the watchdog needs it to wake and
            // return. Joining in turn comes before the unref, so the thread cannot cancel a freed
            // object.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_condition.notify_all();
        m_watchdog.join();
        g_object_unref(m_cancellable);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return m_cancellable; }
    bool expired()
    {
        std::lock_guard lock(m_mutex);
        return m_expired;
    }

private:
    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_finished = false;
    bool m_expired = false;
    std::thread m_watchdog;
};

// Turns a GError into the caller's error text (and frees it). Always returns false.
bool report(GError* gerror, Deadline& deadline, std::chrono::milliseconds timeout, QString* error)
{
    QString message;
    // After a timeout libsecret's own error would only speak of a cancelled operation, so the time
    // limit is named instead. gerror must not be null, as it is read and freed here.
    if (deadline.expired())
        message = QStringLiteral("The secret service did not answer within %1 ms").arg(timeout.count());
    else
        message = QStringLiteral("Secret service error: %1").arg(QString::fromUtf8(gerror->message));
    g_error_free(gerror);
    if (error)
        *error = message;
    return false;
}

} // namespace

LibsecretSecureStore::LibsecretSecureStore(const QString& service) : m_service(service) {}

std::optional<QString> LibsecretSecureStore::get(const QString& key, QString* error)
{
    const Attributes attributes(m_service, key);
    Deadline deadline(m_timeout);
    GError* gerror = nullptr;
    gchar* secret = secret_password_lookupv_sync(schema(), attributes.table(), deadline.cancellable(), &gerror);
    if (gerror) {
        secret_password_free(secret);
        report(gerror, deadline, m_timeout, error);
        return std::nullopt;
    }
    // Null without a GError means that no item matched. *error stays untouched, which
    // addIfAbsent() needs to tell absence from failure.
    if (!secret)
        return std::nullopt;
    QString value = QString::fromUtf8(secret);
    secret_password_free(secret);
    return value;
}

bool LibsecretSecureStore::set(const QString& key, const QString& value, QString* error)
{
    const Attributes attributes(m_service, key);
    // Service "app" and key "token" give the label "app: token". Both go into one arg() call, so a
    // "%2" inside the service name is not replaced by the key.
    const QByteArray label = QStringLiteral("%1: %2").arg(m_service, key).toUtf8();
    QByteArray secret = value.toUtf8();
    Deadline deadline(m_timeout);
    GError* gerror = nullptr;
    const gboolean stored =
        secret_password_storev_sync(schema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                    secret.constData(), deadline.cancellable(), &gerror);
    // Stands ahead of the returns below, so the UTF-8 copy is overwritten on failure as well as on
    // success.
    secret.fill('\0');
    if (gerror)
        return report(gerror, deadline, m_timeout, error);
    if (!stored) {
        if (error)
            *error = QStringLiteral("The secret service did not store the item");
        return false;
    }
    return true;
}

bool LibsecretSecureStore::addIfAbsent(const QString& key, const QString& value, QString* error)
{
    // The caller may pass a null error, so the lookup reports into a local string that can be
    // tested afterwards.
    QString lookupError;
    // The optional is tested, not the text, so a stored empty value counts as present. This false
    // leaves *error as it was, unlike a failure.
    if (get(key, &lookupError))
        return false;
    if (!lookupError.isEmpty()) {
        if (error)
            *error = lookupError;
        return false;
    }
    return set(key, value, error);
}

namespace {

// Removes every item that matches attributes. FALSE from libsecret without an error means there was nothing to
// remove, which is success here.
bool clearMatching(const Attributes& attributes, std::chrono::milliseconds timeout, QString* error)
{
    Deadline deadline(timeout);
    GError* gerror = nullptr;
    secret_password_clearv_sync(schema(), attributes.table(), deadline.cancellable(), &gerror);
    if (gerror)
        return report(gerror, deadline, timeout, error);
    return true;
}

} // namespace

bool LibsecretSecureStore::remove(const QString& key, QString* error)
{
    // The temporary Attributes lives until the full expression ends, so its table outlasts the
    // libsecret call.
    return clearMatching(Attributes(m_service, key), m_timeout, error);
}

bool LibsecretSecureStore::removeAll(QString* error)
{
    // Without an account the table holds just the service, so the items of all its keys match.
    return clearMatching(Attributes(m_service), m_timeout, error);
}
