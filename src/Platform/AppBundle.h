#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// The main bundle's Info.plist: build settings and identifiers that the app reads by key.
class AppBundle
{
public:
    virtual ~AppBundle() = default;

    // The typed value of an Info.plist key: QString, bool, qint64, double, QVariantList, QVariantMap, QByteArray
    // (data) or QDateTime (date, in UTC); an invalid QVariant when the key is absent. A Boolean is never text.
    virtual QVariant infoValue(const QString& key) const = 0;

    // The value only when it is a string; a number or a Boolean under the key gives nullopt.
    std::optional<QString> infoString(const QString& key) const;

    // "CFBundleIdentifier", or empty when it is absent or not a string.
    QString bundleIdentifier() const;
};

// An Info.plist file (XML or binary) read once with libplist.
class PlistAppBundle final : public AppBundle
{
public:
    // Reads and parses the file; the root must be a dictionary. Returns nullptr and fills *error on failure.
    static std::unique_ptr<PlistAppBundle> load(const QString& path, QString* error = nullptr);

    // PLATEWISE_INFO_PLIST when it is set and not empty, otherwise fallbackPath. Lets tests and local runs
    // point the app at another Info.plist.
    static QString pathFromEnvironment(const QString& fallbackPath);

    QVariant infoValue(const QString& key) const override;

    // Every key and its typed value.
    QVariantMap values() const { return m_values; }

private:
    explicit PlistAppBundle(QVariantMap values);

    QVariantMap m_values;
};
