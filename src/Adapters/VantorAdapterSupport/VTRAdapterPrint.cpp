#include "VTRAdapterPrint.h"

#include "VTRAdapterHost.h"

namespace VTRAdapterPrint {

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (const QChar c : text) {
        switch (c.unicode()) {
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
            if (c.unicode() < 0x20) {
                out.append(QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16));
            } else {
                out.append(c);
            }
        }
    }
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
