// A product-analytics adapter that only counts what it is given.

#include "VTRAdapterRegistration.h"

namespace {

class VTRTestAmplitudeAdapter final : public VTRAmplitudeProvider
{
public:
    void initialize() override {}
    void setDeviceId(std::optional<QString>) override {}
    void setUserId(std::optional<QString>) override {}
    void track(const QString&, const VTROptionalDictionary&) override { ++m_tracked; }

private:
    int m_tracked = 0;
};

} // namespace

VTR_REGISTER_ADAPTER(VTRTestAmplitudeAdapter, "VantorTestAdapter.VTRTestAmplitudeAdapter")
