#pragma once

#include "ProfileServices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The settings screen: its six rows, the flag each row raises to present its sheet, screen or alert, the feedback
// mail with its fallback to the clipboard, and logout. It keeps nothing else; the person's data stays in the view
// models the screen is handed.
class AdvancedSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool showHelpSheet READ showHelpSheet WRITE setShowHelpSheet NOTIFY showHelpSheetChanged)
    Q_PROPERTY(bool showSourcesSheet READ showSourcesSheet WRITE setShowSourcesSheet NOTIFY showSourcesSheetChanged)
    Q_PROPERTY(bool showUnitOfMeasurement READ showUnitOfMeasurement WRITE setShowUnitOfMeasurement NOTIFY
                   showUnitOfMeasurementChanged)
    Q_PROPERTY(bool showNotifications READ showNotifications WRITE setShowNotifications NOTIFY showNotificationsChanged)
    Q_PROPERTY(bool showFeedbackFallback READ showFeedbackFallback WRITE setShowFeedbackFallback NOTIFY
                   showFeedbackFallbackChanged)
    Q_PROPERTY(QString supportEmailAddress READ supportEmailAddress CONSTANT)
    Q_PROPERTY(QString feedbackMessage READ feedbackMessage CONSTANT)
    // The rows' labels, in Row order.
    Q_PROPERTY(QStringList rowLabels READ rowLabels CONSTANT)

public:
    enum class Row
    {
        UnitOfMeasurement,
        Notifications,
        Widgets,
        ProvideFeedback,
        Sources,
        Help,
    };
    Q_ENUM(Row)

    // Where the person's feedback goes.
    static constexpr const char* kSupportEmailAddress = "support@platewise.app";

    explicit AdvancedSettingsModel(QObject* parent = nullptr);

    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);

    bool showHelpSheet() const { return m_showHelpSheet; }
    void setShowHelpSheet(bool show);
    bool showSourcesSheet() const { return m_showSourcesSheet; }
    void setShowSourcesSheet(bool show);
    bool showUnitOfMeasurement() const { return m_showUnitOfMeasurement; }
    void setShowUnitOfMeasurement(bool show);
    bool showNotifications() const { return m_showNotifications; }
    void setShowNotifications(bool show);
    bool showFeedbackFallback() const { return m_showFeedbackFallback; }
    void setShowFeedbackFallback(bool show);

    static QString supportEmailAddress() { return QString::fromLatin1(kSupportEmailAddress); }
    static QString feedbackMessage();
    static QStringList rowLabels();

    // A row's tap: raises the row's flag. The widgets row opens its own sheet, so it raises none here.
    Q_INVOKABLE void tapRow(AdvancedSettingsModel::Row row);

    // The prepared feedback mail: a "mailto" link to the support address with a subject and a body naming the
    // system, the app's version and build and the locale. Invalid when no link can be formed.
    Q_INVOKABLE QUrl feedbackMailURL() const;
    // "Email us": opens the feedback mail; when it cannot be prepared or nothing opens it, the support address goes
    // to the clipboard instead, silently.
    Q_INVOKABLE void emailSupport();
    // "Copy email address".
    Q_INVOKABLE void copySupportAddress();
    // "Logout": at once, without asking.
    Q_INVOKABLE void logout();

    // What the mail's last line names; the running system's by default (set by tests).
    void setSystem(const QString& name, const QString& version);
    void setLocaleName(const QString& name) { m_localeName = name; }

Q_SIGNALS:
    void servicesChanged();
    void showHelpSheetChanged();
    void showSourcesSheetChanged();
    void showUnitOfMeasurementChanged();
    void showNotificationsChanged();
    void showFeedbackFallbackChanged();

private:
    void setFlag(bool& flag, bool value, void (AdvancedSettingsModel::*changed)());

    QPointer<ProfileServices> m_services;
    bool m_showHelpSheet = false;
    bool m_showSourcesSheet = false;
    bool m_showUnitOfMeasurement = false;
    bool m_showNotifications = false;
    bool m_showFeedbackFallback = false;
    QString m_systemName;
    QString m_systemVersion;
    QString m_localeName;
};
