// A configuration document as the configuration service sends it: decoded strictly, then every switched-on block's
// credentials deciphered (strict base64, then AES-256-GCM under a fixed key). The same bytes also go to the strict
// base64 decoder on their own. The seeds carry credentials sealed under the key below, so the deciphering gets past
// the cipher's tag check.

#include "AppBundle.h"
#include "SilentLogSink.h"
#include "VTRBase64.h"
#include "VTRConfigurationDecoding.h"
#include "VTRFieldDecryption.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The 32 bytes "platewise-fuzz-configuration-key" in base64.
const char* const kKeySetting = "cGxhdGV3aXNlLWZ1enotY29uZmlndXJhdGlvbi1rZXk=";

class KeyOnlyBundle final : public AppBundle
{
public:
    QVariant infoValue(const QString& key) const override
    {
        return key == Decryptor::keySettingName() ? QVariant(QString::fromLatin1(kKeySetting)) : QVariant();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const VTRScopedLogSink silence(std::make_shared<SilentLogSink>());
    static const KeyOnlyBundle bundle;
    static const Decryptor decryptor(bundle);

    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const auto response = ServerConfigResponse::decode(body);
    if (response) {
        const auto configuration = response.value().makeConfiguration(decryptor);
        if (!configuration) {
            (void)configuration.error().description();
        }
        (void)ServerConfigResponse::parseForceUpdateDate(response.value().forceUpdateDateString);
    } else {
        (void)response.error().localizedDescription();
    }

    (void)VTRBase64::decode(QString::fromUtf8(body));
    return 0;
}
