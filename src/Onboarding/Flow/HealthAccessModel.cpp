/*
 * Runs the permission request as a coroutine and leaves the page when it finishes; m_requesting
 * makes next() refuse a second request in between.
 */
#include "HealthAccessModel.h"

HealthAccessModel::HealthAccessModel(StepContext context, double progress, Clock& clock, AuthorizationRequest request,
                                     QObject* parent)
    : TimedPageModel(std::move(context), progress, clock, std::nullopt, parent), m_request(std::move(request))
{}

bool HealthAccessModel::next()
{
    if (!isCurrent() || m_requesting) {
        return false;
    }
    m_requesting = true;
    requestThenMoveOn(this, m_request);
    return true;
}

// Static, with its own copies of the request and a guarded pointer, because the page can be
// deleted while the request is awaited.
QCoro::Task<> HealthAccessModel::requestThenMoveOn(QPointer<HealthAccessModel> self, AuthorizationRequest request)
{
    // The answer does not change where the onboarding goes.
    if (request) {
        co_await request();
    }
    if (!self) {
        co_return;
    }
    self->m_requesting = false;
    self->moveOn();
}
