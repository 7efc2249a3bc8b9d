/*
 * Routes events that reach the running app to the shared services. A push token is turned into
 * hexadecimal, stored, then posted by a coroutine that reports its end through a signal; an opened
 * URL goes on with at most two of its options; a deep link moves to this object's thread before it
 * is printed and captured. The services are held by reference or plain pointer, so they must
 * outlive this object.
 */
#include "AppCallbacks.h"

#include "ApiSession.h"
#include "Console.h"
#include "KeyValueStore.h"
#include "NotificationCenter.h"
#include "ProductAnalyticsClient.h"
#include "PushRegistration.h"
#include "SocialSdk.h"

#include <QCoro/QCoroNetworkReply>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

AppCallbacks::AppCallbacks(const Services& services, QObject* parent) : QObject(parent), m_services(services)
{
    if (m_services.push) {
        m_services.push->setHandlers([this](const QByteArray& token) { didRegisterForRemoteNotifications(token); },
                                     [this](const QString& error) { didFailToRegisterForRemoteNotifications(error); });
    }
}

AppCallbacks::~AppCallbacks()
{
    if (m_services.push) {
        // The handlers capture a bare this, so they are cleared before a late token or failure can
        // call into a destroyed object.
        m_services.push->setHandlers({}, {});
    }
}

QString AppCallbacks::deviceTokenHexString(const QByteArray& token)
{
    // Bytes 0x0A 0xFF become "0aff"; the leading zero is kept.
    return QString::fromLatin1(token.toHex());
}

void AppCallbacks::didRegisterForRemoteNotifications(const QByteArray& token)
{
    sendDeviceToken(deviceTokenHexString(token));
}

void AppCallbacks::sendDeviceToken(const QString& token)
{
    Console& console = m_services.console;
    console.print(QStringLiteral("Sending device token of unregistered token to the server"));
    // Stored before the URL is built, so the token is kept even if no URL results or the request
    // fails.
    m_services.defaults.setValue(QString::fromLatin1(kDeviceTokenKey), token);
    console.print(QStringLiteral("Device token saved to UserDefaults"));

    const UrlErrorLines lines{ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};
    const auto url = m_services.api.endpoint(
        lines, QStringLiteral("/device_token"),
        {{QStringLiteral("device_token"), token}, {QStringLiteral("app_bundle"), QString::fromLatin1(kAppBundle)}});
    // No request has begun on this path, so deviceTokenReportFinished() is not emitted.
    if (!url) {
        return;
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on by
    // itself after its first suspension.
    postDeviceToken(*url);
}

QCoro::Task<> AppCallbacks::postDeviceToken(QUrl url)
{
    QNetworkRequest request = m_services.api.request(url, m_timeout);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QPointer<QNetworkReply> reply = m_services.api.network().post(request, QByteArray());
    // Either object may be destroyed while the coroutine is suspended. Both guards are checked
    // before any member is touched, and if one is null the coroutine ends without the signal.
    QPointer<AppCallbacks> self(this);
    co_await qCoro(reply.data()).waitForFinished();
    if (!self || !reply) {
        co_return;
    }
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    Console& console = m_services.console;
    bool accepted = false;
    // No status attribute means no HTTP answer arrived, as with a refused connection, so the
    // network error is printed. With a status, 204 is accepted and 404 is not.
    if (!status.isValid()) {
        console.print(QStringLiteral("Error creating post: ") + reply->errorString());
    } else if (const int code = status.toInt(); code >= 200 && code <= 299) {
        console.print(QStringLiteral("Successfully sent device token"));
        accepted = true;
    } else {
        // An error status is a refusal, whatever the body says.
        console.print(QStringLiteral("Error creating post: the backend answered HTTP %1").arg(code));
    }
    Q_EMIT deviceTokenReportFinished(accepted);
}

void AppCallbacks::didFailToRegisterForRemoteNotifications(const QString& error)
{
    m_services.console.print(QStringLiteral("Failed to register for remote notifications: ") + error);
}

NotificationPresentationOptions AppCallbacks::willPresentNotification(const NotificationRequest&)
{
    m_services.console.print(QStringLiteral("Notification was in foreground."));
    return NotificationPresentationOption::Banner | NotificationPresentationOption::List |
           NotificationPresentationOption::Sound;
}

bool AppCallbacks::openUrl(const QUrl& url, const QVariantMap& options)
{
    QVariantMap hookOptions;
    const QString sourceKey = QString::fromLatin1(kSourceApplicationOption);
    const QString annotationKey = QString::fromLatin1(kAnnotationOption);
    // A source that is not text is left out, whereas the annotation below passes with any type as
    // long as its key is present.
    if (const QVariant source = options.value(sourceKey); source.typeId() == QMetaType::QString) {
        hookOptions.insert(sourceKey, source);
    }
    if (options.contains(annotationKey)) {
        hookOptions.insert(annotationKey, options.value(annotationKey));
    }
    return m_services.social.openUrl(url, hookOptions);
}

void AppCallbacks::didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams> params)
{
    if (!params) {
        return;
    }
    // Direct when already on this object's thread, queued otherwise; dropped if this object is gone by then.
    QMetaObject::invokeMethod(this, [this, params] { reportDeepLink(*params); });
}

void AppCallbacks::reportDeepLink(const VTRDynamicLinkParams& params)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the link itself is
    // left as it is.
    m_services.console.print(QStringLiteral("Deep link received: %1, deferred: %2")
                                 .arg(params.deeplink(), params.isDeferred() ? QStringLiteral("true")
                                                                             : QStringLiteral("false")));
    // Only text is passed on: a missing value or a number such as 7 is sent as an empty string,
    // and the property is still present in the event.
    const QVariant sub2 = params.urlParameters().value(QStringLiteral("deep_link_sub2"));
    m_services.analytics.capture(
        QString::fromLatin1(kDeepLinkEvent),
        {{QStringLiteral("deep_link_value"), params.deeplink()},
         {QStringLiteral("deep_link_sub2"), sub2.typeId() == QMetaType::QString ? sub2.toString() : QString()}});
}
