#pragma once

#include "VTRServiceTypes.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class VTRAdapterRegistry;

// What an adapter for Corvex (an event service fed with a device sync and one pulse per event) implements. Adapters
// are created without arguments. Both operations may suspend; neither reports an error.
class VTRCorvexProvider
{
public:
    virtual ~VTRCorvexProvider() = default;

    virtual QCoro::Task<> sync(QString userId, std::optional<QString> idfa) = 0;
    virtual QCoro::Task<> pulse(QString userId, QString event, VTROptionalDictionary params) = 0;
};

// Installed while no Corvex adapter is linked: a sync does nothing, a pulse is dropped with a warning.
class EmptyVTRCorvexAdapter final : public VTRCorvexProvider
{
public:
    QCoro::Task<> sync(QString userId, std::optional<QString> idfa) override;
    QCoro::Task<> pulse(QString userId, QString event, VTROptionalDictionary params) override;
};

// The library's only way to reach Corvex. Static only; every call reads the shared slot afresh and forwards to the
// adapter it holds. Both operations send the library's device identifier as the user id.
class VTRCorvex
{
public:
    VTRCorvex() = delete;

    // The installed adapter (the fallback until linking finds one). Safe from any thread.
    static std::shared_ptr<VTRCorvexProvider> shared();
    // Replaces the installed adapter; null puts a new fallback back.
    static void setShared(std::shared_ptr<VTRCorvexProvider> adapter);
    // Whether no adapter is linked: pulses are only noted as dropped.
    static bool holdsFallback();
    // Looks the adapter up by its class name ("VantorCorvexAdapter.VTRCorvexAdapter") and installs it when found.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    // Where the device identifier comes from; read at the moment of every call. Until it is set the identifier
    // is empty.
    static void setDeviceIdSource(std::function<QString()> source);

    static QCoro::Task<> sync(std::optional<QString> idfa);
    static QCoro::Task<> pulse(QString event, VTROptionalDictionary params);
};
