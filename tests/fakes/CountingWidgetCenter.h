#pragma once

#include "WidgetCenter.h"

// A WidgetCenter that counts the reloads asked of it.
class CountingWidgetCenter final : public WidgetCenter
{
public:
    void reloadAllTimelines() override { ++m_reloadCount; }

    int reloadCount() const { return m_reloadCount; }
    void reset() { m_reloadCount = 0; }

private:
    int m_reloadCount = 0;
};
