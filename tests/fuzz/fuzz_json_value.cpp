// Free-form JSON read as Vantor's untyped VTRJSONValue: parsed, decoded with its own nesting limit, then compared
// with itself and converted to plain Qt values, both of which walk the whole value.

#include "SilentLogSink.h"
#include "VTRJSONValue.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const VTRScopedLogSink silence(std::make_shared<SilentLogSink>());

    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    VTRJSONDecodeError error;
    const std::optional<VTRJSONValue> value = VTRJSONValue::decode(json, &error);
    if (!value) {
        return 0;
    }
    const VTRJSONValue copy = *value;
    // A value equals its copy unless a NaN sits somewhere inside, which JSON text cannot write.
    if (!(copy == *value)) {
        std::abort();
    }
    (void)value->anyValue();
    return 0;
}
