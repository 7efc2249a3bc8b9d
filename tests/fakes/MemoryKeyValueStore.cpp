/*
 * Both methods change the map under the mutex and emit changed() after releasing it, so a directly
 * connected slot can call back into the store without deadlocking.
 */
#include "MemoryKeyValueStore.h"

void MemoryKeyValueStore::setValue(const QString& key, const QVariant& value)
{
    // Delegated before locking, since remove() takes the same non-recursive mutex.
    if (!value.isValid()) {
        remove(key);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_values.constFind(key);
        if (it != m_values.constEnd() && sameValue(*it, value))
            return;
        m_values.insert(key, value);
    }
    Q_EMIT changed(key);
}

void MemoryKeyValueStore::remove(const QString& key)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_values.remove(key) == 0)
            return;
    }
    Q_EMIT changed(key);
}
