// The root view and the signed-in shell over the fake backend: a person who signs in on a device where someone
// else answered the onboarding is taken through it again, and their own answers are the ones uploaded.

#include "AppRig.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "RootNavigation.h"
#include "UserOnboarding.h"
#include "UserSettings.h"
#include "WaitCeiling.h"

#include <QTest>

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice@example.com", "token-alice"};
const FakeUser kBob{"uuid-bob", "google-oauth2|bob", "bob@example.com", "token-bob"};

UserOnboarding answers(qint64 weight)
{
    UserOnboarding record;
    record.unit = QStringLiteral("metric");
    record.weight = weight;
    record.goal = QStringLiteral("Lose");
    return record;
}

} // namespace

class OnboardingAgainTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextPersonAnswersForThemselves()
    {
        FakeBackend backend;
        const auto accounts = installAccountRoutes(backend);
        const auto meals = installMealRoutes(backend);
        backend.addUser(kAlice);
        backend.addUser(kBob);
        accounts->update(kAlice, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}};
        });
        accounts->update(kBob, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kBob.uuid}, {"fitness_profile_setup", false}};
        });

        AppRig rig;
        rig.bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        MemoryKeyValueStore& defaults = rig.defaults;
        MemorySecureStore& secureStore = rig.secureStore;
        // Alice answered the onboarding on this device and signed in.
        defaults.setValue(QStringLiteral("hasLaunchedBefore"), true);
        answers(80).store(defaults);
        defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
        secureStore.set(QStringLiteral("userEmail"), qs(kAlice.email));
        secureStore.set(QStringLiteral("userId"), qs(kAlice.userId));
        secureStore.set(QStringLiteral("accessToken"), qs(kAlice.accessToken));
        secureStore.set(QStringLiteral("profileURL"), QString());
        secureStore.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        AppServices& services = rig.build().services();
        UserSettings& userSettings = services.userSettings;
        FakeWebLogin& webLogin = rig.webLogin;
        RootNavigation navigation(services);
        const auto uploads = [&backend] {
            std::vector<RecordedRequest> sent;
            for (const RecordedRequest& request : backend.peer().requests()) {
                if (request.method == "POST" && request.path == "/user/fitness_profiles") {
                    sent.push_back(request);
                }
            }
            return sent;
        };

        // Alice's account is set up already: her answers become hers and stay on the device after sign-out.
        QTRY_VERIFY_WITH_TIMEOUT(navigation.shell(), WaitCeiling::kMs);
        navigation.shell()->appeared();
        QTRY_COMPARE_WITH_TIMEOUT(defaults.value(QStringLiteral("UserOnboardingOwner")), QVariant(qs(kAlice.uuid)),
                                  WaitCeiling::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(navigation.shell()->ready(), WaitCeiling::kMs);
        userSettings.logout();
        QTRY_VERIFY_WITH_TIMEOUT(!navigation.shell(), WaitCeiling::kMs);
        QVERIFY(defaults.contains(QStringLiteral("UserOnboardingData")));

        // Bob has no fitness profile: Alice's answers are not his, so he is asked for his own.
        navigation.logIn();
        QVERIFY(webLogin.succeed(FakeWebLogin::makeIdToken({{QStringLiteral("sub"), qs(kBob.userId)},
                                                            {QStringLiteral("email"), qs(kBob.email)}}),
                                 qs(kBob.accessToken)));
        QTRY_VERIFY_WITH_TIMEOUT(navigation.shell(), WaitCeiling::kMs);
        navigation.shell()->appeared();
        QTRY_VERIFY_WITH_TIMEOUT(navigation.onboardingRouter(), WaitCeiling::kMs);
        QVERIFY(!navigation.onboardingCompleted());
        QTRY_VERIFY_WITH_TIMEOUT(!navigation.shell(), WaitCeiling::kMs);
        QVERIFY(uploads().empty());

        // His answers, stored by the onboarding's plan step, and its last page: the new shell uploads them for him.
        answers(95).store(defaults);
        defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
        QTRY_VERIFY_WITH_TIMEOUT(navigation.shell(), WaitCeiling::kMs);
        navigation.shell()->appeared();
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), size_t(1), WaitCeiling::kMs);
        const nlohmann::json body = uploads()[0].jsonBody();
        QCOMPARE(qs(body["user_uuid"]), qs(kBob.uuid));
        QCOMPARE(body["weight"].get<int>(), 95);
        QCOMPARE(defaults.value(QStringLiteral("UserOnboardingOwner")), QVariant(qs(kBob.uuid)));
        QVERIFY(navigation.onboardingCompleted());
    }
};

QTEST_GUILESS_MAIN(OnboardingAgainTest)
#include "tst_onboarding_again.moc"
