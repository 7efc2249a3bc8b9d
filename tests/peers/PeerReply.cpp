/*
 * Builds scripted replies as plain values: each factory starts from a default PeerReply and sets
 * only the fields its kind needs. The chaining modifiers then change that object in place and
 * return a reference to it. Contradictory scripts are refused here with std::invalid_argument, so
 * the mistake shows where the test writes the reply.
 */
#include "PeerReply.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

PeerReply PeerReply::json(int status, const nlohmann::json& body)
{
    return text(status, body.dump(), "application/json");
}

PeerReply PeerReply::text(int status, std::string body, std::string contentType)
{
    PeerReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

PeerReply PeerReply::empty(int status)
{
    PeerReply reply;
    reply.status = status;
    return reply;
}

PeerReply PeerReply::chunked(int status, std::vector<StreamPiece> pieces, std::string contentType)
{
    PeerReply reply;
    reply.kind = Kind::Chunked;
    reply.status = status;
    reply.pieces = std::move(pieces);
    reply.contentType = std::move(contentType);
    return reply;
}

PeerReply PeerReply::truncated(int status, std::string sentBody, std::size_t declaredLength, std::string contentType)
{
    // Equal lengths are refused too: with 10 bytes sent and 10 declared the body would be whole,
    // and the client would see nothing cut short.
    if (declaredLength <= sentBody.size()) {
        throw std::invalid_argument("a truncated reply must announce more bytes than it sends");
    }
    PeerReply reply;
    reply.kind = Kind::Truncated;
    reply.status = status;
    reply.body = std::move(sentBody);
    reply.declaredLength = declaredLength;
    reply.contentType = std::move(contentType);
    return reply;
}

PeerReply PeerReply::noAnswer()
{
    PeerReply reply;
    reply.kind = Kind::NoAnswer;
    reply.status = 0;
    return reply;
}

PeerReply& PeerReply::withHeader(std::string name, std::string value)
{
    // Only this copy is lowered for the comparison; a stored header keeps the caller's spelling,
    // and a repeated name adds another entry.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "content-type") {
        contentType = std::move(value);
    } else {
        headers.emplace_back(std::move(name), std::move(value));
    }
    return *this;
}

PeerReply& PeerReply::delayed(std::chrono::milliseconds delay)
{
    delayBeforeHeaders = delay;
    return *this;
}

PeerReply& PeerReply::cutOff()
{
    if (kind != Kind::Chunked) {
        throw std::invalid_argument("only a chunked reply can be cut off after its pieces");
    }
    cutAfterPieces = true;
    return *this;
}
