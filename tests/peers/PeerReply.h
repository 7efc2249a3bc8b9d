#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// One piece of a chunked reply: the peer waits `pauseBefore`, then writes `data` as its own chunk.
struct StreamPiece
{
    // As pauseBefore: the piece waits until the test lets it go with LoopbackPeer::release(), and a piece that is
    // never released is cut off when the peer stops. A stream held this way ends only when the test says so.
    static constexpr std::chrono::milliseconds kUntilReleased{-1};

    std::chrono::milliseconds pauseBefore{0};
    std::string data;
};

// What a loopback peer answers to one request, scripted by a test: a complete reply, a chunked stream, a body cut
// short, or no answer at all. Any of them can wait before the status line goes out.
struct PeerReply
{
    enum class Kind
    {
        Complete,  // status, headers and the whole body with its Content-Length
        Chunked,   // Transfer-Encoding: chunked, one chunk per piece, really paced by the pauses
        Truncated, // announces declaredLength bytes, sends `body`, then closes the connection
        NoAnswer,  // sends nothing until the peer stops
    };

    Kind kind = Kind::Complete;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers; // sent as given, besides Content-Type
    std::string contentType;                                  // empty sends no Content-Type
    std::string body;
    std::vector<StreamPiece> pieces;
    std::size_t declaredLength = 0;
    std::chrono::milliseconds delayBeforeHeaders{0};
    bool cutAfterPieces = false; // Chunked: close the connection after the last piece, without the final chunk

    static PeerReply json(int status, const nlohmann::json& body);
    static PeerReply text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");
    static PeerReply empty(int status);
    static PeerReply chunked(int status, std::vector<StreamPiece> pieces,
                             std::string contentType = "application/x-ndjson");
    // declaredLength must exceed sentBody's size.
    static PeerReply truncated(int status, std::string sentBody, std::size_t declaredLength,
                               std::string contentType = "application/json");
    static PeerReply noAnswer();

    // A "Content-Type" given here replaces contentType rather than adding a second one.
    PeerReply& withHeader(std::string name, std::string value);
    // StreamPiece::kUntilReleased holds the status line until the test releases it.
    PeerReply& delayed(std::chrono::milliseconds delay);
    // A chunked reply whose connection drops after its last piece, as when the server dies mid-stream.
    PeerReply& cutOff();
};
