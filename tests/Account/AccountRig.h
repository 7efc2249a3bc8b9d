#pragma once

// The services an Account view model talks to, as fakes, with the fake backend and its account routes on
// loopback. One rig per test function (init/cleanup), so nothing carries over between rows.

#include "ApiSession.h"
#include "CapturingConsole.h"
#include "CountingWidgetCenter.h"
#include "FakeAppBundle.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "MemoryKeyValueStore.h"
#include "MemorySecureStore.h"
#include "RecordingProductAnalytics.h"
#include "UserInfoViewModel.h"

#include <QString>
#include <QTest>

#include <memory>

namespace AccountTest {

inline QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::string ss(const QString& text)
{
    return text.toStdString();
}

inline const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice+fit@example.com", "token-alice"};
inline const FakeUser kBob{"uuid-bob", "google-oauth2|bob", "bob@example.com", "token-bob"};

struct Rig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    FakeAppBundle bundle;
    MemorySecureStore keychain;
    MemoryKeyValueStore defaults;
    std::unique_ptr<MemoryKeyValueStore> appGroup = std::make_unique<MemoryKeyValueStore>();
    CapturingConsole console;
    FakeClock clock;
    FakeNotificationCenter notifications;
    CountingWidgetCenter widgets;
    RecordingProductAnalytics analytics;
    ApiSession api{bundle, console};

    Rig()
    {
        backend.addUser(kAlice);
        backend.addUser(kBob);
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.0"));
    }

    // The keychain entries a signed-in session leaves, for the session to restore.
    void storeSession(const FakeUser& user, const QString& profileUrl = QStringLiteral("https://img.example.com/a.png"))
    {
        keychain.set(QStringLiteral("userId"), qs(user.userId));
        keychain.set(QStringLiteral("userEmail"), qs(user.email));
        keychain.set(QStringLiteral("accessToken"), qs(user.accessToken));
        keychain.set(QStringLiteral("profileURL"), profileUrl);
    }

    // What the signed-in session hands to the API session once restored or signed in.
    void signIn(const FakeUser& user, const QString& profileUrl = QStringLiteral("https://img.example.com/a.png"))
    {
        api.setAccessToken(qs(user.accessToken));
        api.setIdentity(SignedInIdentity{qs(user.userId), qs(user.email), profileUrl});
    }

    void signOut()
    {
        api.setAccessToken(std::nullopt);
        api.setIdentity(std::nullopt);
    }

    // The widgets' store as a previous fetch for this person left it.
    void fillWidgetStore(const FakeUser& user)
    {
        appGroup->setValue(QStringLiteral("login_subject_id"), qs(user.userId));
        appGroup->setValue(QStringLiteral("user_uuid"), qs(user.uuid));
        appGroup->setValue(QStringLiteral("email"), qs(user.email));
    }

    void setProfile(const FakeUser& user, const nlohmann::json& profile)
    {
        accounts->update(user, [&](FakeAccountRecord& record) { record.profile = profile; });
    }

    UserInfoViewModel::Services services(bool withAppGroup = true)
    {
        return {api,     defaults, withAppGroup ? appGroup.get() : nullptr, console, clock, notifications,
                widgets, analytics};
    }

    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        std::vector<RecordedRequest> matching;
        for (const RecordedRequest& request : backend.peer().requests()) {
            if (request.method == method && request.path == path) {
                matching.push_back(request);
            }
        }
        return matching;
    }

    // Requests that no route expected (described for a failure message); empty when there were none.
    QString unexpected() const { return qs(backend.peer().describeUnexpected()); }
};

// A base URL on which nothing listens: every request fails below HTTP at once.
inline QString closedBaseUrl()
{
    LoopbackPeer peer;
    const QString url = peer.baseUrlString();
    peer.stop();
    return url;
}

} // namespace AccountTest
