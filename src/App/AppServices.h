#pragma once

class ApiSession;
class AppBundle;
class AppLifecycle;
class Clock;
class Console;
class Haptics;
class KeyValueStore;
class NotificationCenter;
class ProductAnalyticsClient;
class SecureStore;
class UserSettings;
class WebLogin;
class WidgetCenter;

// The long-lived services that main() builds and hands to everything else. Tests fill it with fakes.
struct AppServices
{
    AppBundle& bundle;
    KeyValueStore& defaults;
    KeyValueStore* appGroup; // the widgets' shared store; null when it could not be opened
    SecureStore& secureStore;
    Console& console;
    Clock& clock;
    AppLifecycle& lifecycle;
    Haptics& haptics;
    ApiSession& apiSession;
    WebLogin& webLogin;
    NotificationCenter& notifications;
    WidgetCenter& widgets;
    ProductAnalyticsClient& productAnalytics;
    UserSettings& userSettings;
};
