/*
 * Keeps three text values in the shared store, where the stored login subject decides whether the
 * uuid beside it may be used. claim() prepares the store before a fetch, write() fills it
 * afterwards, and clear() empties it. Between claim() for a new subject and write(), userUuid()
 * yields nothing.
 */
#include "WidgetIdentity.h"

#include "KeyValueStore.h"

#include <QVariant>

namespace {

// A value counts only when it is text; anything else under a key is treated as absent.
std::optional<QString> textValue(const KeyValueStore& store, QLatin1StringView key)
{
    const QVariant value = store.value(QString(key));
    if (value.metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace

std::optional<QString> WidgetIdentity::userUuid(const QString& loginSubject) const
{
    if (!m_store) {
        return std::nullopt;
    }
    // A missing subject reads as nullopt, which differs from every QString, even an empty one, so
    // an unclaimed store yields no uuid.
    if (textValue(*m_store, kLoginSubjectKey) != loginSubject) {
        return std::nullopt;
    }
    std::optional<QString> uuid = textValue(*m_store, kUserUuidKey);
    if (!uuid || uuid->isEmpty()) {
        return std::nullopt;
    }
    return uuid;
}

bool WidgetIdentity::claim(const QString& loginSubject)
{
    if (!m_store) {
        return false;
    }
    // The old values go before the new subject is stored, so it is never paired with another
    // subject's uuid. For an unchanged subject they stay usable during the fetch.
    if (textValue(*m_store, kLoginSubjectKey) != loginSubject) {
        m_store->remove(QString(kUserUuidKey));
        m_store->remove(QString(kEmailKey));
    }
    m_store->setValue(QString(kLoginSubjectKey), loginSubject);
    return true;
}

bool WidgetIdentity::write(const QString& loginSubject, const QString& userUuid, const QString& email)
{
    if (!m_store) {
        return false;
    }
    m_store->setValue(QString(kLoginSubjectKey), loginSubject);
    m_store->setValue(QString(kUserUuidKey), userUuid);
    m_store->setValue(QString(kEmailKey), email);
    return true;
}

void WidgetIdentity::clear()
{
    if (!m_store) {
        return;
    }
    m_store->remove(QString(kLoginSubjectKey));
    m_store->remove(QString(kUserUuidKey));
    m_store->remove(QString(kEmailKey));
}
