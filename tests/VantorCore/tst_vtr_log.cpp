/*
 * Exercises logging from the call to the written bytes: which tiers produce a line, how the prefix
 * and detail are rendered, and when the standard-error sink writes. Most slots log through VTRLog
 * into a capturing sink that init() installs and cleanup() takes away, then inspect the captured
 * lines. The standard-error slots bypass that route and write to a sink over a temporary file, or
 * start a helper process and read its output. One slot swaps the process-wide sink from several
 * threads, so it gives up the scoped sink first and takes it back at its end.
 */
#include "VTRLog.h"
#include "WaitCeiling.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

// These let the two enums travel through QTest data columns. The macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(VTRLogTier)
Q_DECLARE_METATYPE(VTRLogType)

namespace {

// A fixed call site, so that expected prefixes do not depend on where a test stands in this file.
// It renders as [VTRCore.cpp:159] performSetup, without the directory.
const VTRLogSite site{"VantorCore/VTRCore.cpp", "performSetup", 159};

QString text(const char16_t* value)
{
    // The UTF-16 form carries the emoji as surrogate pairs, so \U0001F4E3 takes two code units in
    // the literal and in the QString.
    return QString::fromUtf16(value);
}

VTRLogLine line(VTRLogTier tier, const QString& message)
{
    VTRLogLine made;
    made.tier = tier;
    made.type = VTRLog::type(tier);
    made.prefix = QStringLiteral("P");
    made.message = message;
    return made;
}

// A line as the standard-error sink writes it, without its line feed.
QByteArray tagged(const char16_t* text)
{
    // The comparison is made on bytes, so the dash in the expected text has to be turned into
    // UTF-8 as well.
    return "[com.vantor.core:VantorCore] " + QString::fromUtf16(text).toUtf8();
}

// A file a standard-error sink writes to, opened for appending, so that reading it never moves where the sink's
// thread writes.
class LogFile
{
public:
    LogFile() : m_path(m_dir.filePath(QStringLiteral("log"))), m_stream(std::fopen(qPrintable(m_path), "a")) {}
    ~LogFile()
    {
        // The stream is null when the file could not be opened, and fclose does not accept null.
        // Tests check stream() before they give it to a sink.
        if (m_stream) {
            std::fclose(m_stream);
        }
    }
    // A copy would hold the same FILE pointer, and the two destructors would close it twice.
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The stream stays owned by this object. A sink writing to it has to end first, which the
    // tests ensure by declaring the LogFile before the sink.
    std::FILE* stream() const { return m_stream; }

    // The whole lines written so far.
    QList<QByteArray> lines() const
    {
        // Reading goes through a separate file handle, so it sees just what has reached the file
        // and nothing still held in the sink's buffer. A file that cannot be opened counts as
        // having no lines.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting always yields one piece after the last line feed, so removing the last element
        // is valid even for an empty file. For example, "a\nb" gives the pieces a and b, and only
        // a counts as a whole line.
        lines.removeLast(); // what follows the last line feed
        return lines;
    }

private:
    // The order of these members matters: the path is made from the directory, and the stream is
    // opened from the path. On destruction the stream is closed in the destructor's body, before
    // the directory and its contents are removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::FILE* m_stream;
};

// The parentheses in the return type are the point here: a function name cut at the first
// parenthesis of the full signature would come out wrong. The returned function is empty and is
// never called.
std::function<void()> logFromFunctionReturningFunction()
{
    VTRLog::log(VTRLogTier::Notice, "from a function");
    return {};
}

} // namespace

class TestVTRLog : public QObject
{
    Q_OBJECT

private:
    // The test keeps its own reference to the sink, so captured lines stay readable while the
    // scope has it installed.
    std::shared_ptr<VTRCapturingLogSink> m_sink;
    std::optional<VTRScopedLogSink> m_scope;

private Q_SLOTS:
    // Runs before each test function and again before each data row, so no row sees lines captured
    // by an earlier one.
    void init()
    {
        m_sink = std::make_shared<VTRCapturingLogSink>();
        m_scope.emplace(m_sink);
    }

    void cleanup()
    {
        // The scope ends first, so the capturing sink is no longer installed when the test lets go
        // of it.
        m_scope.reset();
        m_sink.reset();
    }

    void lowTiersBuildNothing_data()
    {
        QTest::addColumn<VTRLogTier>("tier");
        QTest::newRow("debug") << VTRLogTier::Debug;
        QTest::newRow("info") << VTRLogTier::Info;
    }

