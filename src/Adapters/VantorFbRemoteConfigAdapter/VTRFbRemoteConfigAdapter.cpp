/*
 * Hands in-app defaults to a remote-configuration client, has it fetch, and reads values back from
 * it. An adapter takes the slot's client once, at construction, and keeps using it, so a later
 * setClient does not reach it. The fetch result is used here only to print an error; values are
 * read from the client on demand.
 */
#include "VTRFbRemoteConfigAdapter.h"

#include "VTRAdapterRegistration.h"
#include "VTRClientSlot.h"

#include <QDateTime>

namespace {

VTRClientSlot<RemoteConfigClient>& clientSlot()
{
    static auto* slot =
        new VTRClientSlot<RemoteConfigClient>([] { return std::make_shared<LocalRemoteConfigClient>(); });
    return *slot;
}

// Recurses through lists and maps, so one unsupported value at any depth drops the whole top-level
// entry: a list of 1 and an invalid QVariant is refused, while an empty list passes.
bool isCopyable(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), isCopyable);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), isCopyable);
    }
    default:
        return false;
    }
}

} // namespace

void LocalRemoteConfigClient::setDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(m_mutex);
    // Replaces the whole earlier set, so keys missing from the new one no longer answer.
    m_defaults = defaults;
}

QString LocalRemoteConfigClient::stringValue(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const QVariant value = m_defaults.value(key);
    // A stored 5 comes back as "5"; a missing key or a map gives a null string.
    return value.canConvert<QString>() ? value.toString() : QString();
}

std::shared_ptr<RemoteConfigClient> VTRFbRemoteConfigAdapter::client()
{
    return clientSlot().get();
}

void VTRFbRemoteConfigAdapter::setClient(std::shared_ptr<RemoteConfigClient> client)
{
    clientSlot().set(std::move(client));
}

VTRFbRemoteConfigAdapter::VTRFbRemoteConfigAdapter() : m_remoteConfig(client())
{
    m_remoteConfig->setMinimumFetchInterval(kMinimumFetchInterval);
}

QVariantMap VTRFbRemoteConfigAdapter::copyableDefaults(const VTRDictionary& defaults)
{
    QVariantMap kept;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (isCopyable(it.value())) {
            kept.insert(it.key(), it.value());
        }
    }
    return kept;
}

void VTRFbRemoteConfigAdapter::initialize(const VTRDictionary& defaults)
{
    // Defaults go in first so that they can answer while the fetch is still running.
    m_remoteConfig->setDefaults(copyableDefaults(defaults));
    fetch();
}

void VTRFbRemoteConfigAdapter::fetch()
{
    m_remoteConfig->fetchAndActivate([](const std::optional<QString>& error) {
        if (error) {
            VTRAdapterPrint::debug(QStringLiteral("RemoteConfig fetch error: ") + *error);
        }
    });
}

std::optional<QString> VTRFbRemoteConfigAdapter::value(const QString& key)
{
    return m_remoteConfig->stringValue(key);
}

VTR_REGISTER_ADAPTER(VTRFbRemoteConfigAdapter, "VantorFbRemoteConfigAdapter.VTRFbRemoteConfigAdapter")
