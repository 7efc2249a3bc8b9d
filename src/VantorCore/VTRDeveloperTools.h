#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>

#include "Clock.h"

class Haptics;

// The tester badge: in test builds (a sandbox store receipt) a small badge over the top of the app invites the
// tester to copy the installation's device identifier; a tap copies it to the clipboard and confirms. The badge
// shows for 12 s at most and goes 1.5 s after a tap; only one is shown at a time, and a dismissal scheduled for an
// earlier badge never hides a later one. It takes only the touches on itself; the app beneath gets all others.
// The identifier itself is never shown. Main thread only.
class VTRQADeviceIdBadge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by Vantor")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString text READ text NOTIFY copiedChanged)
    Q_PROPERTY(QString invitationText READ invitationText CONSTANT)
    Q_PROPERTY(QString copiedText READ copiedText CONSTANT)
    Q_PROPERTY(QColor copiedColor READ copiedColor CONSTANT)

public:
    static constexpr std::chrono::milliseconds showTime{12000};
    static constexpr std::chrono::milliseconds afterCopyTime{1500};

    VTRQADeviceIdBadge(Clock& clock, Haptics& haptics, QObject* parent = nullptr);

    // Shows the badge for `deviceId` when `isSandboxReceipt`; otherwise does nothing.
    void presentIfNeeded(bool isSandboxReceipt, const QString& deviceId);
    // Shows the badge; a badge already shown stays as it is.
    void livePresent(const QString& deviceId);

    bool shown() const { return m_shown; }
    bool copied() const { return m_copied; }
    QString text() const;
    static QString invitationText();
    static QString copiedText();
    static QColor copiedColor();

    // A tap on the badge: copies the identifier to the clipboard, confirms, and closes the badge 1.5 s later.
    Q_INVOKABLE void tap();

Q_SIGNALS:
    void shownChanged();
    void copiedChanged();

private:
    void scheduleDismiss(std::chrono::milliseconds delay);
    void dismiss(quint64 presentation);

    Clock& m_clock;
    Haptics& m_haptics;
    bool m_shown = false;
    bool m_copied = false;
    QString m_deviceId;
    quint64 m_presentation = 0; // counts badges shown; a dismissal names the badge it was scheduled for
};

// The version label with its developer shortcut: "Version <short version>" ("Version –" without one); tapping it
// `requiredTaps` times, each tap within 2 s of the one before, copies the device identifier to the clipboard and
// shows "✓ DeviceID Copied!" in green for 2 s. Main thread only.
class VTRVersionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by VTRCore::makeVersionView")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY textChanged)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString copiedText READ copiedText CONSTANT)
    Q_PROPERTY(QColor copiedColor READ copiedColor CONSTANT)
    Q_PROPERTY(int requiredTaps READ requiredTaps CONSTANT)

public:
    static constexpr std::chrono::milliseconds tapGap{2000};
    static constexpr std::chrono::milliseconds copiedTime{2000};

    struct Services
    {
        Clock& clock;
        Haptics& haptics;
        // Reads the device identifier (off the main thread where it may wait for the keychain) and hands it to the
        // callback on the main thread, unless `context` is gone by then.
        std::function<void(QObject* context, std::function<void(const QString&)> done)> readDeviceId;
    };

    // `requiredTaps` below 1 counts as 1.
    VTRVersionViewModel(Services services, std::optional<QString> shortVersion, QColor textColor, int requiredTaps,
                        QObject* parent = nullptr);

    QString text() const;
    QString versionText() const { return m_versionText; }
    static QString copiedText();
    static QColor copiedColor();
    bool copied() const { return m_copied; }
    QColor textColor() const { return m_textColor; }
    int requiredTaps() const { return m_requiredTaps; }
    int tapCount() const { return m_tapCount; }

    Q_INVOKABLE void tap();

Q_SIGNALS:
    void textChanged();

private:
    void copyDeviceId();
    void setCopied(bool copied);

    Services m_services;
    QString m_versionText;
    QColor m_textColor;
    int m_requiredTaps;
    int m_tapCount = 0;
    bool m_copied = false;
    ScheduledCall m_inactivityReset;
};

// Puts text on the system clipboard.
void vtrCopyToClipboard(const QString& text);
