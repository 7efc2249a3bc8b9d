#pragma once

#include "VTRHostBundle.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class AppBundle;
class Console;
class QNetworkAccessManager;

// What the adapter modules need of the host app: its main bundle (Info.plist and resource folder), the network
// manager their HTTP clients send through, and the console their lines are printed on. Adapters are created by the
// registry without arguments, so the host hands these over once, here, before Vantor's set-up links them; tests
// install fakes and reset afterwards. Everything given must outlive the installation.
class VTRAdapterHost
{
public:
    VTRAdapterHost() = delete;

    static void install(const AppBundle& bundle, QString resourceDirectory, QNetworkAccessManager* network,
                        Console& console);
    // Forgets what install() was given; prints go to standard output again.
    static void reset();

    // The main bundle; nullopt before install().
    static std::optional<VTRHostBundle> mainBundle();
    // The main thread's network manager; null before install() or when the host gave none.
    static QNetworkAccessManager* network();
    // The Info.plist key "VantorIngestionURL": an origin that receives every upload of the adapters' HTTP clients
    // instead of the services' own addresses (a local development peer). nullopt when absent or empty.
    static std::optional<QUrl> ingestionOverride();

    // Writes one line to the host's console (standard output before install()). Safe from any thread.
    static void print(const QString& line);
};
