// The hosted login end to end: OAuthWebLogin against the fake login provider, with an HTTP client in the system
// browser's place that follows the provider's redirects back to the app's loopback address.

#include "CapturingConsole.h"
#include "FakeClock.h"
#include "FakeLoginProvider.h"
#include "JwtClaims.h"
#include "LoopbackPeer.h"
#include "NetworkIdle.h"
#include "WaitCeiling.h"
#include "WebLogin.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Runs OAuthWebLogin through sign-in, sign-out and their failures with no real browser.
// makeLogin() gives the client a URL opener, which FakeBrowser answers by fetching the page or,
// with follow off, by just recording the address for the test to visit itself. The fake provider
// answers on the LoopbackPeer, and the client's completions land in a LoginProbe or ClearProbe.
// Tests move time through m_clock and wait on the probe's count; many then call settle() and count
// again, so that a second completion would show. init() builds peer, provider and browser afresh
// for each row.
const std::string kClientId = "platewise-test-client";

// Stands in for the system browser: GETs what it is asked to open and follows redirects, keeping every page.
class FakeBrowser
{
public:
    struct Visit
    {
        QUrl finalUrl;
        // Stays 0 when no HTTP reply came, since the missing attribute converts to 0.
        int status = 0;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
    };

    UrlOpenFunction opener()
    {
        // The returned function keeps a bare pointer to this browser, so a client must not open
        // pages after cleanup() has dropped it; the tests hold their clients as locals, which go
        // before that.
        return [this](const QUrl& url) {
            opened.append(url);
            // Reporting success without loading anything leaves the flow waiting, so that a test
            // can look at the address, change it or let time run out.
            if (!follow) {
                return true;
            }
            visit(url);
            return true;
        };
    }

    // Returns at once; the outcome joins visits when the reply finishes, so tests wait on the size
    // of visits before they read an entry. Entries stand in order of completion, not of request.
    void visit(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(WaitCeiling::kMs);
        QNetworkReply* reply = m_network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            visits.append(
                {reply->url(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error()});
            // QNetworkReply must not be deleted directly in a slot on its finished signal, so the
            // deletion waits for the event loop.
            reply->deleteLater();
        });
    }

    // True once every page asked for has come back, redirects and all.
    bool waitUntilIdle() { return waitForNetworkIdle(m_network); }

    bool follow = true;
    QList<QUrl> opened;
    QList<Visit> visits;

private:
    // Declared last, so it is destroyed first, and its pending replies with it, while the lists
    // their handlers append to still exist.
    QNetworkAccessManager m_network;
};

// Counts the completions of one start() and keeps the last result.
struct LoginProbe
{
    int calls = 0;
    WebLoginResult result;

    // Hands out a function bound to this probe's address: the probe must stay where it is and
    // outlive the client, which may still complete while it is destroyed.
    WebLogin::LoginCompletion completion()
    {
        return [this](const WebLoginResult& r) {
            ++calls;
            result = r;
        };
    }
};

struct ClearProbe
{
    int calls = 0;
    std::optional<WebLoginError> error;

    WebLogin::ClearCompletion completion()
    {
        return [this](const std::optional<WebLoginError>& e) {
            ++calls;
            error = e;
        };
    }
};

QUrlQuery queryOf(const QUrl& url)
{
    // Keeps the percent escapes in the query, so an escaped & or = inside a value is not mistaken
    // for a separator; callers decode single values afterwards.
    return QUrlQuery(url.query(QUrl::FullyEncoded));
}

} // namespace

class TestWebLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void signsInThroughTheBrowser();
    void providerAndTokenFailures_data();
    void providerAndTokenFailures();
    void redirectWithAnotherStateEndsTheFlow_data();
    void redirectWithAnotherStateEndsTheFlow();
    void secondStartSupersedesTheFirst();
    void localFailuresEndExactlyOnce_data();
    void localFailuresEndExactlyOnce();
    void clearsTheWebSession();
    void clearSessionFailures_data();
    void clearSessionFailures();

