#pragma once

#include "VTRAdapterPrint.h"
#include "VTRCrashlytics.h"

#include <memory>

// The crash reporter of the backend-as-a-service client; one per process. Tests install a recording fake.
class CrashReportingClient
{
public:
    virtual ~CrashReportingClient() = default;

    virtual void recordNonFatal(const VTRError& error) = 0;
    virtual void setUserID(const QString& userId) = 0;
};

// Linux: crash reports go to the phone platform's crash service only. Says so once and does nothing else.
class UnavailableCrashReportingClient final : public CrashReportingClient
{
public:
    void recordNonFatal(const VTRError&) override { m_unavailable.print(); }
    void setUserID(const QString&) override { m_unavailable.print(); }

private:
    VTROnceLine m_unavailable{QStringLiteral("[Crashlytics client] Crash reports are not available on this platform")};
};

// The crash-reporting adapter ("VantorCrashlyticsAdapter.VTRCrashlyticsAdapter"): records errors as non-fatal and
// sets the reporter's user id (the empty text for none).
class VTRCrashlyticsAdapter final : public VTRCrashlyticsProvider
{
public:
    void record(const VTRError& error) override;
    void setUserId(std::optional<QString> userId) override;

    static std::shared_ptr<CrashReportingClient> client();
    static void setClient(std::shared_ptr<CrashReportingClient> client);
};
