// Holds two Vantor log lines on standard error, then ends the way its one argument names: "abort", "qFatal",
// "terminate" (an uncaught exception), "raise-segv" (SIGSEGV sent to itself), "fault" (a write to a page that
// allows none) or "exit". tst_vtr_log reads what reached standard error.

#include "VTRLog.h"

#include <QtGlobal>

#include <sys/mman.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

int main(int argc, char** argv)
{
    // The lines could wait an hour: only the way the program ends can write them.
    VTRLog::setSink(std::make_shared<VTRStandardErrorLogSink>(stderr, std::chrono::hours(1)));
    VTRLog::log(VTRLogTier::Notice, "first held line");
    VTRLog::logDetails(VTRLogTier::Warning, "second held line", [] { return QStringLiteral("not shown"); });

    const std::string_view stop = argc > 1 ? argv[1] : "";
    if (stop == "abort") {
        std::abort();
    } else if (stop == "qFatal") {
        qFatal("stopping on purpose");
    } else if (stop == "terminate") {
        throw std::runtime_error("stopping on purpose");
    } else if (stop == "raise-segv") {
        std::raise(SIGSEGV);
    } else if (stop == "fault") {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) {
            *static_cast<volatile char*>(page) = 1;
        }
    } else if (stop != "exit") {
        std::fprintf(stdout, "unknown stop\n");
    }
    return stop == "exit" ? 0 : 2;
}
