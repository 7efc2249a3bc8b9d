/*
 * Keeps separate wheels for the two unit systems and saves only the system shown. Turning a wheel
 * changes just this model; the record changes when the unit is switched and in save(), which also
 * moves on.
 */
#include "HeightWeightStepModel.h"

#include <algorithm>

HeightWeightStepModel::HeightWeightStepModel(StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent)
{
    m_metric = record().unit == QStringLiteral("metric");
}

void HeightWeightStepModel::setMetric(bool metric)
{
    if (metric == m_metric || !isCurrent()) {
        return;
    }
    // The model switches and signals before the record is edited, so a handler of isMetricChanged
    // can still find the old unit there.
    m_metric = metric;
    Q_EMIT isMetricChanged();
    edit([metric](UserOnboarding& answers) {
        answers.unit = metric ? QStringLiteral("metric") : QStringLiteral("imperial");
    });
}

void HeightWeightStepModel::setWheel(int& wheel, int value, Range range)
{
    // Clamping before comparing means that 9 feet on a wheel already at 8 sends no signal.
    value = std::clamp(value, range.from, range.to);
    if (value == wheel) {
        return;
    }
    wheel = value;
    Q_EMIT selectionChanged();
}

void HeightWeightStepModel::setFeet(int feet)
{
    setWheel(m_feet, feet, kFeet);
}

void HeightWeightStepModel::setInches(int inches)
{
    setWheel(m_inches, inches, kInches);
}

void HeightWeightStepModel::setCentimeters(int centimeters)
{
    setWheel(m_centimeters, centimeters, kCentimeters);
}

void HeightWeightStepModel::setPounds(int pounds)
{
    setWheel(m_pounds, pounds, kPounds);
}

void HeightWeightStepModel::setKilograms(int kilograms)
{
    setWheel(m_kilograms, kilograms, kKilograms);
}

bool HeightWeightStepModel::save()
{
    if (!isCurrent()) {
        return false;
    }
    impact(HapticImpact::Medium);
    edit([this](UserOnboarding& answers) {
        if (m_metric) {
            // The whole height is replaced. GoalWeight::heightInMeters() prefers centimetres, so
            // any left over from an earlier metric answer would outrank newly chosen feet.
            answers.height = OnboardingHeight{std::nullopt, std::nullopt, m_centimeters};
            answers.weight = m_kilograms;
            answers.unit = QStringLiteral("metric");
        } else {
            answers.height = OnboardingHeight{m_feet, m_inches, std::nullopt};
            answers.weight = m_pounds;
            // Written again because the unit switch may never have been touched.
            answers.unit = QStringLiteral("imperial");
        }
    });
    // Screen 7 only leads back here; the goal question is two on.
    return advance(2, 250);
}
