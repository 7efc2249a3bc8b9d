#pragma once

// The services an Account view model talks to, as fakes, with the fake backend and its account routes on
// loopback. One rig per test function (init/cleanup), so nothing carries over between rows.

#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "MemorySecureStore.h"
#include "SessionFakes.h"

#include <QObject>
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

struct Rig : SessionFakes
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    MemorySecureStore keychain;
    std::unique_ptr<MemoryKeyValueStore> appGroup = std::make_unique<MemoryKeyValueStore>();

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
        api.setSignedInSession(SignedInSession{qs(user.accessToken), {qs(user.userId), qs(user.email), profileUrl}});
    }

    void signOut() { api.setSignedInSession(std::nullopt); }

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
        return userInfoServices(withAppGroup ? appGroup.get() : nullptr);
    }

    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const
    {
        return backend.peer().requests(method, path);
    }

    // Requests that no route expected (described for a failure message); empty when there were none.
    QString unexpected() const { return qs(backend.peer().describeUnexpected()); }
};

// The base of the test objects that want Alice signed in on a fresh Rig for each test function; the rig is dropped
// after the function once the fake backend has confirmed that it was sent nothing it did not expect.
class SignedInRigTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<Rig> m_rig;

    // What a test object adds to each fresh rig once Alice is signed in.
    virtual void prepareRig() {}

private Q_SLOTS:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->signIn(kAlice);
        prepareRig();
    }

    void cleanup()
    {
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }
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
