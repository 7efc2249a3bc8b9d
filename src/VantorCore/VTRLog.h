#pragma once

#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <chrono>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string_view>
#include <thread>
#include <utility>
#include <version>

// Severity of a Vantor log line. Debug and info lines document the code and are never built or written.
enum class VTRLogTier
{
    Debug,
    Info,
    Notice,
    Warning,
    Error
};

// The type a written line is filed under: notice lines go to the default type, warnings and errors to the error
// type. A sink may switch a type off.
enum class VTRLogType
{
    Default,
    Error
};

// A message fixed at build time. Only string literals (or other constant expressions) convert to it, so a log
// call can never format its message; variable text belongs in the private detail.
class VTRLogMessage
{
public:
    template <std::size_t N>
    consteval VTRLogMessage(const char (&text)[N]) // NOLINT(google-explicit-constructor)
        : m_text(text, N - 1)
    {}

    std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};

// Where a call was made, taken as a default argument (`location = VTRSourceLocation::current()`). The standard
// library's source location where the compiler backs it: its function name is the whole signature, which
// VTRLogSite reduces to the qualified name. Otherwise (clang 14 over libstdc++ 12, the fuzz build) the same
// interface over the compiler's location built-ins, which give the bare function name ("performSetup").
#if defined(__cpp_lib_source_location)
using VTRSourceLocation = std::source_location;
#else
class VTRSourceLocation
{
public:
    static constexpr VTRSourceLocation current(const char* file = __builtin_FILE(),
                                               const char* function = __builtin_FUNCTION(),
                                               std::uint_least32_t line = __builtin_LINE()) noexcept
    {
        VTRSourceLocation location;
        location.m_file = file;
        location.m_function = function;
        location.m_line = line;
        return location;
    }

    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr std::uint_least32_t line() const noexcept { return m_line; }

private:
    const char* m_file = "";
    const char* m_function = "";
    std::uint_least32_t m_line = 0;
};
#endif

// Where a log call was made: the source file identifier, the function and the line. Usually taken from the call
// site; `named` keeps file and line but puts another name where the function stands.
struct VTRLogSite
{
    std::string_view file;
    std::string_view function;
    int line = 0;

    // The call site as the compiler reports it, with the function reduced to its qualified name
    // ("VTRCore::performSetup").
    static VTRLogSite from(const VTRSourceLocation& location);
    static VTRLogSite named(std::string_view function,
                            const VTRSourceLocation& location = VTRSourceLocation::current());
};

// One line as handed to a sink. `prefix` and `message` are public; `detail` is private: a sink must not show
// it unless private data is meant to be seen.
struct VTRLogLine
{
    VTRLogTier tier = VTRLogTier::Notice;
    VTRLogType type = VTRLogType::Default;
    // The tier's symbol, " [", the file name, ":", the line, "] " and the function.
    QString prefix;
    QString message;
    std::optional<QString> detail;

    // The line's format: "%{public}s — %{public}s", or "%{public}s — %{public}s: %{private}s" with a detail.
    QString format() const;
    // The line as text: prefix, " — ", message, then ": " and the detail, shown as "<private>" unless
    // showPrivate is true.
    QString render(bool showPrivate = false) const;

    bool operator==(const VTRLogLine&) const = default;
};

// Where Vantor's log lines go. Called from any thread; implementations serialise their own writes.
class VTRLogSink
{
public:
    virtual ~VTRLogSink() = default;

    // Whether lines of this type are wanted. A line whose type is off is dropped after its detail was built.
    virtual bool isEnabled(VTRLogType type) const = 0;
    virtual void write(const VTRLogLine& line) = 0;
};

// The app's sink: one line per entry on standard error, tagged with the subsystem and category, private details
// shown as "<private>".
//
// Lines are gathered and written together rather than one system call each. A line waits at most maxDelay: a
// writer thread of the sink's own (started by the first line held) writes what is held once the oldest line has
// waited that long, with no later line needed and no event loop. Written at once instead: everything held, when
// kBufferBytes are waiting or an error line comes (the lines before it first); on flush(); when the sink is
// destroyed (the app's sink: at the end of the process); and when the process stops on a fatal signal (an abort,
// from a failed assertion, qFatal() or std::terminate(), or a crash), before the signal goes on to whatever handled
// it before.
class VTRStandardErrorLogSink final : public VTRLogSink
{
public:
    static constexpr qsizetype kBufferBytes = 32768;
    static constexpr std::chrono::milliseconds kMaxDelay{1000};

    // Where the lines go (standard error when none is given), and how long a line may wait.
    explicit VTRStandardErrorLogSink(std::FILE* stream = nullptr, std::chrono::milliseconds maxDelay = kMaxDelay);
    ~VTRStandardErrorLogSink() override;
    VTRStandardErrorLogSink(const VTRStandardErrorLogSink&) = delete;
    VTRStandardErrorLogSink& operator=(const VTRStandardErrorLogSink&) = delete;

    bool isEnabled(VTRLogType type) const override;
    void write(const VTRLogLine& line) override;
    // Writes the waiting lines now.
    void flush();

    // The text written for one line, without the line feed.
    static QString text(const VTRLogLine& line);

private:
    struct FatalStop; // the signal handler and the sinks it writes out

