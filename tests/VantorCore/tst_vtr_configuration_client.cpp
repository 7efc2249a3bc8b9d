// The configuration client against a loopback configuration service that serves documents sealed the way the real
// service seals them: the request it sends, success, every failure giving the empty configuration with its one
// log line, and no retry.

#include "FakeAppBundle.h"
#include "LoopbackPeer.h"
#include "VTRConfigurationClient.h"
#include "VTRFieldDecryption.h"
#include "VTRLog.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using nlohmann::json;

// Lets PeerReply and the milliseconds type travel through QTest::addColumn and QFETCH, which store
// each column value in a QVariant and look it up by its registered type.
Q_DECLARE_METATYPE(PeerReply)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

const std::string kPath = "/api/public/config";

} // namespace

class TestVTRConfigurationClient : public QObject
{
    Q_OBJECT

private:
    // Shared by the test and the installed scope, so a test can still read the captured lines
    // after a fetch has ended.
    std::shared_ptr<VTRCapturingLogSink> m_sink;
    std::optional<VTRScopedLogSink> m_scope;
    // Made anew for each test function, so request counts start from zero and no stubbed answer
    // carries over.
    std::unique_ptr<LoopbackPeer> m_peer;
    FakeAppBundle m_bundle;
    // Built from m_bundle, so m_bundle has to be declared before it. It is made once for the whole
    // test class, while init() and the tests change the settings inside that same bundle object.
    Decryptor m_decryptor{m_bundle};
    QNetworkAccessManager m_network;

    // Builds a service for this one call and runs the event loop until its coroutine ends, so the
    // service outlives its own request. Two calls in one test share the network manager, bundle
    // and decryptor, but not the service object.
    VTRServerConfiguration fetch(std::chrono::milliseconds timeout = ServerConfigService::kTransferTimeout)
    {
        ServerConfigService service(m_network, m_bundle, m_decryptor, timeout);
        return QCoro::waitFor(service.fetch());
    }

    static json sealed(const ConfigFixture::Mutation& mutate = {}) { return ConfigFixture::sealedFixture(mutate); }

    QStringList messages() const { return ConfigFixture::messages(*m_sink); }

private Q_SLOTS:
    // Runs before every test function. The log sink is in place before anything can log, and the
    // peer must exist before the bundle is filled because its address becomes the service address
    // setting. Tests then alter single settings of this working bundle.
    void init()
    {
        m_sink = std::make_shared<VTRCapturingLogSink>();
        m_scope.emplace(m_sink);
        m_peer = std::make_unique<LoopbackPeer>();
        m_bundle = FakeAppBundle({
            {u"CFBundleIdentifier"_s, u"Tessaro.platewise"_s},
            {Decryptor::keySettingName(), ConfigFixture::keySetting()},
            {ServerConfigService::baseAddressSettingName(), m_peer->baseUrlString()},
        });
    }

    void cleanup()
    {
        // Checked while the peer still exists. A request that a test did not prepare for therefore
        // fails that test even if its own checks passed.
        QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
        m_peer.reset();
        // The scope is released before the test drops its own reference to the sink.
        m_scope.reset();
        m_sink.reset();
    }