private:
    std::unique_ptr<OAuthWebLogin> makeLogin(std::optional<WebLoginConfig> config, UrlOpenFunction opener,
                                             OAuthWebLoginOptions options = {});
    std::optional<WebLoginConfig> config() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    bool settle();

    std::unique_ptr<LoopbackPeer> m_peer;
    std::unique_ptr<FakeLoginProvider> m_provider;
    std::unique_ptr<FakeBrowser> m_browser;
    QNetworkAccessManager m_network;
    // Not reset between tests: the time reached in one row carries into the next, so tests move it
    // by steps and do not depend on its absolute value.
    FakeClock m_clock;
    CapturingConsole m_console;
    // signsInThroughTheBrowser() expects these four texts back as the sub, email and picture
    // claims and the access token, so both places change together.
    LoginIdentity m_identity{"google-oauth2|1234", "ada@example.com", "https://pics.example.com/ada.png",
                             "access-token-for-ada"};
};

void TestWebLogin::init()
{
    m_peer = std::make_unique<LoopbackPeer>();
    m_provider = std::make_unique<FakeLoginProvider>(*m_peer, kClientId, m_identity);
    m_browser = std::make_unique<FakeBrowser>();
    m_console.clear();
}

void TestWebLogin::cleanup()
{
    QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
    // Dropped in reverse of the order in init(), so the provider goes before the peer it was built
    // on.
    m_browser.reset();
    m_provider.reset();
    m_peer.reset();
}

std::unique_ptr<OAuthWebLogin> TestWebLogin::makeLogin(std::optional<WebLoginConfig> config, UrlOpenFunction opener,
                                                       OAuthWebLoginOptions options)
{
    return std::make_unique<OAuthWebLogin>(std::move(config), m_network, m_clock, m_console, std::move(opener),
                                           options);
}

std::optional<WebLoginConfig> TestWebLogin::config() const
{
    return WebLoginConfig::fromValues(QString::fromStdString(m_provider->domain()), QString::fromStdString(kClientId));
}

std::vector<RecordedRequest> TestWebLogin::requestsTo(const std::string& path) const
{
    // Selects by path alone, whatever the method. The result is a copy, so later requests do not
    // appear in it and a test that waits has to ask again.
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_peer->requests()) {
        if (request.path == path) {
            found.push_back(request);
        }
    }
    return found;
}

// Waits until what the flows set going has run its course: the browser's pages and the app's token requests have
// come back and the calls already queued on the event loop have run. A completion that was going to come a second
// time has come by then.
bool TestWebLogin::settle()
{
    // The browser comes first because its way back to the app can start a token request; the
    // queued calls come last because a finished reply can leave some behind. The first wait that
    // fails ends the chain with false.
    return m_browser->waitUntilIdle() && waitForNetworkIdle(m_network) && waitForQueuedCalls();
}

