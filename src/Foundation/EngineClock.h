#pragma once

class Clock;
class QObject;
class QQmlEngine;

// The clock that QML-side timing (such as a button that enables itself after a few seconds) runs on, kept per
// QML engine: the app attaches its clock to its engine, a test attaches a fake one to its own. Objects of an
// engine without one use the system clock.
namespace EngineClock {

// `clock` must outlive the engine's QML objects.
void attach(QQmlEngine& engine, Clock& clock);

// The clock of the engine that created `object`, or the system clock.
Clock& of(const QObject* object);

} // namespace EngineClock
