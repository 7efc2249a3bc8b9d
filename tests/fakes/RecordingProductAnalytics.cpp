/*
 * Records setups and captures, and decides at capture time whether an event counts as sent, so a
 * later setUp() or optOut() does not alter earlier entries.
 */
#include "RecordingProductAnalytics.h"

bool RecordingProductAnalytics::setUp(const ProductAnalyticsConfig& config)
{
    // A rejected config is not recorded, so it leaves isSetUp() unchanged.
    if (!ProductAnalyticsConfig::validated(config)) {
        return false;
    }
    m_setUps.append(config);
    return true;
}

void RecordingProductAnalytics::capture(const QString& event, const QVariantMap& properties)
{
    m_captures.append({event, properties, isSetUp() && !m_optedOut});
}

QList<RecordingProductAnalytics::Capture> RecordingProductAnalytics::sent() const
{
    QList<Capture> result;
    for (const Capture& capture : m_captures) {
        if (capture.sent) {
            result.append(capture);
        }
    }
    return result;
}
