#pragma once

#include "PeerReply.h"
#include "RecordedRequest.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Checks a fake backend route makes on what a request carries, answering 422 with a "detail" when it is wrong, so
// a client that sends the wrong shape fails its test instead of being served.
namespace RequestShape {

enum class Kind
{
    Text,
    Integer,
    Number,
    Object,
};

// One expected body member: its key, its JSON type and whether it must be there.
struct Field
{
    const char* key;
    Kind kind;
    bool required = true;
};

PeerReply invalid(const std::string& detail);

// Fills `body` with the request's JSON object when it has only the allowed members, with the right types and every
// required one; otherwise returns the 422 reply.
std::optional<PeerReply> checkBody(const RecordedRequest& request, const std::vector<Field>& fields,
                                   nlohmann::json& body);

// Exactly one of each key and nothing else in the query.
std::optional<PeerReply> checkQuery(const RecordedRequest& request, const std::vector<std::string>& keys);

} // namespace RequestShape
