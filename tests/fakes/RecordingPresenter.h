#pragma once

#include "Presenter.h"

#include <QList>

#include <optional>
#include <utility>

// A Presenter that records every alert and keeps it open until the test taps a button (tap()); with autoTap set,
// each alert is closed at once with that button.
class RecordingPresenter final : public Presenter
{
public:
    void showAlert(const Alert& alert, std::function<void(int button)> closed) override
    {
        m_shown.append(alert);
        if (m_autoTap) {
            closed(*m_autoTap);
            return;
        }
        m_open.append({alert, std::move(closed)});
    }

    void setAutoTap(std::optional<int> button) { m_autoTap = button; }
    // Closes the oldest open alert with button; false when none is open.
    bool tap(int button = 0)
    {
        if (m_open.isEmpty())
            return false;
        auto entry = m_open.takeFirst();
        entry.second(button);
        return true;
    }

    QList<Alert> shown() const { return m_shown; }
    int openCount() const { return static_cast<int>(m_open.size()); }

private:
    QList<Alert> m_shown;
    QList<std::pair<Alert, std::function<void(int)>>> m_open;
    std::optional<int> m_autoTap;
};
