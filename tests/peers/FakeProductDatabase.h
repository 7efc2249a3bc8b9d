#pragma once

#include "LoopbackPeer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The public product database as the barcode lookup sees it, on a LoopbackPeer (its own or one shared with other
// fakes):
//
//   GET /api/v0/product/<code>.json  -> 200 {"status": 1, "code": ..., "product": {...}} for a known code,
//                                       200 {"status": 0, "status_verbose": "product not found"} otherwise
//
// It starts with a few sample products (sampleProducts()); tests add their own.
class FakeProductDatabase
{
public:
    explicit FakeProductDatabase(LoopbackPeer& peer, bool withSamples = true);

    // The "product" object served for a code.
    void add(const std::string& code, nlohmann::json product);

    // A drink with per-serving values ("4006381333931"), crackers ("5901234123457") and a chocolate bar with
    // per-100-gram values only and no serving size ("96385074", an EAN-8 code).
    static std::map<std::string, nlohmann::json> sampleProducts();

private:
    struct State
    {
        std::mutex mutex;
        std::map<std::string, nlohmann::json> products;
    };
    std::shared_ptr<State> m_state;
};
