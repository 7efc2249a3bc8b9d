#include "VTRLog.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

const QString separator = QStringLiteral(" \u2014 ");
const QString privateValue = QStringLiteral("<private>");
constexpr char separatorUtf8[] = " \u2014 ";
constexpr char privateValueUtf8[] = "<private>";

// "[subsystem:category] ", the start of every line the standard-error sink writes.
const QByteArray& lineTag()
{
    static const QByteArray tag = QByteArray("[") +
                                  QByteArray(VTRLog::subsystem.data(), qsizetype(VTRLog::subsystem.size())) + ':' +
                                  QByteArray(VTRLog::category.data(), qsizetype(VTRLog::category.size())) + "] ";
    return tag;
}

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
    // A call site's function name is a string of static storage: its qualified name is worked out once per thread.
    thread_local std::unordered_map<const char*, std::string_view> qualified;
    const char* const function = location.function_name();
    auto found = qualified.find(function);
    if (found == qualified.end()) {
        found = qualified.emplace(function, qualifiedName(function)).first;
    }
    return {location.file_name(), found->second, static_cast<int>(location.line())};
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

namespace {

// Writes every byte unless the stream refuses them. Only async-signal-safe calls: used at a fatal stop too.
void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // nowhere to put them: the lines are dropped, as a closed standard error drops them
        }
        data += written;
        size -= std::size_t(written);
    }
}

} // namespace

// The sinks that a fatal signal writes out, and the handler that does it: one for the process, installed with the first
// sink and kept for the life of the process. It hands each signal on to the handler it replaced.
struct VTRStandardErrorLogSink::FatalStop
{
    static constexpr std::array<int, 5> kSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    // Room for the sinks of one process (the app has one); a sink beyond it is still written at exit, not here.
    static constexpr std::size_t kSlots = 16;

    static inline std::array<std::atomic<VTRStandardErrorLogSink*>, kSlots> sinks{};
    static inline std::array<struct sigaction, kSignals.size()> previous{};

    static void add(VTRStandardErrorLogSink* sink)
    {
        static std::once_flag installed;
        std::call_once(installed, install);
        for (auto& slot : sinks) {
            VTRStandardErrorLogSink* empty = nullptr;
            if (slot.compare_exchange_strong(empty, sink)) {
                return;
            }
        }
    }

    static void remove(VTRStandardErrorLogSink* sink)
    {
        for (auto& slot : sinks) {
            VTRStandardErrorLogSink* expected = sink;
            if (slot.compare_exchange_strong(expected, nullptr)) {
                return;
            }
        }
    }

    static void install()
    {
        struct sigaction action = {};
        action.sa_sigaction = &handle;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            sigaction(kSignals[i], &action, &previous[i]);
        }
    }

    static void handle(int signal, siginfo_t* info, void*)
    {
        const int savedErrno = errno;
        for (auto& slot : sinks) {
            if (VTRStandardErrorLogSink* sink = slot.load()) {
                sink->writeHeldOnFatalStop();
            }
        }
        // The handler that was there before takes the signal from here on. A signal that was sent (abort() raises
        // SIGABRT) is sent again and arrives once this handler returns; a fault comes again by itself when the
        // faulting instruction runs again.
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (kSignals[i] == signal) {
                sigaction(signal, &previous[i], nullptr);
            }
        }
        if (info == nullptr || info->si_code <= 0) {
            raise(signal);
        }
        errno = savedErrno;
    }
};

VTRStandardErrorLogSink::VTRStandardErrorLogSink(std::FILE* stream, std::chrono::milliseconds maxDelay)
    : m_fd(fileno(stream ? stream : stderr)), m_maxDelay(maxDelay)
{
    FatalStop::add(this);
}

VTRStandardErrorLogSink::~VTRStandardErrorLogSink()
{
    FatalStop::remove(this);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable()) {
        m_writer.join();
    }
    flush();
}

bool VTRStandardErrorLogSink::isEnabled(VTRLogType) const
{
    return true;
}

QString VTRStandardErrorLogSink::text(const VTRLogLine& line)
{
    return QString::fromUtf8(lineTag()) + line.render(false);
}

void VTRStandardErrorLogSink::write(const VTRLogLine& line)
{
    std::unique_lock lock(m_mutex);
    const bool firstHeld = m_pending.isEmpty();
    // Encoded straight into the buffer: no text of its own per line.
    const auto appendUtf8 = [this](const QString& text) {
        const qsizetype held = m_pending.size();
        m_pending.resize(held + m_encoder.requiredSpace(text.size()));
        char* const end = m_encoder.appendToBuffer(m_pending.data() + held, text);
        m_pending.resize(end - m_pending.constData());
    };
    m_pending += lineTag();
    appendUtf8(line.prefix);
    m_pending += separatorUtf8;
    appendUtf8(line.message);
    if (line.detail) {
        m_pending += ": ";
        m_pending += privateValueUtf8;
    }
    m_pending += '\n';
    if (line.tier == VTRLogTier::Error || m_pending.size() >= kBufferBytes || !startWriterLocked()) {
        flushLocked();
        return;
    }
    if (firstHeld) {
        // Only the first line held wakes the writer, to wait for its time: the lines after it just join it.
        m_oldest = std::chrono::steady_clock::now();
        lock.unlock();
        m_wake.notify_one();
    }
}

