#pragma once

#include <QDateTime>
#include <QMetaObject>
#include <QString>

#include <optional>

class AppBundle;
class AppLifecycle;
class Clock;
class Presenter;
class UrlOpener;
struct VTRServerConfiguration;

// What the configuration says about a forced update: the store page, the date from which the minimum version is
// enforced, and the minimum version.
struct VTRForceUpdateModel
{
    std::optional<QString> urlStore;
    std::optional<QDateTime> date;
    std::optional<QString> minimunVersion;

    static VTRForceUpdateModel from(const VTRServerConfiguration& configuration);

    // The store link when an update is required at `now` for the installed `currentVersion`, else nullopt.
    std::optional<QString> requiredStoreURL(const QDateTime& now, const QString& currentVersion) const;
    // The same rule without the condition on the store link.
    bool isUpdateRequired(const QDateTime& now, const QString& currentVersion) const;

    // "CFBundleShortVersionString" when it is text, else "0.0.0".
    static QString currentVersion(const AppBundle& bundle);
    // Whether `version` is lower than `other`: the numeric pieces between dots, compared from the left, the shorter
    // list filled with zeros. A piece that is not wholly a base-10 integer is dropped.
    static bool isVersion(const QString& version, const QString& other);

    bool operator==(const VTRForceUpdateModel&) const = default;
};

// Blocks an outdated app: when the check finds an update required, an alert whose only button, "Update Now", opens
// the app's store page; after that, the alert comes back on every activation of the app, for as long as the process
// lives. At most one alert is up or waiting for an activation at any time, however often the host checks.
// Main thread only.
class VTRForceUpdate
{
public:
    struct Services
    {
        Presenter& presenter;
        UrlOpener& opener;
        AppLifecycle& lifecycle;
        Clock& clock;
        const AppBundle& bundle;
    };

    explicit VTRForceUpdate(Services services);
    ~VTRForceUpdate();
    VTRForceUpdate(const VTRForceUpdate&) = delete;
    VTRForceUpdate& operator=(const VTRForceUpdate&) = delete;

    // Does nothing without a configuration; else shows the alert when an update is required now.
    void check(const VTRServerConfiguration* configuration);

    // Opens the store app's page for the link's app id when the system takes it, else the link itself when it is
    // https (loopback http in tests). True when a link was handed over.
    bool openStore(const QString& storeLink);

    bool isAlertShown() const { return m_alertShown; }
    bool isWaitingForActivation() const { return static_cast<bool>(m_activationObserver); }

private:
    void presentAlert(const QString& storeLink);
    void showAgainOnActivation(const QString& storeLink);

    Services m_services;
    bool m_alertShown = false;
    QMetaObject::Connection m_activationObserver;
};
