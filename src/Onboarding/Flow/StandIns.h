#pragma once

#include "OnboardingScreens.h"
#include "UserOnboarding.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// Placeholders for the onboarding pages that are not built yet. Each offers the ways out of its page as choices,
// says which answer each choice writes into the record, and moves the router the way the page will, so that the
// whole onboarding can be walked from the first screen to the end today.
namespace StandIns {

struct Choice
{
    QString label;                              // the button's text
    QString writes;                             // the answer it writes, for the person reading the stand-in
    int steps = 1;                              // how far the router moves; 0 stays
    bool finishesCarousel = false;              // the carousel's way out: index 1 then shows the gender question
    std::function<void(UserOnboarding&)> apply; // may be empty
};

// The choices of the stand-in for `page`, worked out from the record as it stands; empty for a page without a way
// out and for pages built elsewhere.
QList<Choice> choicesFor(OnboardingPages::Page page, const UserOnboarding& record, QDate today);

} // namespace StandIns
