#pragma once

// A host app for the VTRCore tests: over the rig's captured log, bundle, defaults and clock, the other platform fakes
// VTRCore::install() takes, a loopback configuration service serving the fixture document and recording adapters in
// every wrapper's slot. One per test function; its destructor forgets Vantor's process-wide state again.

#include "FakeAppLifecycle.h"
#include "FakeTrackingAuthorization.h"
#include "KeychainWorker.h"
#include "LoopbackPeer.h"
#include "MemorySecureStore.h"
#include "RecordingHaptics.h"
#include "RecordingPresenter.h"
#include "RecordingUrlOpener.h"
#include "VTRConfigurationClient.h"
#include "VTRCore.h"
#include "VTRFieldDecryption.h"
#include "VantorTestRig.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <QNetworkAccessManager>

#include <memory>

class VTRCoreTestHost : public VantorTestRig
{
public:
    static constexpr char configPath[] = "/api/public/config";

    VTRCoreTestHost()
    {
        bundle.set(QStringLiteral("CFBundleIdentifier"), QStringLiteral("Tessaro.platewise"));
        bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0"));
        bundle.set(QString::fromLatin1(VTRTrackingPermissionService::usageDescriptionInfoKey),
                   QStringLiteral("Lets us measure which campaigns bring people to the app."));
        bundle.set(Decryptor::keySettingName(), ConfigFixture::keySetting());
        bundle.set(ServerConfigService::baseAddressSettingName(), peer.baseUrlString());
        peer.on("GET", configPath, PeerReply::json(200, ConfigFixture::sealedFixture()));

        // Linking finds no adapter class in a test program (none is registered), so set-up leaves these installed.
        installRecordingAdapters(journal);
        // As in the app: no consent-management adapter, so set-up does not wait for consent.
        VTRConsentService::setShared(nullptr);
    }

    ~VTRCoreTestHost() { VTRCore::resetForTesting(); }

    VTRCoreTestHost(const VTRCoreTestHost&) = delete;
    VTRCoreTestHost& operator=(const VTRCoreTestHost&) = delete;

    void install()
    {
        VTRCore::install({defaults, keychainWorker, bundle, clock, lifecycle, authorization, network, urlOpener,
                          presenter, haptics, receiptUrl});
    }

    // The calls one service's adapter received, as "operation(first text argument)".
    QStringList callsOf(const QString& service) const
    {
        QStringList calls;
        for (const RecordedCall& call : journal->callsOf(service)) {
            calls.append(call.summary().mid(service.size() + 1));
        }
        return calls;
    }

    // Every call so far, as "Service.operation(first text argument)".
    QStringList allCalls() const { return journal->summaries(); }

    // The first recorded call of `service` to `operation` with `name` as first argument.
    std::optional<RecordedCall> findCall(const QString& service, const QString& operation, const QString& name) const
    {
        for (const RecordedCall& call : journal->callsOf(service)) {
            if (call.operation == operation && !call.arguments.isEmpty() && call.arguments.first() == name) {
                return call;
            }
        }
        return std::nullopt;
    }

    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    LoopbackPeer peer;
    MemorySecureStore keychain;
    KeychainWorker keychainWorker{keychain};
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    FakeTrackingAuthorization authorization;
    QNetworkAccessManager network;
    RecordingUrlOpener urlOpener;
    RecordingPresenter presenter;
    RecordingHaptics haptics;
    std::optional<QUrl> receiptUrl; // set before install() for a tester build
};
