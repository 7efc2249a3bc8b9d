// UserSettings: restoring the session, the hosted-login completion, registration, sign-out and account deletion.

#include "AccountRig.h"
#include "FakeWebLogin.h"
#include "KeychainWorker.h"
#include "ScriptedReplies.h"
#include "UserLoginEvent.h"
#include "UserSettings.h"
#include "VTRLog.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace AccountTest;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// The texts deleteAccount() hands back for the user, compared in full with its result. This one
// covers a reply other than 200, a backend that cannot be reached and a missing API_URL; the next
// one covers an e-mail or subject missing from the keychain.
const QString kDeleteFailed =
    QStringLiteral("We couldn't delete your account. Please check your connection and try again.");
const QString kMissingAccount =
    QStringLiteral("We couldn't find your account details. Please sign in again and retry.");
// The console line that storeUser() writes before its request goes out. Tests that expect no
// registration look for its absence, which shows that none was even started, whereas a request
// count could still be zero while one is on its way.
const QString kRegistering = QStringLiteral("storing user in database");

// The identity the API session holds, as one text to compare: "subject | e-mail | picture", or "none".
QString heldIdentity(const ApiSession& api)
{
    // A held identity has two separators in its text even when its parts are empty, so it cannot
    // be mistaken for "none". An empty picture address leaves a trailing separator, which tells it
    // apart from one with an address.
    const std::optional<SignedInIdentity>& identity = api.identity();
    return identity ? QStringList{identity->userId, identity->email, identity->profileURL}.join(u" | ")
                    : QStringLiteral("none");
}

// The expected counterpart of heldIdentity(), with the parts in the same order. The default
// address has to equal the one storeSession(kAlice) stores by itself, because the hand-over test
// compares the two without naming an address.
QString identityOf(const FakeUser& user, const QString& profileUrl = QStringLiteral("https://img.example.com/a.png"))
{
    return QStringList{qs(user.userId), qs(user.email), profileUrl}.join(u" | ");
}

} // namespace

// Qt Test runs init(), one slot and cleanup() for each data row, so every row starts with a new
// rig, keychain worker and login double. Keychain work is done on another thread and its answers
// come back through this thread's event loop. A test therefore polls with a ceiling for what
// should happen, and first waits for some finished step before it checks that something did not
// happen.
class UserSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the keychain worker is built on this rig's keychain
    // and must not outlive it. cleanup() releases the three in the same order.
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<KeychainWorker> m_keychain;
    std::unique_ptr<FakeWebLogin> m_webLogin;

    // Returns settings that have not read the keychain yet, for tests that look at the state
    // before the restore. They work with the fixture's own objects, so they must be gone before
    // cleanup(); each test keeps them in a local variable.
    std::unique_ptr<UserSettings> makeUnrestoredSettings()
    {
        return std::make_unique<UserSettings>(UserSettings::Services{*m_keychain, m_rig->defaults,
                                                                     m_rig->appGroup.get(), m_rig->api, m_rig->console,
                                                                     *m_webLogin, m_rig->notifications});
    }

    // Settings whose restore has finished (callers that depend on it also check isRestored()).
    std::unique_ptr<UserSettings> makeSettings()
    {
        auto settings = makeUnrestoredSettings();
        // qWaitFor runs the event loop, without which the keychain's answer would never be handled
        // here. A timeout is not reported at this point, since QVERIFY leaves a function with a
        // plain return and this one returns a value.
        const bool restored = QTest::qWaitFor([&] { return settings->isRestored(); }, WaitCeiling::kMs);
        Q_UNUSED(restored)
        return settings;
    }

    // Returns once every keychain call queued so far has run and its answer has been handled on this thread.
    void flushKeychain()
    {
        // The job itself does nothing. It queues behind the earlier calls, so its completion shows
        // that they are done, and waitFor runs an event loop in which their answers can arrive.
        // Tests use it before checking that nothing was stored.
        QCoro::waitFor(m_keychain->run([](SecureStore&) { return true; }));
    }

    // Counts the registrations that reached the rig's backend, whatever reply they were given.
    size_t registrations() const { return m_rig->requests("POST", "/user").size(); }

    // Builds a successful hosted login for the user. The e-mail and subject travel inside the id
    // token, while the access token is handed over beside it.
    static WebLoginResult loginAs(const FakeUser& user, QVariantMap extraClaims = {})
    {
        QVariantMap claims{{QStringLiteral("email"), qs(user.email)}, {QStringLiteral("sub"), qs(user.userId)}};
        // Inserting a map replaces the values of keys that are already there, so a row can add a
        // claim such as picture or override the e-mail or subject set above.
        claims.insert(extraClaims);
        return WebLoginResult::success(
            {FakeWebLogin::makeIdToken(claims), qs(user.accessToken), QStringLiteral("Bearer"), 3600});
    }

    // Reminders of this app and one that is not, to see that only the app's three go.
    void addReminders()
    {
        QStringList ids = MealReminders::identifiers();
        // With the app's three reminders this makes four pending requests. The tests rely on that
        // number: four are left when nothing was removed, and one, water_reminder, after the app
        // has removed its own.
        ids << QStringLiteral("water_reminder");
        for (const QString& id : ids) {
            m_rig->notifications.add({id, QStringLiteral("t"), QStringLiteral("b"), 9, 0});
        }
    }

    QStringList pendingIdentifiers() const
    {
        QStringList ids;
        for (const auto& request : m_rig->notifications.pendingRequests()) {
            ids << request.identifier;
        }
        return ids;
    }

