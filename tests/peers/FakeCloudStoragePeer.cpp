/*
 * Keeps uploaded objects in memory and serves them back through a PUT and a GET route on a
 * loopback peer. Both handlers and the accessors share one State and take its mutex around the
 * objects, the rejections and the scripted failure. A put runs through its checks in a fixed order
 * and meets the scripted failure last, so a malformed or duplicate put gets its 400 and does not
 * use up a scripted failure.
 */
#include "FakeCloudStoragePeer.h"

#include <regex>
#include <utility>

namespace {

// Only upper-case hex digits match, so a lower-case UUID is refused. It is used with regex_match,
// which has to cover the whole path, hence no anchors.
const std::regex kObjectName("posts/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.jpg");

// The size test comes first because the last two lines index from the end; four bytes also keep
// the two markers from overlapping, so FF D8 FF D9 is the shortest body accepted. The casts matter
// where char is signed: 0xFF would otherwise compare as -1.
bool looksLikeJpeg(const std::string& bytes)
{
    // Start of image ... end of image.
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 &&
           static_cast<unsigned char>(bytes[bytes.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(bytes[bytes.size() - 1]) == 0xD9;
}

} // namespace

FakeCloudStoragePeer::FakeCloudStoragePeer(LoopbackPeer& peer, std::string bucket, std::string routePrefix)
    : m_peer(peer), m_state(std::make_shared<State>())
{
    // Bucket and route prefix are set before the routes exist and not changed afterwards, which is
    // why they are read without the mutex elsewhere.
    m_state->bucket = std::move(bucket);
    m_state->routePrefix = std::move(routePrefix);
    const std::shared_ptr<State> state = m_state;
    m_peer.on("PUT", PathPattern::prefix(state->routePrefix + '/'),
              [state](const RecordedRequest& request) { return state->handlePut(request); });
    m_peer.on("GET", PathPattern::prefix(state->routePrefix + '/'),
              [state](const RecordedRequest& request) { return state->handleGet(request); });
}

std::string FakeCloudStoragePeer::uploadUrl() const
{
    return m_peer.baseUrl() + m_state->routePrefix;
}

std::string FakeCloudStoragePeer::publicUrlPrefix() const
{
    return uploadUrl() + '/';
}

void FakeCloudStoragePeer::failNextUploads(int count, int status)
{
    const std::lock_guard lock(m_state->mutex);
    // Replaces whatever count was left rather than adding to it; 0 ends the scripted failures.
    m_state->failuresLeft = count;
    m_state->failureStatus = status;
}

std::vector<FakeCloudStoragePeer::StoredObject> FakeCloudStoragePeer::objects() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->objects;
}

std::vector<std::string> FakeCloudStoragePeer::rejections() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->rejections;
}

PeerReply FakeCloudStoragePeer::State::handlePut(const RecordedRequest& request)
{
    const std::lock_guard lock(mutex);
    // Relies on the lock taken above, since it appends to the rejections.
    auto refuse = [&](const std::string& why) {
        rejections.push_back(request.summary() + ": " + why);
        return PeerReply::json(400, {{"error", why}});
    };

    const std::string bucketPrefix = routePrefix + '/' + bucket + '/';
    if (request.path.compare(0, bucketPrefix.size(), bucketPrefix) != 0) {
        return refuse("unknown bucket");
    }
    const std::string objectPath = request.path.substr(bucketPrefix.size());
    if (!std::regex_match(objectPath, kObjectName)) {
        return refuse("object path is not posts/<UUID>.jpg");
    }
    // The comparison is exact: a value with parameters after "image/jpeg" is refused too.
    const std::string contentType = request.header("Content-Type").value_or("");
    if (contentType != "image/jpeg") {
        return refuse("content type is not image/jpeg");
    }
    if (!looksLikeJpeg(request.body)) {
        return refuse("body is not a JPEG image");
    }
    // Refusing duplicates keeps object paths unique, so the first match in handleGet() is the only
    // one.
    for (const StoredObject& object : objects) {
        if (object.objectPath == objectPath) {
            return refuse("object already exists");
        }
    }
    // After failNextUploads(2), two acceptable puts get the status and the third is stored. A
    // failed put leaves no object and no rejection, so the same name can be retried.
    if (failuresLeft > 0) {
        --failuresLeft;
        return PeerReply::json(failureStatus, {{"error", "scripted failure"}});
    }
    objects.push_back({objectPath, contentType, request.body});
    return PeerReply::json(
        200, {{"bucket", bucket}, {"name", objectPath}, {"contentType", contentType}, {"size", request.body.size()}});
}

PeerReply FakeCloudStoragePeer::State::handleGet(const RecordedRequest& request)
{
    const std::lock_guard lock(mutex);
    const std::string bucketPrefix = routePrefix + '/' + bucket + '/';
    if (request.path.compare(0, bucketPrefix.size(), bucketPrefix) == 0) {
        const std::string objectPath = request.path.substr(bucketPrefix.size());
        for (const StoredObject& object : objects) {
            if (object.objectPath == objectPath) {
                return PeerReply::text(200, object.bytes, object.contentType);
            }
        }
    }
    return PeerReply::json(404, {{"error", "no such object"}});
}
