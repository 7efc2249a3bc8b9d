#pragma once

// The health-profile editors' surroundings: Alice signed in against the fake backend, her profile view model,
// recording haptics and the Plan tab's services.

#include "AccountRig.h"
#include "ProfileServices.h"
#include "RecordingHaptics.h"
#include "UserInfoViewModel.h"

#include <QCoro/QCoroTask>

namespace EditorTest {

using namespace AccountTest;

struct EditorRig : Rig
{
    RecordingHaptics haptics;
    ProfileServices profileServices{ProfileServices::Services{haptics, clock, console, nullptr}};
    UserInfoViewModel userInfo{services()};

    EditorRig() { signIn(kAlice); }

    // Keeps the profile on the backend and publishes it by a fetch; the requests and haptics so far are forgotten.
    bool publish(const nlohmann::json& profile)
    {
        setProfile(kAlice, profile);
        const bool fetched = QCoro::waitFor(userInfo.fetchUserInfo()).has_value();
        backend.peer().clearRequests();
        haptics.clear();
        return fetched;
    }

    // The body of the one PUT "/user/fitness_profile" sent, or null when there was not exactly one.
    nlohmann::json sentProfileFields() const
    {
        const auto sent = requests("PUT", "/user/fitness_profile");
        return sent.size() == 1 ? sent[0].jsonBody() : nlohmann::json();
    }
};

// A profile of Alice's with the given fields added.
inline nlohmann::json aliceProfile(const nlohmann::json& fields)
{
    nlohmann::json profile = {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}};
    if (fields.is_object()) { // "{}" reads as null
        profile.update(fields);
    }
    return profile;
}

} // namespace EditorTest
