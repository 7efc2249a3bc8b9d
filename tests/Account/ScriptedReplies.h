#pragma once

#include "FakeBackend.h"

#include <memory>
#include <mutex>
#include <vector>

namespace AccountTest {

// A route handler that answers with the given replies in turn, the last one again once they run out. Installed
// with FakeBackend::addRoute it overrides the account route and keeps the bearer-token checks.
inline FakeBackend::Handler scripted(std::vector<PeerReply> replies)
{
    struct Script
    {
        std::mutex mutex;
        std::vector<PeerReply> replies;
        std::size_t next = 0;
    };
    auto script = std::make_shared<Script>();
    script->replies = std::move(replies);
    return [script](const RecordedRequest&, const FakeUser*) {
        std::lock_guard lock(script->mutex);
        const std::size_t index = std::min(script->next, script->replies.size() - 1);
        ++script->next;
        return script->replies[index];
    };
}

} // namespace AccountTest
