#pragma once

#include "KeyValueStore.h"

#include <QVariantMap>

// A KeyValueStore held in memory, with the same change rules as the file-backed one.
class MemoryKeyValueStore final : public KeyValueStore
{
    Q_OBJECT

public:
    using KeyValueStore::KeyValueStore;

    QVariant value(const QString& key, const QVariant& defaultValue = {}) const override
    {
        return m_values.value(key, defaultValue);
    }
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override { return m_values.contains(key); }
    QStringList keys() const override { return m_values.keys(); }

private:
    QVariantMap m_values;
};
