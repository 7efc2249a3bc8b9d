/*
 * Runs five single-choice questions through one class, with a switch on the question wherever they
 * differ. select() stores the tapped index, and next() turns it into answer text with answerFor(),
 * writes it where the question has one, and moves on. The weight goal and diet pages are linked
 * through the record: the goal text written by the first decides how far the second moves.
 */
#include "ChoiceStepModel.h"

namespace {

constexpr int kForwardMs = 250;
constexpr int kQuickForwardMs = 200;

} // namespace

ChoiceStepModel::ChoiceStepModel(Question question, StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent), m_question(question)
{}

int ChoiceStepModel::optionCount() const
{
    switch (m_question) {
    case Question::OtherTrackers:
        return 2;
    case Question::Diet:
        return 5;
    case Question::Gender:
    case Question::ActivityLevel:
    case Question::WeightGoal:
        return 3;
    }
    // With no cards, select() rejects every index.
    return 0;
}

// The position in each list is the card's index. value() gives an empty string for an index
// outside the list, such as -1, instead of failing.
QString ChoiceStepModel::answerFor(Question question, int index)
{
    static const QStringList genders{QStringLiteral("male"), QStringLiteral("female"), QStringLiteral("other")};
    static const QStringList levels{QStringLiteral("0-2"), QStringLiteral("3-5"), QStringLiteral("6+")};
    static const QStringList goals{QStringLiteral("Lose"), QStringLiteral("Maintain"), QStringLiteral("Gain")};
    switch (question) {
    case Question::Gender:
        return genders.value(index);
    case Question::ActivityLevel:
        return levels.value(index);
    case Question::WeightGoal:
        return goals.value(index);
    case Question::OtherTrackers:
    case Question::Diet:
        return {};
    }
    return {};
}

void ChoiceStepModel::select(int index)
{
    if (!isCurrent() || index < 0 || index >= optionCount()) {
        return;
    }
    const bool medium = m_question == Question::OtherTrackers || m_question == Question::Diet;
    // Trackers, diet and weight goal play the haptic before selectedCardChanged goes out, gender
    // and activity level after it. Weight goal is the one that comes first yet stays light.
    const bool hapticFirst = medium || m_question == Question::WeightGoal;
    const HapticImpact style = medium ? HapticImpact::Medium : HapticImpact::Light;
    if (hapticFirst) {
        impact(style);
    }
    // Tapping the selected card again sends no signal, but still plays the haptic and, for gender,
    // writes the answer again.
    if (m_selected != index) {
        m_selected = index;
        Q_EMIT selectedCardChanged();
    }
    if (!hapticFirst) {
        impact(style);
    }
    // The gender is written at the tap, so it stays in the answers even when the person goes back from here.
    if (m_question == Question::Gender) {
        const QString gender = answerFor(m_question, index);
        edit([&gender](UserOnboarding& answers) { answers.gender = gender; });
    }
}

bool ChoiceStepModel::next()
{
    if (!isCurrent() || !nextEnabled()) {
        return false;
    }
    const QString answer = answerFor(m_question, m_selected);
    switch (m_question) {
    case Question::Gender:
        print(QStringLiteral("tapped"));
        impact(HapticImpact::Light);
        edit([&answer](UserOnboarding& answers) { answers.gender = answer; });
        event(QStringLiteral("[Platewise] Onboarding Gender: ") + answer);
        return advance(1, kForwardMs);
    case Question::ActivityLevel:
        print(QStringLiteral("tapped"));
        impact(HapticImpact::Light);
        edit([&answer](UserOnboarding& answers) { answers.activityLevel = answer; });
        event(QStringLiteral("[Platewise] Onboarding Activity Level: ") + answer);
        return advance(1, kForwardMs);
    case Question::OtherTrackers:
        impact(HapticImpact::Light);
        return advance(1, kQuickForwardMs);
    case Question::WeightGoal: {
        print(QStringLiteral("tapped"));
        impact(HapticImpact::Medium);
        const bool maintain = answer == QStringLiteral("Maintain");
        edit([&answer, maintain](UserOnboarding& answers) {
            answers.goal = answer;
            if (maintain) {
                // The page that asks for a goal weight is skipped on this path, so the current
                // weight is copied here; otherwise the goal weight would stay absent or keep an
                // earlier value.
                answers.goalWeight = answers.weight;
            }
        });
        // Maintaining skips the desired weight, the weekly pace and the two pages after them.
        const bool moved = advance(maintain ? 5 : 1, kForwardMs);
        event(QStringLiteral("[Platewise] Onboarding Gaol: ") + answer);
        return moved;
    }
    case Question::Diet: {
        // The goal comes from the record, not from this model, whose selection is a diet card. A
        // "Maintain" goal moves two pages instead of one.
        const bool maintain = record().goal == QStringLiteral("Maintain");
        impact(HapticImpact::Medium);
        return advance(maintain ? 2 : 1, kQuickForwardMs);
    }
    }
    return false;
}
