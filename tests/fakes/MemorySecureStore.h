#pragma once

#include "SecureStore.h"

#include <QMap>

// A SecureStore held in memory. setFailing(true) makes every call fail with an error, as a locked or unreachable
// keychain would, so that callers' error paths can be tested.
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
        m_failing = failing;
        m_failureMessage = message;
    }
    // Everything stored, for assertions (not affected by setFailing).
    QMap<QString, QString> items() const { return m_items; }

private:
    bool fail(QString* error) const;

    QMap<QString, QString> m_items;
    bool m_failing = false;
    QString m_failureMessage;
};
