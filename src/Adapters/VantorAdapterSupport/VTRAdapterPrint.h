#pragma once

#include "VTRServiceTypes.h"

#include <QString>

#include <mutex>

// How the adapter modules write their lines: through the host's console (VTRAdapterHost), never through VTRLog.
namespace VTRAdapterPrint {

// The text in quotes, with backslashes, quotes and control characters escaped, the form a debug print shows.
QString quoted(const QString& text);
// Prints the text as it is.
void plain(const QString& text);
// Prints the text quoted.
void debug(const QString& text);

// A dictionary of outside data (attribution results, event properties) as lines show it: "[:]" when absent or
// empty, otherwise "<redacted>"; its values are never printed.
QString redactedDescription(const VTROptionalDictionary& values);

} // namespace VTRAdapterPrint

// A line a client prints once per process, such as "not available on this platform".
class VTROnceLine
{
public:
    explicit VTROnceLine(QString line) : m_line(std::move(line)) {}
    void print()
    {
        std::call_once(m_once, [this] { VTRAdapterPrint::plain(m_line); });
    }

private:
    QString m_line;
    std::once_flag m_once;
};
