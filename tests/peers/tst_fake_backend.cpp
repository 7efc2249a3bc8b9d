// FakeBackend's sign-in rules: who may call a signed-in route, and who is refused with 401 or 403.

#include "FakeBackend.h"

#include <httplib.h>

#include <QTest>

#include <atomic>

namespace {

// The "|" and "+" in her identifiers matter to the rows below: a query target has to carry them as
// %7C and %2B, and a bare "+" makes a case of its own.
const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice+fit@example.com", "token-alice"};
// Bob is a registered user with a valid token, so a refusal of his requests can only be about the
// identity they name, not about the token.
const FakeUser kBob{"uuid-bob", "google-oauth2|bob", "bob@example.com", "token-bob"};

// Takes the length along with the pointer, so a NUL inside the text does not end the copy early.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestFakeBackend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fills the table; Qt Test then runs signedInRoute() once per row, and each run builds a
    // backend of its own.
    void signedInRoute_data();
    void signedInRoute();
    void openRouteNeedsNoToken();
};

void TestFakeBackend::signedInRoute_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    // A list rather than one value, so that a row can send no header at all, or the same header
    // twice.
    QTest::addColumn<QList<QByteArray>>("authorization"); // one Authorization header per entry
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    const QList<QByteArray> alice = {"Bearer token-alice"};
    const QList<QByteArray> bob = {"Bearer token-bob"};
    const QByteArray get = "GET";
    const QByteArray post = "POST";

    // Down to "header twice", the rows carry no usable token and expect 401, which stands for "we
    // do not know who you are".
    QTest::newRow("no header") << get << QByteArray("/probe") << QList<QByteArray>() << QByteArray() << 401;
    QTest::newRow("basic scheme") << get << QByteArray("/probe") << QList<QByteArray>{"Basic dG9rZW4tYWxpY2U="}
                                  << QByteArray() << 401;
    // The token itself is Alice's real one; what is missing is the "Bearer" in front of it.
    QTest::newRow("token without scheme")
        << get << QByteArray("/probe") << QList<QByteArray>{"token-alice"} << QByteArray() << 401;
    QTest::newRow("empty bearer") << get << QByteArray("/probe") << QList<QByteArray>{"Bearer "} << QByteArray() << 401;
    // Well formed, but neither user added in signedInRoute() owns this token.
    QTest::newRow("unknown token") << get << QByteArray("/probe") << QList<QByteArray>{"Bearer token-carol"}
                                   << QByteArray() << 401;
    // Both copies hold Alice's valid token, so it is the number of headers that is refused, not
    // their value.
    QTest::newRow("header twice") << get << QByteArray("/probe")
                                  << QList<QByteArray>{"Bearer token-alice", "Bearer token-alice"} << QByteArray()
                                  << 401;

    // The 200 rows all use Alice's token, which is why signedInRoute() can expect "uuid-alice" as
    // the caller for each of them.
    QTest::newRow("right token, names nobody") << get << QByteArray("/probe") << alice << QByteArray() << 200;
    QTest::newRow("scheme in lower case")
        << get << QByteArray("/probe") << QList<QByteArray>{"bearer token-alice"} << QByteArray() << 200;
    // Gives every identity key the body check knows here at once, next to "weight", which names
    // nobody and must not get in the way.
    QTest::newRow("right token, own identity in body")
        << post << QByteArray("/probe") << alice
        << QByteArray(R"({"user_uuid":"uuid-alice","user_id":"auth0|alice","userID":"auth0|alice",)"
                      R"("email":"alice+fit@example.com","weight":70})")
        << 200;
    QTest::newRow("right token, own identity in query")
        << get << QByteArray("/probe?user_uuid=uuid-alice&user_id=auth0%7Calice&email=alice%2Bfit%40example.com")
        << alice << QByteArray() << 200;
    // Bob's uuid sits one level down, inside "meal", so Alice's request passes: just the top-level
    // keys of the body count.
    QTest::newRow("identity nested deeper is not checked")
        << post << QByteArray("/probe") << alice << QByteArray(R"({"meal":{"user_uuid":"uuid-bob"}})") << 200;

    // From here on the token is valid and the identity is not the caller's. The next rows name
    // Alice by one key at a time, so a key dropped from the check makes exactly its own row fail.
    QTest::newRow("other's uuid in body")
        << post << QByteArray("/probe") << bob << QByteArray(R"({"user_uuid":"uuid-alice"})") << 403;
    QTest::newRow("other's user_id in body")
        << post << QByteArray("/probe") << bob << QByteArray(R"({"user_id":"auth0|alice"})") << 403;
    QTest::newRow("other's userID in body")
        << post << QByteArray("/probe") << bob << QByteArray(R"({"userID":"auth0|alice"})") << 403;
    QTest::newRow("other's email in body")
        << post << QByteArray("/probe") << bob << QByteArray(R"({"email":"alice+fit@example.com"})") << 403;
    QTest::newRow("other's uuid in query")
        << get << QByteArray("/probe?user_uuid=uuid-alice") << bob << QByteArray() << 403;
    QTest::newRow("other's user_id in query")
        << get << QByteArray("/probe?user_id=auth0%7Calice") << bob << QByteArray() << 403;
    QTest::newRow("other's email in query")
        << get << QByteArray("/probe?email=alice%2Bfit%40example.com") << bob << QByteArray() << 403;
    // One matching identity does not excuse another that differs; all those named have to be the
    // caller's.
    QTest::newRow("own uuid but other's email")
        << post << QByteArray("/probe") << alice
        << QByteArray(R"({"user_uuid":"uuid-alice","email":"bob@example.com"})") << 403;
    // Body and query are both checked: a correct uuid in the body does not hide Bob's in the
    // query.
    QTest::newRow("body right, query wrong") << post << QByteArray("/probe?user_uuid=uuid-bob") << alice
                                             << QByteArray(R"({"user_uuid":"uuid-alice"})") << 403;
    // Looking up just the first value of a repeated key would find uuid-alice and let this
    // through.
    QTest::newRow("repeated query key, second wrong")
        << get << QByteArray("/probe?user_uuid=uuid-alice&user_uuid=uuid-bob") << alice << QByteArray() << 403;
    // An unencoded "+" reads as a space, as a form decoder on the real backend would read it.
    QTest::newRow("plus left unencoded in e-mail")
        << get << QByteArray("/probe?email=alice+fit@example.com") << alice << QByteArray() << 403;
    // A value of the wrong type counts as somebody else's identity, not as a missing key;
    // otherwise 42 would pass like a body that names nobody.
    QTest::newRow("uuid that is no string")
        << post << QByteArray("/probe") << alice << QByteArray(R"({"user_uuid":42})") << 403;
    // The same goes for an empty string: the key is present and its value is not Alice's uuid.
    QTest::newRow("empty uuid") << post << QByteArray("/probe") << alice << QByteArray(R"({"user_uuid":""})") << 403;
}

