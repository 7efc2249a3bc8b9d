#include "VTRLog.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

const QString separator = QStringLiteral(" \u2014 ");
const QString privateValue = QStringLiteral("<private>");

// The installed sink; empty while the standard-error sink is in use.
std::atomic<std::shared_ptr<VTRLogSink>> installedSink;

// The standard-error sink, created once for the process by the first line that needs it.
const std::shared_ptr<VTRLogSink>& standardErrorSink()
{
    static const std::shared_ptr<VTRLogSink> sink = std::make_shared<VTRStandardErrorLogSink>();
    return sink;
}

// "void VTRCore::performSetup(const VTRCoreConfiguration&)" -> "VTRCore::performSetup". The name ends at the first
// parenthesis outside template brackets (a return type such as std::function<void()> has its own) and starts
// after the last blank before it (the blank after the return type).
std::string_view qualifiedName(std::string_view function)
{
    std::size_t end = function.size();
    int depth = 0;
    for (std::size_t i = 0; i < function.size(); ++i) {
        const char c = function[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (c == '(' && depth == 0) {
            end = i;
            break;
        }
    }
    std::string_view name = function.substr(0, end);
    const std::size_t blank = name.rfind(' ');
    if (blank != std::string_view::npos) {
        name.remove_prefix(blank + 1);
    }
    return name.empty() ? function : name;
}

} // namespace

VTRLogSite VTRLogSite::from(const VTRSourceLocation& location)
{
    return {location.file_name(), qualifiedName(location.function_name()), static_cast<int>(location.line())};
}

VTRLogSite VTRLogSite::named(std::string_view function, const VTRSourceLocation& location)
{
    return {location.file_name(), function, static_cast<int>(location.line())};
}

QString VTRLogLine::format() const
{
    return detail ? QStringLiteral("%{public}s \u2014 %{public}s: %{private}s")
                  : QStringLiteral("%{public}s \u2014 %{public}s");
}

QString VTRLogLine::render(bool showPrivate) const
{
    QString text = prefix + separator + message;
    if (detail) {
        text += QStringLiteral(": ") + (showPrivate ? *detail : privateValue);
    }
    return text;
}

bool VTRStandardErrorLogSink::isEnabled(VTRLogType) const
{
    return true;
}

QString VTRStandardErrorLogSink::text(const VTRLogLine& line)
{
    const QString tag = QStringLiteral("[%1:%2] ")
                            .arg(QString::fromUtf8(VTRLog::subsystem.data(), qsizetype(VTRLog::subsystem.size())),
                                 QString::fromUtf8(VTRLog::category.data(), qsizetype(VTRLog::category.size())));
    return tag + line.render(false);
}

void VTRStandardErrorLogSink::write(const VTRLogLine& line)
{
    const QByteArray bytes = text(line).toUtf8() + '\n';
    std::lock_guard lock(m_mutex);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool VTRCapturingLogSink::isEnabled(VTRLogType type) const
{
    std::lock_guard lock(m_mutex);
    return type == VTRLogType::Default ? m_defaultEnabled : m_errorEnabled;
}

void VTRCapturingLogSink::write(const VTRLogLine& line)
{
    std::lock_guard lock(m_mutex);
    m_lines.append(line);
}

void VTRCapturingLogSink::setEnabled(VTRLogType type, bool enabled)
{
    std::lock_guard lock(m_mutex);
    (type == VTRLogType::Default ? m_defaultEnabled : m_errorEnabled) = enabled;
}

QList<VTRLogLine> VTRCapturingLogSink::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

QStringList VTRCapturingLogSink::renderedLines() const
{
    QStringList rendered;
    for (const VTRLogLine& line : lines()) {
        rendered.append(line.render(false));
    }
    return rendered;
}

void VTRCapturingLogSink::clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

std::shared_ptr<VTRLogSink> VTRLog::sink()
{
    if (std::shared_ptr<VTRLogSink> sink = installedSink.load()) {
        return sink;
    }
    return standardErrorSink();
}

std::shared_ptr<VTRLogSink> VTRLog::setSink(std::shared_ptr<VTRLogSink> sink)
{
    return installedSink.exchange(std::move(sink));
}

QString VTRLog::fileName(std::string_view fileIdentifier)
{
    std::string_view last;
    std::string_view rest = fileIdentifier;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty()) {
            last = part;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    const std::string_view name = last.empty() ? fileIdentifier : last;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString VTRLog::symbol(VTRLogTier tier)
{
    switch (tier) {
    case VTRLogTier::Notice:
        return QStringLiteral("\U0001F4E3");
    case VTRLogTier::Warning:
        return QStringLiteral("\u26A0\uFE0F");
    case VTRLogTier::Error:
        return QStringLiteral("\U0001F6D1");
    case VTRLogTier::Debug:
    case VTRLogTier::Info:
        break;
    }
    return {};
}

VTRLogType VTRLog::type(VTRLogTier tier)
{
    return tier == VTRLogTier::Notice ? VTRLogType::Default : VTRLogType::Error;
}

QString VTRLog::prefix(VTRLogTier tier, const VTRLogSite& site)
{
    QString text = symbol(tier);
    text.reserve(text.size() + qsizetype(site.file.size() + site.function.size()) + 16);
    text += QStringLiteral(" [");
    text += fileName(site.file);
    text += u':';
    text += QString::number(site.line);
    text += QStringLiteral("] ");
    text += QString::fromUtf8(site.function.data(), qsizetype(site.function.size()));
    return text;
}

void VTRLog::write(VTRLogTier tier, VTRLogMessage message, const VTRLogSite& site, std::optional<QString> detail)
{
    VTRLogLine line;
    line.tier = tier;
    line.type = type(tier);
    line.prefix = prefix(tier, site);
    line.message = QString::fromUtf8(message.text().data(), qsizetype(message.text().size()));
    line.detail = std::move(detail);

    const std::shared_ptr<VTRLogSink> target = sink();
    if (!target->isEnabled(line.type)) {
        return;
    }
    target->write(line);
}

namespace VTRLogText {

QString number(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    // Plain decimals between 1e-4 and 2^53, where every whole number is exact; an exponent outside.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer, qsizetype(result.ptr - buffer));
    if (plain && !text.contains(u'.')) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString integer(qint64 value)
{
    return QString::number(value);
}

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString optional(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("nil");
}

QString optional(const std::optional<qint64>& value)
{
    return value ? integer(*value) : QStringLiteral("nil");
}

QString optional(const std::optional<double>& value)
{
    return value ? number(*value) : QStringLiteral("nil");
}

QString list(const QStringList& values)
{
    return values.join(QStringLiteral(", "));
}

} // namespace VTRLogText
