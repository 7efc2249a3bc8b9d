// Reading the text claims of an id token: what counts as a token at all, and which claims count as missing.

#include "FakeWebLogin.h"
#include "JwtClaims.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Encodes one part of a token. The default options give the form tokens use: the url-safe alphabet
// with no trailing equals signs.
QString b64(const QByteArray& bytes,
            QByteArray::Base64Options options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
{
    return QString::fromLatin1(bytes.toBase64(options));
}

// A valid first part shared by the hand-built tokens, so that a row's outcome depends on what
// follows it.
const QString kHeader = b64(R"({"alg":"none"})");

} // namespace

// Two table-driven tests: one looks up claims in payloads that must decode, the other asks only
// whether decode() accepts a whole token string.
class TestJwtClaims : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTextClaims_data();
    void readsTextClaims();
    void rejectsWhatIsNotAToken_data();
    void rejectsWhatIsNotAToken();
};

void TestJwtClaims::readsTextClaims_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("claim");
    // An empty optional means the claim counts as missing, whether it is absent or holds something
    // other than text.
    QTest::addColumn<std::optional<QString>>("expected");

    const QByteArray full =
        R"({"email":"ada@example.com","sub":"apple|001","picture":"https://p.example/a.png","exp":1700000000})";
    QTest::newRow("email") << full << u"email"_s << std::optional(u"ada@example.com"_s);
    QTest::newRow("sub") << full << u"sub"_s << std::optional(u"apple|001"_s);
    QTest::newRow("picture") << full << u"picture"_s << std::optional(u"https://p.example/a.png"_s);
    QTest::newRow("absent") << full << u"name"_s << std::optional<QString>();
    // The payload does contain exp, but as a number, so the lookup gives the same result as for an
    // absent claim.
    QTest::newRow("number is not text") << full << u"exp"_s << std::optional<QString>();
    QTest::newRow("null is not text") << QByteArray(R"({"email":null})") << u"email"_s << std::optional<QString>();
    QTest::newRow("Boolean is not text") << QByteArray(R"({"email":true})") << u"email"_s << std::optional<QString>();
    QTest::newRow("object is not text") << QByteArray(R"({"email":{"v":"a"}})") << u"email"_s
                                        << std::optional<QString>();
    // The optional must hold an empty string here, which is not the same as an empty optional.
    QTest::newRow("empty text is text") << QByteArray(R"({"picture":""})") << u"picture"_s
                                        << std::optional(QString(u""_s));
    QTest::newRow("non-ASCII text") << QByteArray(R"({"email":"zoë@example.com"})") << u"email"_s
                                    << std::optional(u"zoë@example.com"_s);
    // Bytes whose base64url form needs "-" and "_", which the standard alphabet writes as "+" and "/".
    QTest::newRow("url-safe alphabet") << QByteArray(R"({"sub":">>>?"})") << u"sub"_s << std::optional(u">>>?"_s);
}

void TestJwtClaims::readsTextClaims()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, claim);
    QFETCH(std::optional<QString>, expected);

    const std::optional<JwtClaims> claims = JwtClaims::decode(FakeWebLogin::makeIdTokenWithPayload(payload));
    // Every payload in the table has to decode, even where the claim is missing; this also guards
    // the dereference below.
    QVERIFY(claims);
    QCOMPARE(claims->text(claim), expected);
}

void TestJwtClaims::rejectsWhatIsNotAToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("accepted");

    const QString payload = b64(R"({"sub":"a"})");
    QTest::newRow("well formed") << kHeader + u'.' + payload + u".sig"_s << true;
    // The second dot is required but nothing has to follow it: the token still has three parts,
    // the last one empty.
    QTest::newRow("empty signature") << kHeader + u'.' + payload + u'.' << true;
    QTest::newRow("padded payload") << kHeader + u'.' + b64(R"({"sub":"ab"})", QByteArray::Base64UrlEncoding) +
                                           u".sig"_s
                                    << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("two parts") << kHeader + u'.' + payload << false;
    QTest::newRow("four parts") << kHeader + u'.' + payload + u".sig.extra"_s << false;
    QTest::newRow("empty payload") << kHeader + u"..sig"_s << false;
    // The characters :">>>? encode as OiI+Pj4/ in the standard alphabet, so this payload contains
    // both characters that the url-safe one replaces.
    QTest::newRow("standard alphabet") << kHeader + u'.' + b64(R"({"sub":">>>?"})", QByteArray::Base64Encoding) +
                                              u".sig"_s
                                       << false;
    // Without the space this is the valid payload {"sub":"a"}. Qt's default base64 decoding skips
    // characters it does not know, so a lenient decoder would accept the token.
    QTest::newRow("space inside") << kHeader + u".eyJz dWIiOiJhIn0.sig"_s << false;
    // Five characters are one group of four plus one left over, and a single character carries 6
    // bits, too few for a byte.
    QTest::newRow("impossible length") << kHeader + u".eyJzd.sig"_s << false;
    QTest::newRow("not JSON") << kHeader + u'.' + b64("sub=a") + u".sig"_s << false;
    // This row and the next are valid JSON, but the top level has to be an object.
    QTest::newRow("JSON array") << kHeader + u'.' + b64(R"(["sub","a"])") + u".sig"_s << false;
    QTest::newRow("JSON text") << kHeader + u'.' + b64(R"("sub")") + u".sig"_s << false;
    // The bytes FF and FE never occur in UTF-8, although the base64 around them is well formed.
    QTest::newRow("not UTF-8") << kHeader + u'.' + b64("{\"sub\":\"\xff\xfe\"}") + u".sig"_s << false;
    // At most 256 arrays or objects inside one another, the payload's own object included.
    const auto nested = [](int depth) {
        // The outer object is one level, so depth - 1 arrays go inside it: nested(256) has 255
        // arrays and sits exactly on the limit.
        return b64(R"({"sub":"a","n":)" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + '}');
    };
    QTest::newRow("256 deep") << kHeader + u'.' + nested(256) + u".sig"_s << true;
    QTest::newRow("257 deep") << kHeader + u'.' + nested(257) + u".sig"_s << false;
    QTest::newRow("20000 deep") << kHeader + u'.' + nested(20000) + u".sig"_s << false;
    // The 300 brackets exceed the limit of 256 but are only text inside a string, so the depth
    // stays 1.
    QTest::newRow("brackets in a string")
        << kHeader + u'.' + b64(R"({"sub":")" + QByteArray(300, '[') + "\"}") + u".sig"_s << true;
}

void TestJwtClaims::rejectsWhatIsNotAToken()
{
    QFETCH(QString, token);
    QFETCH(bool, accepted);
    QCOMPARE(JwtClaims::decode(token).has_value(), accepted);
}

QTEST_GUILESS_MAIN(TestJwtClaims)
#include "tst_jwt_claims.moc"
