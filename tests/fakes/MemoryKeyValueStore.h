#pragma once

#include "KeyValueStore.h"

#include <QVariantMap>

#include <atomic>
#include <mutex>

// A KeyValueStore held in memory, with the same change rules and the same thread safety as the file-backed one.
class MemoryKeyValueStore final : public KeyValueStore
{
    Q_OBJECT

public:
    using KeyValueStore::KeyValueStore;

    QVariant value(const QString& key, const QVariant& defaultValue = {}) const override
    {
        std::lock_guard lock(m_mutex);
        return m_values.value(key, defaultValue);
    }
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        return m_values.contains(key);
    }
    QStringList keys() const override
    {
        std::lock_guard lock(m_mutex);
        return m_values.keys();
    }

    // Nothing to write: only counted.
    void flush() override { ++m_flushes; }
    int flushCount() const { return m_flushes; }

private:
    mutable std::mutex m_mutex;
    QVariantMap m_values;
    std::atomic<int> m_flushes{0};
};
