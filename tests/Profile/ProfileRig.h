#pragma once

// The Plan tab's and the settings screens' surroundings: Alice signed in against the fake backend with her account
// routes, a restored login state to sign out of, her profile view model, and the services object with a recording
// link opener and clipboard and the weight and steps cards' services (no step data).

#include "AccountRig.h"
#include "FakeAppLifecycle.h"
#include "FakeHealthStore.h"
#include "FakeWebLogin.h"
#include "KeychainWorker.h"
#include "ProfileServices.h"
#include "RecordingHaptics.h"
#include "StepCountReader.h"
#include "StepServices.h"
#include "UserSettings.h"
#include "WaitCeiling.h"
#include "WeightServices.h"

#include <QStringList>
#include <QTest>
#include <QUrl>

#include <QCoro/QCoroTask>

struct ProfileRig : AccountTest::Rig
{
    KeychainWorker keychainWorker{keychain};
    FakeWebLogin webLogin;
    RecordingHaptics haptics;
    FakeHealthStore healthStore;
    FakeAppLifecycle lifecycle;
    StepCountReader stepReader{{healthStore, console, clock, {}}};
    StepServices steps{{stepReader, lifecycle}};
    WeightServices weights{{clock, haptics, console}};
    std::unique_ptr<UserSettings> settings;
    std::unique_ptr<UserInfoViewModel> userInfo;
    std::unique_ptr<ProfileServices> profile;

    // What the services were asked to do.
    QList<QUrl> openedLinks;
    QStringList copiedTexts;
    int settingsPagesOpened = 0;
    // Whether a link handed over opens.
    bool linksOpen = true;

    ProfileRig()
    {
        defaults.setValue(QStringLiteral("hasLaunchedBefore"), true);
        bundle.set(QStringLiteral("CFBundleVersion"), QStringLiteral("45"));
        storeSession(AccountTest::kAlice);
        // Alice is registered already: no registration request races the requests a test counts.
        keychain.set(QStringLiteral("userStoredInDB"), QStringLiteral("true"));
        signIn(AccountTest::kAlice);
        fillWidgetStore(AccountTest::kAlice);
        settings = std::make_unique<UserSettings>(
            UserSettings::Services{keychainWorker, defaults, appGroup.get(), api, console, webLogin, notifications});
        userInfo = std::make_unique<UserInfoViewModel>(services());
        profile = std::make_unique<ProfileServices>(
            ProfileServices::Services{haptics, clock, console, settings.get(), &api, &bundle,
                                      [this](const QUrl& url) {
                                          openedLinks << url;
                                          return linksOpen;
                                      },
                                      [this](const QString& text) { copiedTexts << text; },
                                      [this] { ++settingsPagesOpened; }, nullptr, &steps, &weights});
    }

    // Waits for the login state to be restored from the keychain; true when Alice is signed in.
    bool restored()
    {
        return QTest::qWaitFor([this] { return settings->isRestored(); }, WaitCeiling::kMs) && settings->isLoggedIn();
    }

    // Keeps Alice's profile (her uuid, a fitness profile set up, and these JSON fields) on the backend and publishes
    // it by a fetch; an empty text publishes no profile at all. False when the fetch failed.
    bool publish(const QString& fields)
    {
        if (fields.isEmpty()) {
            userInfo->setUserInfo(std::nullopt);
            return true;
        }
        nlohmann::json profile = {{"user_uuid", AccountTest::kAlice.uuid}, {"fitness_profile_setup", true}};
        profile.update(nlohmann::json::parse(fields.toStdString()));
        setProfile(AccountTest::kAlice, profile);
        return QCoro::waitFor(userInfo->fetchUserInfo()).has_value();
    }

    void setReminderTimes(const char* breakfast, const char* lunch, const char* dinner)
    {
        accounts->update(AccountTest::kAlice, [&](FakeAccountRecord& record) {
            record.notifications = {{"breakfast_time", breakfast}, {"lunch_time", lunch}, {"dinner_time", dinner}};
        });
    }
};
