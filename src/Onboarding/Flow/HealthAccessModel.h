#pragma once

#include "TimedPageModel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

// The health-access step: "Continue" asks for read access to the step count and then moves one screen on, whatever
// the answer (granted, refused, or no health data on this device). While a request is pending further taps are
// ignored, and the step moves on only if it is still the page on screen when the answer comes, so repeated taps
// never carry the onboarding past the pages that follow.
class HealthAccessModel : public TimedPageModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")

public:
    // Asks for step-count access and says whether it was granted; empty when the device has no health store.
    using AuthorizationRequest = std::function<QCoro::Task<bool>()>;

    HealthAccessModel(StepContext context, double progress, Clock& clock, AuthorizationRequest request,
                      QObject* parent = nullptr);

    bool requesting() const { return m_requesting; }

    // "Continue": starts the request; false when one is pending or the page was left.
    bool next() override;

private:
    static QCoro::Task<> requestThenMoveOn(QPointer<HealthAccessModel> self, AuthorizationRequest request);

    AuthorizationRequest m_request;
    bool m_requesting = false;
};
