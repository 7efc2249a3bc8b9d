#pragma once

// How long a test waits for something that must happen: a signal, a request reaching the peer, a screen showing a
// value. Only a hang reaches it; a loaded machine running the sanitized build is slow, never this slow. Waiting
// this long costs nothing when the event comes, since every wait returns as soon as it does.
//
// A check that something does NOT happen never waits on this (or on any margin): it waits for a later marker that
// must come after the thing would have happened, then checks it did not.
namespace WaitCeiling {

inline constexpr int kMs = 60000;

} // namespace WaitCeiling
