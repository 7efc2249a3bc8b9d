#include "AppBundle.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QVariantList>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>

namespace {

// Seconds between the Unix epoch and 2001-01-01T00:00:00Z, the epoch of property-list dates.
constexpr qint64 kPlistEpochOffsetSeconds = 978307200;

QString takeLibplistString(char* text)
{
    QString result = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return result;
}

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits; a negative <integer> comes back as its two's complement,
        // and property lists define integers as signed, so read the bits as qint64.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return QVariant(takeLibplistString(text));
    }
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_key_val(node, &text);
        return QVariant(takeLibplistString(text));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes, static_cast<qsizetype>(length));
        std::free(bytes);
        return QVariant(data);
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        const qint64 msecs = (kPlistEpochOffsetSeconds + seconds) * 1000 + microseconds / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        list.reserve(static_cast<qsizetype>(size));
        for (uint32_t i = 0; i < size; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(takeLibplistString(key), toVariant(value));
        }
        std::free(it);
        return QVariant(map);
    }
    case PLIST_NONE:
        break;
    }
    return {};
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace

std::optional<QString> AppBundle::infoString(const QString& key) const
{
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
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("%1 is empty").arg(path));
        return nullptr;
    }
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        setError(error, QStringLiteral("%1 is too large").arg(path));
        return nullptr;
    }

    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        setError(error, QStringLiteral("%1 is not a valid property list").arg(path));
        return nullptr;
    }
    const bool isDictionary = plist_get_node_type(root) == PLIST_DICT;
    const QVariant values = isDictionary ? toVariant(root) : QVariant();
    plist_free(root);
    if (!isDictionary) {
        setError(error, QStringLiteral("%1 does not hold a dictionary at its root").arg(path));
        return nullptr;
    }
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