// Plays the browser by hand so that a stray request can come first: the recorded authorize address
// yields redirect_uri, /favicon.ico is fetched from that host and port and gets a 404 while the
// login keeps running, and then the authorize page is visited.
void TestWebLogin::signsInThroughTheBrowser()
{
    // A browser also asks the redirect address for things the flow does not expect; they must not end it.
    m_browser->follow = false;
    auto login = makeLogin(config(), m_browser->opener());
    LoginProbe probe;
    login->start(probe.completion());
    // No event loop has run yet, so this also checks that start() calls the opener before it
    // returns.
    QCOMPARE(m_browser->opened.size(), 1);
    const QUrl authorize = m_browser->opened.first();
    // The address sits percent-encoded inside another address's query, so it is decoded in full
    // before it is parsed as a URL.
    const QUrl redirect(queryOf(authorize).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    m_browser->visit(redirect.resolved(QUrl(u"/favicon.ico"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->visits.size(), 1, WaitCeiling::kMs);
    QCOMPARE(m_browser->visits.at(0).status, 404);
    QVERIFY(login->isRunning());

    m_browser->visit(authorize);
    QTRY_COMPARE_WITH_TIMEOUT(probe.calls, 1, WaitCeiling::kMs);

    QVERIFY2(probe.result.succeeded(), qPrintable(probe.result.error.describe()));
    const LoginCredentials credentials = *probe.result.credentials;
    QCOMPARE(credentials.accessToken, u"access-token-for-ada"_s);
    QCOMPARE(credentials.tokenType, u"Bearer"_s);
    const std::optional<JwtClaims> claims = JwtClaims::decode(credentials.idToken);
    QVERIFY(claims);
    QCOMPARE(claims->text(u"sub"_s), std::optional<QString>(u"google-oauth2|1234"_s));
    QCOMPARE(claims->text(u"email"_s), std::optional<QString>(u"ada@example.com"_s));
    QCOMPARE(claims->text(u"picture"_s), std::optional<QString>(u"https://pics.example.com/ada.png"_s));
    QVERIFY(!login->isRunning());
    // The completion and the page travel separately, so the page may still be on its way when the
    // probe has been called.
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->visits.size(), 2, WaitCeiling::kMs);
    QCOMPARE(m_browser->visits.at(1).status, 200);
    QCOMPARE(m_browser->visits.at(1).finalUrl.path(), u"/callback"_s);

    // What the app asked for: a code with an S256 challenge, sent back to the loopback address.
    const QUrlQuery query = queryOf(authorize);
    QCOMPARE(authorize.path(), u"/authorize"_s);
    QCOMPARE(query.queryItemValue(u"response_type"_s), u"code"_s);
    QCOMPARE(query.queryItemValue(u"client_id"_s), QString::fromStdString(kClientId));
    QCOMPARE(query.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"openid profile email"_s);
    QCOMPARE(query.queryItemValue(u"code_challenge_method"_s), u"S256"_s);
    QCOMPARE(redirect.host(), u"127.0.0.1"_s);
    QCOMPARE(redirect.path(), u"/callback"_s);

    const std::vector<RecordedRequest> tokenRequests = requestsTo("/oauth/token");
    QCOMPARE(tokenRequests.size(), std::size_t(1));
    const RecordedRequest::Pairs form = RecordedRequest::parseQuery(tokenRequests.front().body);
    std::string verifier;
    std::string code;
    // A field missing from the form leaves its text empty, which the loop over the secrets at the
    // end rejects.
    for (const auto& [key, value] : form) {
        if (key == "code_verifier") {
            verifier = value;
        } else if (key == "code") {
            code = value;
        }
    }
    // PKCE ties the two requests together: the challenge derived from the verifier in the token
    // request has to equal the one sent with the authorize request.
    QCOMPARE(OAuthWebLogin::codeChallenge(QString::fromStdString(verifier)), query.queryItemValue(u"code_challenge"_s));

    // One completion only, however long the loop runs on.
    QVERIFY(settle());
    QCOMPARE(probe.calls, 1);

    const QString console = m_console.lines().join(u'\n');
    for (const QString& secret : {credentials.accessToken, credentials.idToken, QString::fromStdString(verifier),
                                  QString::fromStdString(code), query.queryItemValue(u"state"_s)}) {
        // An empty value would mean that nothing had been captured to look for, so it fails too.
        QVERIFY2(!secret.isEmpty() && !console.contains(secret), qPrintable(console));
    }
}

// A row either denies the login or scripts the token endpoint's answer. An empty tokenReply leaves
// the provider's own route in place, which is the one that succeeds in signsInThroughTheBrowser().
void TestWebLogin::providerAndTokenFailures_data()
{
    QTest::addColumn<bool>("deny");
    QTest::addColumn<std::optional<PeerReply>>("tokenReply");
    QTest::addColumn<WebLoginError::Kind>("expected");

    // Qt Test wants a value of exactly the column's type, so the reply is wrapped in an optional
    // here; a bare PeerReply would be a type mismatch at run time.
    const auto json = [](int status, const nlohmann::json& body) {
        return std::optional(PeerReply::json(status, body));
    };
    QTest::newRow("person declines") << true << std::optional<PeerReply>() << WebLoginError::Kind::Cancelled;
    QTest::newRow("token 400 invalid_grant")
        << false << json(400, {{"error", "invalid_grant"}}) << WebLoginError::Kind::Provider;
    QTest::newRow("token 500 page") << false << std::optional(PeerReply::text(500, "<html>down</html>"))
                                    << WebLoginError::Kind::Provider;
    QTest::newRow("token reply not JSON")
        << false << std::optional(PeerReply::text(200, "access_token=x")) << WebLoginError::Kind::InvalidReply;
    QTest::newRow("token reply is an array")
        << false << json(200, nlohmann::json::array()) << WebLoginError::Kind::InvalidReply;
    QTest::newRow("no id token") << false << json(200, {{"access_token", "a"}, {"token_type", "Bearer"}})
                                 << WebLoginError::Kind::InvalidReply;
    QTest::newRow("empty access token") << false << json(200, {{"access_token", ""}, {"id_token", "a.b.c"}})
                                        << WebLoginError::Kind::InvalidReply;
    QTest::newRow("id token not text") << false << json(200, {{"access_token", "a"}, {"id_token", 7}})
                                       << WebLoginError::Kind::InvalidReply;
    // Expected as a transport failure although the part given is not valid JSON either: a reply
    // that did not arrive whole is not judged by its content.
    QTest::newRow("body cut short") << false << std::optional(PeerReply::truncated(200, "{\"access", 100))
                                    << WebLoginError::Kind::Network;
    QTest::newRow("token endpoint never answers")
        << false << std::optional(PeerReply::noAnswer()) << WebLoginError::Kind::Network;
}

void TestWebLogin::providerAndTokenFailures()
{
    QFETCH(bool, deny);
    QFETCH(std::optional<PeerReply>, tokenReply);
    QFETCH(WebLoginError::Kind, expected);

    m_provider->setDenying(deny);
    if (tokenReply) {
        m_peer->on("POST", "/oauth/token", *tokenReply);
    }
    const OAuthWebLoginOptions options;
    auto login = makeLogin(config(), m_browser->opener(), options);
    LoginProbe probe;
    login->start(probe.completion());
    if (tokenReply && tokenReply->kind == PeerReply::Kind::NoAnswer) {
        // The token request's time limit runs on the clock, which moves once the request is at the endpoint.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/oauth/token").size(), std::size_t(1), WaitCeiling::kMs);
        // One millisecond short of the limit must not end the login; the next call lands exactly
        // on it and must.
        m_clock.advance(options.tokenRequestTimeout - 1ms);
        QCOMPARE(probe.calls, 0);
        m_clock.advance(1ms);
    }
    QTRY_COMPARE_WITH_TIMEOUT(probe.calls, 1, WaitCeiling::kMs);
    QVERIFY(!probe.result.succeeded());
    QCOMPARE(probe.result.error.kind, expected);
    QVERIFY(!login->isRunning());
    // A failed exchange is not retried, and a declined login does not start one.
    QCOMPARE(requestsTo("/oauth/token").size(), std::size_t(deny ? 0 : 1));
    QVERIFY(settle());
    QCOMPARE(probe.calls, 1);
}

void TestWebLogin::redirectWithAnotherStateEndsTheFlow_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("forged state") << u"code=stolen&state=forged"_s;
    QTest::newRow("no state") << u"code=stolen"_s;
    // Without a matching state even a refusal is not taken as the person's answer, so this is
    // StateMismatch and not Cancelled.
    QTest::newRow("error without state") << u"error=access_denied"_s;
}

void TestWebLogin::redirectWithAnotherStateEndsTheFlow()
{
    QFETCH(QString, query);

    m_browser->follow = false;
    auto login = makeLogin(config(), m_browser->opener());
    LoginProbe probe;
    login->start(probe.completion());
    QCOMPARE(m_browser->opened.size(), 1);
    QUrl redirect(queryOf(m_browser->opened.first()).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    redirect.setQuery(query);
    m_browser->visit(redirect);

    QTRY_COMPARE_WITH_TIMEOUT(probe.calls, 1, WaitCeiling::kMs);
    QCOMPARE(probe.result.error.kind, WebLoginError::Kind::StateMismatch);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->visits.size(), 1, WaitCeiling::kMs);
    QCOMPARE(m_browser->visits.at(0).status, 400);
    // Nothing reached the provider: the authorize page was not visited, and the code in the
    // redirect was not sent to the token endpoint.
    QVERIFY(m_peer->requests().empty());
    QVERIFY(settle());
    QCOMPARE(probe.calls, 1);
}

void TestWebLogin::secondStartSupersedesTheFirst()
{
    m_browser->follow = false;
    auto login = makeLogin(config(), m_browser->opener());
    LoginProbe first;
    LoginProbe second;
    login->start(first.completion());
    login->start(second.completion());
    // No event loop has run since the second start(), so the first completion is called before
    // that start() returns.
    QCOMPARE(first.calls, 1);
    QCOMPARE(first.result.error.kind, WebLoginError::Kind::Superseded);
    QCOMPARE(second.calls, 0);
    QCOMPARE(m_browser->opened.size(), 2);

    // The stale page still works at the provider, but its way back to the app is gone.
    m_browser->visit(m_browser->opened.at(0));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->visits.size(), 1, WaitCeiling::kMs);
    QVERIFY(m_browser->visits.at(0).error != QNetworkReply::NoError);
    QVERIFY(login->isRunning());

    m_browser->visit(m_browser->opened.at(1));
    QTRY_COMPARE_WITH_TIMEOUT(second.calls, 1, WaitCeiling::kMs);
    QVERIFY(second.result.succeeded());
    QCOMPARE(first.calls, 1);
}

