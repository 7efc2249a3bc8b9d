/*
 * Compares a recorded request with the shape a route expects and stops at the first mismatch. An
 * empty optional means the request passed; otherwise the optional holds the 422 reply, whose
 * detail names the problem. Body and query are checked separately, so a route that needs both
 * calls both.
 */
#include "RequestShape.h"

#include <algorithm>

namespace RequestShape {

namespace {

bool hasKind(const nlohmann::json& value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.is_string();
    case Kind::Integer:
        // True for signed and unsigned integers, but not for 2.0, which parses as floating point;
        // Kind::Number takes both.
        return value.is_number_integer();
    case Kind::Number:
        return value.is_number();
    case Kind::Object:
        return value.is_object();
    }
    return false;
}

} // namespace

PeerReply invalid(const std::string& detail)
{
    return PeerReply::json(422, {{"detail", detail}});
}

std::optional<PeerReply> checkBody(const RecordedRequest& request, const std::vector<Field>& fields,
                                   nlohmann::json& body)
{
    // Overwrites the caller's value before any check, so it is changed even when a refusal is
    // returned.
    body = request.jsonBody();
    if (body.is_discarded() || !body.is_object()) {
        return invalid("the body must be a JSON object");
    }
    for (const auto& [key, value] : body.items()) {
        const auto known = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return key == f.key; });
        if (known == fields.end()) {
            return invalid("unexpected member " + key);
        }
        // Optional members are type-checked as well: one sent as null is refused, while one left
        // out passes.
        if (!hasKind(value, known->kind)) {
            return invalid("member " + key + " has the wrong type");
        }
    }
    for (const Field& field : fields) {
        if (field.required && !body.contains(field.key)) {
            return invalid(std::string("missing member ") + field.key);
        }
    }
    return std::nullopt;
}

std::optional<PeerReply> checkQuery(const RecordedRequest& request, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        if (request.queryValues(key).size() != 1) {
            return invalid("the query needs exactly one " + key);
        }
    }
    for (const auto& [key, value] : request.queryItems) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return invalid("unexpected query item " + key);
        }
    }
    return std::nullopt;
}

} // namespace RequestShape