    void flushLocked();
    bool startWriterLocked(); // false when no thread could be started
    void runWriter();
    void writeHeldOnFatalStop() noexcept;

    int m_fd;
    std::chrono::milliseconds m_maxDelay;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a first line held, or the sink going away
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_pending;
    std::chrono::steady_clock::time_point m_oldest;
    std::thread m_writer;
    bool m_writerFailed = false; // no thread: every line is written at once
    bool m_stopping = false;
};

// A sink that keeps every line in memory, for tests. Thread-safe.
class VTRCapturingLogSink final : public VTRLogSink
{
public:
    bool isEnabled(VTRLogType type) const override;
    void write(const VTRLogLine& line) override;

    // Switches a type off (or on again), as the system can.
    void setEnabled(VTRLogType type, bool enabled);

    QList<VTRLogLine> lines() const;
    // Every line rendered with private details hidden, as the app's sink shows them.
    QStringList renderedLines() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    QList<VTRLogLine> m_lines;
    bool m_defaultEnabled = true;
    bool m_errorEnabled = true;
};

// Vantor's one logging facility, for the whole library (the adapter modules print their own lines instead).
//
//     VTRLog::log(VTRLogTier::Notice, "Server config fetched");
//     VTRLog::logDetails(VTRLogTier::Error, "Unexpected server config response", [&] { return describe(reply); });
//
// Debug and info calls return at once: no text is built and the detail producer is never run. For the other
// tiers the producer runs exactly once, before the sink is asked whether the type is enabled. A producer yields
// QString or std::optional<QString>; nullopt writes the line without its detail.
//
// Lines go to one process-wide sink: standard error unless another sink is installed (tests install a
// VTRCapturingLogSink). Safe to call from any thread.
class VTRLog
{
public:
    static constexpr std::string_view subsystem = "com.vantor.core";
    static constexpr std::string_view category = "VantorCore";

    static void log(VTRLogTier tier, VTRLogMessage message,
                    const VTRSourceLocation& location = VTRSourceLocation::current())
    {
        if (isWritten(tier)) {
            write(tier, message, VTRLogSite::from(location), std::nullopt);
        }
    }

    static void log(VTRLogTier tier, VTRLogMessage message, const VTRLogSite& site)
    {
        if (isWritten(tier)) {
            write(tier, message, site, std::nullopt);
        }
    }

    template <typename Producer>
    requires std::invocable<Producer&>
    static void logDetails(VTRLogTier tier, VTRLogMessage message, Producer&& detail,
                           const VTRSourceLocation& location = VTRSourceLocation::current())
    {
        if (isWritten(tier)) {
            write(tier, message, VTRLogSite::from(location), std::optional<QString>(std::invoke(detail)));
        }
    }

    template <typename Producer>
    requires std::invocable<Producer&>
    static void logDetails(VTRLogTier tier, VTRLogMessage message, Producer&& detail, const VTRLogSite& site)
    {
        if (isWritten(tier)) {
            write(tier, message, site, std::optional<QString>(std::invoke(detail)));
        }
    }

    static constexpr bool isWritten(VTRLogTier tier) { return tier != VTRLogTier::Debug && tier != VTRLogTier::Info; }

    // The sink lines go to; the standard-error sink, created once on first use, while no other is installed.
    static std::shared_ptr<VTRLogSink> sink();
    // Installs a process-wide sink (nullptr goes back to standard error) and returns the one installed before.
    static std::shared_ptr<VTRLogSink> setSink(std::shared_ptr<VTRLogSink> sink);

    // The file name shown for a file identifier: the last non-empty name between slashes, or the whole
    // identifier when there is none.
    static QString fileName(std::string_view fileIdentifier);
    // The prefix of a line: symbol, " [", file name, ":", line, "] ", function.
    static QString prefix(VTRLogTier tier, const VTRLogSite& site);
    static QString symbol(VTRLogTier tier);
    static VTRLogType type(VTRLogTier tier);

private:
    static void write(VTRLogTier tier, VTRLogMessage message, const VTRLogSite& site, std::optional<QString> detail);
};

// Installs a sink for the lifetime of this object and puts the previous one back afterwards. For tests.
class VTRScopedLogSink
{
public:
    explicit VTRScopedLogSink(std::shared_ptr<VTRLogSink> sink) : m_previous(VTRLog::setSink(std::move(sink))) {}
    ~VTRScopedLogSink() { VTRLog::setSink(std::move(m_previous)); }
    VTRScopedLogSink(const VTRScopedLogSink&) = delete;
    VTRScopedLogSink& operator=(const VTRScopedLogSink&) = delete;

private:
    std::shared_ptr<VTRLogSink> m_previous;
};

// How values are written into log details, the same way everywhere in the library.
namespace VTRLogText {

// Shortest text that reads back to the same double; whole values keep ".0" ("5.0"); very large or small
// magnitudes use an exponent ("1e+16", "1e-05"); "nan", "inf", "-inf".
QString number(double value);
QString integer(qint64 value);
QString boolean(bool value);
// The text, or "nil".
QString optional(const std::optional<QString>& value);
QString optional(const std::optional<qint64>& value);
QString optional(const std::optional<double>& value);
// The texts joined with ", ".
QString list(const QStringList& values);

} // namespace VTRLogText
