/*
 * Each call becomes one string, a prefix and the enumerator's name, appended to m_calls, so a test
 * can compare both the kind and the order of calls.
 */
#include "RecordingHaptics.h"

void RecordingHaptics::impact(HapticImpact style)
{
    // Stays empty for a value outside the cases below, which is then recorded as a bare "impact:".
    QString name;
    switch (style) {
    case HapticImpact::Light:
        name = QStringLiteral("Light");
        break;
    case HapticImpact::Medium:
        name = QStringLiteral("Medium");
        break;
    case HapticImpact::Heavy:
        name = QStringLiteral("Heavy");
        break;
    case HapticImpact::Soft:
        name = QStringLiteral("Soft");
        break;
    case HapticImpact::Rigid:
        name = QStringLiteral("Rigid");
        break;
    }
    m_calls.append(QStringLiteral("impact:") + name);
}

void RecordingHaptics::notify(HapticNotification type)
{
    // As in impact(), an unlisted value leaves only the prefix.
    QString name;
    switch (type) {
    case HapticNotification::Success:
        name = QStringLiteral("Success");
        break;
    case HapticNotification::Warning:
        name = QStringLiteral("Warning");
        break;
    case HapticNotification::Error:
        name = QStringLiteral("Error");
        break;
    }
    m_calls.append(QStringLiteral("notify:") + name);
}
