/*
 * Every operation locks the mutex, notes the calling thread and checks the total failure mode
 * before it touches the map; the two writes then check the refusal mode as well. The private
 * helpers take no lock themselves and rely on the one their caller holds.
 */
#include "MemorySecureStore.h"

#include <QThread>

void MemorySecureStore::noteCaller()
{
    QThread* const caller = QThread::currentThread();
    if (!m_callers.contains(caller))
        m_callers.append(caller);
}

bool MemorySecureStore::fail(QString* error) const
{
    if (error)
        *error = m_failureMessage;
    return false;
}

bool MemorySecureStore::refusesWrite(const QString& key, QString* error) const
{
    // With refusal on and m_refusedKey "a", a write of "b" goes through and a write of "a" fails.
    if (!m_refusingWrites || (!m_refusedKey.isEmpty() && m_refusedKey != key))
        return false;
    if (error)
        *error = m_refusalMessage;
    return true;
}

std::optional<QString> MemorySecureStore::get(const QString& key, QString* error)
{
    std::lock_guard lock(m_mutex);
    noteCaller();
    if (m_failing) {
        fail(error);
        return std::nullopt;
    }
    const auto it = m_items.constFind(key);
    // A missing key leaves error untouched, unlike the failure above, which also returns nullopt.
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySecureStore::set(const QString& key, const QString& value, QString* error)
{
    std::lock_guard lock(m_mutex);
    noteCaller();
    if (m_failing)
        return fail(error);
    if (refusesWrite(key, error))
        return false;
    m_items.insert(key, value);
    return true;
}

bool MemorySecureStore::addIfAbsent(const QString& key, const QString& value, QString* error)
{
    std::lock_guard lock(m_mutex);
    noteCaller();
    if (m_failing)
        return fail(error);
    // Checked before the refusal, so an existing key gives false with error untouched even while
    // writes are refused.
    if (m_items.contains(key))
        return false;
    if (refusesWrite(key, error))
        return false;
    m_items.insert(key, value);
    return true;
}

bool MemorySecureStore::remove(const QString& key, QString* error)
{
    std::lock_guard lock(m_mutex);
    noteCaller();
    if (m_failing)
        return fail(error);
    // Removing a key that is not stored still succeeds.
    m_items.remove(key);
    return true;
}

bool MemorySecureStore::removeAll(QString* error)
{
    std::lock_guard lock(m_mutex);
    noteCaller();
    if (m_failing)
        return fail(error);
    m_items.clear();
    return true;
}
