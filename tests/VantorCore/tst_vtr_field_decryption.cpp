// Strict base64 and the deciphering of single configuration fields: the combined-box layout against known AES-GCM
// answers, every failure in the order the decryptor checks, the key rules, and what the two wrappers log.

#include "FakeAppBundle.h"
#include "VTRBase64.h"
#include "VTRFieldDecryption.h"
#include "VTRLog.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH pass values through Qt's meta-type system, so the column types of
// these tables are declared to it here, outside any namespace.
Q_DECLARE_METATYPE(VTRDecryptFailure)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Writes the standard alphabet with padding and no line breaks, the form the strict decoder
// accepts. The output is ASCII, so fromLatin1() loses nothing.
QString toBase64Text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// The failure's description, or nothing when there was none (QVERIFY2 builds its message either way).
template <typename T, typename E> QString failureText(const VTRExpected<T, E>& result)
{
    if (result.ok()) {
        return {};
    }
    // The two error types are described in different ways, one by a free function and one by a
    // member. The choice is made at compile time, so the call that does not fit the type is not
    // compiled.
    if constexpr (std::is_same_v<E, VTRDecryptFailure>) {
        return describe(result.error());
    } else {
        return result.error().description();
    }
}

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip in a test vector
// yields other or fewer bytes and no error.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A decryptor whose every field fails the same way, to show that the wrappers work for any implementation.
class FailingDecryptor final : public Decrypting
{
public:
    // Only this method is overridden. The required and optional wrappers come from the base class
    // and see nothing but this result.
    VTRExpected<QString, VTRDecryptFailure> decrypt(const QString&) const override
    {
        return VTRDecryptionError::invalidUTF8;
    }
};

} // namespace

class TestVTRFieldDecryption : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<VTRCapturingLogSink> m_sink;
    std::optional<VTRScopedLogSink> m_scope;
    FakeAppBundle m_bundle;
    // Built once, while tests change the key in m_bundle afterwards. They rely on the setting
    // being read at each decryption and not remembered.
    Decryptor m_decryptor{m_bundle};

    QStringList loggedMessages() const
    {
        QStringList messages;
        for (const VTRLogLine& line : m_sink->lines()) {
            messages << line.message;
        }
        return messages;
    }

