/*
 * Plays the intro demonstration by queuing steps on m_timers: start() schedules the badge, scan
 * result and labels at fixed delays, while sweep() reschedules itself until completeScan() sets
 * m_scanningComplete. Steps store their new value before emitting the change signal, so listeners
 * read the new one. start() emits its two events at once, so receivers must be connected before it
 * is called.
 */
#include "IntroScreenModel.h"

#include "Haptics.h"

IntroScreenModel::IntroScreenModel(PageContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_timers(m_context.clock, this, m_context.current)
{}

void IntroScreenModel::start()
{
    Q_EMIT processEvent(0);
    Q_EMIT analyticsEvent(QStringLiteral("[Platewise] Intro Screen"), {});

    sweep(kScanBottom);

    m_timers.after(kBadgeNarrows, [this] {
        m_badgeWidth = kBadgeDoneWidth;
        Q_EMIT badgeWidthChanged();
    });
    m_timers.after(kScanCompletes, [this] { completeScan(); });

    for (int label = 1; label <= 3; ++label) {
        m_timers.after(kFirstLabel + kLabelGap * (label - 1), [this, label] { revealLabel(label); });
    }
}

void IntroScreenModel::sweep(double towards)
{
    // Each swing checks first: the swing under way when the scan completes runs to its end, and none follows.
    if (m_scanningComplete) {
        return;
    }
    m_animationOffset = towards;
    Q_EMIT animationOffsetChanged();
    const double next = towards == kScanBottom ? kScanTop : kScanBottom;
    // Swings start at 0, 1.5 and 3.0 s towards -120, 120 and -120; the call at 4.5 s finds the
    // scan completed at 3.5 s and stops, leaving the line at -120.
    m_timers.after(kSwing, [this, next] { sweep(next); });
}

void IntroScreenModel::completeScan()
{
    m_context.haptics.impact(HapticImpact::Medium);
    m_scanningComplete = true;
    Q_EMIT scanningCompleteChanged();
    m_endTrim = 1;
    Q_EMIT endTrimChanged();
    m_timers.after(kBadgeFadesAfterScan, [this] {
        m_badgeFadedOut = true;
        Q_EMIT badgeFadedOutChanged();
    });
}

void IntroScreenModel::revealLabel(int count)
{
    m_context.haptics.impact(HapticImpact::Soft);
    m_labels = count;
    Q_EMIT labelsChanged();
}

bool IntroScreenModel::getStarted()
{
    if (!m_context.current()) {
        return false;
    }
    return m_context.advance(1, 250);
}
