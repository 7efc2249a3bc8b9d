#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class KeyValueStore;

// What limits the gated rating prompt across launches: whether the person already went to the store, how often the
// prompt was shown and dismissed and when it was last shown, kept in the host's user defaults under "VTRRating.*",
// and whether a gated prompt was shown in this run of the process. The prompt is asked at most 3 times per
// installation, never twice in one run, never after a conversion, and waits 7 days after a prompt (30 days once it
// was dismissed twice). The values only grow or go from false to true; nothing here removes them.
//
// Main thread only; the one instance lives in Vantor's runtime for the whole process.
class VTRRatingStore
{
public:
    static constexpr auto hasConvertedKey = "VTRRating.hasConverted";
    static constexpr auto promptCountKey = "VTRRating.promptCount";
    static constexpr auto dismissCountKey = "VTRRating.dismissCount";
    static constexpr auto lastPromptDateKey = "VTRRating.lastPromptDate";
    static constexpr auto hasShownPostOnboardingKey = "VTRRating.hasShownPostOnboarding";

    static constexpr qint64 lifetimeCap = 3;
    static constexpr qint64 dismissalsBeforeLongPause = 2;
    static constexpr qint64 shortPauseSeconds = 604800; // 7 days
    static constexpr qint64 longPauseSeconds = 2592000; // 30 days

    explicit VTRRatingStore(KeyValueStore& defaults);

    // Whether a gated prompt may be shown at `now`. On false, *reason (when given) names the first rule that
    // refused; on true it is cleared. Writes nothing.
    bool isEligible(const QDateTime& now, std::optional<QString>* reason = nullptr) const;

    // What a gated flow writes when it shows the star card: one more prompt, shown at `now`, shown in this run.
    void recordPromptShown(const QDateTime& now);

    bool hasConverted() const;
    void markConverted();
    qint64 promptCount() const;
    qint64 dismissCount() const;
    void incrementDismissCount();
    // A stored value that is not a date reads as none. Setting none removes the key.
    std::optional<QDateTime> lastPromptDate() const;
    void setLastPromptDate(const std::optional<QDateTime>& date);
    bool hasShownPostOnboarding() const;
    void markShownPostOnboarding();

    bool shownThisSession() const { return m_shownThisSession; }
    void setShownThisSession(bool shown) { m_shownThisSession = shown; }

    // The standard description of a date: "2025-03-21 12:00:00 +0000", in UTC.
    static QString dateDescription(const QDateTime& date);

private:
    qint64 integer(const char* key) const;

    KeyValueStore& m_defaults;
    bool m_shownThisSession = false;
};
