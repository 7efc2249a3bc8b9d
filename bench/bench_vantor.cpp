// Vantor's event tracking in the app's own configuration: the app built through AppComposition over the build's
// Info.plist and a settings file on disk, with every adapter module the app links, Vantor's lines going to standard
// error (sent to /dev/null here), set-up finished before anything is measured.

#include "AppBenchRig.h"
#include "BenchMain.h"

#include "VTRCollectionGate.h"
#include "VTRCore.h"
#include "VTRCounters.h"
#include "VTREventCatalogue.h"
#include "VTREventDispatch.h"
#include "VTRPendingEventQueue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// The app, built once: Vantor is installed once per process and keeps referring to what it was installed over.
AppBenchRig& app()
{
    static AppBenchRig* rig = [] {
        auto* built = new AppBenchRig;
        built->build();
        // The age check found an adult, as the splash reports it in the app: set-up starts the services.
        VTRCore::reportAdultVerdict(true);
        QDeadlineTimer deadline(10000);
        while (VTRCore::isSetupRunning() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (VTRCore::isSetupRunning()) {
            std::fprintf(stdout, "Vantor's set-up did not finish\n");
            std::abort();
        }
        return built;
    }();
    return *rig;
}

// Sends standard error to /dev/null while it lives: the cost of writing a line stays, the terminal stays readable.
class QuietStandardError
{
public:
    QuietStandardError() : m_saved(dup(STDERR_FILENO))
    {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

QStringList featureNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(QStringLiteral("feature-%1").arg(i));
    }
    return names;
}

// Typed events (a first-use event over `range(0)` known tokens) tracked one after the other. The pulses they post
// to the event loop are run inside the measured time.
void BM_Track(benchmark::State& state)
{
    app();
    const QuietStandardError quiet;
    const QStringList names = featureNames(int(state.range(0)));
    // Every token is known before the measurement starts.
    for (const QString& name : names) {
        VTRCore::track(CoreFeatureUsedEvent(name));
    }
    QCoreApplication::processEvents();
    qsizetype next = 0;
    // Counted here: inside the loop, state.iterations() stays 0 until the loop ends.
    unsigned tracked = 0;
    for (auto _ : state) {
        VTRCore::track(CoreFeatureUsedEvent(names[next]));
        next = next + 1 == names.size() ? 0 : next + 1;
        if ((++tracked & 63) == 0) {
            QCoreApplication::processEvents();
        }
    }
    QCoreApplication::processEvents();
}

// 500 events held while set-up runs and then replayed, or (range(0) == 0) the same 500 tracked at once. The queue
// and dispatcher are built like the core's own, over the app's store and the adapters it links.
void BM_Track500(benchmark::State& state)
{
    AppBenchRig& rig = app();
    const bool held = state.range(0) != 0;
    const QuietStandardError quiet;
    VTRCounterStore counters(rig.defaults);
    VTRFirstUseRegistry firstUse(counters);
    VTRCollectionGate gate(rig.bundle, rig.defaults, rig.clock);
    PendingEventQueue queue;
    VTREventDispatcher dispatcher(queue, firstUse, VTREventServices::wrappers(gate));
    const QStringList names = featureNames(10);
    std::vector<CoreFeatureUsedEvent> events;
    for (int i = 0; i < int(PendingEventQueue::capacity); ++i) {
        events.emplace_back(names[i % names.size()]);
    }
    for (auto _ : state) {
        if (held) {
            queue.markPending();
        }
        for (const CoreFeatureUsedEvent& event : events) {
            dispatcher.track(event);
        }
        queue.flush();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_Track)->Arg(10)->Arg(1000);
BENCHMARK(BM_Track500)->ArgName("held")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return BenchMain::run(argc, argv, BenchMain::App::Gui);
}
