/*
 * Turns the step records held by a HealthStepsLoader into the texts, scale marks and bars the card
 * binds to, and runs the connect sequence. The loader exists only while services are set, and
 * without it the getters fall back to "not connected" and an empty list of days. Nothing derived
 * is stored: the getters compute from the loader's list when read, and the loader's signals are
 * passed on so that bindings read them again. Visibility is remembered as well as forwarded,
 * because the card may appear before its services arrive.
 */
#include "StepsCardModel.h"

#include "Clock.h"
#include "HealthStepsLoader.h"
#include "StepCountReader.h"
#include "StepServices.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

StepsCardModel::StepsCardModel(QObject* parent) : QObject(parent) {}

// Defined here, where HealthStepsLoader is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
StepsCardModel::~StepsCardModel() = default;

void StepsCardModel::setServices(StepServices* services)
{
    if (m_services == services) {
        return;
    }
    // Read before the loader is reset, since the status comes from the loader; the comparison
    // below needs the old answer.
    const bool wasConnected = authorizationStatus();
    m_loader.reset();
    m_services = services;
    if (services) {
        m_loader = std::make_unique<HealthStepsLoader>(services->reader(), services->lifecycle());
        connect(m_loader.get(), &HealthStepsLoader::authorizationStatusChanged, this,
                &StepsCardModel::authorizationStatusChanged);
        connect(m_loader.get(), &HealthStepsLoader::dataChanged, this, &StepsCardModel::dataChanged);
        // A loader made after the card appeared has missed that call, so it is repeated here.
        if (m_shown) {
            m_loader->appeared();
        }
    }
    Q_EMIT servicesChanged();
    if (wasConnected != authorizationStatus()) {
        Q_EMIT authorizationStatusChanged();
    }
    Q_EMIT dataChanged();
}

bool StepsCardModel::authorizationStatus() const
{
    return m_loader && m_loader->authorizationStatus();
}

const QList<StepsData>& StepsCardModel::data() const
{
    // Static, because the method returns a reference that must stay valid when there is no loader.
    static const QList<StepsData> none;
    return m_loader ? m_loader->data() : none;
}

QString StepsCardModel::stepsText() const
{
    const QList<StepsData>& days = data();
    // The list runs oldest first, so the last record is today.
    return QString::number(days.isEmpty() ? 0 : StepCounts::wholeSteps(days.last().value));
}

QString StepsCardModel::caloriesText() const
{
    const QList<StepsData>& days = data();
    return QString::number(days.isEmpty() ? 0 : StepCounts::burnedCalories(days.last().value));
}

double StepsCardModel::yUpperBound() const
{
    return StepCounts::yDomainUpperBound(data());
}

QVariantList StepsCardModel::yAxisMarks() const
{
    QVariantList marks;
    for (const double value : StepCounts::yAxisValues(yUpperBound())) {
        // The upper bound is at least 10000, so the division is never by zero. At 10000 the marks
        // are 0, 2000 and so on to 10000, with fractions 0, 0.2 up to 1.
        marks.append(QVariantMap{{QStringLiteral("value"), value},
                                 {QStringLiteral("fraction"), value / yUpperBound()},
                                 {QStringLiteral("label"), QLocale().toString(qint64(value))}});
    }
    return marks;
}

QVariantList StepsCardModel::bars() const
{
    QVariantList bars;
    if (!m_services) {
        return bars;
    }
    const QDate today = m_services->reader().clock().now().date();
    const double upper = yUpperBound();
    for (const StepsData& record : data()) {
        // A NaN would pass through std::clamp unchanged, so a value that is not finite becomes an
        // empty bar. The scale's upper bound skips such values too.
        const double value = std::isfinite(record.value) ? record.value : 0.0;
        bars.append(QVariantMap{{QStringLiteral("label"), StepCounts::dayInitial(record)},
                                {QStringLiteral("today"), StepCounts::isTodaysWeekday(record, today)},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("fraction"), std::clamp(value / upper, 0.0, 1.0)}});
    }
    return bars;
}

void StepsCardModel::appeared()
{
    m_shown = true;
    if (m_loader) {
        m_loader->appeared();
    }
}

void StepsCardModel::disappeared()
{
    m_shown = false;
    if (m_loader) {
        m_loader->disappeared();
    }
}

void StepsCardModel::connectTapped()
{
    // Handed over as a guarded pointer to a static coroutine, so that the coroutine never touches
    // a destroyed card through `this`.
    runConnect(QPointer<StepsCardModel>(this));
}

QCoro::Task<> StepsCardModel::runConnect(QPointer<StepsCardModel> card)
{
    if (!card || !card->m_services) {
        co_return;
    }
    // The reader lives for the whole process; the card may go while it waits.
    StepCountReader& reader = card->m_services->reader();
    if (!card->authorizationStatus()) {
        // The answer itself is not used: only whether the question has now been answered decides.
        co_await reader.requestAuthorization();
    }
    const bool connected = co_await reader.isHealthConnected();
    // The card may have been destroyed or have lost its services during the waits, so both are
    // checked again before use, here and after the days are read.
    if (!card || !card->m_loader) {
        co_return;
    }
    card->m_loader->setAuthorizationStatus(connected);
    // The negative answer has already reached the loader; only the reading of days is skipped.
    if (!connected) {
        co_return;
    }
    const QList<StepsData> days = co_await reader.last7DaysStepCount();
    if (card && card->m_loader) {
        card->m_loader->setData(days);
    }
}
