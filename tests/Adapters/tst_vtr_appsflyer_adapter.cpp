/*
 * Drives an install-attribution adapter with a recording client and checks what it sends, holds
 * back, delivers and prints. A test publishes a server configuration and calls initialize()
 * through configure(), then calls the adapter and compares the client's recorded calls, the
 * delegate's received links and the console lines. Order matters in many of them: starts and ad
 * revenue given before initialize() are kept and sent later, while events go straight through. In
 * the other direction, attribution results are passed into the adapter as callbacks and come out
 * as link parameters at a delegate. Client and pending work are class-wide, so they are reset
 * around every test.
 */
#include "RecordingClients.h"
#include "VTRAppsflyerAdapter.h"
#include "VTRAppsflyerLinkParams.h"
#include "WaitCeiling.h"

#include <QTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

// Lets the type travel through QVariant, which the test data columns rely on. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(AttributionStartResult)
Q_DECLARE_METATYPE(AttributionDeepLinkResult)

namespace {

// Holds the opening quotation mark only; line() adds the closing one.
const QString kPrefix = QStringLiteral("\"[Vantor] [AppsFlyer Adapter]: ");

// Builds a whole expected console line: line("x") gives "[Vantor] [AppsFlyer Adapter]: x" with the
// quotation marks included.
QString line(const QString& text)
{
    return kPrefix + text + u'"';
}

VTRServerConfiguration withAppsFlyer(AppsFlyerConfiguration block)
{
    VTRServerConfiguration configuration;
    configuration.bundleId = QStringLiteral("Tessaro.platewise");
    configuration.appsFlyer = std::move(block);
    return configuration;
}

// A complete, enabled block. Tests about invite links pass another id, or std::nullopt for none,
// and leave the rest as it is.
AppsFlyerConfiguration switchedOn(std::optional<QString> oneLinkID = QStringLiteral("inv1"))
{
    return AppsFlyerConfiguration{true, QStringLiteral("dev-key-1234"), QStringLiteral("id123456789"),
                                  std::move(oneLinkID)};
}

// Keeps the delivered parameters alive after the callback has returned, so a test can read them at
// its end.
class RecordingLinksDelegate final : public VTRDynamicLinksDelegate
{
public:
    void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams> params) override
    {
        received.append(std::move(params));
    }
    QList<std::shared_ptr<const VTRDynamicLinkParams>> received;
};

} // namespace

