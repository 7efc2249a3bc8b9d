#pragma once

#include "SecureStore.h"

#include <QList>
#include <QMap>

class QThread;

#include <mutex>

// A SecureStore held in memory, safe to call from any thread (the keychain worker calls it from its own).
// setFailing(true) makes every call fail with an error, as a locked or unreachable keychain would;
// setRefusingWrites(true) fails only the writes (of one key, or of all), as a keychain that reads but will not
// store would. Both let callers' error paths be tested.
class MemorySecureStore final : public SecureStore
{
public:
    std::optional<QString> get(const QString& key, QString* error = nullptr) override;
    bool set(const QString& key, const QString& value, QString* error = nullptr) override;
    bool addIfAbsent(const QString& key, const QString& value, QString* error = nullptr) override;
    bool remove(const QString& key, QString* error = nullptr) override;
    bool removeAll(QString* error = nullptr) override;

    void setFailing(bool failing, const QString& message = QStringLiteral("The keychain is not available"))
    {
        std::lock_guard lock(m_mutex);
        m_failing = failing;
        m_failureMessage = message;
    }
    // Writes (set, addIfAbsent) of onlyKey, or of every key when it is empty, fail with message.
    void setRefusingWrites(bool refusing, const QString& onlyKey = {},
                           const QString& message = QStringLiteral("The keychain refused to store the item"))
    {
        std::lock_guard lock(m_mutex);
        m_refusingWrites = refusing;
        m_refusedKey = onlyKey;
        m_refusalMessage = message;
    }
    // The threads that called get, set, addIfAbsent, remove or removeAll since the last clearCallers(), each once.
    QList<QThread*> callers() const
    {
        std::lock_guard lock(m_mutex);
        return m_callers;
    }
    void clearCallers()
    {
        std::lock_guard lock(m_mutex);
        m_callers.clear();
    }
    // Everything stored, for assertions (not affected by the failure modes).
    QMap<QString, QString> items() const
    {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

private:
    void noteCaller();
    bool fail(QString* error) const;
    bool refusesWrite(const QString& key, QString* error) const;

    mutable std::mutex m_mutex;
    QMap<QString, QString> m_items;
    QList<QThread*> m_callers;
    bool m_failing = false;
    QString m_failureMessage;
    bool m_refusingWrites = false;
    QString m_refusedKey;
    QString m_refusalMessage;
};