    // Covers both kinds of detail builder, one returning a text and one returning an optional. The
    // shared counter must stay at 0, which shows that Debug and Info lines are refused before the
    // costly part, the detail, is built.
    void lowTiersBuildNothing()
    {
        QFETCH(VTRLogTier, tier);
        int runs = 0;
        VTRLog::log(tier, "never written");
        VTRLog::logDetails(tier, "never written", [&] {
            ++runs;
            return QStringLiteral("secret");
        });
        VTRLog::logDetails(
            tier, "never written",
            [&]() -> std::optional<QString> {
                ++runs;
                return std::nullopt;
            },
            site);
        QCOMPARE(runs, 0);
        QVERIFY(m_sink->lines().isEmpty());
    }

    // Three tiers map to two types: Notice is written as Default, while Warning and Error both use
    // Error. The tiers stay distinguishable through the symbol at the start of the prefix.
    void writtenTiers_data()
    {
        QTest::addColumn<VTRLogTier>("tier");
        QTest::addColumn<VTRLogType>("type");
        QTest::addColumn<QString>("expected");

        QTest::newRow("notice") << VTRLogTier::Notice << VTRLogType::Default
                                << text(u"\U0001F4E3 [VTRCore.cpp:159] performSetup \u2014 Server config fetched");
        QTest::newRow("warning") << VTRLogTier::Warning << VTRLogType::Error
                                 << text(u"\u26A0\uFE0F [VTRCore.cpp:159] performSetup \u2014 Server config fetched");
        QTest::newRow("error") << VTRLogTier::Error << VTRLogType::Error
                               << text(u"\U0001F6D1 [VTRCore.cpp:159] performSetup \u2014 Server config fetched");
    }

