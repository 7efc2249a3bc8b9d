#pragma once

class ApiSession;
class AppBundle;
class AppLifecycle;
class Clock;
class Console;
class Haptics;
class KeyValueStore;
class SecureStore;

// The long-lived services that main() builds and hands to everything else. Tests fill it with fakes.
struct AppServices
{
    AppBundle& bundle;
    KeyValueStore& defaults;
    SecureStore& secureStore;
    Console& console;
    Clock& clock;
    AppLifecycle& lifecycle;
    Haptics& haptics;
    ApiSession& apiSession;
};