void TestWebLogin::localFailuresEndExactlyOnce_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<WebLoginError::Kind>("expected");
    QTest::newRow("not configured") << u"unconfigured"_s << WebLoginError::Kind::NotConfigured;
    QTest::newRow("no browser") << u"no-browser"_s << WebLoginError::Kind::BrowserUnavailable;
    QTest::newRow("nobody comes back") << u"timeout"_s << WebLoginError::Kind::TimedOut;
    QTest::newRow("cancel") << u"cancel"_s << WebLoginError::Kind::Cancelled;
    QTest::newRow("client destroyed") << u"destroy"_s << WebLoginError::Kind::Cancelled;
}

// Applies one cause per row: no-browser and unconfigured change how the client is built, the
// others act on a login already waiting. follow stays off so that no page can complete the flow.
void TestWebLogin::localFailuresEndExactlyOnce()
{
    QFETCH(QString, cause);
    QFETCH(WebLoginError::Kind, expected);

    m_browser->follow = false;
    UrlOpenFunction opener = m_browser->opener();
    if (cause == u"no-browser"_s) {
        opener = [](const QUrl&) { return false; };
    }
    auto login = makeLogin(cause == u"unconfigured"_s ? std::nullopt : config(), opener);
    LoginProbe probe;
    login->start(probe.completion());
    QCOMPARE(probe.calls, 0); // never inside start()

    if (cause == u"timeout"_s) {
        // Nine minutes are within the limit and ten reach it. The queued calls run in between so
        // that a completion sent too early would be counted.
        m_clock.advance(9min);
        QVERIFY(waitForQueuedCalls());
        QCOMPARE(probe.calls, 0);
        m_clock.advance(1min);
    } else if (cause == u"cancel"_s) {
        login->cancel();
        // The second call finds the login already cancelled and must not produce another
        // completion.
        login->cancel();
    } else if (cause == u"destroy"_s) {
        login.reset();
    }
    QTRY_COMPARE_WITH_TIMEOUT(probe.calls, 1, WaitCeiling::kMs);
    QCOMPARE(probe.result.error.kind, expected);
    QVERIFY(settle());
    QCOMPARE(probe.calls, 1);
    QVERIFY(m_peer->requests().empty());
}

