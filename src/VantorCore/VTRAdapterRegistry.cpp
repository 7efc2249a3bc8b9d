/*
 * Keeps a map from class names to their factories behind one mutex. Lookups return copies, so
 * callers hold no reference into the map once the lock is released.
 */
#include "VTRAdapterRegistry.h"

VTRAdapterRegistry& VTRAdapterRegistry::process()
{
    static VTRAdapterRegistry registry;
    return registry;
}

void VTRAdapterRegistry::add(const QString& qualifiedName, Factories factories)
{
    std::lock_guard lock(m_mutex);
    m_classes[qualifiedName] = std::move(factories);
}

bool VTRAdapterRegistry::contains(const QString& qualifiedName) const
{
    std::lock_guard lock(m_mutex);
    return m_classes.contains(qualifiedName);
}

QStringList VTRAdapterRegistry::classNames() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const auto& entry : m_classes) {
        names.append(entry.first);
    }
    return names;
}

QStringList VTRAdapterRegistry::moduleNames() const
{
    QStringList modules;
    // classNames() takes the lock itself. The mutex is not recursive, so this method must not hold
    // it here.
    for (const QString& name : classNames()) {
        const QString module = name.section(QLatin1Char('.'), 0, 0);
        if (!modules.contains(module)) {
            modules.append(module);
        }
    }
    // Full-name order can differ from module order: "A-B.X" sorts before "A.X", but "A" before
    // "A-B".
    modules.sort();
    return modules;
}

VTRAdapterRegistry::Factory VTRAdapterRegistry::factory(const QString& qualifiedName, std::type_index provider) const
{
    std::lock_guard lock(m_mutex);
    const auto cls = m_classes.find(qualifiedName);
    if (cls == m_classes.end()) {
        return {};
    }
    const auto make = cls->second.find(provider);
    // The factory is copied out, so the adapter's constructor runs without the lock.
    return make == cls->second.end() ? Factory() : make->second;
}
