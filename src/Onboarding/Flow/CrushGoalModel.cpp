/*
 * Picks the encouragement sentence once, at construction, from the recorded goal; the unlock
 * timing is left to TimedPageModel.
 */
#include "CrushGoalModel.h"

CrushGoalModel::CrushGoalModel(StepContext context, double progress, Clock& clock, QObject* parent)
    : TimedPageModel(std::move(context), progress, clock, kUnlockAfter, parent),
      m_explanation(explanationFor(record().goal))
{}

QString CrushGoalModel::explanationFor(const std::optional<QString>& goal)
{
    // The match is case-sensitive: "Gain" selects muscle gain, while "gain" or no goal gets the
    // weight-loss text.
    if (goal == QStringLiteral("Gain")) {
        return tr("Based on Platewise’s data, muscle gain is usually delayed initially, but after 7 days, it can "
                  "increase rapidly.");
    }
    return tr("Based on Platewise’s data, weight loss is usually delayed initially, but after 7 days, it can "
              "accelerate rapidly.");
}
