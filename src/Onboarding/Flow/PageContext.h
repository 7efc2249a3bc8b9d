#pragma once

#include <functional>

class Clock;
class Console;
class Haptics;

// What one showing of a page that is not a question (the intro, the video introduction) may do to the onboarding
// around it. The router builds one per visit: once the person has moved on, `current` is false and `advance`
// refuses, so a late tap or a late timer changes nothing.
struct PageContext
{
    std::function<bool()> current;
    // Moves the router `steps` screens on, cross-faded over `transitionMs`; false when the visit is over.
    std::function<bool(int steps, int transitionMs)> advance;
    Clock& clock;
    Haptics& haptics;
    Console& console;
};
