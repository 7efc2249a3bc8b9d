/*
 * Starts real-user monitoring and passes on the user's id. start chooses one source, the server
 * configuration or the property list, and both routes meet in startClient, which sets the client
 * up and then enables monitoring with a clamped sample rate. The client comes from a process-wide
 * slot on each use, so the adapter holds none itself.
 */
#include "VTRDatadogAdapter.h"

#include "DatadogLogsClient.h"
#include "PListReader.h"
#include "VTRAdapterHost.h"
#include "VTRAdapterPrint.h"
#include "VTRAdapterRegistration.h"
#include "VTRClientSlot.h"
#include "VTRCore.h"
#include "VTRDatadogConfigKey.h"

#include <algorithm>

namespace {

VTRClientSlot<MonitoringClient>& clientSlot()
{
    // Not deleted, so the slot remains usable during static destruction.
    static auto* slot = new VTRClientSlot<MonitoringClient>([] { return DatadogLogsClient::createForHost(); });
    return *slot;
}

} // namespace

std::shared_ptr<MonitoringClient> VTRDatadogAdapter::client()
{
    return clientSlot().get();
}

void VTRDatadogAdapter::setClient(std::shared_ptr<MonitoringClient> client)
{
    clientSlot().set(std::move(client));
}

float VTRDatadogAdapter::effectiveSampleRate(std::optional<float> configured, std::optional<float> handed)
{
    const float rate = configured.value_or(handed.value_or(defaultSampleRate));
    // The clamp covers every source: a handed 40 becomes 25, a configured -3 becomes 0, and with
    // neither set the default 5 passes unchanged.
    return std::max(0.0F, std::min(rate, sampleRateLimit));
}

void VTRDatadogAdapter::start(std::optional<float> sessionSampleRate)
{
    const std::shared_ptr<const VTRServerConfiguration> configuration = VTRCore::serverConfig();
    // The switch alone picks the server block. A token or application id missing there is not
    // filled in from the property list.
    if (configuration && configuration->datadog.implementation) {
        startClient(configuration->datadog, sessionSampleRate);
        VTRAdapterPrint::debug(QStringLiteral("[VTRDatadogAdapter]: Datadog enabled from server config."));
        return;
    }
    const std::optional<DatadogConfiguration> fromPlist = plistConfiguration(sessionSampleRate);
    if (!fromPlist) {
        return;
    }
    startClient(*fromPlist, sessionSampleRate);
    VTRAdapterPrint::debug(QStringLiteral("[VTRDatadogAdapter]: Datadog enabled from plist."));
}

void VTRDatadogAdapter::startClient(const DatadogConfiguration& configuration, std::optional<float> handedRate)
{
    const std::shared_ptr<MonitoringClient> monitoring = client();
    // Token and application id are checked separately, so either step can be skipped. initialize
    // must stay ahead of enableRum: DatadogLogsClient sends its session entry from enableRum and
    // drops it when no configuration is stored.
    if (configuration.clientToken) {
        monitoring->initialize(
            MonitoringConfiguration{*configuration.clientToken, QStringLiteral("prod"), QStringLiteral("eu1"), true});
    }
    if (configuration.applicationId) {
        RumConfiguration rum;
        rum.applicationId = *configuration.applicationId;
        // On the property-list route the handed rate is already in the configuration, so it
        // arrives here as the configured one.
        rum.sessionSampleRate = effectiveSampleRate(configuration.sessionSampleRate, handedRate);
        rum.trackUIKitViews = true;
        rum.trackUIKitActions = true;
        monitoring->enableRum(rum);
    }
}

// A missing bundle returns silently, while a failed read prints the reader's description. The
// application id is read first, so when it is missing the token is not looked up and one line is
// printed.
std::optional<DatadogConfiguration> VTRDatadogAdapter::plistConfiguration(std::optional<float> sessionSampleRate)
{
    const std::optional<VTRHostBundle> bundle = VTRAdapterHost::mainBundle();
    if (!bundle) {
        return std::nullopt;
    }
    const PListReader reader(*bundle, vtrDatadogConfigKeyText(VTRDatadogConfigKey::plistName));
    const PListReadResult appId = reader.value(vtrDatadogConfigKeyText(VTRDatadogConfigKey::appId));
    if (!appId) {
        VTRAdapterPrint::plain(appId.localizedDescription());
        return std::nullopt;
    }
    const PListReadResult clientToken = reader.value(vtrDatadogConfigKeyText(VTRDatadogConfigKey::clientToken));
    if (!clientToken) {
        VTRAdapterPrint::plain(clientToken.localizedDescription());
        return std::nullopt;
    }
    DatadogConfiguration configuration;
    configuration.implementation = true;
    // Not clamped yet: a handed 40 is stored as 40 and cut to 25 in startClient.
    configuration.sessionSampleRate = sessionSampleRate.value_or(defaultSampleRate);
    configuration.applicationId = appId.value().toString();
    configuration.clientToken = clientToken.value().toString();
    return configuration;
}

void VTRDatadogAdapter::setUserId(const QString& userId)
{
    client()->setUserInfo(userId, std::nullopt, std::nullopt, QVariantMap());
}

VTR_REGISTER_ADAPTER(VTRDatadogAdapter, "VantorDatadogAdapter.VTRDatadogAdapter")