// Sends the row's request to a probe route and checks the answer from both sides: what the client
// received, and whether the handler ran at all.
void TestFakeBackend::signedInRoute()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QList<QByteArray>, authorization);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    FakeBackend backend;
    backend.addUser(kAlice);
    backend.addUser(kBob);
    // Atomic because the handler runs on a server thread while this thread is blocked in
    // client.send().
    std::atomic<int> handled = 0;
    // Answers with the uuid of the caller the backend resolved. A null caller becomes an empty
    // string, which then fails the comparison with "uuid-alice" instead of crashing the handler.
    const auto probe = [&handled](const RecordedRequest&, const FakeUser* caller) {
        ++handled;
        return PeerReply::json(200, {{"caller", caller ? caller->uuid : std::string()}});
    };
    backend.addRoute("GET", "/probe", probe);
    backend.addRoute("POST", "/probe", probe);

    httplib::Client client("127.0.0.1", backend.port());
    // The targets are already encoded as each row wants them. Encoding by the client could alter
    // the bare "+" that one row depends on.
    client.set_url_encode(false);
    httplib::Request request;
    request.method = method.toStdString();
    request.path = target.toStdString();
    // The headers are a multimap, so a second Authorization entry is added beside the first rather
    // than replacing it.
    for (const QByteArray& value : authorization) {
        request.headers.emplace("Authorization", value.toStdString());
    }
    if (!body.isEmpty()) {
        request.body = body.toStdString();
        request.headers.emplace("Content-Type", "application/json");
    }
    const auto result = client.send(request);
    // Without a response, for instance after a failed connection, the result is empty and reading
    // its status would be invalid.
    QVERIFY(result);
    QCOMPARE(result->status, status);

    // With exceptions turned off, a reply that is not JSON becomes a discarded value. In the
    // refusal branch is_object() then fails and prints the raw body.
    const nlohmann::json reply = nlohmann::json::parse(result->body, nullptr, false);
    if (status == 200) {
        QCOMPARE(handled.load(), 1);
        QCOMPARE(bytes(reply.value("caller", "")), "uuid-alice");
    } else {
        // A refusal has to come before the handler; a status of 403 sent after the handler had run
        // would still fail here.
        QCOMPARE(handled.load(), 0);
        QVERIFY2(reply.is_object() && reply.value("detail", "") != "", result->body.c_str());
        // Checks both directions: a 401 must carry the header, and a 403 must not.
        QCOMPARE(result->has_header("WWW-Authenticate"), status == 401);
    }
    // A refused request still matched a route, so it must not be listed as unexpected.
    QVERIFY2(backend.peer().unexpectedRequests().empty(), backend.peer().describeUnexpected().c_str());
}

// Neither a user nor a route is added here, so the answer comes from what FakeBackend sets up by
// itself.
void TestFakeBackend::openRouteNeedsNoToken()
{
    FakeBackend backend;
    httplib::Client client("127.0.0.1", backend.port());
    const auto result = client.Get("/health");
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    // Compares the whole object, so an extra key in the reply fails as well.
    QVERIFY(nlohmann::json::parse(result->body) == nlohmann::json({{"status", "ok"}}));
    QCOMPARE(backend.peer().requestCount(), std::size_t(1));
}

QTEST_GUILESS_MAIN(TestFakeBackend)
#include "tst_fake_backend.moc"
