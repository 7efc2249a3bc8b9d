/*
 * Supplies the headline, fixed at construction from the record's goal, and the haptics played when
 * the timed base class shows the page.
 */
#include "ResultsComparisonModel.h"

ResultsComparisonModel::ResultsComparisonModel(StepContext context, double progress, Clock& clock, QObject* parent)
    : TimedPageModel(std::move(context), progress, clock, kUnlockAfter, parent), m_headline(headlineFor(record().goal))
{}

QString ResultsComparisonModel::headlineFor(const std::optional<QString>& goal)
{
    // An absent goal compares unequal, so it gets the "Lose" headline like every value except
    // "Gain".
    if (goal == QStringLiteral("Gain")) {
        return tr("Gain twice as much weight with Platewise");
    }
    return tr("Lose twice as much weight with Platewise");
}

void ResultsComparisonModel::appeared()
{
    // Both bars start growing together, each with a haptic of its own.
    impact(HapticImpact::Medium);
    impact(HapticImpact::Medium);
}
