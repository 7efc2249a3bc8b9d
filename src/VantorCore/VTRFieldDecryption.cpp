/*
 * Turns encrypted configuration fields into text. A value passes through base64 decoding, key
 * derivation from a bundle setting, AES-256-GCM opening and a strict UTF-8 check, and the first
 * step that fails decides the error. The required and optional entry points share this path and
 * differ in the outcome: one returns an error naming the field, the other logs a warning and
 * returns nothing.
 */
#include "VTRFieldDecryption.h"

#include "AppBundle.h"
#include "VTRBase64.h"
#include "VTRLog.h"

#include <QStringDecoder>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Sizes in bytes. A box is 12 bytes of nonce, the ciphertext and 16 bytes of tag, so the smallest
// one has 28 bytes and an empty ciphertext.
constexpr qsizetype kKeyLength = 32;
constexpr qsizetype kNonceLength = 12;
constexpr qsizetype kTagLength = 16;

// Writes a text the way log details quote texts: in double quotation marks, with quotes and backslashes escaped.
QString quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; otherwise the one put before a quote would be doubled in turn, and a"b
    // would become a\\"b instead of a\"b.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// Zeroes the key bytes when they go out of scope, whichever way decrypt() leaves.
class KeyBytes
{
public:
    explicit KeyBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    // OPENSSL_cleanse is used because a plain memset on a dying buffer may be optimized away.
    // data() detaches a shared array, so the wipe hits the real key only while this object holds
    // the sole reference; hence the bytes are moved in and copying is deleted.
    ~KeyBytes() { OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size())); }
    KeyBytes(const KeyBytes&) = delete;
    KeyBytes& operator=(const KeyBytes&) = delete;

    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(m_bytes.constData()); }

private:
    QByteArray m_bytes;
};

// The AES-256 key from the setting: strict base64 of at least 32 bytes, cut to the first 32. A shorter key is an
// error rather than a key filled up with zeros, which would quietly weaken it.
std::optional<QByteArray> deriveKey(const AppBundle& bundle)
{
    const std::optional<QString> setting = bundle.infoString(Decryptor::keySettingName());
    if (!setting) {
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = VTRBase64::decode(*setting);
    if (!bytes || bytes->size() < kKeyLength) {
        if (bytes) {
            OPENSSL_cleanse(bytes->data(), size_t(bytes->size()));
        }
        return std::nullopt;
    }
    if (bytes->size() > kKeyLength) {
        // Wiped before the cut, since truncate() only shortens the array and KeyBytes later clears
        // just the 32 bytes left. With 40 decoded bytes, the last 8 are zeroed here.
        OPENSSL_cleanse(bytes->data() + kKeyLength, size_t(bytes->size() - kKeyLength));
        bytes->truncate(kKeyLength);
    }
    return bytes;
}

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Opens nonce | ciphertext | tag with AES-256-GCM and no associated data.
VTRExpected<QByteArray, VTRCipherError> open(const KeyBytes& key, const QByteArray& box)
{
    // Keeps the length computed below from going negative: 28 bytes give a ciphertext of 0, 27 are
    // refused.
    if (box.size() < kNonceLength + kTagLength) {
        return VTRCipherError::incorrectParameterSize;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(box.constData());
    const int cipherLength = int(box.size() - kNonceLength - kTagLength);
    std::array<unsigned char, kTagLength> tag{};
    // For a box of 50 bytes the ciphertext has 22 bytes and the tag starts at offset 34. It is
    // copied because the OpenSSL control call takes a non-const pointer.
    std::copy_n(bytes + kNonceLength + cipherLength, kTagLength, tag.begin());

    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    // The order matters: choose the cipher, set the nonce length, then give key and nonce, which
    // the second init reads using that length. The nonce is the start of the box.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceLength), nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), bytes) != 1) {
        return VTRCipherError::internalFailure;
    }

    QByteArray plaintext(cipherLength, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plaintext.data());
    int written = 0;
    // The output is unverified until the final call below. An empty ciphertext skips this step,
    // but its tag is still checked.
    if (cipherLength > 0 && EVP_DecryptUpdate(context.get(), out, &written, bytes + kNonceLength, cipherLength) != 1) {
        return VTRCipherError::internalFailure;
    }
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(kTagLength), tag.data()) != 1) {
        return VTRCipherError::internalFailure;
    }
    int finalWritten = 0;
    // Compares the tag, which must be set by now. A wrong key and an altered nonce, ciphertext or
    // tag all end here alike, and the unverified plaintext is wiped rather than returned.
    if (EVP_DecryptFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plaintext.data(), size_t(plaintext.size()));
        return VTRCipherError::authenticationFailure;
    }
    plaintext.truncate(written + finalWritten);
    return plaintext;
}

// The bytes as text, or nullopt when they are not well-formed UTF-8. A leading byte order mark is kept as a
// character, like every other byte of the plaintext.
std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of leaving it pending for
    // another call.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // decode() converts lazily, when its result becomes a QString, so hasError() means something
    // only after this assignment.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

