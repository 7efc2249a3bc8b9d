/*
 * Plays two independent exchanges, eligibility and age range, each with a queue of scripted
 * answers and a list of waiting callbacks. A question looks at its queue only at the moment it is
 * asked, so an answer scripted afterwards does not release a waiting question but goes to the next
 * one asked. Callbacks run inside the call that supplies their answer, before it returns.
 */
#pragma once

#include "AgeRangeService.h"

#include <deque>
#include <optional>
#include <utility>
#include <vector>

// An AgeRangeService whose answers a test scripts. Each question takes the next scripted answer from its queue and
// gives it at once; with the queue empty the question waits until the test calls answerEligibility() /
// answerAgeRange(), which is also how a delayed or late answer is played.
class FakeAgeRangeService final : public AgeRangeService
{
public:
    explicit FakeAgeRangeService(bool available = true) : m_available(available) {}

    // Reported only: neither question looks at it, so an unavailable fake still counts and answers
    // what it is asked.
    bool isAvailable() const override { return m_available; }
    void isEligibleForAgeFeatures(std::function<void(Result<bool>)> answered) override
    {
        ++m_eligibilityQueries;
        if (m_eligibility.empty()) {
            m_waitingEligibility.push_back(std::move(answered));
            return;
        }
        // The answer leaves the queue before the callback runs, so a callback that asks again gets
        // the next answer, not this one twice.
        Result<bool> result = std::move(m_eligibility.front());
        m_eligibility.pop_front();
        answered(std::move(result));
    }
    void requestAgeRange(int ageGate, std::function<void(Result<Response>)> answered) override
    {
        // Recorded before the queue is checked, so ageGates() also lists questions that are still
        // waiting.
        m_ageGates.push_back(ageGate);
        if (m_ranges.empty()) {
            m_waitingRanges.push_back(std::move(answered));
            return;
        }
        Result<Response> result = std::move(m_ranges.front());
        m_ranges.pop_front();
        answered(std::move(result));
    }

    void setAvailable(bool available) { m_available = available; }

    // Scripted answers, used in order.
    void scriptEligible(bool eligible) { m_eligibility.push_back({eligible, {}}); }
    void scriptEligibilityError(const QString& error) { m_eligibility.push_back({std::nullopt, error}); }
    void scriptRange(std::optional<int> lowerBound, std::optional<int> upperBound = std::nullopt)
    {
        m_ranges.push_back({Response{Response::Kind::Sharing, lowerBound, upperBound}, {}});
    }
    void scriptDeclined() { m_ranges.push_back({Response{Response::Kind::DeclinedSharing, {}, {}}, {}}); }
    void scriptOtherResponse() { m_ranges.push_back({Response{}, {}}); }
    void scriptRangeError(const QString& error) { m_ranges.push_back({std::nullopt, error}); }

    // Answers the oldest waiting question.
    void answerEligibility(Result<bool> result)
    {
        // With nothing waiting the answer is dropped, not kept for a later question.
        if (m_waitingEligibility.empty())
            return;
        // Taken off the list first: the callback may ask again, and that push_back could move the
        // vector's elements while one of them was still running.
        auto answered = std::move(m_waitingEligibility.front());
        m_waitingEligibility.erase(m_waitingEligibility.begin());
        answered(std::move(result));
    }
    void answerAgeRange(Result<Response> result)
    {
        if (m_waitingRanges.empty())
            return;
        auto answered = std::move(m_waitingRanges.front());
        m_waitingRanges.erase(m_waitingRanges.begin());
        answered(std::move(result));
    }

    int eligibilityQueries() const { return m_eligibilityQueries; }
    std::vector<int> ageGates() const { return m_ageGates; }
    int waitingEligibility() const { return static_cast<int>(m_waitingEligibility.size()); }
    int waitingRanges() const { return static_cast<int>(m_waitingRanges.size()); }

private:
    bool m_available;
    std::deque<Result<bool>> m_eligibility;
    std::deque<Result<Response>> m_ranges;
    std::vector<std::function<void(Result<bool>)>> m_waitingEligibility;
    std::vector<std::function<void(Result<Response>)>> m_waitingRanges;
    std::vector<int> m_ageGates;
    int m_eligibilityQueries = 0;
};
