#include "Formatting.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Formatting {

namespace {

constexpr const char* kDisplayNameContext = "DisplayNames";

bool isAlphanumeric(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The code point that starts at `i` and the number of UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(text[i], text[i + 1]), 2};
    }
    return {text[i].unicode(), 1};
}

// The code point that ends just before `end` and the number of UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointBefore(QStringView text, qsizetype end)
{
    if (text[end - 1].isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate()) {
        return {QChar::surrogateToUcs4(text[end - 2], text[end - 1]), 2};
    }
    return {text[end - 1].unicode(), 1};
}

// Drops every code point that is not a letter, mark or digit from both ends; inner characters stay.
QStringView trimNonAlphanumerics(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size()) {
        const auto [codePoint, length] = codePointAt(text, begin);
        if (isAlphanumeric(codePoint)) {
            break;
        }
        begin += length;
    }
    qsizetype end = text.size();
    while (end > begin) {
        const auto [codePoint, length] = codePointBefore(text, end);
        if (isAlphanumeric(codePoint)) {
            break;
        }
        end -= length;
    }
    return text.sliced(begin, end - begin);
}

// Number of user-perceived characters (grapheme clusters), which is what the length rule counts.
qsizetype characterCount(QStringView text)
{
    if (text.isEmpty()) {
        return 0;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Reads an unsigned hexadecimal number from the start of `text`: an optional "0x"/"0X" prefix, then
// digits up to the first non-hexadecimal character. Nothing readable gives 0; a value too large for
// 64 bits saturates at the maximum rather than wrapping.
quint64 scanHex(QStringView text)
{
    qsizetype i = 0;
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        i = 2;
    }
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0) {
            break;
        }
        if (value > (std::numeric_limits<quint64>::max() >> 4)) {
            overflow = true;
        } else {
            value = (value << 4) | quint64(digit);
        }
    }
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

// Like Foundation's `capitalized`: words are separated by white space; the first code point of each
// word is upper-cased (full mapping, so "ß" becomes "SS") and the rest lower-cased.
QString capitalizedWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            result.append(text[i]);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace()) {
            ++end;
        }
        const QStringView word = QStringView(text).sliced(i, end - i);
        const qsizetype firstLength =
            (word.size() > 1 && word[0].isHighSurrogate() && word[1].isLowSurrogate()) ? 2 : 1;
        result.append(word.first(firstLength).toString().toUpper());
        result.append(word.sliced(firstLength).toString().toLower());
        i = end;
    }
    return result;
}

QString translated(const char* englishText)
{
    return QCoreApplication::translate(kDisplayNameContext, englishText);
}

} // namespace

QColor colorFromHex(const QString& hex)
{
    const QStringView trimmed = trimNonAlphanumerics(hex);
    const quint64 value = scanHex(trimmed);
    switch (characterCount(trimmed)) {
    case 8:
        return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF),
                      int((value >> 24) & 0xFF));
    case 6:
        // Six characters hold at most 24 bits (with a "0x" prefix even fewer): the mask changes nothing.
        return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    case 3:
        return QColor(int((value >> 8) & 0xF) * 17, int((value >> 4) & 0xF) * 17, int(value & 0xF) * 17);
    default:
        return QColor(0, 0, 0);
    }
}

QColor uiColorFromHex(const QString& hex)
{
    QStringView text = QStringView(hex).trimmed();
    if (text.startsWith(u'#')) {
        text = text.sliced(1);
    }
    const quint64 value = scanHex(text);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QString printfFixed(double value, int decimals)
{
    if (std::isnan(value)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    // std::to_chars with a precision is specified as printf in the C locale: the exact binary value, ties to
    // even. 400 characters hold any double's integral digits (at most 309) and the decimals asked for here.
    decimals = std::clamp(decimals, 0, 40);
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString shortTime(const QTime& time, const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    // Drop every seconds field ("s" or "ss" outside quotes) with the separator in front of it.
    QString withoutSeconds;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && c == u's') {
            while (!withoutSeconds.isEmpty() && !withoutSeconds.back().isLetter() && withoutSeconds.back() != u'\'') {
                withoutSeconds.chop(1);
            }
            while (i + 1 < format.size() && format[i + 1] == u's') {
                ++i;
            }
            continue;
        }
        withoutSeconds.append(c);
    }
    return locale.toString(time, withoutSeconds);
}

QString formatNumber(std::optional<double> value)
{
    const double number = value.value_or(0.0);
    if (std::isnan(number)) {
        return QStringLiteral("nan");
    }
    const double whole = std::round(number); // halves away from zero
    if (whole == number) {
        // Doubles in [-2^63, 2^63) convert to qint64 exactly; anything outside (or infinite) is
        // written out without the conversion.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (whole >= -kTwoTo63 && whole < kTwoTo63) {
            return QString::number(static_cast<qint64>(whole));
        }
        return printfFixed(whole, 0);
    }
    return printfFixed(number, 1);
}

QString macroDisplayName(const QString& key)
{
    const QString lowered = key.toLower();
    if (lowered == u"calorie") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Calories"));
    }
    if (lowered == u"protein") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Protein"));
    }
    if (lowered == u"carbs") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Carbs"));
    }
    if (lowered == u"fats") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Fats"));
    }
    return capitalizedWords(key);
}

Goal goalOf(const QString& goal)
{
    const QString lowered = goal.toLower();
    if (lowered == u"lose weight" || lowered == u"lose") {
        return Goal::Lose;
    }
    if (lowered == u"maintain weight" || lowered == u"maintain") {
        return Goal::Maintain;
    }
    if (lowered == u"gain weight" || lowered == u"gain") {
        return Goal::Gain;
    }
    return Goal::Unknown;
}

QString goalDisplayName(const QString& goal)
{
    switch (goalOf(goal)) {
    case Goal::Lose:
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Lose weight"));
    case Goal::Maintain:
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Maintain weight"));
    case Goal::Gain:
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Gain weight"));
    case Goal::Unknown:
        break;
    }
    return goal;
}

QString genderDisplayName(const QString& gender)
{
    const QString lowered = gender.toLower();
    if (lowered == u"male") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Male"));
    }
    if (lowered == u"female") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Female"));
    }
    if (lowered == u"other") {
        return translated(QT_TRANSLATE_NOOP("DisplayNames", "Other"));
    }
    return gender;
}

QString localizedMonthName(const QString& englishMonth, const QLocale& locale)
{
    static const std::array<QStringView, 12> kEnglishMonths = {
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December",
    };
    for (int i = 0; i < int(kEnglishMonths.size()); ++i) {
        if (englishMonth == kEnglishMonths[size_t(i)]) {
            // monthName() is the formatting form (as in "10 March"), not the stand-alone one.
            return capitalizedWords(locale.monthName(i + 1, QLocale::LongFormat));
        }
    }
    return englishMonth;
}

} // namespace Formatting