private Q_SLOTS:
    void init()
    {
        m_sink = std::make_shared<VTRCapturingLogSink>();
        m_scope.emplace(m_sink);
        // Assigning into the same bundle object keeps the decryptor's source in place and puts
        // back a key that an earlier row changed or removed.
        m_bundle = FakeAppBundle({{Decryptor::keySettingName(), ConfigFixture::keySetting()}});
    }

    void cleanup()
    {
        // The scope was created with the sink, so it ends first and logging no longer goes there
        // when the test lets go of the sink.
        m_scope.reset();
        m_sink.reset();
    }

    void base64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QByteArray>>("expected");

        // Builds the array from a C string, which stops at the first NUL. Rows with arbitrary
        // bytes therefore use hex().
        const auto bytes = [](const char* value) { return std::optional<QByteArray>(QByteArray(value)); };
        // An empty optional means refused. The empty text is not refused: it decodes to an empty
        // array, so callers have to tell the two apart.
        const std::optional<QByteArray> rejected;
        QTest::newRow("empty") << u""_s << std::optional<QByteArray>(QByteArray());
        QTest::newRow("one byte, two pads") << u"Zg=="_s << bytes("f");
        QTest::newRow("two bytes, one pad") << u"Zm8="_s << bytes("fo");
        QTest::newRow("three bytes") << u"Zm9v"_s << bytes("foo");
        // The characters + and / stand for 62 and 63, so the bits 111110 111111 111110 111111
        // regroup to fb ff bf.
        QTest::newRow("plus and slash") << u"+/+/"_s << std::optional<QByteArray>(hex("fbffbf"));
        QTest::newRow("all byte values") << toBase64Text(hex("00017f80feff"))
                                         << std::optional<QByteArray>(hex("00017f80feff"));
        // QByteArray::fromBase64 skips such characters by default. These rows require a refusal
        // wherever the break, blank or tab stands.
        QTest::newRow("trailing line feed") << u"Zm9v\n"_s << rejected;
        QTest::newRow("trailing carriage return and line feed") << u"Zm9v\r\n"_s << rejected;
        QTest::newRow("line break inside") << u"Zm9v\nZm9v"_s << rejected;
        QTest::newRow("leading blank") << u" Zm9v"_s << rejected;
        QTest::newRow("tab") << u"Zm\t9v"_s << rejected;
        QTest::newRow("padding missing") << u"Zg"_s << rejected;
        QTest::newRow("padding short") << u"Zg="_s << rejected;
        QTest::newRow("padding inside") << u"Zg==Zm9v"_s << rejected;
        QTest::newRow("three pads") << u"Z==="_s << rejected;
        QTest::newRow("only pads") << u"===="_s << rejected;
        QTest::newRow("URL-safe alphabet") << u"-_-_"_s << rejected;
        // Three characters carry 18 bits and two bytes use 16 of them. In Zm9= the last two bits
        // are 01, while in Zm8= they are 00, so only the latter is a valid spelling of fo.
        QTest::newRow("stray bits under one pad") << u"Zm9="_s << rejected;
        // Two characters carry 12 bits for one byte. The h leaves 0001 over where the g of Zg==
        // leaves 0000.
        QTest::newRow("stray bits under two pads") << u"Zh=="_s << rejected;
        QTest::newRow("non-ASCII letter") << u"Zm9\u00e9"_s << rejected;
        // With the NUL the text is four characters long, a valid length, so only a check of the
        // characters themselves can refuse it.
        QTest::newRow("NUL character") << QString(QChar(0)) + u"m9v"_s << rejected;
    }

    void base64()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QByteArray>, expected);
        QCOMPARE(VTRBase64::decode(text), expected);
    }

    // Known answers of AES-256-GCM (all-zero key and nonce) in the combined layout: nonce, ciphertext, tag.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("plaintext");

        // With no ciphertext the box is a 12-byte nonce and a 16-byte tag, 28 bytes, the smallest
        // that can open.
        QTest::newRow("empty plaintext") << QByteArray(12, '\0') + hex("530f8afbc74536b9a963b4f1c4cb738b") << QString();
        // The hex text gives 32 bytes, 16 of ciphertext and 16 of tag, for a box of 44. The
        // expected text is sixteen NUL characters, so the result must not be cut at the first NUL.
        QTest::newRow("sixteen zero bytes")
            << QByteArray(12, '\0') + hex("cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919")
            << QString(16, QChar(0));
    }

    void knownAnswers()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, plaintext);
        // Replaces the fixture's key for this row only, as init() restores it before the next.
        m_bundle.set(Decryptor::keySettingName(), toBase64Text(QByteArray(32, '\0')));
        const auto text = m_decryptor.decrypt(toBase64Text(box));
        QVERIFY2(text.ok(), qPrintable(failureText(text)));
        QCOMPARE(text.value(), plaintext);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plaintext");
        QTest::newRow("empty, a 28-byte box") << QString();
        QTest::newRow("ascii") << u"pub-dd-token-77"_s;
        // Mixes characters of two, three and four bytes in UTF-8, so the text is longer in bytes
        // than in characters.
        QTest::newRow("multilingual") << QString::fromUtf8("clé — 鍵 🔑");
        QTest::newRow("long") << QString(5000, u'x');
    }

    void roundTrip()
    {
        QFETCH(QString, plaintext);
        const QString field = ConfigFixture::seal(plaintext);
        const auto text = m_decryptor.decrypt(field);
        QVERIFY2(text.ok(), qPrintable(failureText(text)));
        QCOMPARE(text.value(), plaintext);
        // A field that opens must write nothing to the log.
        QVERIFY(m_sink->lines().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("keySetting"); // invalid: no key in the bundle
        QTest::addColumn<VTRDecryptFailure>("expected");

        const QVariant key = ConfigFixture::keySetting();
        // The plaintext has 6 bytes, so the box has 12 + 6 + 16 = 34: nonce at 0 to 11, ciphertext
        // at 12 to 17, tag at 18 to 33. The altered rows below pick one byte from each part.
        const QByteArray box = ConfigFixture::sealBox("secret", ConfigFixture::aesKey());
        // Flips the lowest bit of one byte in a copy, so the shared box stays intact for the other
        // rows.
        const auto altered = [&](qsizetype index) {
            QByteArray copy = box;
            copy[index] = char(copy[index] ^ 0x01);
            return toBase64Text(copy);
        };
        const QByteArray shortKey = ConfigFixture::aesKey().left(31);

        // decrypt() does not know which setting it was given, so it reports the general name
        // encrypted_value. decryptRequired() is the one that names the real field.
        QTest::newRow("empty field") << QString() << key
                                     << VTRDecryptFailure(VTRMissingRequiredField{u"encrypted_value"_s});
        QTest::newRow("not base64") << u"not base64!"_s << key
                                    << VTRDecryptFailure(VTRDecryptionError::invalidCiphertext);
        QTest::newRow("trailing line break")
            << toBase64Text(box) + u'\n' << key << VTRDecryptFailure(VTRDecryptionError::invalidCiphertext);
        // Two things are wrong in this row on purpose: the base64 failure must win, so the text is
        // checked before the key is looked up.
        QTest::newRow("not base64 and no key")
            << u"%%%%"_s << QVariant() << VTRDecryptFailure(VTRDecryptionError::invalidCiphertext);
        // One byte below the 28 that nonce and tag need, so the box is refused for its size before
        // any deciphering.
        QTest::newRow("27-byte box") << toBase64Text(box.left(27)) << key
                                     << VTRDecryptFailure(VTRCipherError::incorrectParameterSize);
        // Again two faults: the key failure must win, so the key is checked before the size of the
        // box.
        QTest::newRow("short box and no key")
            << toBase64Text(box.left(27)) << QVariant() << VTRDecryptFailure(VTRDecryptionError::invalidSecretKey);
        // AES-GCM cannot tell a wrong key from altered data, so this gives the same failure as the
        // altered boxes that follow.
        QTest::newRow("sealed with another key")
            << toBase64Text(ConfigFixture::sealBox("secret", ConfigFixture::otherKey())) << key
            << VTRDecryptFailure(VTRCipherError::authenticationFailure);
        QTest::newRow("nonce altered") << altered(0) << key << VTRDecryptFailure(VTRCipherError::authenticationFailure);
        QTest::newRow("ciphertext altered")
            << altered(12) << key << VTRDecryptFailure(VTRCipherError::authenticationFailure);
        QTest::newRow("tag altered") << altered(box.size() - 1) << key
                                     << VTRDecryptFailure(VTRCipherError::authenticationFailure);
        // Opens correctly with the key and fails only afterwards, because the bytes ff and fe
        // never occur in UTF-8.
        QTest::newRow("plaintext not UTF-8")
            << toBase64Text(ConfigFixture::sealBox("ab\xff\xfe", ConfigFixture::aesKey())) << key
            << VTRDecryptFailure(VTRDecryptionError::invalidUTF8);
        // The byte c3 begins a two-byte character and nothing follows it. The text must be refused
        // whole, not returned as caf or with a replacement character.
        QTest::newRow("plaintext a cut multi-byte character")
            << toBase64Text(ConfigFixture::sealBox("caf\xc3", ConfigFixture::aesKey())) << key
            << VTRDecryptFailure(VTRDecryptionError::invalidUTF8);
        QTest::newRow("no key setting") << toBase64Text(box) << QVariant()
                                        << VTRDecryptFailure(VTRDecryptionError::invalidSecretKey);
        // A QVariant holding an empty string is still valid, so failures() stores it as a setting.
        // That makes this a different case from the row with no setting.
        QTest::newRow("empty key setting")
            << toBase64Text(box) << QVariant(QString()) << VTRDecryptFailure(VTRDecryptionError::invalidSecretKey);
        QTest::newRow("key setting not text")
            << toBase64Text(box) << QVariant(true) << VTRDecryptFailure(VTRDecryptionError::invalidSecretKey);
        QTest::newRow("key setting with a line break")
            << toBase64Text(box) << QVariant(ConfigFixture::keySetting() + u'\n')
            << VTRDecryptFailure(VTRDecryptionError::invalidSecretKey);
        // A key shorter than 32 bytes is refused, not filled up with zeros: this box was sealed with the zero-filled
        // key and still does not open.
        QTest::newRow("31-byte key, box sealed with it zero-filled")
            << toBase64Text(ConfigFixture::sealBox("secret", shortKey + QByteArray(1, '\0')))
            << QVariant(toBase64Text(shortKey)) << VTRDecryptFailure(VTRDecryptionError::invalidSecretKey);
    }

    void failures()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, keySetting);
        QFETCH(VTRDecryptFailure, expected);
        // An invalid variant stands for a bundle without the setting, so the key that init() put
        // there has to be removed.
        if (keySetting.isValid()) {
            m_bundle.set(Decryptor::keySettingName(), keySetting);
        } else {
            m_bundle.remove(Decryptor::keySettingName());
        }
        const auto text = m_decryptor.decrypt(field);
        // The message is built even when the check passes, so value() is asked for only when there
        // is one.
        QVERIFY2(!text.ok(), qPrintable(text.ok() ? text.value() : QString()));
        // Comparing the descriptions first makes a mismatch print both names. The next check
        // compares the failures themselves, which the macro above could not show as text.
        QCOMPARE(describe(text.error()), describe(expected));
        QVERIFY(text.error() == expected);
        QVERIFY(m_sink->lines().isEmpty());
    }

    // The 48-character setting decodes to 36 bytes, of which only the first 32 are the key.
    void longerKeyUsesItsFirst32Bytes()
    {
        // Every 4 characters give 3 bytes, so 48 give 36. If the fixture were shortened to 32
        // bytes, the test would no longer cover a longer key.
        QCOMPARE(ConfigFixture::keySetting().size(), 48);
        const QByteArray exact = ConfigFixture::aesKey();
        const auto text = m_decryptor.decrypt(toBase64Text(ConfigFixture::sealBox("first 32", exact)));
        QVERIFY(text.ok());
        QCOMPARE(text.value(), u"first 32"_s);

        // The other side of the same rule: 32 bytes encode to 44 characters with one pad, and a
        // key with nothing to cut off must work too.
        m_bundle.set(Decryptor::keySettingName(), toBase64Text(exact));
        QVERIFY(m_decryptor.decrypt(toBase64Text(ConfigFixture::sealBox("exactly 32", exact))).ok());
    }

    void decryptRequired_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        // Absent and empty values are separate rows with the same outcome: both count as a missing
        // field and are reported under the name the caller gave.
        QTest::addColumn<QString>("expected"); // the text, or the error's description

        QTest::newRow("deciphers") << std::optional(ConfigFixture::seal(u"os-app"_s)) << u"os-app"_s;
        QTest::newRow("absent") << std::optional<QString>() << u"missingRequiredField(\"one_signal.api_id\")"_s;
        QTest::newRow("empty names the field, not encrypted_value")
            << std::optional(QString()) << u"missingRequiredField(\"one_signal.api_id\")"_s;
        // The question mark is outside the alphabet, so decrypt() fails and the wrapper puts the
        // field name around its failure.
        QTest::newRow("not base64")
            << std::optional(u"?"_s)
            << u"decryptionFailed(field: \"one_signal.api_id\", underlying: invalidCiphertext)"_s;
        QTest::newRow("another key")
            << std::optional(ConfigFixture::seal(u"os-app"_s, ConfigFixture::otherKey()))
            << u"decryptionFailed(field: \"one_signal.api_id\", underlying: authenticationFailure)"_s;
    }

    void decryptRequired()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, expected);
        const auto text = m_decryptor.decryptRequired(value, u"one_signal.api_id"_s);
        QCOMPARE(text.ok() ? text.value() : text.error().description(), expected);
        QVERIFY(m_sink->lines().isEmpty()); // the caller decides what to log
    }

    void decryptRequiredWrapsTheUnderlyingFailure()
    {
        const auto text = m_decryptor.decryptRequired(ConfigFixture::seal(u"x"_s, ConfigFixture::otherKey()),
                                                      u"datadog.clientToken"_s);
        QVERIFY(!text.ok());
        // Checks the parts of the error one by one, so callers can branch on the kind and the
        // underlying failure without parsing the description.
        QCOMPARE(text.error().kind(), ServerConfigServiceError::Case::decryptionFailed);
        QCOMPARE(text.error().field(), u"datadog.clientToken"_s);
        QVERIFY(text.error().underlying() == VTRDecryptFailure(VTRCipherError::authenticationFailure));
    }

    void decryptOptional_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<std::optional<QString>>("expected");
        // Absent and empty optional fields are normal and give no warning. A field that is present
        // but does not open also yields nothing, but leaves one warning.
        QTest::addColumn<QStringList>("details"); // of the warnings written

        QTest::newRow("deciphers") << std::optional(ConfigFixture::seal(u"Xy7q"_s)) << std::optional(u"Xy7q"_s)
                                   << QStringList();
        QTest::newRow("absent, silently") << std::optional<QString>() << std::optional<QString>() << QStringList();
        QTest::newRow("empty, silently") << std::optional(QString()) << std::optional<QString>() << QStringList();
        QTest::newRow("another key") << std::optional(ConfigFixture::seal(u"Xy7q"_s, ConfigFixture::otherKey()))
                                     << std::optional<QString>()
                                     << QStringList{u"AppsFlyer.app_invite_one_link_id: authenticationFailure"_s};
        // 27 bytes of x are valid base64 and the key is present, so this row gets as far as the
        // size check.
        QTest::newRow("short box") << std::optional(toBase64Text(QByteArray(27, 'x'))) << std::optional<QString>()
                                   << QStringList{u"AppsFlyer.app_invite_one_link_id: incorrectParameterSize"_s};
    }

    void decryptOptional()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(std::optional<QString>, expected);
        QFETCH(QStringList, details);
        QCOMPARE(m_decryptor.decryptOptional(value, u"AppsFlyer.app_invite_one_link_id"_s), expected);
        const QList<VTRLogLine> lines = m_sink->lines();
        // Checked before the loop, because a failure returns here and details[i] is then never
        // read past its end.
        QCOMPARE(lines.size(), details.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].tier, VTRLogTier::Warning);
            QCOMPARE(lines[i].message, u"Optional config field could not be decrypted"_s);
            // The detail names the field and the kind of failure and does not contain the
            // encrypted value.
            QCOMPARE(lines[i].detail, std::optional(details[i]));
            QVERIFY(lines[i].prefix.contains(u"decryptOptional"_s));
        }
    }

    // The wrappers are the same for any decryptor, not only the library's.
    void wrappersWorkForAnyDecryptor()
    {
        // This decryptor ignores its input, so the text abcd plays no part and the results below
        // come from the wrappers alone.
        const FailingDecryptor failing;
        const auto required = failing.decryptRequired(u"abcd"_s, u"amplitude.region"_s);
        QVERIFY(!required.ok());
        QCOMPARE(required.error().description(),
                 u"decryptionFailed(field: \"amplitude.region\", underlying: invalidUTF8)"_s);
        QCOMPARE(failing.decryptOptional(u"abcd"_s, u"amplitude.region"_s), std::optional<QString>());
        // Both wrappers failed but there is one line: the optional one logs, while the required
        // one hands the error back to its caller.
        QCOMPARE(loggedMessages(), QStringList{u"Optional config field could not be decrypted"_s});
    }

    void errorDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing field") << ServerConfigServiceError::missingRequiredField(u"bundle_id"_s).description()
                                       << u"missingRequiredField(\"bundle_id\")"_s;
        // A quote inside the name is escaped, so a"b is written as a\"b and the end of the name
        // stays clear.
        QTest::newRow("quote in a name") << ServerConfigServiceError::missingRequiredField(u"a\"b"_s).description()
                                         << u"missingRequiredField(\"a\\\"b\")"_s;
        // The inner failure is written out in full, with its own field name, inside the outer
        // description.
        QTest::newRow("failed with a missing field")
            << ServerConfigServiceError::decryptionFailed(u"x"_s, VTRMissingRequiredField{u"encrypted_value"_s})
                   .description()
            << u"decryptionFailed(field: \"x\", underlying: missingRequiredField(\"encrypted_value\"))"_s;
        QTest::newRow("secret key") << describe(VTRDecryptionError::invalidSecretKey) << u"invalidSecretKey"_s;
    }

    void errorDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(QString, expected);
        // The descriptions are made while the table is filled, so only the finished texts are
        // compared here.
        QCOMPARE(description, expected);
    }
};

// The decryption tests need no window system, so a QCoreApplication is enough to run them.
QTEST_GUILESS_MAIN(TestVTRFieldDecryption)
#include "tst_vtr_field_decryption.moc"
