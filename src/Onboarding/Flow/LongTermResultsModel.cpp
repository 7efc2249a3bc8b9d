/*
 * Fixes the gain or lose variant once from the recorded goal, and words the sentence about lasting
 * results to match.
 */
#include "LongTermResultsModel.h"

LongTermResultsModel::LongTermResultsModel(StepContext context, double progress, Clock& clock, QObject* parent)
    : TimedPageModel(std::move(context), progress, clock, kUnlockAfter, parent),
      m_gainVariant(isGainVariant(record().goal))
{}

bool LongTermResultsModel::isGainVariant(const std::optional<QString>& goal)
{
    // The null test comes first because goal is dereferenced; "GAIN" and "Gain" both lower to
    // "gain" and match.
    return goal && goal->toLower() == QStringLiteral("gain");
}

QString LongTermResultsModel::detail() const
{
    return m_gainVariant ? tr("80% of Platewise users maintain their weight gain even 6 months later.")
                         : tr("80% of Platewise users maintain their weight loss even 6 months later.");
}
