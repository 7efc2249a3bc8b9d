/*
 * Turns the onboarding record into finished display texts once, in the constructor, and carries
 * out the tap that ends the onboarding. Missing answers become zeros or defaults, so the page can
 * be built from an incomplete record. The closing step runs at most once, and its order matters
 * because storing the completion flag may destroy the model.
 */
#include "PlanReadyModel.h"

#include "Haptics.h"
#include "KeyValueStore.h"

#include <cmath>

namespace {

QString wholeNumber(std::optional<qint64> value)
{
    return QString::number(value.value_or(0));
}

// Halves away from zero; a value that is not a finite number shows as 0.
qint64 rounded(double value)
{
    // The size limit keeps std::llround within the range of its result; 2.5 gives 3 and -2.5 gives
    // -3.
    return std::isfinite(value) && std::fabs(value) < 1.0e15 ? std::llround(value) : 0;
}

} // namespace

PlanReadyModel::PlanReadyModel(const UserOnboarding& record, const QDateTime& now, Services services,
                               std::function<bool()> isCurrent, QObject* parent)
    : QObject(parent), m_services(services), m_isCurrent(std::move(isCurrent))
{
    const Plan plan = record.plan.value_or(Plan{});
    const QString unit = record.unit == u"imperial" ? tr("lbs") : tr("kgs");
    const QString goal = record.goal.value_or(QString());
    // The match is case-sensitive; any other text, or no goal, takes the maintain branch, which
    // shows the current weight and no date.
    if (goal == u"Lose" || goal == u"Gain") {
        const bool lose = goal == u"Lose";
        m_goalHeading = lose ? tr("You should Lose:") : tr("You should Gain:");
        m_goalIcon = lose ? QStringLiteral("lose") : QStringLiteral("gain");
        // Passing all three values to one arg() call fills the places in a single pass, so a
        // percent sign inside a value is not taken for a place.
        m_goalValue = tr("%1 %2 by %3")
                          .arg(QString::number(rounded(plan.weightGoalChanged.value_or(0))), unit,
                               targetDateText(now, plan.weeksToAchieveGoal.value_or(kDefaultWeeks)));
    } else {
        m_goalHeading = tr("You should Maintain:");
        m_goalIcon = QStringLiteral("maintain");
        m_goalValue = tr("%1 %2").arg(wholeNumber(record.weight), unit);
    }
    m_calories = wholeNumber(plan.calorieGoal);
    m_protein = wholeNumber(plan.proteinGoal) + u'g';
    m_carbs = wholeNumber(plan.carbsGoal) + u'g';
    m_fats = wholeNumber(plan.fatsGoal) + u'g';
}

QString PlanReadyModel::targetDateText(const QDateTime& now, qint64 weeks, const QLocale& locale)
{
    // Twelve weeks from March 1 is 84 days on, May 24; the year is not shown.
    return locale.toString(now.date().addDays(7 * weeks), QStringLiteral("MMMM d"));
}

void PlanReadyModel::setShowSourcesSheet(bool show)
{
    if (show == m_showSourcesSheet) {
        return;
    }
    m_showSourcesSheet = show;
    Q_EMIT showSourcesSheetChanged();
}

void PlanReadyModel::start()
{
    // An empty `m_isCurrent` counts as current, so only a predicate that returns false blocks the
    // tap.
    if (m_started || (m_isCurrent && !m_isCurrent())) {
        return;
    }
    // Set before any signal goes out, so a slot that calls start() again returns at once.
    m_started = true;
    Q_EMIT startedChanged();
    Q_EMIT analyticsEvent(QStringLiteral("[Platewise] Let's get started! Clicked"), {});
    m_services.haptics.impact(HapticImpact::Medium);
    Q_EMIT onboardingCompleteEvent(kTotalSteps);
    // Last: the root view may replace the whole onboarding, this model included, as soon as the flag is stored.
    m_services.store.setValue(SettingsKeys::onboardingCompleted, true);
}
