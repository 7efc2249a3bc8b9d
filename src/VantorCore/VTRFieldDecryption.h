#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

class AppBundle;

// The value of an operation that can fail, or its error; never both, never neither.
template <typename T, typename E> class VTRExpected
{
    static_assert(!std::is_same_v<T, E>, "the value and the error need distinct types");

public:
    // Anything that converts to T is a value; anything else that E can be built from is an error.
    template <typename U>
    requires std::is_convertible_v<U&&, T> VTRExpected(U&& value)
        : m_state(std::in_place_index<0>, T(std::forward<U>(value)))
    {}
    template <typename U>
    requires(!std::is_convertible_v<U&&, T> && std::is_constructible_v<E, U&&>) VTRExpected(U&& error)
        : m_state(std::in_place_index<1>, E(std::forward<U>(error)))
    {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }

    // Only valid when !ok().
    const E& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

// The decryptor's own failures.
enum class VTRDecryptionError
{
    invalidSecretKey,  // the key setting is missing, not strict base64, or shorter than 32 bytes
    invalidCiphertext, // the field is not strict base64
    invalidUTF8,       // the deciphered bytes are not UTF-8 text
};

// AES-GCM's failures, passed on as the cipher reports them.
enum class VTRCipherError
{
    incorrectParameterSize, // the box is shorter than nonce and tag together (28 bytes)
    authenticationFailure,  // the tag does not verify: another key, or altered bytes
    internalFailure,        // the cipher library could not run at all
};

// A field that has to be present and non-empty was not.
struct VTRMissingRequiredField
{
    QString name;
    bool operator==(const VTRMissingRequiredField&) const = default;
};

// Everything that deciphering one field can fail with.
using VTRDecryptFailure = std::variant<VTRMissingRequiredField, VTRDecryptionError, VTRCipherError>;

// The textual form of a failure, as log details show it: "invalidCiphertext", "authenticationFailure",
// "missingRequiredField(\"encrypted_value\")".
QString describe(const VTRDecryptFailure& failure);

// The error type of the configuration path: a missing required field (an empty field, an absent or empty required
// credential, an empty "bundle_id"), or a credential that could not be deciphered.
class ServerConfigServiceError
{
public:
    enum class Case
    {
        missingRequiredField,
        decryptionFailed,
    };

    static ServerConfigServiceError missingRequiredField(QString name);
    static ServerConfigServiceError decryptionFailed(QString field, VTRDecryptFailure underlying);

    Case kind() const { return m_kind; }
    // The missing field's name, or the name of the field that failed to decipher.
    const QString& field() const { return m_field; }
    // What deciphering failed with; only for decryptionFailed.
    const std::optional<VTRDecryptFailure>& underlying() const { return m_underlying; }

    // "missingRequiredField(\"bundle_id\")", "decryptionFailed(field: \"datadog.clientToken\", underlying:
    // authenticationFailure)".
    QString description() const;

    bool operator==(const ServerConfigServiceError&) const = default;

private:
    ServerConfigServiceError(Case kind, QString field, std::optional<VTRDecryptFailure> underlying);

    Case m_kind;
    QString m_field;
    std::optional<VTRDecryptFailure> m_underlying;
};

// Deciphers the enciphered credentials of a configuration document, one field at a time. The document decoding
// is given one of these, so a test can put any other implementation in place of Decryptor.
class Decrypting
{
public:
    virtual ~Decrypting() = default;

    // The deciphered text of one enciphered field (base64 of an AES-GCM combined box).
    virtual VTRExpected<QString, VTRDecryptFailure> decrypt(const QString& value) const = 0;

    // An absent or empty value is missingRequiredField(named) and nothing is deciphered; any failure of decrypt()
    // becomes decryptionFailed(named, failure). Logs nothing: the caller decides.
    virtual VTRExpected<QString, ServerConfigServiceError> decryptRequired(const std::optional<QString>& value,
                                                                           const QString& named) const;

    // The deciphered text, or nullopt: silently for an absent or empty value, with one warning
    // "Optional config field could not be decrypted" (detail: named, ": ", the failure) when decrypt() fails.
    std::optional<QString> decryptOptional(const std::optional<QString>& value, const QString& named) const;
};

// The library's decryptor: AES-256-GCM combined boxes (12-byte nonce, ciphertext, 16-byte tag, no associated data)
// under the configuration key. The key is a setting of the bundle, read again for every field and never logged,
// returned or kept: base64 of at least 32 bytes, of which the first 32 are the AES-256 key.
class Decryptor final : public Decrypting
{
public:
    using DecryptionError = VTRDecryptionError;

    // The Info.plist key that holds the configuration key.
    static QString keySettingName();

    // `bundle` must outlive the decryptor.
    explicit Decryptor(const AppBundle& bundle);

    VTRExpected<QString, VTRDecryptFailure> decrypt(const QString& value) const override;

private:
    const AppBundle& m_bundle;
};