// A session has to exist before it can be cleared, so the test signs in first with the browser
// following redirects.
void TestWebLogin::clearsTheWebSession()
{
    auto login = makeLogin(config(), m_browser->opener());
    LoginProbe signIn;
    login->start(signIn.completion());
    QTRY_COMPARE_WITH_TIMEOUT(signIn.calls, 1, WaitCeiling::kMs);
    QVERIFY(m_provider->hasSession());

    ClearProbe probe;
    login->clearSession(probe.completion());
    QTRY_COMPARE_WITH_TIMEOUT(probe.calls, 1, WaitCeiling::kMs);
    QVERIFY2(!probe.error, probe.error ? qPrintable(probe.error->describe()) : "");
    QVERIFY(!m_provider->hasSession());
    QCOMPARE(m_provider->logouts(), 1);

    const QUrl logout = m_browser->opened.last();
    QCOMPARE(logout.path(), u"/v2/logout"_s);
    const QUrlQuery query = queryOf(logout);
    QCOMPARE(query.queryItemValue(u"client_id"_s), QString::fromStdString(kClientId));
    QVERIFY(!query.hasQueryItem(u"federated"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->visits.size(), 2, WaitCeiling::kMs);
    QCOMPARE(m_browser->visits.last().status, 200);
    QVERIFY(settle());
    QCOMPARE(probe.calls, 1);
}

void TestWebLogin::clearSessionFailures_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<WebLoginError::Kind>("expected");
    QTest::newRow("not configured") << u"unconfigured"_s << WebLoginError::Kind::NotConfigured;
    QTest::newRow("no browser") << u"no-browser"_s << WebLoginError::Kind::BrowserUnavailable;
    // The refusal stays in the browser: with no redirect back, the app learns nothing and its own
    // time limit ends the clearing.
    QTest::newRow("provider refuses, nobody comes back") << u"refused"_s << WebLoginError::Kind::TimedOut;
    QTest::newRow("second clearing") << u"again"_s << WebLoginError::Kind::Superseded;
}