bool VTRStandardErrorLogSink::startWriterLocked()
{
    if (m_writer.joinable() || m_writerFailed) {
        return !m_writerFailed;
    }
    // The thread takes no signals meant for the process, which go to the threads that expect them; only the fatal ones
    // it may raise itself stay open.
    sigset_t blocked;
    sigset_t previous;
    sigfillset(&blocked);
    for (const int signal : FatalStop::kSignals) {
        sigdelset(&blocked, signal);
    }
    pthread_sigmask(SIG_SETMASK, &blocked, &previous);
    try {
        m_writer = std::thread([this] { runWriter(); });
    } catch (const std::system_error&) {
        m_writerFailed = true;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return !m_writerFailed;
}

void VTRStandardErrorLogSink::runWriter()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_pending.isEmpty()) {
            m_wake.wait(lock);
        } else if (const auto due = m_oldest + m_maxDelay; std::chrono::steady_clock::now() >= due) {
            flushLocked();
        } else {
            m_wake.wait_until(lock, due);
        }
    }
}

void VTRStandardErrorLogSink::flush()
{
    std::lock_guard lock(m_mutex);
    flushLocked();
}

void VTRStandardErrorLogSink::flushLocked()
{
    if (m_pending.isEmpty()) {
        return;
    }
    writeAll(m_fd, m_pending.constData(), std::size_t(m_pending.size()));
    m_pending.resize(0); // keeps its room for the next lines
}

void VTRStandardErrorLogSink::writeHeldOnFatalStop() noexcept
{
    // Another thread holding the lock is in the middle of a line or a write and lets go at once. A lock that stays
    // taken belongs to the very thread that stopped inside the sink: its lines are left as they are.
    for (int attempt = 0; !m_mutex.try_lock(); ++attempt) {
        if (attempt == 100) {
            return;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    flushLocked();
    m_mutex.unlock();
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

namespace {

// The prefix and message texts of the lines written so far, per call site and thread: a site writes the same two
// every time, so repeated lines share them instead of building them again. The site's texts are kept with them and
// compared on every use, so a site whose texts were not of static storage can never be mistaken for another.
class LineTextCache
{
public:
    std::pair<QString, QString> texts(VTRLogTier tier, VTRLogMessage message, const VTRLogSite& site)
    {
        const Key key{site.file.data(), site.function.data(), message.text().data(), site.line, tier};
        const auto found = m_entries.find(key);
        if (found != m_entries.end() && found->second.file == site.file && found->second.function == site.function &&
            found->second.message == message.text()) {
            return {found->second.prefix, found->second.messageText};
        }
        // A thread that writes from very many sites keeps only the latest ones.
        if (m_entries.size() >= kMaxEntries) {
            m_entries.clear();
        }
        Entry entry{std::string(site.file), std::string(site.function), std::string(message.text()),
                    VTRLog::prefix(tier, site),
                    QString::fromUtf8(message.text().data(), qsizetype(message.text().size()))};
        std::pair<QString, QString> result{entry.prefix, entry.messageText};
        m_entries.insert_or_assign(key, std::move(entry));
        return result;
    }

private:
    static constexpr std::size_t kMaxEntries = 512;

    struct Key
    {
        const char* file;
        const char* function;
        const char* message;
        int line;
        VTRLogTier tier;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const
        {
            std::size_t hash = std::hash<const void*>()(key.file);
            for (const std::size_t part :
                 {std::hash<const void*>()(key.function), std::hash<const void*>()(key.message), std::size_t(key.line),
                  std::size_t(key.tier)}) {
                hash = hash * 1000003u ^ part;
            }
            return hash;
        }
    };
    struct Entry
    {
        std::string file;
        std::string function;
        std::string message;
        QString prefix;
        QString messageText;
    };

    std::unordered_map<Key, Entry, KeyHash> m_entries;
};

} // namespace

void VTRLog::write(VTRLogTier tier, VTRLogMessage message, const VTRLogSite& site, std::optional<QString> detail)
{
    thread_local LineTextCache cache;
    VTRLogLine line;
    line.tier = tier;
    line.type = type(tier);
    std::tie(line.prefix, line.message) = cache.texts(tier, message, site);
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