    void writtenTiers()
    {
        QFETCH(VTRLogTier, tier);
        QFETCH(VTRLogType, type);
        QFETCH(QString, expected);

        VTRLog::log(tier, "Server config fetched", site);
        const QList<VTRLogLine> lines = m_sink->lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().tier, tier);
        QCOMPARE(lines.first().type, type);
        QCOMPARE(lines.first().detail, std::nullopt);
        // Without a detail the format has two public placeholders, one for the prefix and one for
        // the message. The rendered text then needs no redaction.
        QCOMPARE(lines.first().format(), text(u"%{public}s \u2014 %{public}s"));
        QCOMPARE(lines.first().render(), expected);
    }

    // The detail is visible only when asked for with render(true). The plain rendering and the
    // standard-error text both put <private> in its place, while the message itself stays public.
    void detailIsPrivateAndBuiltOnce()
    {
        int runs = 0;
        VTRLog::logDetails(
            VTRLogTier::Warning, "Device id could not be persisted",
            [&] {
                ++runs;
                return QStringLiteral("SecureStore add refused: item exists");
            },
            VTRLogSite::named("VTRDeviceIdProvider"));
        QCOMPARE(runs, 1);
        // value(0) gives a default-constructed line when nothing was captured, so a missing line
        // fails in the comparisons below and does not stop the program with an index out of range.
        const VTRLogLine line = m_sink->lines().value(0);
        QCOMPARE(line.detail, std::optional<QString>(QStringLiteral("SecureStore add refused: item exists")));
        QCOMPARE(line.format(), text(u"%{public}s \u2014 %{public}s: %{private}s"));
        QVERIFY(line.render().endsWith(QStringLiteral("VTRDeviceIdProvider \u2014 Device id could not be persisted: "
                                                      "<private>")));
        QVERIFY(line.render(true).endsWith(QStringLiteral(": SecureStore add refused: item exists")));
        QVERIFY(!VTRStandardErrorLogSink::text(line).contains(QStringLiteral("item exists")));
    }

    // A builder may decide that there is nothing to add by returning an empty optional. Both calls
    // pass the same site, because their own call sites would put different line numbers in the
    // prefixes and the lines could not be equal.
    void absentDetailWritesThePlainLine()
    {
        VTRLog::log(VTRLogTier::Error, "Unexpected server config response", site);
        VTRLog::logDetails(
            VTRLogTier::Error, "Unexpected server config response", []() -> std::optional<QString> { return {}; },
            site);
        const QList<VTRLogLine> lines = m_sink->lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), lines.at(0));
    }

    // An empty text is still a detail, unlike an empty optional. The line keeps its third, private
    // placeholder and its rendering ends in "Event: " with nothing after the colon.
    void emptyDetailKeepsTheThreePartFormat()
    {
        VTRLog::logDetails(
            VTRLogTier::Notice, "Event", [] { return QString(); }, site);
        const VTRLogLine line = m_sink->lines().value(0);
        QCOMPARE(line.detail, std::optional<QString>(QString()));
        QVERIFY(line.render(true).endsWith(QStringLiteral("Event: ")));
        QCOMPARE(line.format(), text(u"%{public}s \u2014 %{public}s: %{private}s"));
    }

    // Switching a type off is decided later than the tier filter: the builder has already run once
    // when the line is dropped. Both the Error and the Warning line go, since the two tiers share
    // the type Error, and the Notice line remains.
    void disabledTypeDropsTheLineAfterBuildingTheDetail()
    {
        m_sink->setEnabled(VTRLogType::Error, false);
        int runs = 0;
        VTRLog::logDetails(VTRLogTier::Error, "dropped", [&] {
            ++runs;
            return QStringLiteral("x");
        });
        VTRLog::log(VTRLogTier::Warning, "dropped");
        VTRLog::log(VTRLogTier::Notice, "kept");
        QCOMPARE(runs, 1);
        const QList<VTRLogLine> lines = m_sink->lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().message, QStringLiteral("kept"));
    }

    // The prefix keeps the last path component, and slashes at the end do not count:
    // "VantorCore/VTRCore/" gives VTRCore. A text made only of slashes has no component and is
    // kept whole, and an empty text leaves the place before the colon empty. Line numbers are
    // printed as given, even 0 and negative ones.
    void prefixFromTheSite_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("module and file") << QByteArray("VantorCore/VTRCore.swift") << 159
                                         << QStringLiteral("[VTRCore.swift:159] fn");
        QTest::newRow("no slash") << QByteArray("VTRCore") << 1 << QStringLiteral("[VTRCore:1] fn");
        QTest::newRow("absolute path") << QByteArray("/work/src/VantorCore/VTRLog.cpp") << 12
                                       << QStringLiteral("[VTRLog.cpp:12] fn");
        QTest::newRow("trailing slash") << QByteArray("VantorCore/VTRCore/") << 3 << QStringLiteral("[VTRCore:3] fn");
        QTest::newRow("empty identifier") << QByteArray() << 7 << QStringLiteral("[:7] fn");
        QTest::newRow("only slashes") << QByteArray("//") << 7 << QStringLiteral("[//:7] fn");
        QTest::newRow("line 0") << QByteArray("a/b.cpp") << 0 << QStringLiteral("[b.cpp:0] fn");
        QTest::newRow("negative line") << QByteArray("b.cpp") << -4 << QStringLiteral("[b.cpp:-4] fn");
    }

    void prefixFromTheSite()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, expected);

        // The named string lives until the end of the test, so the text given to the site stays
        // valid throughout the log call.
        const std::string identifier = file.toStdString();
        VTRLog::log(VTRLogTier::Notice, "m", VTRLogSite{identifier, "fn", line});
        QCOMPARE(m_sink->lines().value(0).prefix, text(u"\U0001F4E3 ") + expected);
    }

    void takesTheCallSiteByItself()
    {
        // The log call has to stay on the very next line. Anything put between the two would move
        // the call while the expected number stayed behind.
        const int line = __LINE__ + 1;
        VTRLog::log(VTRLogTier::Notice, "here");
        QCOMPARE(m_sink->lines().value(0).prefix, text(u"\U0001F4E3 [tst_vtr_log.cpp:") + QString::number(line) +
                                                      QStringLiteral("] TestVTRLog::takesTheCallSiteByItself"));

        // A named site replaces only the function part of the prefix. The file still comes from
        // the place of the call, which the two checks below look at separately.
        VTRLog::logDetails(
            VTRLogTier::Notice, "named", [] { return QStringLiteral("d"); },
            VTRLogSite::named("normalizedService(_:_:)"));
        QVERIFY(m_sink->lines().value(1).prefix.endsWith(QStringLiteral("] normalizedService(_:_:)")));
        QVERIFY(m_sink->lines().value(1).prefix.contains(QStringLiteral("[tst_vtr_log.cpp:")));

        // Lambdas report the function they are written in; a return type with parentheses is not the name.
        [] { VTRLog::log(VTRLogTier::Notice, "from a lambda"); }();
        QVERIFY2(m_sink->lines().value(2).prefix.endsWith(QStringLiteral("] TestVTRLog::takesTheCallSiteByItself")),
                 qPrintable(m_sink->lines().value(2).prefix));
        logFromFunctionReturningFunction();
        QVERIFY2(m_sink->lines().value(3).prefix.endsWith(QStringLiteral("::logFromFunctionReturningFunction")),
                 qPrintable(m_sink->lines().value(3).prefix));
    }

    // The line is built by hand with the two texts it needs, so the exact output can be compared,
    // first without a detail and then with one that must come out as <private>.
    void standardErrorSinkShowsSubsystemAndHidesDetail()
    {
        VTRLogLine line;
        line.prefix = QStringLiteral("P");
        line.message = QStringLiteral("M");
        QCOMPARE(VTRStandardErrorLogSink::text(line), text(u"[com.vantor.core:VantorCore] P \u2014 M"));
        line.detail = QStringLiteral("token");
        QCOMPARE(VTRStandardErrorLogSink::text(line), text(u"[com.vantor.core:VantorCore] P \u2014 M: <private>"));
    }

    // The standard-error sink gathers lines instead of one system call each, and loses none: an error line takes
    // the waiting ones with it, in order, a full buffer is written, flush() and the sink's end write the rest. The
    // lines here may wait an hour, so only those events write them.
    void standardErrorSinkGathersLinesAndLosesNone()
    {
        const LogFile file;
        QVERIFY(file.stream());
        const auto written = [&file] { return file.lines(); };
        // The delay of an hour keeps the sink's timed write out of this test, so a line that
        // appears in the file was put there by one of the events under test.
        auto sink = std::make_unique<VTRStandardErrorLogSink>(file.stream(), std::chrono::hours(1));
        sink->write(line(VTRLogTier::Notice, QStringLiteral("one")));
        sink->write(line(VTRLogTier::Warning, QStringLiteral("two")));
        // Notice and Warning lines are held, so the file is still empty. The Error line that
        // follows makes the sink write the three together.
        QCOMPARE(written().size(), 0);
        sink->write(line(VTRLogTier::Error, QStringLiteral("three")));
        QCOMPARE(written(),
                 (QList<QByteArray>{tagged(u"P \u2014 one"), tagged(u"P \u2014 two"), tagged(u"P \u2014 three")}));

        sink->write(line(VTRLogTier::Warning, QStringLiteral("four")));
        sink->flush();
        QCOMPARE(written().size(), 4);
        QCOMPARE(written().constLast(), tagged(u"P \u2014 four"));

        const QString longMessage(200, u'x');
        int lines = 4;
        // The file holds 4 lines until the buffer fills, and the first change in that count ends
        // the loop. A message is 200 bytes before its prefix, so kBufferBytes / 200 + 1 lines are
        // more than the buffer can take. The check inside fails at the next one, which keeps the
        // loop finite if the buffer never gets written.
        while (written().size() == 4) {
            sink->write(line(VTRLogTier::Warning, longMessage));
            ++lines;
            QVERIFY(lines < 4 + VTRStandardErrorLogSink::kBufferBytes / 200 + 2);
        }
        // The line that filled the buffer has to be in the file too, not only the ones held before
        // it.
        QCOMPARE(written().size(), lines);

        sink->write(line(VTRLogTier::Notice, QStringLiteral("last")));
        // Destroying the sink writes the held line but leaves the stream open, as the LogFile
        // closes it later.
        sink.reset();
        QCOMPARE(written().size(), lines + 1);
        QCOMPARE(written().constLast(), tagged(u"P \u2014 last"));
    }

    // A held line needs no later line and no event loop to be written: the sink's own thread writes it once it has
    // waited kMaxDelay, and so again for the next lines held after that.
    void standardErrorSinkWritesAHeldLineByItself()
    {
        const LogFile file;
        QVERIFY(file.stream());
        // No delay is given here, so the sink uses its default one.
        VTRStandardErrorLogSink sink(file.stream());
        sink.write(line(VTRLogTier::Notice, QStringLiteral("alone")));
        // The comparison is repeated until it holds or the ceiling is reached, since the sink's
        // thread writes at a time the test does not control.
        QTRY_COMPARE_WITH_TIMEOUT(file.lines(), QList<QByteArray>{tagged(u"P \u2014 alone")}, WaitCeiling::kMs);

        // The thread is joined before the file is checked, so both lines have been handed over by
        // then. They must arrive in the order written, after the line from the first round.
        std::thread([&sink] {
            sink.write(line(VTRLogTier::Warning, QStringLiteral("later, from another thread")));
            sink.write(line(VTRLogTier::Notice, QStringLiteral("and another")));
        }).join();
        QTRY_COMPARE_WITH_TIMEOUT(file.lines().size(), 3, WaitCeiling::kMs);
        QCOMPARE(file.lines().mid(1),
                 (QList<QByteArray>{tagged(u"P \u2014 later, from another thread"), tagged(u"P \u2014 and another")}));
    }

    // A process that stops on a fatal signal still writes the lines it held, before the signal ends it, once each; a
    // process that ends normally writes them at its end. The helper holds two lines for an hour, then stops.
    void standardErrorSinkWritesHeldLinesAtAFatalStop_data()
    {
        // The stop column is the word passed to the helper as its only argument. The second column
        // tells whether the helper must end in a failure; the normal exit is the one row where it
        // must not.
        QTest::addColumn<QString>("stop");
        QTest::addColumn<bool>("crashes");

        QTest::newRow("abort()") << QStringLiteral("abort") << true;
        QTest::newRow("qFatal()") << QStringLiteral("qFatal") << true;
        QTest::newRow("uncaught exception") << QStringLiteral("terminate") << true;
        QTest::newRow("SIGSEGV sent") << QStringLiteral("raise-segv") << true;
        QTest::newRow("segmentation fault") << QStringLiteral("fault") << true;
        QTest::newRow("normal exit") << QStringLiteral("exit") << false;
    }

    void standardErrorSinkWritesHeldLinesAtAFatalStop()
    {
        QFETCH(QString, stop);
        QFETCH(bool, crashes);

        QProcess helper;
        // The helper's path is a macro set by the build. A separate process is needed because
        // these stops would otherwise end the test program itself.
        helper.start(QStringLiteral(VTR_LOG_FATAL_STOP_PATH), {stop});
        QVERIFY2(helper.waitForFinished(WaitCeiling::kMs), "the helper did not end");
        const QByteArray errors = helper.readAllStandardError();
        // A crash ends in its signal, or (under AddressSanitizer, which reports segmentation faults itself) in a
        // failing exit code.
        QCOMPARE(helper.exitStatus() == QProcess::CrashExit || helper.exitCode() != 0, crashes);

        QList<QByteArray> vantorLines;
        // Standard error can also carry output from the runtime or a sanitizer, so only lines with
        // the sink's own tag are counted. Exactly two must remain: fewer would mean a lost line,
        // and more would mean one written twice.
        for (const QByteArray& written : errors.split('\n')) {
            if (written.startsWith("[com.vantor.core:VantorCore] ")) {
                vantorLines.append(written);
            }
        }
        QCOMPARE(vantorLines.size(), 2);
        QVERIFY2(vantorLines.at(0).endsWith(QStringLiteral("\u2014 first held line").toUtf8()), errors.constData());
        // The detail stays hidden on this path as well, even though the line is written while the
        // process is stopping.
        QVERIFY2(vantorLines.at(1).endsWith(QStringLiteral("\u2014 second held line: <private>").toUtf8()),
                 errors.constData());
    }

    void oneDefaultSinkAndSwappableFromAnyThread()
    {
        m_scope.reset(); // back to the default sink
        // setSink() returns the sink it replaces. Null here means that ending the scope left no
        // sink set, so the default one is in use.
        QVERIFY(VTRLog::setSink(nullptr) == nullptr);

        // Eight threads ask for the sink at the same time and each stores its answer in its own
        // slot, so the vector needs no lock. All answers must be the same object.
        std::vector<std::shared_ptr<VTRLogSink>> seen(8);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&seen, i] { seen[i] = VTRLog::sink(); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const auto& sink : seen) {
            QVERIFY(sink == seen.front());
        }
        QVERIFY(dynamic_cast<VTRStandardErrorLogSink*>(seen.front().get()) != nullptr);

        // Lines written while another thread swaps sinks all land in one of the two sinks, never lost.
        auto first = std::make_shared<VTRCapturingLogSink>();
        auto second = std::make_shared<VTRCapturingLogSink>();
        VTRLog::setSink(first);
        // Tells the swapping thread to stop. It is atomic because one thread sets it while another
        // reads it in a loop.
        std::atomic<bool> done = false;
        std::thread swapper([&] {
            while (!done) {
                VTRLog::setSink(second);
                VTRLog::setSink(first);
            }
        });
        std::vector<std::thread> writers;
        // Four writers with 500 lines each make the 2000 lines expected below.
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([] {
                for (int i = 0; i < 500; ++i) {
                    VTRLog::logDetails(VTRLogTier::Notice, "concurrent", [i] { return QString::number(i); });
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        done = true;
        // The swapper must have ended before the sink is reset, or its last round could install
        // one of the two sinks again after the reset.
        swapper.join();
        VTRLog::setSink(nullptr);
        // Which sink got a line depends on timing, so only the sum is fixed. A lost line would
        // make it smaller than 2000, and a line given to both sinks would make it larger.
        QCOMPARE(first->lines().size() + second->lines().size(), 2000);
        // Puts the scoped sink back, so the members are again as init() left them when cleanup()
        // runs.
        m_scope.emplace(m_sink);
    }

    // The renderings are computed while the rows are made, so the test slot only compares two
    // texts. Doubles use the fewest digits that read back as the same value and show that they are
    // doubles, as in 5.0.
    void detailRenderings_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        QTest::newRow("whole double") << VTRLogText::number(5.0) << QStringLiteral("5.0");
        QTest::newRow("eight") << VTRLogText::number(8.0) << QStringLiteral("8.0");
        QTest::newRow("fraction") << VTRLogText::number(0.25) << QStringLiteral("0.25");
        QTest::newRow("shortest round trip") << VTRLogText::number(0.1) << QStringLiteral("0.1");
        QTest::newRow("third") << VTRLogText::number(1.0 / 3.0) << QStringLiteral("0.3333333333333333");
        // Negative zero compares equal to zero, so its sign survives only if the rendering does
        // not rely on that comparison.
        QTest::newRow("negative zero") << VTRLogText::number(-0.0) << QStringLiteral("-0.0");
        QTest::newRow("1e15") << VTRLogText::number(1e15) << QStringLiteral("1000000000000000.0");
        // The change to exponent form lies between 1e15 and 1e16 for large values, and between
        // 1e-4 and 1e-5 for small ones. Exponents have a sign and at least two digits, as in
        // 1e-05.
        QTest::newRow("1e16") << VTRLogText::number(1e16) << QStringLiteral("1e+16");
        QTest::newRow("2^63") << VTRLogText::number(9223372036854775808.0) << QStringLiteral("9.223372036854776e+18");
        QTest::newRow("1e-4") << VTRLogText::number(1e-4) << QStringLiteral("0.0001");
        QTest::newRow("1e-5") << VTRLogText::number(1e-5) << QStringLiteral("1e-05");
        QTest::newRow("nan") << VTRLogText::number(std::numeric_limits<double>::quiet_NaN()) << QStringLiteral("nan");
        QTest::newRow("-inf") << VTRLogText::number(-std::numeric_limits<double>::infinity()) << QStringLiteral("-inf");
        QTest::newRow("integer") << VTRLogText::integer(-25299) << QStringLiteral("-25299");
        QTest::newRow("bool") << VTRLogText::boolean(false) << QStringLiteral("false");
        QTest::newRow("absent text") << VTRLogText::optional(std::optional<QString>()) << QStringLiteral("nil");
        QTest::newRow("present text") << VTRLogText::optional(std::optional<QString>(QStringLiteral("x")))
                                      << QStringLiteral("x");
        // The optional overloads follow the type they hold: a double 2 becomes 2.0 and a qint64 2
        // becomes 2. An absent value is nil whatever its type.
        QTest::newRow("absent number") << VTRLogText::optional(std::optional<double>()) << QStringLiteral("nil");
        QTest::newRow("present number") << VTRLogText::optional(std::optional<double>(2.0)) << QStringLiteral("2.0");
        QTest::newRow("present integer") << VTRLogText::optional(std::optional<qint64>(2)) << QStringLiteral("2");
        QTest::newRow("list") << VTRLogText::list({QStringLiteral("a"), QStringLiteral("b")}) << QStringLiteral("a, b");
    }

    void detailRenderings()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestVTRLog)
#include "tst_vtr_log.moc"
