#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>
#include <vector>

namespace BenchMain {

// The console report, noting whether any benchmark stopped with an error (which Google Benchmark alone does not turn
// into a failing exit status).
class ErrorNotingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            m_failed = m_failed || run.error_occurred;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

enum class App
{
    Core,
    Gui
};

// Runs the registered benchmarks inside a Qt application object of the given kind; 1 when one of them failed.
inline int run(int argc, char** argv, App kind)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::unique_ptr<QCoreApplication> app;
    if (kind == App::Gui) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

} // namespace BenchMain
