#pragma once

#include "LoopbackPeer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Cloud storage as tests and the development peer see it, on a LoopbackPeer (its own or one shared with other
// fakes). It accepts what HttpCloudStorage sends and serves the stored objects back:
//
//   PUT <routePrefix>/<bucket>/posts/<UUID>.jpg   Content-Type: image/jpeg, JPEG bytes  -> 200, stored
//   GET <routePrefix>/<bucket>/<object path>                                             -> 200 the bytes, or 404
//
// A put with another bucket, a path not of that form, another content type, bytes that are not JPEG or a name
// that is already stored is refused with 400 and listed in rejections(). failNextUploads() scripts failures.
class FakeCloudStoragePeer
{
public:
    struct StoredObject
    {
        std::string objectPath; // e.g. "posts/<UUID>.jpg"
        std::string contentType;
        std::string bytes;
    };

    explicit FakeCloudStoragePeer(LoopbackPeer& peer, std::string bucket = "platewise-dev",
                                  std::string routePrefix = "/storage");

    const std::string& bucket() const { return m_state->bucket; }
    std::string uploadUrl() const;       // for "CLOUD_STORAGE_URL": base URL + route prefix
    std::string publicUrlPrefix() const; // for "CLOUD_STORAGE_PUBLIC_URL": upload URL + "/"

    // The next count uploads are answered with status (and stored nothing).
    void failNextUploads(int count, int status = 500);

    std::vector<StoredObject> objects() const;   // in upload order
    std::vector<std::string> rejections() const; // why each refused put was refused

private:
    // Shared with the routes, so that a request the peer is still answering when this object goes finds it alive.
    struct State
    {
        std::string bucket;
        std::string routePrefix;
        std::mutex mutex;
        std::vector<StoredObject> objects;
        std::vector<std::string> rejections;
        int failuresLeft = 0;
        int failureStatus = 500;

        PeerReply handlePut(const RecordedRequest& request);
        PeerReply handleGet(const RecordedRequest& request);
    };

    LoopbackPeer& m_peer;
    std::shared_ptr<State> m_state;
};
