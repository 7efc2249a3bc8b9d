#pragma once

#include <QDate>
#include <QList>
#include <QObject>

#include <functional>

class Console;

// One local calendar day's step count.
struct DaySteps
{
    QDate day;
    double value = 0.0;
};

// What the app may know of the person's walking: whether step access was asked for and answered (connected), and
// then the step counts of the last seven local days, oldest first, today last. The answer comes back on the main
// thread through the callback, later or at once; `changed` says that the counts moved and are worth reading again.
class StepSource : public QObject
{
    Q_OBJECT

public:
    using Reading = std::function<void(bool connected, const QList<DaySteps>& lastSevenDays)>;

    using QObject::QObject;

    virtual void read(Reading done) = 0;

Q_SIGNALS:
    void changed();
};

// Linux has no health store: never connected, no counts. It says so once on the console.
class LinuxStepSource final : public StepSource
{
    Q_OBJECT

public:
    explicit LinuxStepSource(Console& console, QObject* parent = nullptr);

    void read(Reading done) override;

private:
    Console& m_console;
    bool m_told = false;
};
