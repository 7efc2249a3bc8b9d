#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class AppBundle;
class BackendServices;
class Clock;
class Console;
class DeclaredAgeRangeManager;
class ProductAnalyticsClient;
class SocialSdk;
struct ProductAnalyticsConfig;

// The loading screen's view model and the start-up work it runs once per process: the first time a loading screen
// appears it waits 0.1 s, runs the age-range verification and then switches analytics collection of the outside
// clients on for an adult and off for everybody else. Only an adult gets the product-analytics client set up; for
// everybody else that client is told to opt out. One instance serves the whole process.
class SplashViewModel : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("DeclaredAgeRangeManager.h")
    QML_ELEMENT
    QML_UNCREATABLE("Kept by the app for the whole process")
    Q_PROPERTY(bool hasViewAppeared READ hasViewAppeared NOTIFY hasViewAppearedChanged)
    // Set on the path without a window, after the switches.
    Q_PROPERTY(bool readyToOpenApp READ readyToOpenApp NOTIFY readyToOpenAppChanged)
    // Set on the normal path once the age check has returned, just before the switches.
    Q_PROPERTY(bool hasCompletedInitialization READ hasCompletedInitialization NOTIFY hasCompletedInitializationChanged)
    // The age-range manager, whose testing label a test build shows over the window.
    Q_PROPERTY(DeclaredAgeRangeManager* ageRange READ ageRange CONSTANT)

public:
    struct Services
    {
        DeclaredAgeRangeManager& ageRange;
        SocialSdk& social;
        BackendServices& backend;
        ProductAnalyticsClient& analytics;
        const AppBundle& bundle; // "PRODUCT_ANALYTICS_KEY" and "PRODUCT_ANALYTICS_HOST"
        Console& console;
        Clock& clock;
        // The name of the screen on top of the main window, from which the age check may present its alert;
        // nullopt while no window is shown.
        std::function<std::optional<QString>()> topScreenName;
    };

    static constexpr std::chrono::milliseconds kStartDelay{100};

    explicit SplashViewModel(Services services, QObject* parent = nullptr);

    bool hasViewAppeared() const { return m_hasViewAppeared; }
    bool readyToOpenApp() const { return m_readyToOpenApp; }
    bool hasCompletedInitialization() const { return m_hasCompletedInitialization; }
    DeclaredAgeRangeManager* ageRange() const { return &m_services.ageRange; }

    // Called each time a loading screen comes on screen; starts the work the first time only.
    Q_INVOKABLE void onAppear();
    // The start-up work; returns at once and finishes later.
    void checkAgeVerificationAndInitializeSDKs();
    // Sets every switch from the age-range manager's current state (on only for adult), then sets up or opts out
    // the product-analytics client.
    void configureAnalyticsSDKs();
    // Sets up the product-analytics client when the bundle holds the project key; otherwise does nothing.
    void setupProductAnalytics();

    // The product-analytics configuration from the bundle's settings: debug logging, every event sent at once,
    // person profiles for every event. nullopt when the project key is missing or not text.
    static std::optional<ProductAnalyticsConfig> productAnalyticsConfig(const AppBundle& bundle);

Q_SIGNALS:
    void hasViewAppearedChanged();
    void readyToOpenAppChanged();
    void hasCompletedInitializationChanged();

private:
    QCoro::Task<> verifyAndConfigure();

    Services m_services;
    bool m_hasViewAppeared = false;
    bool m_readyToOpenApp = false;
    bool m_hasCompletedInitialization = false;
};