// The install-attribution adapter over a recording client.
class AppsflyerAdapterTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdapterHostRig> m_host;
    std::shared_ptr<RecordingAttributionClient> m_client;
    // Shared ownership is needed because the client refers to its delegate weakly; a test locks
    // that reference to see that it is this adapter.
    std::shared_ptr<VTRAppsflyerAdapter> m_adapter;

    QStringList printed() const { return m_host->console.lines(); }

    // Without a block no server configuration is published, which is the "no document" case. The
    // delegate is passed as a plain pointer, so the caller must keep it alive while the adapter
    // may use it.
    void configure(std::optional<AppsFlyerConfiguration> block, VTRDynamicLinksDelegate* delegate = nullptr)
    {
        if (block) {
            VTRCore::setServerConfig(withAppsFlyer(*block));
        }
        m_adapter->initialize(delegate);
    }

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<AdapterHostRig>();
        m_client = std::make_shared<RecordingAttributionClient>();
        // Pending starts and reports could otherwise leak from one test into the next. The reset
        // comes before the new client is installed and the new adapter is made.
        VTRAppsflyerAdapter::resetForTesting();
        VTRAppsflyerAdapter::setClient(m_client);
        m_adapter = std::make_shared<VTRAppsflyerAdapter>();
    }

    void cleanup()
    {
        // The adapter is released first, while its client and the console rig still exist.
        m_adapter.reset();
        VTRAppsflyerAdapter::setClient(nullptr);
        VTRAppsflyerAdapter::resetForTesting();
        m_host.reset();
    }

    void configurationComesFromTheServerBlockOnly_data()
    {
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("implementation");
        QTest::addColumn<QStringList>("clientCalls");

        const QStringList skipped;
        // The "no document" row ignores its second value, because no block is published at all.
        QTest::newRow("no document") << false << false << skipped;
        QTest::newRow("block switched off") << true << false << skipped;
        // The list is compared in order: keys and ids come first, then the delegate, then the
        // waiting time.
        QTest::newRow("block switched on")
            << true << true
            << QStringList{QStringLiteral("devKey dev-key-1234"), QStringLiteral("appID id123456789"),
                           QStringLiteral("oneLinkID inv1"), QStringLiteral("delegate"),
                           QStringLiteral("waitForATT 60")};
    }
    void configurationComesFromTheServerBlockOnly()
    {
        QFETCH(bool, document);
        QFETCH(bool, implementation);
        QFETCH(QStringList, clientCalls);
        // Info.plist keys never configure the client.
        m_host->bundle.set(QStringLiteral("AppsFlyerDevKey"), QStringLiteral("plist-key"));

        // The block is complete even when switched off, so the flag alone makes the difference
        // between the two rows with a document.
        AppsFlyerConfiguration block = switchedOn();
        block.implementation = implementation;
        configure(document ? std::optional(block) : std::nullopt);

        QCOMPARE(m_client->calls, clientCalls);
        // The skip line and the client calls exclude each other: the line must be printed exactly
        // when the client was left alone.
        const bool skippedLine = printed().contains(
            line(QStringLiteral("AppsFlyer not enabled in remote configuration — initialization skipped.")));
        QCOMPARE(skippedLine, clientCalls.isEmpty());
        if (!clientCalls.isEmpty()) {
            // The cast turns the adapter into its delegate interface, so both sides of the
            // comparison have the same pointer type.
            QCOMPARE(m_client->delegate.lock().get(), static_cast<AttributionClientDelegate*>(m_adapter.get()));
        }
    }

    // A missing id must reach the client as an explicit call without a value. Leaving the call out
    // would keep whatever id the client had.
    void anAbsentInviteLinkIdIsCleared()
    {
        configure(switchedOn(std::nullopt));
        QVERIFY(m_client->calls.contains(QStringLiteral("oneLinkID nil")));
    }

    void startsWaitForConfigurationAndOnlyTheLastIdIsUsed()
    {
        // waitFor() returns although nothing is configured yet, so a deferred start finishes at
        // once instead of waiting for initialize().
        QCoro::waitFor(m_adapter->start(QStringLiteral("first-id")));
        QCoro::waitFor(m_adapter->start(QStringLiteral("second-id")));
        // Both starts report that they were deferred, but they share one place: the second id
        // replaces the first, and a single flush follows.
        QCOMPARE(printed().count(line(QStringLiteral("start() called before initialize(); deferred."))), 2);
        QVERIFY(m_client->calls.isEmpty());

        configure(switchedOn());

        QCOMPARE(printed().count(line(QStringLiteral("Flushing deferred start()."))), 1);
        // The flushed start may still be running when initialize() returns, so the count is polled
        // while the event loop turns.
        QTRY_COMPARE_WITH_TIMEOUT(m_client->calls.count(QStringLiteral("start")), 1, WaitCeiling::kMs);
        QVERIFY(m_client->calls.contains(QStringLiteral("customerUserID second-id")));
        QVERIFY(!m_client->calls.contains(QStringLiteral("customerUserID first-id")));
    }

    // A configuration that is not switched on must neither flush the waiting start nor discard it;
    // the later enabled one still sends it once.
    void aSwitchedOffConfigurationKeepsStartsDeferred()
    {
        QCoro::waitFor(m_adapter->start(QStringLiteral("device-1")));
        configure(AppsFlyerConfiguration{});
        QVERIFY(!printed().contains(line(QStringLiteral("Flushing deferred start()."))));
        configure(switchedOn());
        QTRY_COMPARE_WITH_TIMEOUT(m_client->calls.count(QStringLiteral("start")), 1, WaitCeiling::kMs);
    }

    // The success row carries a marker value that must not reach the console; the failure row has
    // no response and an error text, which may be printed.
    void startReportsTheOutcomeWithoutPrintingAttributionData_data()
    {
        QTest::addColumn<AttributionStartResult>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success") << AttributionStartResult{QVariantMap{{QStringLiteral("media_source"),
                                                                        QStringLiteral("campaign-secret")}},
                                                           {}}
                                 << line(QStringLiteral("AppsFlyer initialized — response: <redacted>"));
        QTest::newRow("failure") << AttributionStartResult{std::nullopt, QStringLiteral("offline")}
                                 << line(QStringLiteral("Failed to start AppsFlyer: offline"));
    }
    void startReportsTheOutcomeWithoutPrintingAttributionData()
    {
        QFETCH(AttributionStartResult, result);
        QFETCH(QString, expected);
        // The client answers with this result, so it has to be set before start() is called.
        m_client->startResult = result;
        configure(switchedOn());
        QCoro::waitFor(m_adapter->start(QStringLiteral("device-1")));
        QVERIFY2(printed().contains(expected), qPrintable(printed().join(u'\n')));
        // Joining the lines searches the whole output, so the marker is found wherever it might be
        // printed.
        QVERIFY(!printed().join(u'\n').contains(QStringLiteral("campaign-secret")));
    }

    // Three reports with different networks show that the order is kept and that the network is
    // translated to the client's number: googleAdMob to 1, directMonetization to 14 and unity to
    // 11.
    void adRevenueWaitsForConfigurationInOrder()
    {
        m_adapter->logAdRevenue(QStringLiteral("net-a"), VTRAdMediationNetwork::googleAdMob, 0.25,
                                QStringLiteral("USD"), std::nullopt);
        m_adapter->logAdRevenue(QStringLiteral("net-b"), VTRAdMediationNetwork::directMonetization, 1.0,
                                QStringLiteral("EUR"), QVariantMap{{QStringLiteral("placement"), 3}});
        m_adapter->logAdRevenue(QStringLiteral("net-c"), VTRAdMediationNetwork::unity, 2.5, QStringLiteral("GBP"),
                                std::nullopt);
        // Held reports are silent: nothing is sent and no line says that they wait.
        QVERIFY(m_client->adRevenue.isEmpty());
        QVERIFY(printed().isEmpty());

        configure(switchedOn());

        QCOMPARE(m_client->adRevenue.size(), 3);
        QCOMPARE(m_client->adRevenue[0].first,
                 (AttributionAdRevenue{QStringLiteral("net-a"), 1, QStringLiteral("USD"), 0.25}));
        QCOMPARE(m_client->adRevenue[1].first,
                 (AttributionAdRevenue{QStringLiteral("net-b"), 14, QStringLiteral("EUR"), 1.0}));
        // Additional parameters keep their keys: no prefix.
        QCOMPARE(m_client->adRevenue[1].second, VTROptionalDictionary(QVariantMap{{QStringLiteral("placement"), 3}}));
        QCOMPARE(m_client->adRevenue[2].first.mediationNetwork, 11);
        // Amounts print with at least one decimal, so 1.0 stays "1.0" and 0.25 keeps both digits.
        QStringList expected{line(QStringLiteral("AdRevenue reported — 0.25 USD via net-a")),
                             line(QStringLiteral("AdRevenue reported — 1.0 EUR via net-b")),
                             line(QStringLiteral("AdRevenue reported — 2.5 GBP via net-c"))};
        // Only the last three lines count here, since initialize() may print others before the
        // held reports are sent.
        QCOMPARE(printed().mid(printed().size() - 3), expected);
    }

    // Sends two reports more than can be held. With a limit of 500 those are net-0 to net-501;
    // net-500 and net-501 are dropped, and the drop is announced once, not twice.
    void heldAdRevenueIsCappedWithOneLine()
    {
        for (int i = 0; i < VTRAppsflyerAdapter::kMaxPendingAdRevenue + 2; ++i) {
            m_adapter->logAdRevenue(QStringLiteral("net-%1").arg(i), VTRAdMediationNetwork::fyber, 1.0,
                                    QStringLiteral("USD"), std::nullopt);
        }
        const QString dropLine =
            line(QStringLiteral("Ad revenue held before initialize() is full; dropping further reports."));
        QCOMPARE(printed(), QStringList{dropLine});

        configure(switchedOn());
        QCOMPARE(m_client->adRevenue.size(), VTRAppsflyerAdapter::kMaxPendingAdRevenue);
        QCOMPARE(m_client->adRevenue.first().first.monetizationNetwork, QStringLiteral("net-0"));
        // The oldest reports are kept and the newest refused. The name is written out for a limit
        // of 500, so changing the constant means changing this text too.
        QCOMPARE(m_client->adRevenue.last().first.monetizationNetwork, QStringLiteral("net-499"));
    }

    // The af_ prefix is added to the event name and to the top-level keys of its values, unless it
    // is already there.
    void eventsGetThePrefixAndAreNeverHeld_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<VTROptionalDictionary>("values");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<VTROptionalDictionary>("sentValues");

        QTest::newRow("plain name, no values") << QStringLiteral("login") << VTROptionalDictionary()
                                               << QStringLiteral("af_login") << VTROptionalDictionary();
        QTest::newRow("prefixed name unchanged") << QStringLiteral("af_purchase") << VTROptionalDictionary()
                                                 << QStringLiteral("af_purchase") << VTROptionalDictionary();
        // One key of each kind: calories becomes af_calories, while af_revenue does not turn into
        // af_af_revenue. The values themselves stay unchanged.
        QTest::newRow("keys prefixed once") << QStringLiteral("meal")
                                            << VTROptionalDictionary(QVariantMap{{QStringLiteral("calories"), 420},
                                                                                 {QStringLiteral("af_revenue"), 1.5}})
                                            << QStringLiteral("af_meal")
                                            << VTROptionalDictionary(QVariantMap{{QStringLiteral("af_calories"), 420},
                                                                                 {QStringLiteral("af_revenue"), 1.5}});
        // An empty dictionary and an absent one are different inputs and must stay different on
        // the way to the client.
        QTest::newRow("empty values stay given") << QStringLiteral("x") << VTROptionalDictionary(QVariantMap())
                                                 << QStringLiteral("af_x") << VTROptionalDictionary(QVariantMap());
    }
    void eventsGetThePrefixAndAreNeverHeld()
    {
        QFETCH(QString, name);
        QFETCH(VTROptionalDictionary, values);
        QFETCH(QString, sentName);
        QFETCH(VTROptionalDictionary, sentValues);
        // Not configured: events still reach the client.
        m_adapter->track(name, values);
        QCOMPARE(m_client->events.size(), 1);
        QCOMPARE(m_client->events[0].first, sentName);
        QCOMPARE(m_client->events[0].second, sentValues);
    }

    // Packing turns all parameters into one JSON text under a single key. Values that JSON cannot
    // express are left out without making the rest fail.
    void packingKeepsWhatJsonCanHold()
    {
        // Covers a URL, a nested map, a list with an infinite number, a NaN and a float. The float
        // is 0.5 because binary floating point holds it exactly, so it can be compared without a
        // tolerance.
        const QVariantMap params{
            {QStringLiteral("link"), QUrl(QStringLiteral("https://platewise.example/invite?code=7"))},
            {QStringLiteral("nested"),
             QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}}},
            {QStringLiteral("list"), QVariantList{1, std::numeric_limits<double>::infinity(), QStringLiteral("y")}},
            {QStringLiteral("nan"), std::nan("")},
            {QStringLiteral("small"), 0.5F},
        };
        const QVariantMap packed = VTRAppsflyerLinkParams::pack(params);
        QCOMPARE(packed.keys(), QStringList{QStringLiteral("deep_link_value")});
        // The text is parsed back before comparing, so the checks do not depend on the order of
        // its keys.
        const QJsonObject json =
            QJsonDocument::fromJson(packed.value(QStringLiteral("deep_link_value")).toString().toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("link")).toString(),
                 QStringLiteral("https://platewise.example/invite?code=7"));
        QCOMPARE(json.value(QStringLiteral("nested")).toObject(),
                 (QJsonObject{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}}));
        // The infinite element disappears and the list closes up: three elements become two, and
        // "y" moves from index 2 to index 1.
        QCOMPARE(json.value(QStringLiteral("list")).toArray(), (QJsonArray{1, QStringLiteral("y")}));
        // In a map the whole entry goes, so the key is missing and not present with null.
        QVERIFY(!json.contains(QStringLiteral("nan")));
        QCOMPARE(json.value(QStringLiteral("small")).toDouble(), 0.5);
    }

    void inviteLinksCarryThePackedParameters()
    {
        configure(switchedOn());
        m_client->generatedUrl = QUrl(QStringLiteral("https://platewise.onelink.me/inv1/abc"));
        // The outer optional tells whether the callback ran, the inner one whether it got a link.
        // A single optional could not tell "not called" from "called without a link".
        std::optional<std::optional<QString>> answer;
        m_adapter->generateDynamicLink(QStringLiteral("Alice"), QStringLiteral("user-7"),
                                       QVariantMap{{QStringLiteral("screen"), QStringLiteral("invite")}},
                                       [&](std::optional<QString> link) { answer = link; });
        // The answer is read directly after the call, which works because the recording client
        // leads to the callback before generateDynamicLink() returns.
        QCOMPARE(answer, std::optional(std::optional(QStringLiteral("https://platewise.onelink.me/inv1/abc"))));
        QCOMPARE(m_client->inviteLinks.size(), 1);
        const AttributionInviteLink& link = m_client->inviteLinks[0];
        QCOMPARE(link.appID, std::optional(QStringLiteral("id123456789")));
        QCOMPARE(link.referrerName, QStringLiteral("Alice"));
        // The one user id given above fills both the customer id and the referrer UID.
        QCOMPARE(link.referrerCustomerId, QStringLiteral("user-7"));
        QCOMPARE(link.referrerUID, QStringLiteral("user-7"));
        // The parameters arrive packed as compact JSON text, without spaces, under the key that
        // decodeDeepLinkValue() input is taken from.
        QCOMPARE(link.customParameters,
                 (QVariantMap{{QStringLiteral("deep_link_value"), QStringLiteral("{\"screen\":\"invite\"}")}}));
    }

    // An empty id counts as absent: both rows expect the same refusal.
    void inviteLinkWithoutTemplateAnswersNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("oneLinkID");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional(QString());
    }
    void inviteLinkWithoutTemplateAnswersNothing()
    {
        QFETCH(std::optional<QString>, oneLinkID);
        configure(switchedOn(oneLinkID));
        std::optional<std::optional<QString>> answer;
        m_adapter->generateDynamicLink(QStringLiteral("A"), QStringLiteral("1"), std::nullopt,
                                       [&](std::optional<QString> link) { answer = link; });
        // The callback must run even when no link can be made, or a caller would wait without end.
        // It then gets no value, and the client is not asked.
        QVERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
        QVERIFY(m_client->inviteLinks.isEmpty());
        QVERIFY(printed().contains(line(QStringLiteral("Unable to generate OneLink. Missing appInviteOneLinkID."))));
    }

    // Text is accepted as plain or percent-encoded JSON, but the result must be an object. Other
    // input gives no value instead of an empty map.
    void deepLinkValueDecoding_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<QVariantMap>>("expected");
        const QVariantMap object{{QStringLiteral("screen"), QStringLiteral("meal")}};
        QTest::newRow("plain JSON") << QVariant(QStringLiteral("{\"screen\":\"meal\"}")) << std::optional(object);
        // Decoding turns %7B into an opening brace, %22 into a quotation mark and %3A into a
        // colon, which yields the text of the row above.
        QTest::newRow("percent-encoded JSON")
            << QVariant(QStringLiteral("%7B%22screen%22%3A%22meal%22%7D")) << std::optional(object);
        // Valid JSON is not enough: an array has no named parameters to return.
        QTest::newRow("JSON that is not an object")
            << QVariant(QStringLiteral("[1,2]")) << std::optional<QVariantMap>();
        QTest::newRow("not JSON") << QVariant(QStringLiteral("meal")) << std::optional<QVariantMap>();
        QTest::newRow("broken percent-encoding") << QVariant(QStringLiteral("%7B%zz")) << std::optional<QVariantMap>();
        QTest::newRow("empty") << QVariant(QString()) << std::optional<QVariantMap>();
        // A value that is not text gives nothing, although 7 could be converted to a string.
        QTest::newRow("a number") << QVariant(7) << std::optional<QVariantMap>();
        QTest::newRow("missing") << QVariant() << std::optional<QVariantMap>();
    }
    void deepLinkValueDecoding()
    {
        QFETCH(QVariant, value);
        QFETCH(std::optional<QVariantMap>, expected);
        QCOMPARE(VTRAppsflyerLinkParams::decodeDeepLinkValue(value), expected);
    }

    // The rows settle which entry supplies the link: af_dp wins over base_deeplink, an empty af_dp
    // is passed over for baseDeeplink, and with none of them the data is still delivered, without
    // a URL.
    void attributionDataReachesTheDelegate_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<bool>("conversion"); // conversion data (deferred) or app-open attribution
        QTest::addColumn<QString>("deeplink");
        QTest::addColumn<bool>("hasUrl");

        const QString value = QStringLiteral("{\"screen\":\"meal\"}");
        QTest::newRow("conversion data without a base link")
            << QVariantMap{{QStringLiteral("deep_link_value"), value}} << true << QString() << false;
        QTest::newRow("app open with af_dp")
            << QVariantMap{{QStringLiteral("deep_link_value"), value},
                           {QStringLiteral("af_dp"), QStringLiteral("platewise://meal")},
                           {QStringLiteral("base_deeplink"), QStringLiteral("platewise://other")}}
            << false << QStringLiteral("platewise://meal") << true;
        QTest::newRow("empty af_dp falls through")
            << QVariantMap{{QStringLiteral("deep_link_value"), value},
                           {QStringLiteral("af_dp"), QString()},
                           {QStringLiteral("baseDeeplink"), QStringLiteral("platewise://b")}}
            << true << QStringLiteral("platewise://b") << true;
    }
    void attributionDataReachesTheDelegate()
    {
        QFETCH(QVariantMap, data);
        QFETCH(bool, conversion);
        QFETCH(QString, deeplink);
        QFETCH(bool, hasUrl);
        auto delegate = std::make_shared<RecordingLinksDelegate>();
        // The delegate is registered centrally and also handed to initialize(). The local shared
        // pointer keeps it alive until the assertions are done.
        VTRCore::setDynamicLinksDelegate(delegate);
        configure(switchedOn(), delegate.get());

        if (conversion) {
            m_adapter->onConversionDataSuccess(data);
        } else {
            m_adapter->onAppOpenAttribution(data);
        }
        QCOMPARE(delegate->received.size(), 1);
        const VTRDynamicLinkParams& params = *delegate->received[0];
        QCOMPARE(params.deeplink(), deeplink);
        QCOMPARE(params.url().has_value(), hasUrl);
        // Conversion data is marked as deferred, app-open attribution is not.
        QCOMPARE(params.isDeferred(), conversion);
        // The passthrough keeps the original text, while the URL parameters hold the same text
        // decoded into a map.
        QCOMPARE(params.passthrough(), std::optional(QStringLiteral("{\"screen\":\"meal\"}")));
        QCOMPARE(params.urlParameters(), (QVariantMap{{QStringLiteral("screen"), QStringLiteral("meal")}}));
        // Attribution data is never printed.
        const QString expected = conversion ? line(QStringLiteral("Conversion data: <redacted>"))
                                            : line(QStringLiteral("App open attribution: <redacted>"));
        QVERIFY(printed().contains(expected));
        // The word occurs in the deep link value of all rows, so it serves as the marker for
        // leaked attribution data.
        QVERIFY(!printed().join(u'\n').contains(QStringLiteral("meal")));
    }

    void resolvedDeepLinks_data()
    {
        QTest::addColumn<AttributionDeepLinkResult>("result");
        QTest::addColumn<bool>("delivered");

        // The value is carried by the link itself and is missing from its map, so delivery with a
        // passthrough proves that the separate field is used. The final true is what isDeferred()
        // reports later.
        AttributionDeepLink withValueOnly{QVariantMap{{QStringLiteral("af_dp"), QStringLiteral("platewise://x")}},
                                          QStringLiteral("{\"k\":1}"), true};
        QTest::newRow("found, value only on the link")
            << AttributionDeepLinkResult{AttributionDeepLinkResult::Status::Found, withValueOnly} << true;
        // This row and the next carry the same usable link as the first, so the status alone must
        // stop the delivery.
        QTest::newRow("not found") << AttributionDeepLinkResult{AttributionDeepLinkResult::Status::NotFound,
                                                                withValueOnly}
                                   << false;
        QTest::newRow("failure") << AttributionDeepLinkResult{AttributionDeepLinkResult::Status::Failure, withValueOnly}
                                 << false;
        // A found status without a link has nothing to deliver and must be ignored.
        QTest::newRow("found without a link")
            << AttributionDeepLinkResult{AttributionDeepLinkResult::Status::Found, std::nullopt} << false;
    }
    void resolvedDeepLinks()
    {
        QFETCH(AttributionDeepLinkResult, result);
        QFETCH(bool, delivered);
        auto delegate = std::make_shared<RecordingLinksDelegate>();
        VTRCore::setDynamicLinksDelegate(delegate);
        configure(switchedOn(), delegate.get());
        // initialize() may already have printed lines, so the count is taken afterwards; resolving
        // a link must add none, whatever the outcome.
        const int linesBefore = printed().size();

        m_adapter->didResolveDeepLink(result);

        QCOMPARE(delegate->received.size(), delivered ? 1 : 0);
        QCOMPARE(printed().size(), linesBefore);
        if (delivered) {
            QCOMPARE(delegate->received[0]->passthrough(), std::optional(QStringLiteral("{\"k\":1}")));
            QVERIFY(delegate->received[0]->isDeferred());
        }
    }

    void attributionDataBeforeConfigurationIsDropped()
    {
        // The redacted line is printed even without configuration, and it must be the only one:
        // dropping the data is not announced.
        m_adapter->onConversionDataSuccess(QVariantMap{{QStringLiteral("deep_link_value"), QStringLiteral("{}")}});
        QCOMPARE(printed(), QStringList{line(QStringLiteral("Conversion data: <redacted>"))});
    }

    // These lines carry another prefix and no surrounding quotation marks, so they are written out
    // instead of being built with line().
    void attributionTokenIsNeverPrinted_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("token") << std::optional(QStringLiteral("tok-abcdefghijklmnopqrstuvwxyz-0123456789-secret"))
                               << QStringLiteral("[VTRAppsflyerAdapter] AdServices token: <redacted>");
        QTest::newRow("error") << std::optional<QString>()
                               << QStringLiteral("[VTRAppsflyerAdapter] AdServices error: not here");
    }
    void attributionTokenIsNeverPrinted()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, expected);
        m_client->token = token;
        // The error text is set for both rows. It may appear only when there is no token, which
        // shows that a present token takes precedence.
        m_client->tokenError = QStringLiteral("not here");
        m_adapter->checkAttributionToken();
        QCOMPARE(printed(), QStringList{expected});
    }

    // No configuration is published here: URLs and activities are passed on at once, like events,
    // and are not held for initialize(). The full list also shows that the client gets no other
    // calls.
    void urlsAndActivitiesGoToTheClient()
    {
        m_adapter->handleOpenUrl(QUrl(QStringLiteral("platewise://open")), std::nullopt);
        m_adapter->continueUserActivity(VTRUserActivity{QStringLiteral("browsing"), QUrl(), {}});
        QCOMPARE(m_client->calls,
                 (QStringList{QStringLiteral("openUrl platewise://open"), QStringLiteral("activity browsing")}));
    }
};

QTEST_GUILESS_MAIN(AppsflyerAdapterTest)
#include "tst_vtr_appsflyer_adapter.moc"