private Q_SLOTS:
    // Gives the coming test its own fixture. The rig comes first because the worker is constructed
    // from its keychain.
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_keychain = std::make_unique<KeychainWorker>(m_rig->keychain);
        m_webLogin = std::make_unique<FakeWebLogin>();
        // Without this flag the restore takes the start for a first launch and wipes the keychain,
        // so a session stored by a test would be gone before it could be read.
        m_rig->defaults.setValue(QStringLiteral("hasLaunchedBefore"), true);
    }

    // Runs after each row. The rig's report has to be read before the rig is released, and a text
    // in it fails the test that has just run, with that text as the message.
    void cleanup()
    {
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_webLogin.reset();
        m_keychain.reset();
        m_rig.reset();
    }

    // An invalid QVariant stands for a flag that was never stored. Both rows have to count as a
    // first launch, so a stored false is no better than no value.
    void firstLaunchWipesTheKeychain_data()
    {
        QTest::addColumn<QVariant>("hasLaunchedBefore");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("false") << QVariant(false);
    }

    // Stores a complete session plus a device identifier that is not part of it. An empty keychain
    // afterwards shows that the wipe covers everything and not just the session entries.
    void firstLaunchWipesTheKeychain()
    {
        QFETCH(QVariant, hasLaunchedBefore);
        // Replaces the true that init() has set, and has to happen before the settings are made
        // because the restore reads the flag.
        m_rig->defaults.setValue(QStringLiteral("hasLaunchedBefore"), hasLaunchedBefore);
        m_rig->storeSession(kAlice);
        m_rig->keychain.set(QStringLiteral("vantor.deviceIdentifier"), QStringLiteral("device-1"));

        const auto settings = makeSettings();
        QVERIFY(settings->isRestored());
        QVERIFY(m_rig->keychain.items().isEmpty());
        // The flag is set by the first launch itself; otherwise the next start would wipe the
        // keychain again and sign the user out.
        QCOMPARE(m_rig->defaults.value(QStringLiteral("hasLaunchedBefore")), QVariant(true));
        QVERIFY(!settings->isLoggedIn());
        QCOMPARE(settings->email(), QString());
        // A registration would have started as the restore finished.
        QVERIFY(!m_rig->console.lines().contains(kRegistering));
        // Counts requests to any path, so this is stricter than looking for a registration alone.
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
    }

    void restoreFinishesAfterConstructionAndHandsOverTheSession()
    {
        m_rig->storeSession(kAlice);
        // Marks the account as registered, which keeps the restore from sending a registration
        // that has no part in this test.
        m_rig->keychain.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        const auto settings = makeUnrestoredSettings();
        // Construction never waits for the keychain: signed out until the stored session has been read.
        QVERIFY(!settings->isRestored());
        QVERIFY(!settings->isLoggedIn());
        QVERIFY(!m_rig->api.hasAccessToken());
        QCOMPARE(heldIdentity(m_rig->api), QStringLiteral("none"));
        // Attached in time although the settings already exist: no event loop has run since their
        // construction, so the restore's answer cannot have been handled and its signal cannot
        // have been missed.
        QSignalSpy loggedIn(settings.get(), &UserSettings::isLoggedInChanged);

        QTRY_VERIFY_WITH_TIMEOUT(settings->isRestored(), WaitCeiling::kMs);
        QVERIFY(settings->isLoggedIn());
        QCOMPARE(loggedIn.count(), 1);
        QVERIFY(m_rig->api.hasAccessToken());
        QCOMPARE(heldIdentity(m_rig->api), identityOf(kAlice));
    }

    // A session is restored when access token, e-mail and picture address are all present; one
    // missing entry means signed out. Registration follows only for a restored session without the
    // userStoredInDB mark, so the last three rows do not register although they lack the mark.
    void restore_data()
    {
        QTest::addColumn<QStringList>("absent"); // session entries missing from the keychain
        QTest::addColumn<QString>("profileUrl");
        QTest::addColumn<bool>("registered"); // "userStoredInDB" present
        QTest::addColumn<QVariant>("deviceToken");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("registers");

        const QString picture = QStringLiteral("https://img.example.com/a.png");
        QTest::newRow("registered session") << QStringList() << picture << true << QVariant() << true << false;
        QTest::newRow("unregistered, device token")
            << QStringList() << picture << false << QVariant(QStringLiteral("abc123")) << true << true;
        QTest::newRow("unregistered, no device token")
            << QStringList() << picture << false << QVariant() << true << true;
        // An entry that holds an empty text is still an entry, so this session is restored with an
        // empty address. The next row removes the entry itself and ends signed out.
        QTest::newRow("empty picture address") << QStringList() << QString() << true << QVariant() << true << false;
        QTest::newRow("no picture address")
            << QStringList{QStringLiteral("profileURL")} << picture << false << QVariant() << false << false;
        QTest::newRow("no access token") << QStringList{QStringLiteral("accessToken")} << picture << false << QVariant()
                                         << false << false;
        QTest::newRow("no e-mail") << QStringList{QStringLiteral("userEmail")} << picture << false << QVariant()
                                   << false << false;
    }

    // Stores Alice's full session, removes what the row calls absent and lets the settings restore
    // from the rest. The account getters, the API session's token and its identity must agree: all
    // filled or all empty.
    void restore()
    {
        QFETCH(QStringList, absent);
        QFETCH(QString, profileUrl);
        QFETCH(bool, registered);
        QFETCH(QVariant, deviceToken);
        QFETCH(bool, signedIn);
        QFETCH(bool, registers);
        m_rig->storeSession(kAlice, profileUrl);
        for (const QString& key : absent) {
            m_rig->keychain.remove(key);
        }
        if (registered) {
            m_rig->keychain.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        }
        m_rig->defaults.setValue(QStringLiteral("DeviceToken"), deviceToken);

        // The registration's bearer token comes from the restored session: the rig's API session starts without one.
        const auto settings = makeSettings();
        QVERIFY(settings->isRestored());
        QCOMPARE(settings->isLoggedIn(), signedIn);
        QCOMPARE(m_rig->api.hasAccessToken(), signedIn);
        QCOMPARE(heldIdentity(m_rig->api), signedIn ? identityOf(kAlice, profileUrl) : QStringLiteral("none"));
        QCOMPARE(settings->email(), signedIn ? qs(kAlice.email) : QString());
        QCOMPARE(settings->userId(), signedIn ? qs(kAlice.userId) : QString());
        QCOMPARE(settings->profileURL(), signedIn ? profileUrl : QString());
        // A restored session is not a first login, not even when its registration is still to be
        // made.
        QVERIFY(!settings->isFirstTimeLogin());
        if (!registers) {
            // A registration would have started as the restore finished.
            QVERIFY(!m_rig->console.lines().contains(kRegistering));
            QCOMPARE(registrations(), size_t(0));
            return;
        }
        // The mark is written after the backend's reply, so once it is there the request has been
        // received and can be examined without another wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->keychain.get(QStringLiteral("userStoredInDB")), QStringLiteral("true"),
                                  WaitCeiling::kMs);
        const auto sent = m_rig->requests("POST", "/user");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(qs(sent[0].header("Authorization").value_or("")), QStringLiteral("Bearer token-alice"));
        // Compared as a whole, so an additional or a missing field fails too. With the token
        // "abc123" the field holds "abc123"; without a saved token the invalid QVariant turns into
        // an empty text, and the field is still expected.
        const json expected = {{"userID", kAlice.userId},
                               {"email", kAlice.email},
                               {"ios_device_token", ss(deviceToken.toString())},
                               {"timezone", "UTC"}};
        QVERIFY2(sent[0].jsonBody() == expected, sent[0].body.c_str());
        QVERIFY(m_rig->accounts->record(kAlice).registered);
    }

    // The method comes from the start of the subject, matched with its case and including the bar.
    // "apple|0012.abc" gives Apple, whereas "Apple|0012" and "google-oauth2" without a bar fall
    // through to "email", as does any other subject listed here.
    void loginMethod_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("method");
        QTest::newRow("apple") << QStringLiteral("apple|0012.abc") << QStringLiteral("Apple");
        QTest::newRow("google") << QStringLiteral("google-oauth2|1234") << QStringLiteral("Google");
        QTest::newRow("password") << QStringLiteral("auth0|abc") << QStringLiteral("email");
        QTest::newRow("Apple in capitals") << QStringLiteral("Apple|0012") << QStringLiteral("email");
        QTest::newRow("google without bar") << QStringLiteral("google-oauth2") << QStringLiteral("email");
    }

    void loginMethod()
    {
        QFETCH(QString, subject);
        QFETCH(QString, method);
        QCOMPARE(UserSettings::loginMethod(subject), method);
    }

    void loginEventGoesToEveryDestinationUnderItsKey()
    {
        const UserLoginEvent event(QStringLiteral("Google"));
        QCOMPARE(event.key(), QStringLiteral("user_login"));
        const QVariantMap method{{QStringLiteral("method"), QStringLiteral("Google")}};
        QCOMPARE(event.properties(), method);
        // The equal number, together with the loop finding each listed destination, shows that the
        // event names no further ones.
        QCOMPARE(event.destinations().size(), qsizetype(kVTREventDestinations.size()));
        for (const VTREventDestination destination : kVTREventDestinations) {
            QVERIFY(event.destinations().contains(destination));
            QCOMPARE(event.name(destination), QStringLiteral("user_login"));
            QCOMPARE(event.parameters(destination), method);
        }
    }

    void loginPublishesTheSession_data()
    {
        QTest::addColumn<bool>("emailStoredBefore");
        QTest::addColumn<QVariantMap>("extraClaims");
        QTest::addColumn<QString>("profileUrl");
        const QString picture = QStringLiteral("https://lh3.example.com/me.jpg");
        QTest::newRow("first login") << false << QVariantMap{{QStringLiteral("picture"), picture}} << picture;
        QTest::newRow("login while an e-mail is stored")
            << true << QVariantMap{{QStringLiteral("picture"), picture}} << picture;
        QTest::newRow("no picture claim") << false << QVariantMap() << QString();
        QTest::newRow("picture not text") << false << QVariantMap{{QStringLiteral("picture"), 7}} << QString();
    }

    // Follows one login from the result to the stored session, the signals, the tracked event and
    // the registration. The waits go in that order because each stage starts after the one before
    // it.
    void loginPublishesTheSession()
    {
        QFETCH(bool, emailStoredBefore);
        QFETCH(QVariantMap, extraClaims);
        QFETCH(QString, profileUrl);
        if (emailStoredBefore) {
            // An e-mail alone is not a session, so the restore still ends signed out and the login
            // below starts from there.
            m_rig->keychain.set(QStringLiteral("userEmail"), QStringLiteral("old@example.com"));
        }
        m_rig->defaults.setValue(QStringLiteral("DeviceToken"), QStringLiteral("feed01"));
        // The restore has finished before the observers are connected, so the recorded order holds
        // the login's signals and none from the restore.
        const auto settings = makeSettings();

        QStringList order;
        connect(settings.get(), &UserSettings::emailChanged, this, [&] { order << QStringLiteral("email"); });
        connect(settings.get(), &UserSettings::isFirstTimeLoginChanged, this,
                [&] { order << QStringLiteral("isFirstTimeLogin"); });
        connect(settings.get(), &UserSettings::userIdChanged, this, [&] { order << QStringLiteral("userId"); });
        connect(settings.get(), &UserSettings::profileURLChanged, this, [&] { order << QStringLiteral("profileURL"); });
        // A failed check in here leaves just this function, but it is still recorded against the
        // test, and isLoggedIn is then missing from the order as well.
        connect(settings.get(), &UserSettings::isLoggedInChanged, this, [&] {
            // Observers of isLoggedIn find everything else in place, the API session's token and identity too.
            QCOMPARE(settings->email(), qs(kAlice.email));
            QCOMPARE(settings->userId(), qs(kAlice.userId));
            QVERIFY(m_rig->api.hasAccessToken());
            QCOMPARE(heldIdentity(m_rig->api), identityOf(kAlice, profileUrl));
            order << QStringLiteral("isLoggedIn");
        });
        QSignalSpy loggedIn(settings.get(), &UserSettings::userLoggedIn);
        // Vantor is not installed here, so the tracked login event is dropped with a line naming its key.
        const auto vantorLog = std::make_shared<VTRCapturingLogSink>();
        // Takes the log lines until the end of the test, so it has to be in place before the login
        // that produces them.
        const VTRScopedLogSink scopedLog(vantorLog);

        settings->handleLoginResult(loginAs(kAlice, extraClaims));
        // Published only once the keychain has stored the session.
        QVERIFY(!settings->isLoggedIn());

        QTRY_VERIFY_WITH_TIMEOUT(settings->isLoggedIn(), WaitCeiling::kMs);
        QCOMPARE(settings->isFirstTimeLogin(), !emailStoredBefore);
        QCOMPARE(settings->profileURL(), profileUrl);
        // The order of the other signals is left open. What matters is that isLoggedIn comes last,
        // since its observers read the other values.
        QCOMPARE(order.last(), QStringLiteral("isLoggedIn"));
        QCOMPARE(order.count(QStringLiteral("isLoggedIn")), 1);
        QCOMPARE(loggedIn.count(), 1);
        // This "email" is the login method and not an address: Alice's subject has neither the
        // Apple nor the Google prefix.
        QCOMPARE(loggedIn.at(0).at(0).toString(), QStringLiteral("email"));
        QStringList tracked;
        for (const VTRLogLine& line : vantorLog->lines()) {
            tracked << line.detail.value_or(QString());
        }
        // Comparing the whole list shows that the event was tracked once and that nothing else was
        // logged during the login.
        QCOMPARE(tracked, QStringList{QStringLiteral("user_login")});

        const auto items = m_rig->keychain.items();
        QCOMPARE(items.value(QStringLiteral("userEmail")), qs(kAlice.email));
        QCOMPARE(items.value(QStringLiteral("userId")), qs(kAlice.userId));
        QCOMPARE(items.value(QStringLiteral("accessToken")), qs(kAlice.accessToken));
        // value() gives an empty text for a missing key too, so the entry's presence is checked
        // separately. It matters for a login without a picture: if the empty address were not
        // stored, the next restore would find no entry and end signed out.
        QVERIFY(items.contains(QStringLiteral("profileURL")));
        QCOMPARE(items.value(QStringLiteral("profileURL")), profileUrl);

        // Registration goes out with the new access token and the saved device token.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->keychain.get(QStringLiteral("userStoredInDB")), QStringLiteral("true"),
                                  WaitCeiling::kMs);
        const auto sent = m_rig->requests("POST", "/user");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(qs(sent[0].header("Authorization").value_or("")), QStringLiteral("Bearer token-alice"));
        QCOMPARE(qs(sent[0].jsonBody().value("ios_device_token", "?")), QStringLiteral("feed01"));
        // The access token must not appear in any console line, the registration's lines included,
        // so this check comes after the registration has finished.
        for (const QString& line : m_rig->console.lines()) {
            QVERIFY2(!line.contains(qs(kAlice.accessToken)), qPrintable(line));
        }
    }

    // Each row spoils the id token in one way and names the single console line expected. Missing
    // claims are listed with email before sub, a claim of the wrong type such as 42 counts as
    // missing, and a token that cannot be decoded has its own message.
    void loginWithoutUsableClaimsChangesNothing_data()
    {
        QTest::addColumn<QString>("idToken");
        QTest::addColumn<QString>("line");
        QTest::newRow("no e-mail") << FakeWebLogin::makeIdToken({{QStringLiteral("sub"), qs(kAlice.userId)}})
                                   << QStringLiteral("Login failed: the id token lacks the claims email");
        QTest::newRow("no subject") << FakeWebLogin::makeIdToken({{QStringLiteral("email"), qs(kAlice.email)}})
                                    << QStringLiteral("Login failed: the id token lacks the claims sub");
        QTest::newRow("subject not text")
            << FakeWebLogin::makeIdToken({{QStringLiteral("email"), qs(kAlice.email)}, {QStringLiteral("sub"), 42}})
            << QStringLiteral("Login failed: the id token lacks the claims sub");
        QTest::newRow("neither") << FakeWebLogin::makeIdToken({{QStringLiteral("name"), QStringLiteral("A")}})
                                 << QStringLiteral("Login failed: the id token lacks the claims email, sub");
        QTest::newRow("not a token") << QStringLiteral("not-a-jwt")
                                     << QStringLiteral("Login failed: the id token could not be decoded");
    }

    void loginWithoutUsableClaimsChangesNothing()
    {
        QFETCH(QString, idToken);
        QFETCH(QString, line);
        const auto settings = makeSettings();
        QSignalSpy loggedIn(settings.get(), &UserSettings::isLoggedInChanged);
        QSignalSpy reported(settings.get(), &UserSettings::userLoggedIn);
        // The access token is good in every row, so nothing but the id token can be the reason for
        // the refusal.
        settings->handleLoginResult(
            WebLoginResult::success({idToken, qs(kAlice.accessToken), QStringLiteral("Bearer"), 3600}));

        // There is no signal to wait for when nothing happens. After this any keychain write the
        // login might have queued would be done and visible to the checks below.
        flushKeychain();
        QCOMPARE(m_rig->console.lines(), QStringList{line});
        QVERIFY(m_rig->keychain.items().isEmpty());
        QVERIFY(!settings->isLoggedIn());
        QCOMPARE(loggedIn.count(), 0);
        QCOMPARE(reported.count(), 0);
        QCOMPARE(registrations(), size_t(0));
    }

    // The session is stored as a whole or not at all, so a refusal of one entry fails the login
    // just as a refusal of every write does. That holds for the picture address too, since a
    // restore needs that entry.
    void keychainRefusingTheSessionFailsTheLogin_data()
    {
        QTest::addColumn<QString>("refusedKey"); // empty: every write
        QTest::newRow("every write refused") << QString();
        QTest::newRow("access token refused") << QStringLiteral("accessToken");
        QTest::newRow("picture address refused") << QStringLiteral("profileURL");
    }

    void keychainRefusingTheSessionFailsTheLogin()
    {
        QFETCH(QString, refusedKey);
        // Only writes are refused, so the restore can still read the empty keychain and finish.
        // The reason given here is expected again at the end of the console line.
        m_rig->keychain.setRefusingWrites(true, refusedKey, QStringLiteral("collection is locked"));
        const auto settings = makeSettings();
        QSignalSpy failed(settings.get(), &UserSettings::loginFailed);
        QSignalSpy loggedIn(settings.get(), &UserSettings::isLoggedInChanged);
        QSignalSpy reported(settings.get(), &UserSettings::userLoggedIn);

        settings->handleLoginResult(loginAs(kAlice));

        // wait() notices a signal emitted after it has started. That is enough here, because the
        // keychain's refusal arrives through the event loop and cannot be handled before this
        // line.
        QVERIFY(failed.wait(WaitCeiling::kMs));
        QCOMPARE(failed.count(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY(!message.isEmpty());
        // The text sent with the signal and the one kept in loginError() must be the same, so a
        // view that appears later shows the same message.
        QCOMPARE(settings->loginError(), message);
        QCOMPARE(
            m_rig->console.lines(),
            QStringList{QStringLiteral("Login failed: the keychain did not store the session: collection is locked")});
        // Nothing published, nothing registered, and no half session left for the next start.
        QVERIFY(!settings->isLoggedIn());
        QCOMPARE(settings->email(), QString());
        QCOMPARE(loggedIn.count(), 0);
        QCOMPARE(reported.count(), 0);
        QVERIFY(!m_rig->api.hasAccessToken());
        QCOMPARE(heldIdentity(m_rig->api), QStringLiteral("none"));
        QCOMPARE(registrations(), size_t(0));
        // When a single write is refused, other entries may already have been stored, and they
        // have to be taken back. The picture address is not checked, as it cannot restore a
        // session by itself.
        const QStringList left = m_rig->keychain.items().keys();
        for (const QString& key :
             {QStringLiteral("userEmail"), QStringLiteral("userId"), QStringLiteral("accessToken")}) {
            QVERIFY2(!left.contains(key), qPrintable(key));
        }

        // Once the keychain stores again, the next login goes through and the message goes away.
        m_rig->keychain.setRefusingWrites(false);
        settings->handleLoginResult(loginAs(kAlice));
        // Checked without a wait: the old message goes as soon as a new attempt starts, before it
        // is known whether the keychain will accept it.
        QVERIFY(settings->loginError().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(settings->isLoggedIn(), WaitCeiling::kMs);
        QCOMPARE(failed.count(), 1);
        // Lets the registration started by this login run to its end while the fixture still
        // exists.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->keychain.get(QStringLiteral("userStoredInDB")), QStringLiteral("true"),
                                  WaitCeiling::kMs);
    }

    // A failed result is dealt with inside the call, so the console is read without waiting. It
    // gets two lines: a fixed introduction, then one containing the provider's own message.
    void failedLoginChangesNothing()
    {
        const auto settings = makeSettings();
        settings->handleLoginResult(WebLoginResult::failure(WebLoginError::Kind::Cancelled, QStringLiteral("closed")));
        QCOMPARE(m_rig->console.lines().size(), 2);
        QVERIFY(m_rig->console.lines().at(0).startsWith(u"Login failed with: "));
        QVERIFY(m_rig->console.lines().at(1).contains(u"closed"));
        QVERIFY(m_rig->keychain.items().isEmpty());
        QVERIFY(!settings->isLoggedIn());
    }

    // The account counts as registered for status 200 with a body that is valid UTF-8, and an
    // empty body qualifies. A 201 does not, although it is a success code in HTTP.
    void registrationReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stored");
        QTest::newRow("200 with text") << 200 << QByteArray(R"({"message":"ok"})") << true;
        QTest::newRow("200 empty") << 200 << QByteArray() << true;
        QTest::newRow("200 not UTF-8") << 200 << QByteArray("\xff\xfe\x41") << false;
        QTest::newRow("201") << 201 << QByteArray(R"({"message":"created"})") << false;
        QTest::newRow("500") << 500 << QByteArray(R"({"detail":"down"})") << false;
    }

    // Calls storeUser() directly and waits for it to return, so the reply and its effect on the
    // keychain can be checked without polling. A refused registration must leave the user signed
    // in.
    void registrationReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stored);
        m_rig->backend.addRoute("POST", "/user", scripted({PeerReply::text(status, body.toStdString())}));
        m_rig->storeSession(kAlice);
        // Present during the restore, so that it does not register by itself and the request
        // counted below is the one from storeUser(). It is removed again before that call;
        // otherwise the check on the mark would find this one.
        m_rig->keychain.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        const auto settings = makeSettings();
        m_rig->keychain.remove(QStringLiteral("userStoredInDB"));
        QCoro::waitFor(settings->storeUser(qs(kAlice.email), qs(kAlice.userId), std::nullopt));
        QCOMPARE(registrations(), size_t(1));
        // Without a device token the field is sent as an empty text. The fallback "?" would show
        // up here if the field had been left out.
        QCOMPARE(qs(m_rig->requests("POST", "/user")[0].jsonBody().value("ios_device_token", "?")), QString());

        QCOMPARE(m_rig->keychain.get(QStringLiteral("userStoredInDB")).has_value(), stored);
        QVERIFY(settings->isLoggedIn());
        const QStringList lines = m_rig->console.lines();
        QCOMPARE(lines.first(), QStringLiteral("storing user in database"));
        if (status != 200) {
            QCOMPARE(lines.last(), QStringLiteral("Error: did not receive a valid response"));
        } else if (stored) {
            QCOMPARE(lines.last(), QStringLiteral("Response data string: ") + QString::fromUtf8(body));
        } else {
            QCOMPARE(lines.size(), 1); // a body that is not text ends the call without a line
        }
    }

    // Signs out while a registration is waiting for its reply. The 200 that arrives afterwards
    // belongs to an ended session and must neither sign the user in again nor leave a mark.
    void registrationReplyAfterSignOutChangesNothing()
    {
        m_rig->backend.addRoute("POST", "/user", scripted({PeerReply::json(200, {{"message", "ok"}}).delayed(200ms)}));
        m_rig->storeSession(kAlice);
        const auto settings = makeSettings();
        // Logging out any earlier could come before the request. The backend has it now, and the
        // delayed reply leaves time to end the session first.
        QTRY_COMPARE_WITH_TIMEOUT(registrations(), size_t(1), WaitCeiling::kMs);
        settings->logout();
        QVERIFY(!settings->isLoggedIn());

        QTRY_VERIFY_WITH_TIMEOUT(m_rig->console.lines().contains(QStringLiteral(
                                     "Registration reply ignored: the session it was sent for has ended")),
                                 WaitCeiling::kMs);
        QVERIFY(!settings->isLoggedIn());
        // A mark left by the late reply would make a later restore take its account for registered
        // and skip the registration.
        QVERIFY(!m_rig->keychain.get(QStringLiteral("userStoredInDB")).has_value());
    }

    // Restore, registration, a profile fetch, sign-in, account deletion and sign-out: not one keychain call on the
    // GUI thread.
    void keychainIsNeverAskedOnTheGuiThread()
    {
        m_rig->storeSession(kAlice);
        // Storing the session above was a call from this thread. Clearing the record leaves the
        // calls made from here on, which are the ones under test.
        m_rig->keychain.clearCallers();
        const auto settings = makeSettings();
        QVERIFY(settings->isLoggedIn());
        // Progress is read through items(), which must not be recorded as a keychain call: the
        // test reads it on this very thread and would otherwise fail its own check at the end.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->keychain.items().contains(QStringLiteral("userStoredInDB")), WaitCeiling::kMs);
        {
            UserInfoViewModel profile(m_rig->services());
            const std::optional<UserInfo> fetched = QCoro::waitFor(profile.fetchUserInfo());
            QVERIFY(fetched.has_value());
            QCOMPARE(fetched->user_uuid, qs(kAlice.uuid));
        }
        // An empty optional means that the account was deleted; a text would be the message for
        // the user.
        QVERIFY(!QCoro::waitFor(settings->deleteAccount()));
        settings->logout();
        // Bob signs in once Alice's subject has left the keychain, so that the waits after his
        // login concern his session and not the remains of hers.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->keychain.items().contains(QStringLiteral("userId")), WaitCeiling::kMs);
        settings->handleLoginResult(loginAs(kBob));
        QTRY_VERIFY_WITH_TIMEOUT(settings->isLoggedIn(), WaitCeiling::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->keychain.items().contains(QStringLiteral("userStoredInDB")), WaitCeiling::kMs);

        const QList<QThread*> callers = m_rig->keychain.callers();
        // With an empty record the next check would pass without proving anything.
        QVERIFY(!callers.isEmpty());
        QVERIFY(!callers.contains(QThread::currentThread()));
    }

    // Whether the provider could clear its web session changes the console output and nothing
    // else; both rows must end in the same local state.
    void logoutEndsTheLocalSession_data()
    {
        QTest::addColumn<bool>("clearingFails");
        QTest::newRow("web session cleared") << false;
        QTest::newRow("web session not cleared") << true;
    }

    // Fills every place that holds something of the account before signing out: keychain, widget
    // store, reminders and saved onboarding answers. The first three are emptied of it, apart from
    // the picture address, while the answers stay.
    void logoutEndsTheLocalSession()
    {
        QFETCH(bool, clearingFails);
        m_rig->storeSession(kAlice);
        m_rig->keychain.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        m_rig->fillWidgetStore(kAlice);
        m_rig->defaults.setValue(QStringLiteral("UserOnboardingData"), QByteArray(R"({"unit":"metric"})"));
        m_rig->defaults.setValue(QStringLiteral("UserOnboardingOwner"), qs(kAlice.uuid));
        addReminders();
        if (clearingFails) {
            m_webLogin->setClearSessionError(
                WebLoginError{WebLoginError::Kind::Network, QStringLiteral("provider unreachable")});
        }
        const auto settings = makeSettings();
        QVERIFY(settings->isLoggedIn());

        settings->logout();

        QCOMPARE(m_webLogin->clearSessionCount(), 1);
        // Read straight after the call because the login double answers at once here. Only the
        // keychain, which is cleared on its own thread, needs the wait further down.
        QVERIFY(!settings->isLoggedIn());
        QVERIFY(!m_rig->api.hasAccessToken());
        QCOMPARE(heldIdentity(m_rig->api), QStringLiteral("none"));
        QCOMPARE(settings->email(), QString());
        QCOMPARE(settings->userId(), qs(kAlice.userId)); // kept in memory, as before
        // The picture address is the one entry that stays. A restore needs the access token and
        // e-mail as well, so it does not bring the session back.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->keychain.items().keys(), QStringList{QStringLiteral("profileURL")},
                                  WaitCeiling::kMs);
        QCOMPARE(pendingIdentifiers(), QStringList{QStringLiteral("water_reminder")});
        QVERIFY(m_rig->appGroup->keys().isEmpty());
        // The answers stay with the account that owns them; the next account cannot take them over.
        QCOMPARE(m_rig->defaults.value(QStringLiteral("UserOnboardingData")),
                 QVariant(QByteArray(R"({"unit":"metric"})")));
        QCOMPARE(m_rig->defaults.value(QStringLiteral("UserOnboardingOwner")), QVariant(qs(kAlice.uuid)));
        QVERIFY(m_rig->defaults.value(QStringLiteral("hasLaunchedBefore")).toBool());
        const QStringList lines = m_rig->console.lines();
        QCOMPARE(lines.first(), QStringLiteral("Trying to log out"));
        QCOMPARE(lines.contains(QStringLiteral("Failed with: network error: provider unreachable")), clearingFails);
    }

    // Sign-out has two steps: the provider clears its web session, then the local one ends.
    // Holding the first step shows that the user stays signed in until it has answered, with an
    // error or without.
    void logoutFollowsTheWebSessionClearing()
    {
        m_rig->storeSession(kAlice);
        m_webLogin->setHoldClearSession(true);
        const auto settings = makeSettings();
        settings->logout();
        QVERIFY(settings->isLoggedIn());
        // The result confirms that a clearing was in fact waiting, so logout() did ask for one
        // before the local session ended.
        QVERIFY(m_webLogin->finishClearSession());
        QVERIFY(!settings->isLoggedIn());
    }

    // The deletion is final on the backend: the local session ends even when the login provider cannot clear its
    // web session, and even when nobody waits for the answer any more.
    void deletedAccountEndsTheSessionWhatever()
    {
        m_rig->storeSession(kAlice);
        m_webLogin->setClearSessionError(WebLoginError{WebLoginError::Kind::Network, QStringLiteral("offline")});
        const auto settings = makeSettings();
        QVERIFY(settings->isLoggedIn());
        {
            // The task is destroyed at the end of this block without being awaited. A QCoro task
            // starts running when it is called and is not cancelled by dropping the handle, so the
            // deletion carries on to its end.
            auto abandoned = settings->deleteAccount();
            Q_UNUSED(abandoned);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isLoggedIn(), WaitCeiling::kMs);
        QVERIFY(m_rig->accounts->record(kAlice).deleted);
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->keychain.items().contains(QStringLiteral("accessToken")), WaitCeiling::kMs);
        // The provider's error is still reported on the console, although it did not keep the
        // session from ending.
        QVERIFY(m_rig->console.lines().contains(
            QStringLiteral("Failed with: ") +
            WebLoginError{WebLoginError::Kind::Network, QStringLiteral("offline")}.describe()));
    }

    // Only a 200 counts as deleted; a 204 is a failure like the 500. The expected line is a
    // prefix, so the row for an unreachable backend can leave out the network error's text, which
    // may differ between systems.
    void deleteAccount_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QString>("absentKey");
        QTest::addColumn<bool>("withApiUrl");
        QTest::addColumn<QString>("answer"); // empty: deleted
        QTest::addColumn<QString>("line");
        QTest::newRow("deleted") << 200 << QString() << true << QString()
                                 << QStringLiteral("Account for alice+fit@example.com successfully deleted.");
        QTest::newRow("204") << 204 << QString() << true << kDeleteFailed
                             << QStringLiteral("deleteAccount: server returned 204 — ");
        QTest::newRow("500") << 500 << QString() << true << kDeleteFailed
                             << QStringLiteral(R"(deleteAccount: server returned 500 — {"detail":"down"})");
        QTest::newRow("unreachable") << 0 << QString() << true << kDeleteFailed
                                     << QStringLiteral("Error when calling deleteAccount: ");
        QTest::newRow("no e-mail") << 200 << QStringLiteral("userEmail") << true << kMissingAccount
                                   << QStringLiteral("deleteAccount: missing credentials in keychain");
        QTest::newRow("no subject") << 200 << QStringLiteral("userId") << true << kMissingAccount
                                    << QStringLiteral("deleteAccount: missing credentials in keychain");
        QTest::newRow("no API_URL") << 200 << QString() << false << kDeleteFailed
                                    << QStringLiteral("API_URL is not set in Info.plist");
    }

    // Runs one deletion against a fully filled fixture and checks every place it could have
    // touched. The same checks serve success and failure, with the expected values turned round by
    // the flag derived from the answer.
    void deleteAccount()
    {
        QFETCH(int, status);
        QFETCH(QString, absentKey);
        QFETCH(bool, withApiUrl);
        QFETCH(QString, answer);
        QFETCH(QString, line);
        m_rig->storeSession(kAlice);
        m_rig->keychain.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        m_rig->fillWidgetStore(kAlice);
        m_rig->defaults.setValue(QStringLiteral("UserOnboardingData"), QByteArray(R"({"unit":"metric"})"));
        m_rig->defaults.setValue(QStringLiteral("UserOnboardingOwner"), qs(kAlice.uuid));
        addReminders();
        // Status 0 points API_URL at an address where nothing listens, and other failures get a
        // scripted reply. For 200 the rig's own backend answers, which is what lets the account
        // record show the deletion.
        if (status == 0) {
            m_rig->bundle.set(QStringLiteral("API_URL"), closedBaseUrl());
        } else if (status != 200) {
            m_rig->backend.addRoute(
                "POST", "/delete_account",
                scripted({status == 204 ? PeerReply::empty(204) : PeerReply::json(status, {{"detail", "down"}})}));
        }
        const auto settings = makeSettings();
        // Removed after the restore, so the user is signed in and the settings still hold both
        // values in memory. The failure expected here shows that the deletion takes its
        // credentials from the keychain.
        if (!absentKey.isEmpty()) {
            m_rig->keychain.remove(absentKey);
        }
        // Also taken away after the restore, so the address has to be looked up when the deletion
        // is asked for.
        if (!withApiUrl) {
            m_rig->bundle.remove(QStringLiteral("API_URL"));
        }

        const std::optional<QString> result = QCoro::waitFor(settings->deleteAccount());
        // A missing result, meaning deleted, becomes an empty text. Both failure messages have
        // content, so the two outcomes cannot be confused.
        QCOMPARE(result.value_or(QString()), answer);
        // The answer's own line; a deletion then ends the session, which says so after it.
        const QStringList lines = m_rig->console.lines();
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(line); }),
                 qPrintable(lines.join(u'\n')));
        // A deleted account leaves nothing here: the session, the reminders, the widgets' identity and the stored
        // answers go at once. A failure leaves everything as it was.
        const bool deleted = answer.isEmpty();
        QCOMPARE(settings->isLoggedIn(), !deleted);
        QCOMPARE(m_rig->accounts->record(kAlice).deleted, deleted);
        // Four are left when nothing was removed: the app's three and water_reminder. After a
        // deletion just water_reminder remains.
        QCOMPARE(pendingIdentifiers().size(), deleted ? 1 : 4);
        QCOMPARE(m_rig->appGroup->keys().isEmpty(), deleted);
        // This differs from signing out, which keeps the answers and their owner: once the account
        // is deleted nobody is left to claim them.
        QCOMPARE(m_rig->defaults.contains(QStringLiteral("UserOnboardingData")), !deleted);
        QCOMPARE(m_rig->defaults.contains(QStringLiteral("UserOnboardingOwner")), !deleted);
        QCOMPARE(m_webLogin->clearSessionCount(), deleted ? 1 : 0);
        if (deleted) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_rig->keychain.items().contains(QStringLiteral("accessToken")),
                                     WaitCeiling::kMs);
            QVERIFY(!m_rig->keychain.items().contains(QStringLiteral("userId")));
        } else if (absentKey.isEmpty()) {
            QVERIFY(m_rig->keychain.items().contains(QStringLiteral("accessToken")));
        }
        // A request can reach the backend when both credentials and the address are there and
        // something listens. In the other rows the count must be zero, so missing details stop the
        // deletion before anything is sent.
        if (absentKey.isEmpty() && withApiUrl && status != 0) {
            const auto sent = m_rig->requests("POST", "/delete_account");
            QCOMPARE(sent.size(), size_t(1));
            // The subject's field is spelled user_id here, whereas the registration sends it as
            // userID. The comparison covers the whole body, so a further field would fail as well.
            QVERIFY(sent[0].jsonBody() == json({{"user_id", kAlice.userId}, {"email", kAlice.email}}));
        } else {
            QCOMPARE(m_rig->requests("POST", "/delete_account").size(), size_t(0));
        }
    }
};

// Runs the slots under a QCoreApplication, which supplies the event loop the waits need without
// requiring a display. The moc output is included after it because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(UserSettingsTest)
#include "tst_user_settings.moc"
