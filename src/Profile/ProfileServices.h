#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ApiSession;
class Clock;
class Console;
class Haptics;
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

public:
    struct Services
    {
        Haptics& haptics;
        Clock& clock;
        Console& console;
        UserSettings* userSettings = nullptr; // null in rigs that do not sign anyone out
        ApiSession* api = nullptr;            // the backend session the macro goal editor sends through
    };

    explicit ProfileServices(const Services& services, QObject* parent = nullptr)
        : QObject(parent), m_services(services)
    {}

    Haptics& haptics() const { return m_services.haptics; }
    Clock& clock() const { return m_services.clock; }
    Console& console() const { return m_services.console; }
    UserSettings* userSettings() const { return m_services.userSettings; }
    ApiSession* api() const { return m_services.api; }

private:
    Services m_services;
};
