#pragma once

#include "FakeBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The push device tokens the fake backend was told about, in arrival order. Safe to read from the test thread.
class FakeDeviceTokenState
{
public:
    struct Report
    {
        std::string token;
        std::string appBundle;
        bool signedIn = false; // the request carried a known bearer token

        bool operator==(const Report&) const = default;
    };

    std::vector<Report> reports() const;
    void add(Report report);

private:
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
};

// Installs POST /device_token?device_token=<hex>&app_bundle=<bundle id>. A device reports its token before anyone
// signs in, so the route needs no bearer token; one that is sent must be known (401 otherwise). The token must be
// lower-case hexadecimal of even length, the bundle id present, the body empty and the content type JSON; anything
// else is answered 422 with a "detail". Accepted reports are answered 200 {"status": "ok"}.
std::shared_ptr<FakeDeviceTokenState> installDeviceTokenRoutes(FakeBackend& backend);
