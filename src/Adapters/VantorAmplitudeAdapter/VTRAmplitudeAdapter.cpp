/*
 * Turns the configuration document into an analytics client and forwards ids and events to it.
 * initialize() decides once: a switched-on block yields a client through the process-wide factory
 * slot, and otherwise the property list is read just to print what is wrong with it. The id
 * setters and track() work on whatever initialize() left behind, so an id given before it is
 * dropped, not kept for later. A replacement factory likewise has to be installed before
 * initialize() runs.
 */
#include "VTRAmplitudeAdapter.h"

#include "AmplitudeHttpClient.h"
#include "PListReader.h"
#include "VTRAdapterHost.h"
#include "VTRAdapterPrint.h"
#include "VTRAdapterRegistration.h"
#include "VTRCore.h"
#include "VTRServerConfiguration.h"

#include <mutex>

namespace {

struct FactorySlot
{
    std::mutex mutex;
    AmplitudeClientFactory factory;
};

// Never destroyed, so a call made while the process is exiting still finds a live mutex.
FactorySlot& factorySlot()
{
    static auto* slot = new FactorySlot;
    return *slot;
}

std::shared_ptr<AmplitudeClient> createClient(const AmplitudeClientConfiguration& configuration)
{
    AmplitudeClientFactory factory;
    {
        // The factory is copied under the lock and called after it is released; a factory that
        // itself calls setClientFactory() would otherwise deadlock.
        FactorySlot& slot = factorySlot();
        std::lock_guard lock(slot.mutex);
        factory = slot.factory;
    }
    return factory ? factory(configuration) : AmplitudeHttpClient::createForHost(configuration);
}

} // namespace

QString amplitudeConfigKeyText(AmplitudeConfigKeys key)
{
    switch (key) {
    case AmplitudeConfigKeys::plistName:
        return QStringLiteral("AMPLITUDE_PLIST_NAME");
    case AmplitudeConfigKeys::apiKey:
        return QStringLiteral("API_KEY");
    case AmplitudeConfigKeys::regionKey:
        return QStringLiteral("REGION");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// Searches the texts of amplitudeConfigKeyText(), so both directions agree; a new key has to be
// added to this list too. The match is exact: "api_key" gives nullopt.
std::optional<AmplitudeConfigKeys> amplitudeConfigKeyFromText(const QString& text)
{
    for (const AmplitudeConfigKeys key :
         {AmplitudeConfigKeys::plistName, AmplitudeConfigKeys::apiKey, AmplitudeConfigKeys::regionKey}) {
        if (amplitudeConfigKeyText(key) == text) {
            return key;
        }
    }
    return std::nullopt;
}

void VTRAmplitudeAdapter::setClientFactory(AmplitudeClientFactory factory)
{
    FactorySlot& slot = factorySlot();
    std::lock_guard lock(slot.mutex);
    slot.factory = std::move(factory);
}

AmplitudeClientConfiguration VTRAmplitudeAdapter::clientConfiguration(const AmplitudeConfiguration& block)
{
    AmplitudeClientConfiguration configuration;
    configuration.apiKey = block.applicationKey.value_or(QString());
    // Letter case does not matter: "eu" becomes "EU" and selects the European zone. A missing
    // region, or another text such as "Europe", falls back to US.
    configuration.serverZone = block.region && block.region->toUpper() == QLatin1String("EU") ? AmplitudeServerZone::EU
                                                                                              : AmplitudeServerZone::US;
    configuration.flushQueueSize = 30;
    configuration.flushIntervalMillis = 30000;
    configuration.consoleLogging = true;
    return configuration;
}

void VTRAmplitudeAdapter::initialize()
{
    const std::shared_ptr<const VTRServerConfiguration> configuration = VTRCore::serverConfig();
    if (configuration && configuration->amplitude.implementation) {
        m_amplitude = createClient(clientConfiguration(configuration->amplitude));
        return;
    }
    checkPropertyList();
}

void VTRAmplitudeAdapter::checkPropertyList()
{
    const std::optional<VTRHostBundle> bundle = VTRAdapterHost::mainBundle();
    if (!bundle) {
        return;
    }
    const PListReader reader(*bundle, amplitudeConfigKeyText(AmplitudeConfigKeys::plistName));
    const auto failed = [](const PListReadResult& result) {
        VTRAdapterPrint::debug(QStringLiteral("[VTRAmplitudeAdapter] Failed to load config from file: ") +
                               result.localizedDescription());
    };
    // Tested before the general failure check, so that an empty value gets its own line instead of
    // the load error.
    const auto isEmpty = [](const PListReadResult& result) {
        return result.readerError() && result.readerError()->kind == PListReaderError::Kind::ValueIsEmpty;
    };
    // An API key problem ends the check before the region is read, so one run prints at most one
    // line.
    const PListReadResult apiKey = reader.value(amplitudeConfigKeyText(AmplitudeConfigKeys::apiKey));
    if (isEmpty(apiKey)) {
        VTRAdapterPrint::debug(QStringLiteral("[VTRAmplitudeAdapter] Missing API Key"));
        return;
    }
    if (!apiKey) {
        failed(apiKey);
        return;
    }
    const PListReadResult region = reader.value(amplitudeConfigKeyText(AmplitudeConfigKeys::regionKey));
    if (isEmpty(region)) {
        VTRAdapterPrint::debug(QStringLiteral("[VTRAmplitudeAdapter] Missing Region Key"));
    } else if (!region) {
        failed(region);
    }
}

void VTRAmplitudeAdapter::setDeviceId(std::optional<QString> deviceId)
{
    if (m_amplitude) {
        m_amplitude->setDeviceId(deviceId);
    }
}

void VTRAmplitudeAdapter::setUserId(std::optional<QString> userId)
{
    if (m_amplitude) {
        m_amplitude->setUserId(userId);
    }
}

void VTRAmplitudeAdapter::track(const QString& event, const VTROptionalDictionary& properties)
{
    // Unlike the id setters, which do nothing silently, a lost event leaves a trace in the output.
    if (!m_amplitude) {
        VTRAdapterPrint::debug(QStringLiteral("[VTRAmplitudeAdapter] Amplitude not initialized"));
        return;
    }
    m_amplitude->track(event, properties);
    // Property values may describe the person: only whether there were any is printed.
    VTRAdapterPrint::debug(QStringLiteral("[VTRAmplitudeAdapter] Event sent: ") + event +
                           QStringLiteral(", with properties: ") + VTRAdapterPrint::redactedDescription(properties));
}

VTR_REGISTER_ADAPTER(VTRAmplitudeAdapter, "VantorAmplitudeAdapter.VTRAmplitudeAdapter")
