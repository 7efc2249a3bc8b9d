#pragma once

enum class HapticImpact
{
    Light,
    Medium,
    Heavy,
    Soft,
    Rigid
};
enum class HapticNotification
{
    Success,
    Warning,
    Error
};

// Touch feedback: a tap of some weight, the feel of a success, warning or error, and a selection tick.
class Haptics
{
public:
    virtual ~Haptics() = default;

    virtual void impact(HapticImpact style) = 0;
    virtual void notify(HapticNotification type) = 0;
    virtual void selectionChanged() = 0;
};

// Linux machines have no haptic engine: every call does nothing.
class NullHaptics final : public Haptics
{
public:
    void impact(HapticImpact) override {}
    void notify(HapticNotification) override {}
    void selectionChanged() override {}
};
