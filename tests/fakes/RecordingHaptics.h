#pragma once

#include "Haptics.h"

#include <QStringList>

// Haptics that records each call in order, as "impact:Medium", "notify:Success" or "selectionChanged".
class RecordingHaptics final : public Haptics
{
public:
    void impact(HapticImpact style) override;
    void notify(HapticNotification type) override;
    void selectionChanged() override { m_calls.append(QStringLiteral("selectionChanged")); }

    QStringList calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    QStringList m_calls;
};
