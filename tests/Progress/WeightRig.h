#pragma once

// The weight screens' surroundings: Alice signed in against the fake backend on loopback, her profile view model,
// and the weight services over the rig's fake clock, its console and recording haptics.

#include "AccountRig.h"
#include "RecordingHaptics.h"
#include "UserInfoViewModel.h"
#include "WeightServices.h"

#include <QCoro/QCoroTask>

#include <vector>

struct WeightRig
{
    AccountTest::Rig account;
    RecordingHaptics haptics;
    WeightServices services{{account.clock, haptics, account.console}};
    UserInfoViewModel userInfo{account.services()};

    explicit WeightRig(const QDateTime& now)
    {
        account.signIn(AccountTest::kAlice);
        account.fillWidgetStore(AccountTest::kAlice);
        account.clock.setNow(now);
    }

    // The backend holds `weights`, and the view model has fetched them.
    void fetchWeights(std::vector<FakeWeightEntry> weights)
    {
        account.accounts->update(AccountTest::kAlice,
                                 [&](FakeAccountRecord& record) { record.weights = std::move(weights); });
        QCoro::waitFor(userInfo.fetchWeightHistory());
    }
};
