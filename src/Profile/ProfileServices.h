#pragma once

#include "StepServices.h"
#include "WeightServices.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ApiSession;
class AppBundle;
class Clock;
class Console;
class Haptics;
class Presenter;
class UserSettings;

// What the Plan tab's screens reach besides the person's two view models: the haptics, the clock and console their
// models run on, the login state that logout and account deletion end, and the backend session of the one request a
// screen sends itself (the macro goal). The signed-in shell builds one for its
// whole life and hands it to the tab view, which hands it to every screen it builds or pushes.
class ProfileServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell")
    Q_PROPERTY(StepServices* steps READ steps CONSTANT)
    Q_PROPERTY(WeightServices* weights READ weights CONSTANT)

public:
    struct Services
    {
        Haptics& haptics;
        Clock& clock;
        Console& console;
        UserSettings* userSettings = nullptr; // null in rigs that do not sign anyone out
        ApiSession* api = nullptr;            // the backend session the macro goal editor sends through
        // The app's Info.plist (version and build for the feedback mail); null in rigs without one.
        const AppBundle* bundle = nullptr;
        // Hands a link (the feedback mail) to the system; true when something opened it. Unset: nothing opens.
        std::function<bool(const QUrl&)> openUrl = {};
        // Puts a text on the clipboard. Unset: nothing is copied.
        std::function<void(const QString&)> copyText = {};
        // Shows the system's notification settings for the app. Unset where the system has no such page.
        std::function<void()> openNotificationSettings = {};
        Presenter* presenter = nullptr;    // alerts over the window, which outlive the signed-in screens
        StepServices* steps = nullptr;     // what the steps card reads through
        WeightServices* weights = nullptr; // what the weight card and history run on
    };

    explicit ProfileServices(const Services& services, QObject* parent = nullptr)
        : QObject(parent), m_services(services)
    {}

    Haptics& haptics() const { return m_services.haptics; }
    Clock& clock() const { return m_services.clock; }
    Console& console() const { return m_services.console; }
    UserSettings* userSettings() const { return m_services.userSettings; }
    ApiSession* api() const { return m_services.api; }
    const AppBundle* bundle() const { return m_services.bundle; }
    bool openUrl(const QUrl& url) const { return m_services.openUrl && m_services.openUrl(url); }
    void copyText(const QString& text) const
    {
        if (m_services.copyText) {
            m_services.copyText(text);
        }
    }
    void openNotificationSettings() const
    {
        if (m_services.openNotificationSettings) {
            m_services.openNotificationSettings();
        }
    }
    Presenter* presenter() const { return m_services.presenter; }
    StepServices* steps() const { return m_services.steps; }
    WeightServices* weights() const { return m_services.weights; }

private:
    Services m_services;
};
