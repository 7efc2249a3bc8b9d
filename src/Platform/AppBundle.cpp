/*
 * Loads a property list into a map once and answers lookups from that map, so later changes to the
 * file are not seen. Loading goes from reading to checked parsing, a test of the root and
 * conversion, and each failure returns null with its own message. The typed reads build on the
 * virtual lookup, so they work for any bundle.
 */
#include "AppBundle.h"

#include "CheckedPlist.h"

#include <QFile>

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace

std::optional<QString> AppBundle::infoString(const QString& key) const
{
    // The stored type is tested first because QVariant would turn a number or a Boolean into text
    // on its own.
    const QVariant value = infoValue(key);
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QString AppBundle::bundleIdentifier() const
{
    return infoString(QStringLiteral("CFBundleIdentifier")).value_or(QString());
}

PlistAppBundle::PlistAppBundle(QVariantMap values) : m_values(std::move(values)) {}

std::unique_ptr<PlistAppBundle> PlistAppBundle::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        return nullptr;
    }
    const QByteArray bytes = CheckedPlist::readFrom(file);
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("%1 is empty").arg(path));
        return nullptr;
    }
    // The same checked reading as every property list from outside: a NUL inside a key or a text, or nesting
    // deep enough to exhaust the stack, is refused before anything is converted.
    CheckedPlist::Refusal refusal = CheckedPlist::Refusal::NotAPropertyList;
    const CheckedPlist::Tree root = CheckedPlist::parse(bytes, &refusal);
    if (!root) {
        setError(error, QStringLiteral("%1 is refused: %2").arg(path, CheckedPlist::describe(refusal)));
        return nullptr;
    }
    // Tested before the conversion, since toMap() on anything but a map gives an empty one and a
    // wrong root would pass for an empty bundle.
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        setError(error, QStringLiteral("%1 does not hold a dictionary at its root").arg(path));
        return nullptr;
    }
    const QVariant values = CheckedPlist::toVariant(root.get());
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<PlistAppBundle>(new PlistAppBundle(values.toMap()));
}

QString PlistAppBundle::pathFromEnvironment(const QString& fallbackPath)
{
    const QString fromEnvironment = qEnvironmentVariable("PLATEWISE_INFO_PLIST");
    return fromEnvironment.isEmpty() ? fallbackPath : fromEnvironment;
}

QVariant PlistAppBundle::infoValue(const QString& key) const
{
    return m_values.value(key);
}