    void fetchesAndDeciphers()
    {
        // The answer has to be registered before fetch(), because fetch() does not return until
        // the exchange is over.
        m_peer->on("GET", kPath, PeerReply::json(200, sealed()));
        const VTRServerConfiguration configuration = fetch();
        VERIFY_CONFIGURATION(configuration, ConfigFixture::expectedConfiguration());

        const auto requests = m_peer->requests();
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].method, std::string("GET"));
        QCOMPARE(requests[0].path, kPath);
        // Compares the raw query text, so the order of the two parameters and their encoding are
        // fixed along with their values.
        QCOMPARE(requests[0].rawQuery, std::string("bundle_id=Tessaro.platewise&os=ios"));
        QVERIFY(requests[0].body.empty());

        const QList<VTRLogLine> lines = m_sink->lines();
        // The size is compared before lines[0] is read. QCOMPARE leaves the function on a
        // mismatch, so an empty list is never indexed.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].tier, VTRLogTier::Notice);
        QCOMPARE(lines[0].message, u"Server config fetched"_s);
        QVERIFY2(lines[0].prefix.contains(u"fetch"_s), qPrintable(lines[0].prefix));
    }

    // Failures fall into two groups by log message. A status other than 200, or a 200 with no
    // body, is an unexpected response. A 200 whose body cannot be used, or an exchange that does
    // not complete, is a fetch error.
    void failures_data()
    {
        QTest::addColumn<PeerReply>("reply");
        QTest::addColumn<std::chrono::milliseconds>("timeout");
        QTest::addColumn<QString>("message");

        const QString unexpected = u"Unexpected server config response"_s;
        const QString failed = u"Error Fetching Server Config"_s;
        // Rows that expect an answer use the normal time limit, so their outcome comes from the
        // reply and not from the clock.
        const auto full = ServerConfigService::kTransferTimeout;
        // The body is a valid document, so this row fails only because of its status. The 201 row
        // does the same for a success code that is not 200.
        QTest::newRow("500 with a document") << PeerReply::json(500, sealed()) << full << unexpected;
        QTest::newRow("404") << PeerReply::text(404, "not found") << full << unexpected;
        QTest::newRow("201 with a document") << PeerReply::json(201, sealed()) << full << unexpected;
        QTest::newRow("204") << PeerReply::empty(204) << full << unexpected;
        QTest::newRow("200 with an empty body") << PeerReply::empty(200) << full << unexpected;
        QTest::newRow("200 not JSON") << PeerReply::text(200, "<html>maintenance</html>", "text/html") << full
                                      << failed;
        // Dropping one key from an otherwise good document shows that from_cache is required and
        // is not given a default.
        QTest::newRow("200 without from_cache")
            << PeerReply::json(200, sealed([](json& d) { d.erase("from_cache"); })) << full << failed;
        // Here the key is present but its value is empty, which is rejected just as a missing key
        // is.
        QTest::newRow("200 with an empty bundle_id")
            << PeerReply::json(200, sealed([](json& d) { d["bundle_id"] = ""; })) << full << failed;
        // At most the first 200 bytes of the sealed document are handed to the reply, so the JSON
        // breaks off before its end.
        QTest::newRow("200 cut short") << PeerReply::truncated(
                                              200, ConfigFixture::toBytes(sealed()).left(200).toStdString(), 4096)
                                       << full << failed;
        // The one row with a shortened limit: the peer stays silent and the client has to give up
        // after 300 ms. The short limit also switches on the exact text check at the end of
        // failures().
        QTest::newRow("no answer until the timeout")
            << PeerReply::noAnswer() << std::chrono::milliseconds(300ms) << failed;
    }

    void failures()
    {
        QFETCH(PeerReply, reply);
        QFETCH(std::chrono::milliseconds, timeout);
        QFETCH(QString, message);
        m_peer->on("GET", kPath, reply);

        const VTRServerConfiguration configuration = fetch(timeout);
        // The caller gets an ordinary configuration value for each kind of failure, equal to
        // empty(), so it has no error to handle. The cause is found only in the log.
        VERIFY_CONFIGURATION(configuration, VTRServerConfiguration::empty());
        QCOMPARE(m_peer->requestCount(), std::size_t(1)); // no retry

        const QList<VTRLogLine> lines = m_sink->lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].tier, VTRLogTier::Error);
        QCOMPARE(lines[0].message, message);
        // The detail is optional, so its presence is tested first and the lines below may
        // dereference it.
        QVERIFY(lines[0].detail && !lines[0].detail->isEmpty());
        // Qt's network error strings can contain the full request URL. This keeps the query, and
        // with it the bundle identifier, out of the log.
        QVERIFY2(!lines[0].detail->contains(u"bundle_id="_s), qPrintable(*lines[0].detail));
        // Only the timeout row has a limit below the normal one, and only there is the detail
        // wording fixed. The other rows just need some text.
        if (timeout < ServerConfigService::kTransferTimeout) {
            QCOMPARE(*lines[0].detail, u"The request timed out."_s);
        }
    }

    // The document padded with blanks after it, which a JSON reader skips.
    void answerSizeIsCapped_data()
    {
        QTest::addColumn<PeerReply>("reply");
        QTest::addColumn<bool>("accepted");
        const std::string document = ConfigFixture::toBytes(sealed()).toStdString();
        const auto cap = std::size_t(ServerConfigService::kMaxDocumentBytes);
        // Gives a text of exactly the asked size that still parses as the same document. This
        // holds while the document is shorter than the size, since resize() would otherwise cut
        // it.
        const auto padded = [&](std::size_t size) {
            std::string text = document;
            text.resize(size, ' ');
            return text;
        };
        // The limit is inclusive: a body of cap bytes is accepted, and cap + 1 bytes is refused
        // although the extra byte is only a blank.
        QTest::newRow("exactly the cap") << PeerReply::text(200, padded(cap), "application/json") << true;
        QTest::newRow("one byte over") << PeerReply::text(200, padded(cap + 1), "application/json") << false;
        // The whole document arrives in the first piece, followed by two pieces of cap blanks
        // each, so the total is the document plus twice the cap. With no length announced, the
        // limit has to act on the bytes received.
        QTest::newRow("streamed past the cap without a length")
            << PeerReply::chunked(200, {{0ms, document}, {20ms, std::string(cap, ' ')}, {20ms, std::string(cap, ' ')}},
                                  "application/json")
            << false;
    }

    void answerSizeIsCapped()
    {
        QFETCH(PeerReply, reply);
        QFETCH(bool, accepted);
        m_peer->on("GET", kPath, reply);

        const VTRServerConfiguration configuration = fetch();
        QCOMPARE(m_peer->requestCount(), std::size_t(1));
        if (accepted) {
            VERIFY_CONFIGURATION(configuration, ConfigFixture::expectedConfiguration());
            QCOMPARE(messages(), QStringList{u"Server config fetched"_s});
        } else {
            VERIFY_CONFIGURATION(configuration, VTRServerConfiguration::empty());
            const QList<VTRLogLine> lines = m_sink->lines();
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines[0].tier, VTRLogTier::Error);
            QCOMPARE(lines[0].message, u"Error Fetching Server Config"_s);
            // Both oversized rows expect this same detail, so the wording does not depend on
            // whether the size was announced beforehand.
            QCOMPARE(lines[0].detail, std::optional<QString>(u"the answer is larger than %1 bytes"_s.arg(
                                          ServerConfigService::kMaxDocumentBytes)));
        }
    }

    void unreachableService()
    {
        // A second peer is started only to obtain a real local address, then stopped so that
        // nothing listens there. The connection fails at once, without waiting for a time limit.
        LoopbackPeer closed;
        const QString address = closed.baseUrlString();
        closed.stop();
        m_bundle.set(ServerConfigService::baseAddressSettingName(), address);

        VERIFY_CONFIGURATION(fetch(), VTRServerConfiguration::empty());
        QCOMPARE(messages(), QStringList{u"Error Fetching Server Config"_s});
    }

    void undecipherableBlockIsSwitchedOff()
    {
        m_peer->on("GET", kPath,
                   PeerReply::json(200, sealed([](json& d) {
                                       // Only this one field is sealed with a different key, yet
                                       // the expected result clears the whole amplitude block. A
                                       // block is used complete or not at all, and the other
                                       // blocks are untouched.
                                       d["amplitude"]["region"] =
                                           ConfigFixture::seal(u"EU"_s, ConfigFixture::otherKey()).toStdString();
                                   })));
        VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
        expected.amplitude = {};
        VERIFY_CONFIGURATION(fetch(), expected);
        // The order matters: the bad block is reported while the document is being read, and the
        // fetch is still logged as a success afterwards.
        QCOMPARE(messages(), (QStringList{u"Service config block invalid"_s, u"Server config fetched"_s}));
    }

    // Without the configuration key nothing deciphers: every block is off, the rest of the document is used.
    void missingKeySwitchesOffEveryBlock()
    {
        // The decryptor already exists at this point, so the test relies on it noticing a setting
        // removed after it was built.
        m_bundle.remove(Decryptor::keySettingName());
        m_peer->on("GET", kPath, PeerReply::json(200, sealed()));
        VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
        expected.datadog = {};
        expected.amplitude = {};
        expected.singular = {};
        expected.oneSignal = {};
        expected.appsFlyer = {};
        VERIFY_CONFIGURATION(fetch(), expected);
        // One line for each of the five blocks cleared above. A new enciphered block would need
        // both an entry there and a higher count here.
        QCOMPARE(messages().count(u"Service config block invalid"_s), 5);
        for (const VTRLogLine& line : m_sink->lines()) {
            // Lines without a detail pass. Any line that has one must name the missing key as the
            // cause, so an unrelated error cannot hide among the five.
            QVERIFY(!line.detail || line.detail->contains(u"invalidSecretKey"_s));
        }
    }

    void noBundleIdentifierSendsNothing_data()
    {
        // A QVariant column can express three states: an invalid variant means no setting at all,
        // QVariant(QString()) is a setting that holds an empty string, and the number is a setting
        // of the wrong type.
        QTest::addColumn<QVariant>("identifier");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("not text") << QVariant(qint64(7));
    }

    void noBundleIdentifierSendsNothing()
    {
        QFETCH(QVariant, identifier);
        // init() has stored a good identifier, so it is removed first and replaced only when the
        // row supplies a value.
        m_bundle.remove(u"CFBundleIdentifier"_s);
        if (identifier.isValid()) {
            m_bundle.set(u"CFBundleIdentifier"_s, identifier);
        }
        // A good answer is prepared on purpose. If a request did go out it would succeed, and the
        // configuration and count checks would both fail.
        m_peer->on("GET", kPath, PeerReply::json(200, sealed()));
        VERIFY_CONFIGURATION(fetch(), VTRServerConfiguration::empty());
        QCOMPARE(m_peer->requestCount(), std::size_t(0));
        QCOMPARE(messages(), QStringList{u"Error Fetching Server Config: Bundle Identifier is empty"_s});
        QCOMPARE(m_sink->lines().first().tier, VTRLogTier::Error);
    }

    void invalidServiceAddressSendsNothing_data()
    {
        QTest::addColumn<QVariant>("address");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("no scheme") << QVariant(u"config.example.com"_s);
        QTest::newRow("ftp") << QVariant(u"ftp://127.0.0.1"_s);
        QTest::newRow("no host") << QVariant(u"https://"_s);
        QTest::newRow("with a query") << QVariant(u"https://config.example.com/?env=dev"_s);
        QTest::newRow("blank inside") << QVariant(u"https://config example.com"_s);
        QTest::newRow("plain http to another machine") << QVariant(u"http://config.example.com"_s);
        QTest::newRow("with credentials") << QVariant(u"https://user:pw@config.example.com"_s);
    }

    void invalidServiceAddressSendsNothing()
    {
        QFETCH(QVariant, address);
        m_bundle.remove(ServerConfigService::baseAddressSettingName());
        if (address.isValid()) {
            m_bundle.set(ServerConfigService::baseAddressSettingName(), address);
        }
        VERIFY_CONFIGURATION(fetch(), VTRServerConfiguration::empty());
        QCOMPARE(m_peer->requestCount(), std::size_t(0));
        // None of these addresses leads to m_peer, so the message is what separates an address
        // refused beforehand from a transfer that was tried and failed.
        QCOMPARE(messages(),
                 QStringList{u"Error Fetching Server Config: the service address setting is not a valid URL"_s});
    }

    void requestUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("origin") << u"https://config.example.com"_s << u"Tessaro.platewise"_s
                                << u"https://config.example.com/api/public/config?bundle_id=Tessaro.platewise&os=ios"_s;
        // With and without a final slash, the base must join to the path with exactly one slash.
        QTest::newRow("trailing slash") << u"https://config.example.com/"_s << u"a"_s
                                        << u"https://config.example.com/api/public/config?bundle_id=a&os=ios"_s;
        // The port and the path prefix of the base are kept, and the service path is appended
        // after /cfg instead of replacing it.
        QTest::newRow("loopback http with a port and a prefix")
            << u"http://127.0.0.1:9000/cfg"_s << u"a"_s
            << u"http://127.0.0.1:9000/cfg/api/public/config?bundle_id=a&os=ios"_s;
        QTest::newRow("localhost") << u"http://localhost:9000"_s << u"a"_s
                                   << u"http://localhost:9000/api/public/config?bundle_id=a&os=ios"_s;
        // Traced by character: the blank becomes %20, + becomes %2B, & becomes %26, = becomes %3D,
        // / becomes %2F, and é becomes its UTF-8 bytes %C3%A9. The &os=x inside the identifier
        // thus stays part of the value and adds no second parameter.
        QTest::newRow("reserved characters")
            << u"https://c.example.com"_s << u"a b+c&os=x/\u00e9"_s
            << u"https://c.example.com/api/public/config?bundle_id=a%20b%2Bc%26os%3Dx%2F%C3%A9&os=ios"_s;
    }

    void requestUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, identifier);
        QFETCH(QString, expected);
        const auto url = ServerConfigService::requestUrl(base, identifier);
        // The result is empty for a refused base, so it is tested before it is dereferenced.
        QVERIFY(url);
        // FullyEncoded is needed because the default form of toString() decodes some escapes for
        // display, which would hide what is really sent.
        QCOMPARE(url->toString(QUrl::FullyEncoded), expected);
    }

    void identifierReachesTheServiceEncoded()
    {
        m_bundle.set(u"CFBundleIdentifier"_s, u"Tessaro plate+wise"_s);
        m_peer->on("GET", kPath, PeerReply::json(200, sealed()));
        // A filled datadog block is enough to show that the fetch succeeded, since a failed one
        // gives the empty configuration.
        QVERIFY(fetch().datadog.implementation);
        const auto requests = m_peer->requests();
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].rawQuery, std::string("bundle_id=Tessaro%20plate%2Bwise&os=ios"));
        // The decoded value must equal the original. A bare + could be read as a blank by the
        // receiver, which is why it has to travel as %2B.
        QCOMPARE(requests[0].queryValue("bundle_id"), std::optional<std::string>("Tessaro plate+wise"));
    }

    // Nothing is remembered between fetches, whatever the service says about its cache.
    void everyFetchAsksAgain()
    {
        // The flag is passed through to the configuration as data. It does not save the second
        // fetch its request.
        const json fromCache = sealed([](json& d) { d["from_cache"] = true; });
        m_peer->on("GET", kPath, PeerReply::json(200, fromCache));
        VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
        expected.fromCache = true;
        VERIFY_CONFIGURATION(fetch(), expected);
        VERIFY_CONFIGURATION(fetch(), expected);
        QCOMPARE(m_peer->requestCount(), std::size_t(2));

        // Registering the same path again changes the answer from here on. The 503 must give the
        // empty configuration, not the good one from the fetch before.
        m_peer->on("GET", kPath, PeerReply::empty(503));
        VERIFY_CONFIGURATION(fetch(), VTRServerConfiguration::empty());
        QCOMPARE(m_peer->requestCount(), std::size_t(3));
    }
};

QTEST_GUILESS_MAIN(TestVTRConfigurationClient)
#include "tst_vtr_configuration_client.moc"
