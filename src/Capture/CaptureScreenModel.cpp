/*
 * Whichever comes last, a setter or QML's completion call, gets start() past its checks and into
 * the subclass's started(). After that both setters return without effect.
 */
#include "CaptureScreenModel.h"

void CaptureScreenModel::setServices(CaptureServices* services)
{
    if (m_services == services || m_started) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
    if (m_componentComplete) {
        start();
    }
}

void CaptureScreenModel::setFoodLogs(FoodLogsViewModel* foodLogs)
{
    if (m_foodLogs == foodLogs || m_started) {
        return;
    }
    m_foodLogs = foodLogs;
    Q_EMIT foodLogsChanged();
    if (m_componentComplete) {
        start();
    }
}

void CaptureScreenModel::componentComplete()
{
    m_componentComplete = true;
    start();
}

void CaptureScreenModel::start()
{
    if (m_started || !m_services || !m_foodLogs) {
        return;
    }
    // Raised before the call, so a start() made from within started() returns at once.
    m_started = true;
    started();
}
