/*
 * Formats adapter lines and passes them to VTRAdapterHost::print(), which chooses the console.
 * debug() goes through quoted() first, while plain() hands its text over unchanged.
 */
#include "VTRAdapterPrint.h"

#include "VTRAdapterHost.h"

namespace VTRAdapterPrint {

namespace {

bool needsEscape(char16_t c)
{
    return c < 0x20 || c == u'"' || c == u'\\';
}

} // namespace

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    // Copied a run at a time between the characters that need an escape, which most texts have none of.
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* run = begin;
    for (const QChar* p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        if (!needsEscape(c)) {
            continue;
        }
        // Writes the unescaped stretch before this character and restarts the run just behind it.
        // For a"b this appends a, then the escaped quote, and the b follows after the loop.
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case u'"':
            out.append(QLatin1String("\\\""));
            break;
        case u'\\':
            out.append(QLatin1String("\\\\"));
            break;
        case u'\n':
            out.append(QLatin1String("\\n"));
            break;
        case u'\r':
            out.append(QLatin1String("\\r"));
            break;
        case u'\t':
            out.append(QLatin1String("\\t"));
            break;
        case 0:
            out.append(QLatin1String("\\0"));
            break;
        default:
            out.append(QStringLiteral("\\u{%1}").arg(int(c), 0, 16));
        }
    }
    // The stretch after the last escape is still pending here; for text without escapes it is the
    // whole text.
    out.append(run, end - run);
    out.append(u'"');
    return out;
}

void plain(const QString& text)
{
    VTRAdapterHost::print(text);
}

void debug(const QString& text)
{
    VTRAdapterHost::print(quoted(text));
}

QString redactedDescription(const VTROptionalDictionary& values)
{
    return values && !values->isEmpty() ? QStringLiteral("<redacted>") : QStringLiteral("[:]");
}

} // namespace VTRAdapterPrint
