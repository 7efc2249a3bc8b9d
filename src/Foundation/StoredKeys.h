#pragma once

#include <QLatin1StringView>

// The names under which the app keeps its state, defined once for every subsystem that reads or writes them.

// Keychain items (SecureStore) of the signed-in session.
namespace KeychainKeys {
inline constexpr QLatin1StringView userEmail{"userEmail"};
inline constexpr QLatin1StringView userId{"userId"};
inline constexpr QLatin1StringView accessToken{"accessToken"};
inline constexpr QLatin1StringView profileURL{"profileURL"};
inline constexpr QLatin1StringView userStoredInDB{"userStoredInDB"};
inline constexpr QLatin1StringView deviceToken{"DeviceToken"};
} // namespace KeychainKeys

// User defaults (KeyValueStore) of the app's own store.
namespace SettingsKeys {
// Set once the app has started after an installation; its absence wipes the keychain.
inline constexpr QLatin1StringView hasLaunchedBefore{"hasLaunchedBefore"};
// The onboarding answers and plan, one encoded record.
inline constexpr QLatin1StringView userOnboardingData{"UserOnboardingData"};
// The backend uuid of the account the stored onboarding answers belong to; absent while they belong to nobody yet.
inline constexpr QLatin1StringView userOnboardingOwner{"UserOnboardingOwner"};
// Written when the person finishes the onboarding; the root view shows the onboarding until then.
inline constexpr QLatin1StringView onboardingCompleted{"isOnboardingCompleted"};
// The referral code typed during onboarding, exactly as typed.
inline constexpr QLatin1StringView referralCode{"referralCode"};
} // namespace SettingsKeys
