#pragma once

#include "TimedPageModel.h"

// The commitment gesture page: rings and a dark button that breathe (small and large in turn every 2 s) until a
// finger holds the button; while it holds, the dark circle grows in four steps, each with soft haptics, until it
// covers the screen; lifting the finger shrinks it back. The page has no way forward, writes nothing and sends no
// event. Its breathing and growth stop when the page is left.
class TapAndHoldModel : public TimedPageModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(bool isSmall READ isSmall NOTIFY isSmallChanged)
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)
    Q_PROPERTY(double size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int sizeAnimationMs READ sizeAnimationMs NOTIFY sizeChanged)
    Q_PROPERTY(int breathMs READ breathMs CONSTANT)

public:
    struct GrowthStep
    {
        double size;
        std::chrono::milliseconds delay; // from the start of the hold
        int animationMs;
    };
    static constexpr std::chrono::milliseconds kBreath{2000};
    static constexpr double kRestSize = 75;
    static constexpr int kShrinkMs = 500;
    static constexpr GrowthStep kGrowth[] = {
        {175, std::chrono::milliseconds(0), 1000},
        {320, std::chrono::milliseconds(1000), 800},
        {600, std::chrono::milliseconds(2000), 700},
        {1250, std::chrono::milliseconds(2700), 500},
    };

    TapAndHoldModel(StepContext context, Clock& clock, QObject* parent = nullptr);

    bool isSmall() const { return m_isSmall; }
    bool holding() const { return m_holding; }
    // The growing circle's diameter in points, and how long its latest change animates.
    double size() const { return m_size; }
    int sizeAnimationMs() const { return m_sizeAnimationMs; }
    int breathMs() const { return int(kBreath.count()); }

    // A finger touched or moved on the button: starts a hold unless one runs.
    Q_INVOKABLE void press();
    // The finger was lifted: back to breathing, the circle shrinks to its rest size.
    Q_INVOKABLE void release();
    // The page has no way forward.
    bool next() override { return false; }

Q_SIGNALS:
    void isSmallChanged();
    void holdingChanged();
    void sizeChanged();

private:
    void breathe();
    void scheduleGrowth();
    void setSize(double size, int animationMs);
    void setIsSmall(bool small);
    void setHolding(bool holding);

    bool m_isSmall = false;
    bool m_holding = false;
    // Guards the growth steps: a step that falls due after the finger was lifted does nothing.
    bool m_isGrowing = false;
    double m_size = kRestSize;
    int m_sizeAnimationMs = 0;
};