void TestWebLogin::clearSessionFailures()
{
    QFETCH(QString, cause);
    QFETCH(WebLoginError::Kind, expected);

    m_browser->follow = cause == u"refused"_s;
    if (cause == u"refused"_s) {
        m_peer->on("GET", "/v2/logout", PeerReply::text(400, "no"));
    }
    UrlOpenFunction opener = m_browser->opener();
    if (cause == u"no-browser"_s) {
        opener = [](const QUrl&) { return false; };
    }
    ClearProbe probe;
    ClearProbe second; // outlives the client, which ends the second clearing when it goes
    auto login = makeLogin(cause == u"unconfigured"_s ? std::nullopt : config(), opener);
    login->clearSession(probe.completion());
    QCOMPARE(probe.calls, 0);
    if (cause == u"refused"_s) {
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->visits.size(), 1, WaitCeiling::kMs);
        QCOMPARE(m_browser->visits.at(0).status, 400);
        // Time moves once the refused page has been seen, and two minutes are enough to reach the
        // limit.
        m_clock.advance(2min);
    } else if (cause == u"again"_s) {
        login->clearSession(second.completion());
        QCOMPARE(second.calls, 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(probe.calls, 1, WaitCeiling::kMs);
    QVERIFY(probe.error);
    QCOMPARE(probe.error->kind, expected);
    QVERIFY(settle());
    QCOMPARE(probe.calls, 1);
}

QTEST_GUILESS_MAIN(TestWebLogin)
#include "tst_web_login.moc"
