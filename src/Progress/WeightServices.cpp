/*
 * Forwards to the clock and haptics, which are held by reference and must outlive this object.
 */
#include "WeightServices.h"

#include "Clock.h"
#include "Haptics.h"

WeightServices::WeightServices(const Services& services, QObject* parent) : QObject(parent), m_services(services) {}

void WeightServices::historyShown()
{
    m_services.haptics.impact(HapticImpact::Medium);
}

QDateTime WeightServices::now() const
{
    return m_services.clock.now();
}
