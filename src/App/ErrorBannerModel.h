#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class Clock;
class Console;
class FoodLogsViewModel;
class Haptics;

// The banner that reports a failed meal log over the tabs. It watches the food log's error flag: each time the flag
// turns true it plays a heavy haptic and slides in; 4 s later it slides out, and 5 s after the error it clears the
// flag and its message. A second error while it is shown changes only the text. Timing runs on the injected clock.
// A failure the profile reports (`report`) raises the same flag with its own message, so it shows the same way.
class ErrorBannerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int slideDuration READ slideDuration CONSTANT)

public:
    static constexpr std::chrono::milliseconds kShownFor{4000};
    static constexpr std::chrono::milliseconds kClearedAfter{5000};
    static constexpr std::chrono::milliseconds kSlide{1000};

    // Shown when the failure brought no message of its own; never looked up as a translation key.
    static QString fallbackText();

    ErrorBannerModel(FoodLogsViewModel& foodLogs, Clock& clock, Haptics& haptics, Console& console,
                     QObject* parent = nullptr);

    // Whether the banner is in view (slid down) or above the top edge.
    bool shown() const { return m_shown; }
    // The food log's current message, or the fixed text when it has none.
    QString text() const;
    int slideDuration() const { return static_cast<int>(kSlide.count()); }

    // Shows message as an error of the food log would show.
    void report(const QString& message);

Q_SIGNALS:
    void shownChanged();
    void textChanged();

private:
    void errorChanged();
    void setShown(bool shown);

    QPointer<FoodLogsViewModel> m_foodLogs;
    Clock& m_clock;
    Haptics& m_haptics;
    Console& m_console;
    bool m_lastError = false;
    bool m_shown = false;
};
