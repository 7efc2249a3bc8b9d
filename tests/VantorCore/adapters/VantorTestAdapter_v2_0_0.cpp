// A versioned module with a Firebase Analytics adapter that knows its instance id.

#include "VTRAdapterRegistration.h"

namespace {

class VTRTestFbAnalyticsAdapter final : public VTRFbAnalyticsProvider
{
public:
    std::optional<QString> appInstanceId() override { return QStringLiteral("test-instance"); }
    void log(const QString&, const VTROptionalDictionary&) override {}
    void setUserId(std::optional<QString>) override {}
    void clearUser() override {}
};

} // namespace

VTR_REGISTER_ADAPTER(VTRTestFbAnalyticsAdapter, "VantorTestAdapter_v2_0_0.VTRTestFbAnalyticsAdapter")
