/*
 * Drives the settings screen by raising flags that the view watches, and builds the feedback mail
 * from system, bundle and locale details. All the flag setters share setFlag(), so a signal means
 * a real change. Mail, clipboard and logout go through the services object, which may be unset or
 * already destroyed, so each use checks it first.
 */
#include "AdvancedSettingsModel.h"

#include "AppBundle.h"
#include "UserSettings.h"

#include <QLocale>
#include <QSysInfo>

namespace {

// The system as people call it: "iOS" rather than the product type "ios".
QString systemName()
{
    const QString type = QSysInfo::productType();
    if (type == QStringLiteral("ios")) {
        return QStringLiteral("iOS");
    }
    return type.isEmpty() ? QStringLiteral("unknown") : type;
}

// Percent-encoding works on the UTF-8 bytes and yields plain ASCII, so reading it back as Latin-1
// loses nothing.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

AdvancedSettingsModel::AdvancedSettingsModel(QObject* parent)
    : QObject(parent), m_systemName(systemName()), m_systemVersion(QSysInfo::productVersion()),
      m_localeName(QLocale().name())
{}

void AdvancedSettingsModel::setServices(ProfileServices* services)
{
    // The guarded pointer turns null when the services object is destroyed, so setting null after
    // that counts as no change and emits nothing.
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

// The flag is passed by reference and its signal as a member pointer. The new value is stored
// before the signal goes out, so a handler reads the current state, and the equality check stops
// two-way bindings from looping.
void AdvancedSettingsModel::setFlag(bool& flag, bool value, void (AdvancedSettingsModel::*changed)())
{
    if (flag == value) {
        return;
    }
    flag = value;
    Q_EMIT(this->*changed)();
}

void AdvancedSettingsModel::setShowHelpSheet(bool show)
{
    setFlag(m_showHelpSheet, show, &AdvancedSettingsModel::showHelpSheetChanged);
}

void AdvancedSettingsModel::setShowSourcesSheet(bool show)
{
    setFlag(m_showSourcesSheet, show, &AdvancedSettingsModel::showSourcesSheetChanged);
}

void AdvancedSettingsModel::setShowUnitOfMeasurement(bool show)
{
    setFlag(m_showUnitOfMeasurement, show, &AdvancedSettingsModel::showUnitOfMeasurementChanged);
}

void AdvancedSettingsModel::setShowNotifications(bool show)
{
    setFlag(m_showNotifications, show, &AdvancedSettingsModel::showNotificationsChanged);
}

void AdvancedSettingsModel::setShowFeedbackFallback(bool show)
{
    setFlag(m_showFeedbackFallback, show, &AdvancedSettingsModel::showFeedbackFallbackChanged);
}

QString AdvancedSettingsModel::feedbackMessage()
{
    return tr("Send your feedback to %1 and we'll get back to you.").arg(supportEmailAddress());
}

// Labels are matched to rows by position: index 2 is Widgets in both this list and Row. Reordering
// one means reordering the other.
QStringList AdvancedSettingsModel::rowLabels()
{
    return {tr("Unit of Measurement"),          tr("Notifications"), tr("Widgets"), tr("Provide Feedback"),
            tr("Sources & Medical Disclaimer"), tr("Help")};
}

// Rows only ever raise flags. Whoever closes a sheet must set its flag back to false, or the next
// tap finds it already true and emits no signal.
void AdvancedSettingsModel::tapRow(Row row)
{
    switch (row) {
    case Row::UnitOfMeasurement:
        setShowUnitOfMeasurement(true);
        break;
    case Row::Notifications:
        setShowNotifications(true);
        break;
    case Row::Widgets:
        break;
    case Row::ProvideFeedback:
        setShowFeedbackFallback(true);
        break;
    case Row::Sources:
        setShowSourcesSheet(true);
        break;
    case Row::Help:
        setShowHelpSheet(true);
        break;
    }
}

void AdvancedSettingsModel::setSystem(const QString& name, const QString& version)
{
    m_systemName = name;
    m_systemVersion = version;
}

QUrl AdvancedSettingsModel::feedbackMailURL() const
{
    const AppBundle* bundle = m_services ? m_services->bundle() : nullptr;
    // A missing bundle or key becomes "?", so the mail can still be prepared.
    const auto infoText = [bundle](const char* key) {
        const std::optional<QString> value = bundle ? bundle->infoString(QString::fromLatin1(key)) : std::nullopt;
        return value.value_or(QStringLiteral("?"));
    };
    // The five values are filled in by a single arg() call, so a "%" sequence inside one of them
    // is not replaced again. A last line might read "ubuntu 22.04 - 1.2 (34) - en_US".
    const QString body = QStringLiteral("\n\n---\n%1 %2 - %3 (%4) - %5")
                             .arg(m_systemName, m_systemVersion, infoText("CFBundleShortVersionString"),
                                  infoText("CFBundleVersion"), m_localeName);
    // Every reserved character of the subject and body is percent-encoded, so neither can add to the query.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(supportEmailAddress());
    url.setQuery(QStringLiteral("subject=") + encoded(tr("Platewise feedback")) + QStringLiteral("&body=") +
                     encoded(body),
                 QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

void AdvancedSettingsModel::emailSupport()
{
    const QUrl url = feedbackMailURL();
    // The checks run left to right, so the services are asked only with a valid link; failure of
    // any of the three leads to the clipboard.
    if (url.isValid() && m_services && m_services->openUrl(url)) {
        return;
    }
    copySupportAddress();
}

void AdvancedSettingsModel::copySupportAddress()
{
    if (m_services) {
        m_services->copyText(supportEmailAddress());
    }
}

void AdvancedSettingsModel::logout()
{
    if (m_services && m_services->userSettings()) {
        m_services->userSettings()->logout();
    }
}
