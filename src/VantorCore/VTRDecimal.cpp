#include "VTRDecimal.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Lets adapters read a decimal held in a QVariant as a double or as text.
const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<VTRDecimal, double>(&VTRDecimal::toDouble);
    QMetaType::registerConverter<VTRDecimal, QString>(&VTRDecimal::toString);
    return true;
}();

// Compares two magnitudes of equal scale given as digit strings; either may carry leading zeros.
int compareMagnitudes(const QByteArray& lhs, const QByteArray& rhs)
{
    // Equal widths make byte order match numeric order: "5" against "12" becomes "05" against
    // "12", where the unpadded texts would compare the wrong way round.
    const qsizetype width = std::max(lhs.size(), rhs.size());
    const QByteArray a = QByteArray(width - lhs.size(), '0') + lhs;
    const QByteArray b = QByteArray(width - rhs.size(), '0') + rhs;
    return std::clamp(a.compare(b), -1, 1);
}

QByteArray addMagnitudes(const QByteArray& lhs, const QByteArray& rhs)
{
    QByteArray result;
    int carry = 0;
    // Runs from the last digit and goes on while a carry is left: "95" and "7" give 2, then 0,
    // then a final carried 1, so "102".
    for (qsizetype i = 0; i < std::max(lhs.size(), rhs.size()) || carry; ++i) {
        const int a = i < lhs.size() ? lhs.at(lhs.size() - 1 - i) - '0' : 0;
        const int b = i < rhs.size() ? rhs.at(rhs.size() - 1 - i) - '0' : 0;
        const int sum = a + b + carry;
        result.prepend(char('0' + sum % 10));
        carry = sum / 10;
    }
    return result;
}

// lhs - rhs, where lhs >= rhs.
QByteArray subtractMagnitudes(const QByteArray& lhs, const QByteArray& rhs)
{
    QByteArray result;
    int borrow = 0;
    for (qsizetype i = 0; i < lhs.size(); ++i) {
        int a = lhs.at(lhs.size() - 1 - i) - '0' - borrow;
        const int b = i < rhs.size() ? rhs.at(rhs.size() - 1 - i) - '0' : 0;
        // In "100" less "1" the last two digits both borrow and become 9, leaving "099"; the
        // leading zero stays for normalise to remove.
        borrow = a < b ? 1 : 0;
        a += borrow * 10;
        result.prepend(char('0' + a - b));
    }
    return result;
}

} // namespace

VTRDecimal VTRDecimal::fromInt(qint64 value)
{
    // Through text, so that the smallest qint64 needs no special case.
    return *fromString(QString::number(value));
}

std::optional<VTRDecimal> VTRDecimal::fromDouble(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // The C locale writes no group separators.
    return fromString(QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest));
}

std::optional<VTRDecimal> VTRDecimal::fromString(QStringView text)
{
    VTRDecimal result;
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        result.m_negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            result.m_digits.append(char(c.unicode()));
            seenDigit = true;
            if (seenPoint) {
                ++result.m_scale;
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects empty text, a lone sign and a lone point, while ".5" and "5." pass.
    if (!seenDigit) {
        return std::nullopt;
    }
    result.normalise();
    return result;
}

void VTRDecimal::normalise()
{
    // Only fraction zeros may go: "1.50" shrinks from 150 at scale 2 to 15 at scale 1, but 100 at
    // scale 0 must keep its zeros.
    while (m_scale > 0 && m_digits.endsWith('0')) {
        m_digits.chop(1);
        --m_scale;
    }
    qsizetype leading = 0;
    while (leading < m_digits.size() && m_digits.at(leading) == '0') {
        ++leading;
    }
    m_digits.remove(0, leading);
    // Zero has no digits left, so "-0.00" must also lose its sign to equal a default-made value.
    if (m_digits.isEmpty()) {
        m_scale = 0;
        m_negative = false;
    }
}

QString VTRDecimal::toString() const
{
    if (m_digits.isEmpty()) {
        return QStringLiteral("0");
    }
    QByteArray digits = m_digits;
    // Guarantees a digit before the point: 5 at scale 2 is padded to "005" and becomes "0.05".
    if (digits.size() <= m_scale) {
        digits.prepend(QByteArray(m_scale - digits.size() + 1, '0'));
    }
    QString text = QString::fromLatin1(digits);
    if (m_scale > 0) {
        text.insert(text.size() - m_scale, QLatin1Char('.'));
    }
    if (m_negative) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}

double VTRDecimal::toDouble() const
{
    return QLocale::c().toDouble(toString());
}

std::optional<qint64> VTRDecimal::toInt64() const
{
    if (m_scale != 0) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

VTRDecimal operator+(const VTRDecimal& lhs, const VTRDecimal& rhs)
{
    // Bring both to the same scale, then add or subtract the magnitudes by sign.
    const int scale = std::max(lhs.m_scale, rhs.m_scale);
    const QByteArray a = lhs.m_digits + QByteArray(scale - lhs.m_scale, '0');
    const QByteArray b = rhs.m_digits + QByteArray(scale - rhs.m_scale, '0');
    VTRDecimal result;
    result.m_scale = scale;
    if (lhs.m_negative == rhs.m_negative) {
        result.m_digits = addMagnitudes(a, b);
        result.m_negative = lhs.m_negative;
    } else {
        // The larger magnitude goes first, as subtractMagnitudes requires, and lends its sign: 1.5
        // + -2.25 compares 150 with 225 and gives -75 at scale 2, so -0.75. Equal magnitudes leave
        // only zeros, which normalise turns into plain zero.
        if (compareMagnitudes(a, b) >= 0) {
            result.m_digits = subtractMagnitudes(a, b);
            result.m_negative = lhs.m_negative;
        } else {
            result.m_digits = subtractMagnitudes(b, a);
            result.m_negative = rhs.m_negative;
        }
    }
    result.normalise();
    return result;
}
