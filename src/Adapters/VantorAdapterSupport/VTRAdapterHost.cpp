/*
 * Holds the host's objects in one process-wide record that the static functions read and write
 * under a single mutex. install() fills the record and reset() empties it; in between, callers get
 * the bundle, the network manager and the console from it. The mutex is not recursive, so code
 * running under it must not call back into these functions.
 */
#include "VTRAdapterHost.h"

#include "AppBundle.h"
#include "Console.h"

#include <QNetworkAccessManager>

#include <mutex>

namespace {

struct HostState
{
    std::mutex mutex;
    const AppBundle* bundle = nullptr;
    QString resourceDirectory;
    // Turns null by itself when the manager is destroyed, whereas the bundle and console are plain
    // pointers that stay set until reset().
    QPointer<QNetworkAccessManager> network;
    Console* console = nullptr;
};

// Never destroyed: adapters may print from other threads while the process ends.
HostState& state()
{
    static auto* host = new HostState;
    return *host;
}

} // namespace

void VTRAdapterHost::install(const AppBundle& bundle, QString resourceDirectory, QNetworkAccessManager* network,
                             Console& console)
{
    HostState& host = state();
    std::lock_guard lock(host.mutex);
    host.bundle = &bundle;
    host.resourceDirectory = std::move(resourceDirectory);
    host.network = network;
    host.console = &console;
}

void VTRAdapterHost::reset()
{
    HostState& host = state();
    std::lock_guard lock(host.mutex);
    host.bundle = nullptr;
    host.resourceDirectory.clear();
    host.network.clear();
    host.console = nullptr;
}

std::optional<VTRHostBundle> VTRAdapterHost::mainBundle()
{
    HostState& host = state();
    std::lock_guard lock(host.mutex);
    if (!host.bundle) {
        return std::nullopt;
    }
    return VTRHostBundle(*host.bundle, host.resourceDirectory);
}

QNetworkAccessManager* VTRAdapterHost::network()
{
    HostState& host = state();
    std::lock_guard lock(host.mutex);
    return host.network.data();
}

std::optional<QUrl> VTRAdapterHost::ingestionOverride()
{
    // mainBundle() takes the lock itself, so it must not be held here.
    const std::optional<VTRHostBundle> bundle = mainBundle();
    const std::optional<QString> origin =
        bundle ? bundle->info().infoString(QStringLiteral("VantorIngestionURL")) : std::nullopt;
    if (!origin || origin->isEmpty()) {
        return std::nullopt;
    }
    // Malformed text gives an invalid QUrl, not nullopt, so a caller can refuse it instead of
    // falling back to the service's own address.
    return QUrl(*origin, QUrl::StrictMode);
}

void VTRAdapterHost::print(const QString& line)
{
    HostState& host = state();
    // Held while printing, so lines from several threads never interleave and a test's capturing console is
    // never written from two threads at once.
    std::lock_guard lock(host.mutex);
    if (host.console) {
        // The console's print() runs under the lock; calling VTRAdapterHost::print() from inside
        // it would deadlock.
        host.console->print(line);
        return;
    }
    static StdoutConsole standardOutput;
    standardOutput.print(line);
}
