#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <optional>

// An exact base-10 number, for ad revenue: sums are kept digit by digit, so 0.1 + 0.2 is exactly 0.3 and its text
// reads back to the same value. Values are normalised (no leading zeros, no trailing fraction zeros, no negative
// zero), so equal numbers compare equal whatever text they were read from.
class VTRDecimal
{
public:
    // Zero.
    VTRDecimal() = default;

    static VTRDecimal fromInt(qint64 value);
    // The shortest decimal text that reads back to the same double; nullopt for NaN and the infinities.
    static std::optional<VTRDecimal> fromDouble(double value);
    // Reads an optional "-" or "+", digits, and "." followed by digits, with at least one digit in all and no
    // grouping, exponent or spaces. "." is the decimal point whatever the locale. nullopt for any other text.
    static std::optional<VTRDecimal> fromString(QStringView text);

    // The standard text form: optional "-", digits, and "." before the fraction digits when there are any.
    QString toString() const;
    // The nearest double.
    double toDouble() const;
    // The value when it is a whole number within the signed 64-bit range.
    std::optional<qint64> toInt64() const;

    bool isZero() const { return m_digits.isEmpty(); }
    bool isNegative() const { return m_negative; }

    friend VTRDecimal operator+(const VTRDecimal& lhs, const VTRDecimal& rhs);
    VTRDecimal& operator+=(const VTRDecimal& other) { return *this = *this + other; }
    friend bool operator==(const VTRDecimal& lhs, const VTRDecimal& rhs) = default;

private:
    void normalise();

    // The magnitude's digits without leading zeros ('0' to '9'), empty for zero; the last m_scale of them are the
    // fraction.
    QByteArray m_digits;
    int m_scale = 0;
    bool m_negative = false;
};

Q_DECLARE_METATYPE(VTRDecimal)
