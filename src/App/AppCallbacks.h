#pragma once

#include "VTRCoreConfiguration.h"

#include <QByteArray>
#include <QFlags>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class ApiSession;
class Console;
class KeyValueStore;
class ProductAnalyticsClient;
class PushRegistration;
class SocialSdk;
struct NotificationRequest;

// How a notification that arrives while the app is in front is shown.
enum class NotificationPresentationOption
{
    Banner = 0x1,
    List = 0x2,
    Sound = 0x4,
    Badge = 0x8,
};
Q_DECLARE_FLAGS(NotificationPresentationOptions, NotificationPresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationPresentationOptions)

// The application delegate's callbacks after launch: the push device token (kept in the user defaults and reported
// to the backend), a failed push registration, notifications that arrive while the app is in front, URLs opened
// with the app (handed to the social-platform SDK) and attribution deep links from Vantor (a product-analytics
// event). Created once at start; lives for the whole process.
class AppCallbacks : public QObject, public VTRDynamicLinksDelegate
{
    Q_OBJECT

public:
    struct Services
    {
        ApiSession& api;
        KeyValueStore& defaults; // the standard store: "DeviceToken"
        Console& console;
        SocialSdk& social;
        ProductAnalyticsClient& analytics;
        PushRegistration* push; // when set, its tokens and failures come here
    };

    static constexpr char kDeviceTokenKey[] = "DeviceToken";
    static constexpr char kAppBundle[] = "Tessaro.platewise";
    static constexpr char kDeepLinkEvent[] = "[Platewise] deep link";
    // The open options read from an opened URL and handed on to the social-platform SDK.
    static constexpr char kSourceApplicationOption[] = "sourceApplication";
    static constexpr char kAnnotationOption[] = "annotation";
    // The device-token report gives up after this long without an answer.
    static constexpr std::chrono::milliseconds kDeviceTokenTimeout{std::chrono::seconds(60)};

    explicit AppCallbacks(const Services& services, QObject* parent = nullptr);
    ~AppCallbacks() override;

    // Token bytes as lower-case hexadecimal, two digits per byte, nothing between them.
    static QString deviceTokenHexString(const QByteArray& token);

    void didRegisterForRemoteNotifications(const QByteArray& token);
    // Saves the token under "DeviceToken", then POSTs it to "<API_URL>/device_token" without waiting. Only a 2xx
    // reply counts as sent; deviceTokenReportFinished() tells how the request ended.
    void sendDeviceToken(const QString& token);
    void didFailToRegisterForRemoteNotifications(const QString& error);

    // Asked for every notification that arrives while the app is in front: shown as a banner, in the list and with
    // its sound; the badge is left alone.
    NotificationPresentationOptions willPresentNotification(const NotificationRequest& notification);

    // An URL opened with the app goes to the social-platform SDK with the source application (when it is text) and
    // the annotation; its answer is the result.
    bool openUrl(const QUrl& url, const QVariantMap& options = {});

    // May be called on any thread: the work hops to this object's thread.
    void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams> params) override;

    void setDeviceTokenTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

Q_SIGNALS:
    // After each device-token request has ended: accepted when the backend answered 2xx.
    void deviceTokenReportFinished(bool accepted);

private:
    QCoro::Task<> postDeviceToken(QUrl url);
    void reportDeepLink(const VTRDynamicLinkParams& params);

    Services m_services;
    std::chrono::milliseconds m_timeout = kDeviceTokenTimeout;
};
