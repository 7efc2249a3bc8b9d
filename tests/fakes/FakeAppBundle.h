#pragma once

#include "AppBundle.h"

#include <QVariantMap>

// An AppBundle whose Info.plist keys a test sets one by one.
class FakeAppBundle final : public AppBundle
{
public:
    FakeAppBundle() = default;
    explicit FakeAppBundle(QVariantMap values) : m_values(std::move(values)) {}

    QVariant infoValue(const QString& key) const override { return m_values.value(key); }

    void set(const QString& key, QVariant value) { m_values.insert(key, std::move(value)); }
    void remove(const QString& key) { m_values.remove(key); }

private:
    QVariantMap m_values;
};
