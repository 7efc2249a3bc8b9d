#include "EngineClock.h"

#include "Clock.h"

#include <QQmlEngine>

namespace {

// Rides along as a child of the engine, so the clock is found without any global table.
class ClockHolder final : public QObject
{
    Q_OBJECT

public:
    ClockHolder(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}
    Clock& clock() const { return m_clock; }

private:
    Clock& m_clock;
};

} // namespace

namespace EngineClock {

void attach(QQmlEngine& engine, Clock& clock)
{
    delete engine.findChild<ClockHolder*>(QString(), Qt::FindDirectChildrenOnly);
    new ClockHolder(clock, &engine);
}

Clock& of(const QObject* object)
{
    if (const QQmlEngine* engine = object ? qmlEngine(object) : nullptr) {
        if (const auto* holder = engine->findChild<ClockHolder*>(QString(), Qt::FindDirectChildrenOnly)) {
            return holder->clock();
        }
    }
    static SystemClock systemClock;
    return systemClock;
}

} // namespace EngineClock

#include "EngineClock.moc"
