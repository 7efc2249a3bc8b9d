#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The keychain: small secrets (tokens, identifiers) kept by the system's secret service under string keys.
// Calls are synchronous. A failure is reported through *error and never falls back to storing plain text.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // The value under key; nullopt when it is absent or on error (*error is set only on error).
    // An empty value is a present value.
    virtual std::optional<QString> get(const QString& key, QString* error = nullptr) = 0;
    // Stores value under key, replacing any earlier value.
    virtual bool set(const QString& key, const QString& value, QString* error = nullptr) = 0;
    // Stores value only when key is absent; true only when it added.
    virtual bool addIfAbsent(const QString& key, const QString& value, QString* error = nullptr) = 0;
    // Removes key; true also when it was absent.
    virtual bool remove(const QString& key, QString* error = nullptr) = 0;
    // Removes every item of this app's service, and nothing else.
    virtual bool removeAll(QString* error = nullptr) = 0;
};

// A SecureStore over libsecret (the Secret Service on the session bus). Items go to the default collection with
// the attributes "service" and "account" (the key).
class LibsecretSecureStore final : public SecureStore
{
public:
    explicit LibsecretSecureStore(const QString& service = QStringLiteral("Tessaro.platewise"));

    std::optional<QString> get(const QString& key, QString* error = nullptr) override;
    bool set(const QString& key, const QString& value, QString* error = nullptr) override;
    bool addIfAbsent(const QString& key, const QString& value, QString* error = nullptr) override;
    bool remove(const QString& key, QString* error = nullptr) override;
    bool removeAll(QString* error = nullptr) override;

    QString service() const { return m_service; }

    // How long one call may wait for the service (including an unlock prompt) before it gives up with an error.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

private:
    QString m_service;
    std::chrono::milliseconds m_timeout{std::chrono::seconds(30)};
};
