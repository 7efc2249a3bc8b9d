#pragma once

#include "ProductAnalyticsClient.h"

#include <QList>

// A ProductAnalyticsClient that records every call. It applies the real client's rules to tell which captures
// would have been sent: sent() holds only those made while set up and not opted out; captures() holds them all.
class RecordingProductAnalytics final : public ProductAnalyticsClient
{
public:
    struct Capture
    {
        QString event;
        QVariantMap properties;
        bool sent = false; // made while set up and not opted out
    };

    bool setUp(const ProductAnalyticsConfig& config) override;
    void optOut() override
    {
        m_optedOut = true;
        ++m_optOutCount;
    }
    void capture(const QString& event, const QVariantMap& properties = {}) override;

    bool isSetUp() const override { return !m_setUps.isEmpty(); }
    bool isOptedOut() const override { return m_optedOut; }

    QList<Capture> captures() const { return m_captures; }
    QList<Capture> sent() const;
    QList<ProductAnalyticsConfig> setUps() const { return m_setUps; }
    int optOutCount() const { return m_optOutCount; }
    void clear() { m_captures.clear(); }

private:
    QList<Capture> m_captures;
    QList<ProductAnalyticsConfig> m_setUps;
    bool m_optedOut = false;
    int m_optOutCount = 0;
};
