// platewise-devpeer: the fake backend, the fake hosted login and a small product database on 127.0.0.1, so the
// app can run, sign in and look barcodes up on a machine with no backend. It also plays Vantor's configuration
// service (a sealed document that switches the outside services on, with made-up credentials) and the services'
// ingestion interfaces, which count the uploads.
//
//   platewise-devpeer [--port N] [--port-file PATH] [--vantor-key-file PATH]
//
// --port 0 (the default) picks a free port; --port-file receives the chosen port once the peer listens;
// --vantor-key-file receives the key the configuration document is sealed with (for "VantorConfigurationKey").
// One line per request goes to standard error (method, path, status), and one per accepted upload (service, items,
// total so far). SIGINT or SIGTERM stops it with exit status 0.

#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendDeviceRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FakeCloudStoragePeer.h"
#include "FakeIngestionPeer.h"
#include "FakeLoginProvider.h"
#include "FakeProductDatabase.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options
{
    int port = 0;
    std::string portFile;
    std::string vantorKeyFile;
};

int usage(const char* program)
{
    std::cerr << "usage: " << program << " [--port N] [--port-file PATH] [--vantor-key-file PATH]\n";
    return 2;
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--port" || arg == "--port-file" || arg == "--vantor-key-file") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--port-file") {
                options.portFile = value;
                continue;
            }
            if (arg == "--vantor-key-file") {
                options.vantorKeyFile = value;
                continue;
            }
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                return std::nullopt;
            }
            options.port = static_cast<int>(port);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Written beside the target and renamed over it, so a script polling the file never reads half a number.
bool writeFile(const std::string& path, const std::string& text)
{
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << text << '\n';
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        return usage(argv[0]);
    }

    // Blocked before any thread starts, so every peer thread inherits the mask and only sigwait() sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        FakeBackend backend(options->port);
        const FakeUser demo{"demo-uuid", "demo|user", "demo@platewise.local", "demo-access-token"};
        backend.addUser(demo);
        const auto accounts = installAccountRoutes(backend);
        // The demo person starts with the usual reminder times, as an account that finished onboarding would.
        accounts->update(demo, [](FakeAccountRecord& record) {
            record.notifications = {
                {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
        });
        // The push device token that the app reports, signed in or not.
        installDeviceTokenRoutes(backend);
        // The hosted login on the same port, signing everyone in as the demo user ("LoginClientId" platewise-dev).
        FakeLoginProvider login(backend.peer(), "platewise-dev",
                                {"demo|user", "demo@platewise.local", std::nullopt, "demo-access-token"});
        // Cloud storage for meal photos on the same port: PUT and GET under "/storage/platewise-dev/".
        FakeCloudStoragePeer storage(backend.peer(), "platewise-dev", "/storage");
        // The meal routes, answering from a small fixed food table; photos show up under the storage's public URLs.
        // The profile carries the streak they count, the same that each logged meal's line reports.
        const auto meals = installMealRoutes(backend);
        meals->setPhotoUrlPrefix(storage.publicUrlPrefix());
        accounts->setStreakSource([meals](const FakeUser& person) { return meals->streak(person); });
        // The product database for barcode lookups ("PRODUCT_DATABASE_URL"), with a few sample products.
        FakeProductDatabase products(backend.peer());
        // Vantor's configuration service, with the outside services switched on and without version limits (this
        // build must not be told to update), and the services' ingestion interfaces.
        backend.peer().on("GET", "/api/public/config",
                          PeerReply::json(200, ConfigFixture::sealedFixture([](nlohmann::json& document) {
                                              document.erase("minimum_app_version");
                                              document.erase("force_update_date");
                                              document.erase("store_page");
                                          })));
        FakeIngestionPeer ingestion(backend.peer());
        ingestion.setUploadLogger([](const std::string& service, std::size_t items, std::size_t total) {
            const std::string line = "platewise-devpeer: " + service + " upload, " + std::to_string(items) +
                                     " items (" + std::to_string(total) + " so far)\n";
            std::fputs(line.c_str(), stderr);
        });
        // Method, path (as sent, so still encoded) and status only: never the query, headers or bodies, which
        // carry tokens and personal data.
        backend.peer().setRequestLogger([](const RecordedRequest& request, int status) {
            const std::string line = request.method + ' ' + request.rawPath + ' ' +
                                     (status > 0 ? std::to_string(status) : std::string("(no answer)")) + '\n';
            std::fputs(line.c_str(), stderr);
        });

        if (!options->vantorKeyFile.empty() &&
            !writeFile(options->vantorKeyFile, ConfigFixture::keySetting().toStdString())) {
            std::cerr << "platewise-devpeer: cannot write the key file " << options->vantorKeyFile << '\n';
            return 1;
        }
        if (!options->portFile.empty() && !writeFile(options->portFile, std::to_string(backend.port()))) {
            std::cerr << "platewise-devpeer: cannot write the port file " << options->portFile << '\n';
            return 1;
        }
        std::cerr << "platewise-devpeer: fake backend listening on " << backend.baseUrl() << '\n';

        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::cerr << "platewise-devpeer: stopping\n";
    } catch (const std::exception& error) {
        std::cerr << "platewise-devpeer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
