#pragma once

class ApiSession;
class AppBundle;
class AppLifecycle;
class BackendServices;
class CaptureServices;
class Clock;
class CloudStorage;
class Console;
class Haptics;
class KeyValueStore;
class MealStreamClient;
class NotificationCenter;
class ProductAnalyticsClient;
class PushRegistration;
class QueuedPresenter;
class RemoteImageLoader;
class SocialSdk;
class SplashViewModel;
class StepCountReader;
class UrlOpener;
class VTRCardStack;
class UserSettings;
class WebLogin;
class WidgetCenter;

// The long-lived services that main() builds and hands to everything else. Tests fill it with fakes.
struct AppServices
{
    AppBundle& bundle;
    KeyValueStore& defaults;
    KeyValueStore* appGroup; // the widgets' shared store; null when it could not be opened
    Console& console;
    Clock& clock;
    AppLifecycle& lifecycle;
    Haptics& haptics;
    ApiSession& apiSession;
    WebLogin& webLogin;
    NotificationCenter& notifications;
    WidgetCenter& widgets;
    ProductAnalyticsClient& productAnalytics;
    MealStreamClient& mealStreams;
    CloudStorage& cloudStorage;
    BackendServices& backendServices;
    SocialSdk& socialSdk;
    QueuedPresenter& presenter; // alerts shown over the window
    UserSettings& userSettings;
    SplashViewModel& splash; // one for the whole process: only the first loading screen starts it
    // The process's step reader: the home screen and the steps card read through it, and the onboarding's health
    // page asks for access with requestAuthorizationOnboarding().
    StepCountReader& steps;
    RemoteImageLoader& images;           // photos from the network, for the QML image items
    CaptureServices* capture = nullptr;  // the add-food screens' services
    UrlOpener* urlOpener = nullptr;      // links handed to the system (store pages, mail)
    VTRCardStack* ratingCards = nullptr; // the rating cards, shown over everything in the window
    PushRegistration* push = nullptr;    // registration for remote notifications; null where there is none
};
