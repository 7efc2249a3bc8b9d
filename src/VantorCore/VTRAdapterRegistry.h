#pragma once

#include "VTRLog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

// The adapter classes linked into the program, each under its qualified name "<Module>.<Class>" (the module part
// may carry a version suffix: "VantorAmplitudeAdapter_v1_16_6.VTRAmplitudeAdapter"). It stands in for a runtime
// class lookup by name: an adapter module registers its class when the program starts (VTR_REGISTER_ADAPTER in
// VTRAdapterRegistration.h), and the service wrappers look their candidates up while linking. A name answers only
// for classes linked into the program, so the core never names an adapter type when it is built.
//
// A class is registered with one factory per provider interface it implements; asking for a provider the class
// does not implement answers nothing, without creating an instance.
class VTRAdapterRegistry
{
public:
    using Factory = std::function<std::shared_ptr<void>()>;
    // Per provider interface (its typeid), a factory that creates the class and returns it as that provider.
    using Factories = std::map<std::type_index, Factory>;

    // The process-wide registry that adapter modules fill at start-up. Created on first use, so registrations
    // from other translation units' static initialisers are safe.
    static VTRAdapterRegistry& process();

    // Registers a class under its qualified name, replacing a class registered under the same name. Thread-safe.
    void add(const QString& qualifiedName, Factories factories);

    bool contains(const QString& qualifiedName) const;
    // Whether the class under the name implements Provider. False when there is no such class.
    template <typename Provider> bool implements(const QString& qualifiedName) const
    {
        return static_cast<bool>(factory(qualifiedName, typeid(Provider)));
    }
    // A new instance of the class under the name, as Provider; null when there is no class under that name or it
    // does not implement Provider.
    template <typename Provider> std::shared_ptr<Provider> create(const QString& qualifiedName) const
    {
        const Factory make = factory(qualifiedName, typeid(Provider));
        return make ? std::static_pointer_cast<Provider>(make()) : nullptr;
    }

    // Every registered qualified name, sorted.
    QStringList classNames() const;
    // The module part of every registered name (before the full stop), sorted, each once.
    QStringList moduleNames() const;

private:
    Factory factory(const QString& qualifiedName, std::type_index provider) const;

    mutable std::mutex m_mutex;
    std::map<QString, Factories> m_classes;
};

// One name a wrapper tries while linking, with the notice line it writes when an adapter is installed for it.
struct VTRAdapterCandidate
{
    const char* qualifiedName;
    VTRLogMessage successLine;
};

// Links one service: tries every candidate in order; for each whose class implements Provider, creates one
// adapter, installs it in the slot (releasing the one held before) and logs the candidate's success line at
// notice tier. A success does not stop the search, so the last candidate found stays installed. Missing names
// and classes that do not implement Provider are skipped silently. Returns how many adapters were installed.
template <typename Provider, typename Slot>
int vtrLinkAdapter(const VTRAdapterRegistry& registry, Slot& slot,
                   std::initializer_list<VTRAdapterCandidate> candidates, const VTRLogSite& site)
{
    int installed = 0;
    for (const VTRAdapterCandidate& candidate : candidates) {
        auto adapter = registry.create<Provider>(QString::fromUtf8(candidate.qualifiedName));
        if (!adapter) {
            continue;
        }
        slot.set(std::move(adapter));
        ++installed;
        VTRLog::log(VTRLogTier::Notice, candidate.successLine, site);
    }
    return installed;
}
