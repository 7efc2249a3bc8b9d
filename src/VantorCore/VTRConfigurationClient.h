#pragma once

#include "VTRServerConfiguration.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class AppBundle;
class Decrypting;
class QNetworkAccessManager;

// Something that gives the configuration of this app, and never fails: on any trouble it gives
// VTRServerConfiguration::empty().
class ServerConfigProvider
{
public:
    virtual ~ServerConfigProvider() = default;
    virtual QCoro::Task<VTRServerConfiguration> fetch() = 0;
};

// Asks the maker's configuration service which outside services this app may start and with which credentials:
// one GET of <base address>/api/public/config?bundle_id=<bundle identifier>&os=ios per fetch(), no retry, nothing
// cached. The answer is read strictly and its credentials deciphered block by block; whatever fails is written to
// the log once and answered with the empty configuration. Runs on the thread of the network manager.
class ServerConfigService final : public ServerConfigProvider
{
public:
    // Qt sets no limit of its own; a stalled answer gives up after this long without data.
    static constexpr std::chrono::milliseconds kTransferTimeout{std::chrono::seconds(60)};
    // A configuration document is a few kilobytes; an answer past this size is given up as a failed request.
    static constexpr qint64 kMaxDocumentBytes = qint64(1) << 20; // 1 MiB

    // The Info.plist key of the service's base address (an origin such as "https://config.example.com").
    static QString baseAddressSettingName();

    // The request URL for a base address and a bundle identifier, or nullopt when the base address is not an https
    // URL with a host (plain http is accepted for this machine only) and without user, query or fragment. The
    // identifier is percent-encoded, "+" included.
    static std::optional<QUrl> requestUrl(const QString& baseAddress, const QString& bundleIdentifier);

    // Reads the bundle identifier and the base address from `bundle` on every fetch. The network manager, the bundle
    // and the decryptor must outlive the service, and the service every fetch it started. Tests shorten
    // `transferTimeout`.
    ServerConfigService(QNetworkAccessManager& network, const AppBundle& bundle, const Decrypting& decryptor,
                        std::chrono::milliseconds transferTimeout = kTransferTimeout);

    QCoro::Task<VTRServerConfiguration> fetch() override;

private:
    QNetworkAccessManager& m_network;
    const AppBundle& m_bundle;
    const Decrypting& m_decryptor;
    std::chrono::milliseconds m_transferTimeout;
};