QString describe(const VTRDecryptFailure& failure)
{
    // One overload for each kind of failure; std::visit needs a match for every alternative of the
    // variant.
    struct Describer
    {
        QString operator()(const VTRMissingRequiredField& missing) const
        {
            return QStringLiteral("missingRequiredField(") + quoted(missing.name) + u')';
        }
        QString operator()(VTRDecryptionError error) const
        {
            switch (error) {
            case VTRDecryptionError::invalidSecretKey:
                return QStringLiteral("invalidSecretKey");
            case VTRDecryptionError::invalidCiphertext:
                return QStringLiteral("invalidCiphertext");
            case VTRDecryptionError::invalidUTF8:
                return QStringLiteral("invalidUTF8");
            }
            return {};
        }
        QString operator()(VTRCipherError error) const
        {
            switch (error) {
            case VTRCipherError::incorrectParameterSize:
                return QStringLiteral("incorrectParameterSize");
            case VTRCipherError::authenticationFailure:
                return QStringLiteral("authenticationFailure");
            case VTRCipherError::internalFailure:
                return QStringLiteral("internalFailure");
            }
            return {};
        }
    };
    return std::visit(Describer{}, failure);
}

ServerConfigServiceError::ServerConfigServiceError(Case kind, QString field,
                                                   std::optional<VTRDecryptFailure> underlying)
    : m_kind(kind), m_field(std::move(field)), m_underlying(std::move(underlying))
{}

ServerConfigServiceError ServerConfigServiceError::missingRequiredField(QString name)
{
    return ServerConfigServiceError(Case::missingRequiredField, std::move(name), std::nullopt);
}

ServerConfigServiceError ServerConfigServiceError::decryptionFailed(QString field, VTRDecryptFailure underlying)
{
    return ServerConfigServiceError(Case::decryptionFailed, std::move(field), std::move(underlying));
}

QString ServerConfigServiceError::description() const
{
    switch (m_kind) {
    case Case::missingRequiredField:
        return QStringLiteral("missingRequiredField(") + quoted(m_field) + u')';
    case Case::decryptionFailed:
        // A field "url" with a failed tag check reads: decryptionFailed(field: "url", underlying:
        // authenticationFailure).
        return QStringLiteral("decryptionFailed(field: ") + quoted(m_field) + QStringLiteral(", underlying: ") +
               (m_underlying ? describe(*m_underlying) : QString()) + u')';
    }
    return {};
}

VTRExpected<QString, ServerConfigServiceError> Decrypting::decryptRequired(const std::optional<QString>& value,
                                                                           const QString& named) const
{
    // Absent and empty count as the same. Caught here, the error carries the field's own name
    // rather than the general one decrypt() would give.
    if (!value || value->isEmpty()) {
        return ServerConfigServiceError::missingRequiredField(named);
    }
    VTRExpected<QString, VTRDecryptFailure> text = decrypt(*value);
    if (!text) {
        return ServerConfigServiceError::decryptionFailed(named, text.error());
    }
    return std::move(text).value();
}

std::optional<QString> Decrypting::decryptOptional(const std::optional<QString>& value, const QString& named) const
{
    if (!value || value->isEmpty()) {
        return std::nullopt;
    }
    VTRExpected<QString, VTRDecryptFailure> text = decrypt(*value);
    if (!text) {
        // The caller gets nullopt for an absent field and a failed one alike; only this warning
        // tells them apart. It holds the field name and the failure, not the encrypted value.
        VTRLog::logDetails(VTRLogTier::Warning, "Optional config field could not be decrypted",
                           [&] { return named + QStringLiteral(": ") + describe(text.error()); });
        return std::nullopt;
    }
    return std::move(text).value();
}

QString Decryptor::keySettingName()
{
    return QStringLiteral("VantorConfigurationKey");
}

Decryptor::Decryptor(const AppBundle& bundle) : m_bundle(bundle) {}

VTRExpected<QString, VTRDecryptFailure> Decryptor::decrypt(const QString& value) const
{
    if (value.isEmpty()) {
        // Reached by direct calls only, as both wrappers above filter out empty values.
        return VTRMissingRequiredField{QStringLiteral("encrypted_value")};
    }
    // Decoded before the key is read, so malformed base64 is reported as invalidCiphertext even
    // when the key is missing too.
    const std::optional<QByteArray> box = VTRBase64::decode(value);
    if (!box) {
        return VTRDecryptionError::invalidCiphertext;
    }
    // Derived anew on each call, so no key outlives it. An absent setting, bad base64 and a short
    // key all become invalidSecretKey.
    std::optional<QByteArray> keyBytes = deriveKey(m_bundle);
    if (!keyBytes) {
        return VTRDecryptionError::invalidSecretKey;
    }
    const KeyBytes key(std::move(*keyBytes));
    VTRExpected<QByteArray, VTRCipherError> plaintext = open(key, *box);
    if (!plaintext) {
        return plaintext.error();
    }
    std::optional<QString> text = strictUtf8(plaintext.value());
    if (!text) {
        return VTRDecryptionError::invalidUTF8;
    }
    return std::move(*text);
}
