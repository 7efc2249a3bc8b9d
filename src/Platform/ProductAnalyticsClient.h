#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <optional>

class AppBundle;
class Clock;
class Console;
class QNetworkAccessManager;

// How the product-analytics client is set up.
struct ProductAnalyticsConfig
{
    enum class PersonProfiles
    {
        Always,         // a person profile is processed for every event, anonymous or identified
        IdentifiedOnly, // the client's default
        Never,
    };

    QString projectKey; // three lower-case letters, "_", then 43 letters and digits (47 characters)
    QUrl host;          // https, or http on a loopback host
    bool debugLogging = false;
    int flushAt = 20; // events held before they are sent together; 1 sends each at once
    PersonProfiles personProfiles = PersonProfiles::IdentifiedOnly;

    static bool isValidProjectKey(const QString& key);
    // Null when the key does not have the shape above or the host is not https / loopback http; *error says why.
    static std::optional<ProductAnalyticsConfig> validated(ProductAnalyticsConfig config, QString* error = nullptr);
};

// The Info.plist keys that hold the build's product-analytics settings.
namespace ProductAnalyticsKeys {
inline constexpr char projectKey[] = "PRODUCT_ANALYTICS_KEY";
inline constexpr char host[] = "PRODUCT_ANALYTICS_HOST";
} // namespace ProductAnalyticsKeys

// The product-analytics client: named events with properties, sent to the configured host. Nothing is sent before
// setUp() or after optOut(); such events are dropped. capture() never blocks and never reports failure to the
// caller.
class ProductAnalyticsClient
{
public:
    virtual ~ProductAnalyticsClient() = default;

    // Starts sending with this configuration. An invalid configuration is refused (false, with a console line) and
    // leaves the client as it was.
    virtual bool setUp(const ProductAnalyticsConfig& config) = 0;
    // Stops sending for the rest of the process and drops any held events. setUp() does not undo it.
    virtual void optOut() = 0;
    virtual void capture(const QString& event, const QVariantMap& properties = {}) = 0;

    virtual bool isSetUp() const = 0;
    virtual bool isOptedOut() const = 0;
};

// Sends events over HTTP with our own small format:
//
//   POST <host>/capture/
//   Content-Type: application/json
//   {"api_key": "<project key>",
//    "batch": [{"event": "<name>", "distinct_id": "<anonymous id>", "timestamp": "<ISO 8601 UTC, ms>",
//               "properties": {<the caller's properties>, "$process_person_profile": true|false}}, ...]}
//
// The batch holds flushAt events (or fewer when flush() is called). Any 2xx status is success; a failed send is
// dropped, with a console line when debug logging is on. The anonymous id is made anew for each process.
// "$process_person_profile" is true for PersonProfiles::Always, false for Never; IdentifiedOnly leaves it out
// (there is no identify call, so the person stays anonymous). Console lines name events, never their properties.
class HttpProductAnalyticsClient final : public QObject, public ProductAnalyticsClient
{
    Q_OBJECT

public:
    HttpProductAnalyticsClient(QNetworkAccessManager& network, Clock& clock, Console& console,
                               QObject* parent = nullptr);

    bool setUp(const ProductAnalyticsConfig& config) override;
    void optOut() override;
    void capture(const QString& event, const QVariantMap& properties = {}) override;

    bool isSetUp() const override { return m_config.has_value(); }
    bool isOptedOut() const override { return m_optedOut; }

    // Sends the held events now.
    void flush();
    int heldCount() const { return static_cast<int>(m_held.size()); }
    // Events not yet answered by the host.
    int sendsInFlight() const { return m_inFlight; }

    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    QString distinctId() const { return m_distinctId; }

    // At most this many events are held; further ones are dropped.
    static constexpr int maxHeld = 500;

Q_SIGNALS:
    // After each send is answered or has failed (for tests and debug builds).
    void sendFinished(bool ok);

private:
    struct HeldEvent
    {
        QString event;
        QVariantMap properties;
        QString timestamp;
    };

    QNetworkAccessManager& m_network;
    Clock& m_clock;
    Console& m_console;
    std::optional<ProductAnalyticsConfig> m_config;
    bool m_optedOut = false;
    QList<HeldEvent> m_held;
    int m_inFlight = 0;
    std::chrono::milliseconds m_transferTimeout{std::chrono::seconds(30)};
    QString m_distinctId;
};
