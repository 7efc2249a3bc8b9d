#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Clock;
class Console;
class Haptics;

// What the weight screens reach besides the profile view model: the clock their dates and the date picker's
// roll-back run on, the haptics of the history screen and the console the entry sheet writes to. The signed-in shell
// builds one and hands it to the weight card, which hands it on to the screens it opens.
class WeightServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell")

public:
    struct Services
    {
        Clock& clock;
        Haptics& haptics;
        Console& console;
    };

    explicit WeightServices(const Services& services, QObject* parent = nullptr);

    Clock& clock() const { return m_services.clock; }
    Haptics& haptics() const { return m_services.haptics; }
    Console& console() const { return m_services.console; }

    // The clock's current time, for a sheet opened now.
    Q_INVOKABLE QDateTime now() const;
    // The history screen came into view: a medium tap, each time.
    Q_INVOKABLE void historyShown();

private:
    Services m_services;
};
