/*
 * Gives testers two ways to copy the device identifier: a timed badge and a version label tapped
 * several times. Both take their timers from the injected clock, write through vtrCopyToClipboard
 * and give a success haptic. The badge is handed its identifier when presented and numbers each
 * presentation, because its timers are not cancelled. The label asks for the identifier only once
 * the taps are complete, and cancels its inactivity timer on each tap.
 */
#include "VTRDeveloperTools.h"

#include "Haptics.h"
#include "VTRLog.h"
#include "VTRRatingTypes.h"

#include <QClipboard>
#include <QGuiApplication>

void vtrCopyToClipboard(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

// --- Tester badge ---

VTRQADeviceIdBadge::VTRQADeviceIdBadge(Clock& clock, Haptics& haptics, QObject* parent)
    : QObject(parent), m_clock(clock), m_haptics(haptics)
{}

void VTRQADeviceIdBadge::presentIfNeeded(bool isSandboxReceipt, const QString& deviceId)
{
    if (isSandboxReceipt) {
        livePresent(deviceId);
    }
}

void VTRQADeviceIdBadge::livePresent(const QString& deviceId)
{
    if (m_shown) {
        return;
    }
    // Must change before scheduleDismiss captures it. If badge 1 closes after a tap and badge 2
    // appears at 6 s, the 12 s timer of badge 1 finds number 2 and leaves it showing.
    ++m_presentation;
    m_deviceId = deviceId;
    // Cleared before the badge is shown, so a new presentation opens with the invitation and not
    // the last confirmation.
    if (m_copied) {
        m_copied = false;
        Q_EMIT copiedChanged();
    }
    m_shown = true;
    Q_EMIT shownChanged();
    VTRLog::log(VTRLogTier::Notice, "QA device id badge presented");
    scheduleDismiss(showTime);
}

QString VTRQADeviceIdBadge::invitationText()
{
    return QStringLiteral("\U0001F6A7 QA/dev purposes only\nTap here to copy your ID");
}

QString VTRQADeviceIdBadge::copiedText()
{
    return QStringLiteral("\u2713 Device ID copied");
}

QColor VTRQADeviceIdBadge::copiedColor()
{
    return VTRSystemLook::green();
}

QString VTRQADeviceIdBadge::text() const
{
    return m_copied ? copiedText() : invitationText();
}

void VTRQADeviceIdBadge::tap()
{
    if (!m_shown) {
        return;
    }
    vtrCopyToClipboard(m_deviceId);
    m_haptics.notify(HapticNotification::Success);
    if (!m_copied) {
        m_copied = true;
        Q_EMIT copiedChanged();
    }
    VTRLog::log(VTRLogTier::Notice, "QA device id copied to the clipboard");
    // The 12 s timer keeps running beside this one and the earlier wins: a tap at 3 s closes the
    // badge at 4.5 s, a tap at 11 s at 12 s.
    scheduleDismiss(afterCopyTime);
}

void VTRQADeviceIdBadge::scheduleDismiss(std::chrono::milliseconds delay)
{
    const quint64 presentation = m_presentation;
    m_clock.schedule(delay, this, [this, presentation] { dismiss(presentation); });
}

void VTRQADeviceIdBadge::dismiss(quint64 presentation)
{
    if (!m_shown || presentation != m_presentation) {
        return;
    }
    m_shown = false;
    Q_EMIT shownChanged();
}

// --- Version view ---

VTRVersionViewModel::VTRVersionViewModel(Services services, std::optional<QString> shortVersion, QColor textColor,
                                         int requiredTaps, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_versionText(QStringLiteral("Version ") + shortVersion.value_or(QStringLiteral("\u2013"))),
      m_textColor(std::move(textColor)), m_requiredTaps(std::max(1, requiredTaps))
{}

QString VTRVersionViewModel::copiedText()
{
    return QStringLiteral("\u2713 DeviceID Copied!");
}

QColor VTRVersionViewModel::copiedColor()
{
    return VTRSystemLook::green();
}

QString VTRVersionViewModel::text() const
{
    return m_copied ? copiedText() : m_versionText;
}

void VTRVersionViewModel::tap()
{
    // Each tap restarts the gap, so taps at 0, 1.5 and 3 s count as three; left running, the first
    // tap's timer would clear the count at 2 s.
    m_inactivityReset.cancel();
    ++m_tapCount;
    if (m_tapCount >= m_requiredTaps) {
        m_tapCount = 0;
        copyDeviceId();
        return;
    }
    m_inactivityReset = m_services.clock.schedule(tapGap, this, [this] { m_tapCount = 0; });
}

void VTRVersionViewModel::copyDeviceId()
{
    if (m_services.readDeviceId) {
        m_services.readDeviceId(this, [](const QString& deviceId) { vtrCopyToClipboard(deviceId); });
    }
    m_services.haptics.notify(HapticNotification::Success);
    setCopied(true);
    // Not cancelled by later copies: the first restore cuts a later message short, as the label always did.
    m_services.clock.schedule(copiedTime, this, [this] { setCopied(false); });
}

void VTRVersionViewModel::setCopied(bool copied)
{
    // A second copy while the message shows sets it again: QML restarts the cross-dissolve.
    m_copied = copied;
    // Both text and copied notify through this signal, so it follows the assignment.
    Q_EMIT textChanged();
}
