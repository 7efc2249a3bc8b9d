/*
 * Checks and reads the text of the weight field. isAllowed() holds the rules; read() and the
 * validator both go through it, so what can be typed and what can be read do not drift apart.
 */
#include "WeightInput.h"

#include <QLocale>

namespace WeightInput {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || QLocale().decimalPoint() == QString(c);
}

} // namespace

bool isAllowed(const QString& text)
{
    qsizetype separator = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isSeparator(c)) {
            if (separator >= 0) {
                return false;
            }
            separator = i;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    // "72.5" has its separator at 2, giving 2 digits before and 4 - 2 - 1 = 1 after. An empty text
    // passes, so the field can be cleared.
    const qsizetype before = separator < 0 ? text.size() : separator;
    const qsizetype after = separator < 0 ? 0 : text.size() - separator - 1;
    return before <= 3 && after <= 1;
}

std::optional<double> read(const QString& text)
{
    if (!isAllowed(text)) {
        return std::nullopt;
    }
    QString plain = text;
    // The C locale reads only a point, so "72,5" becomes "72.5" first.
    for (QChar& c : plain) {
        if (isSeparator(c)) {
            c = QLatin1Char('.');
        }
    }
    if (plain.isEmpty() || plain == QStringLiteral(".")) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace WeightInput

QValidator::State WeightInputValidator::validate(QString& input, int&) const
{
    return WeightInput::isAllowed(input) ? Acceptable : Invalid;
}
