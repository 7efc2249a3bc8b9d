/*
 * Serves product lookups by barcode through one GET route that the constructor registers on the
 * given peer. The route handler and add() share one mutex-guarded state, so products can be added
 * while the peer is already answering. The handler holds its own reference to that state, which
 * therefore outlives this object if the peer does.
 */
#include "FakeProductDatabase.h"

FakeProductDatabase::FakeProductDatabase(LoopbackPeer& peer, bool withSamples) : m_state(std::make_shared<State>())
{
    if (withSamples) {
        m_state->products = sampleProducts();
    }
    peer.on(
        "GET", PathPattern::regex("/api/v0/product/[^/]+\\.json"), [state = m_state](const RecordedRequest& request) {
            const std::string prefix = "/api/v0/product/";
            // The route pattern guarantees the prefix, at least one character and ".json", so the
            // subtraction cannot wrap: "/api/v0/product/96385074.json" has 29 characters, and 29 -
            // 16 - 5 leaves the 8 of the code.
            const std::string code =
                request.path.substr(prefix.size(), request.path.size() - prefix.size() - std::string(".json").size());
            std::lock_guard lock(state->mutex);
            const auto found = state->products.find(code);
            if (found == state->products.end()) {
                return PeerReply::json(200, {{"code", code}, {"status", 0}, {"status_verbose", "product not found"}});
            }
            return PeerReply::json(
                200, {{"code", code}, {"status", 1}, {"status_verbose", "product found"}, {"product", found->second}});
        });
}

// Replaces the product if the code is already present, samples included.
void FakeProductDatabase::add(const std::string& code, nlohmann::json product)
{
    std::lock_guard lock(m_state->mutex);
    m_state->products[code] = std::move(product);
}

std::map<std::string, nlohmann::json> FakeProductDatabase::sampleProducts()
{
    return {
        {"4006381333931",
         {{"product_name_en", "Oat Drink"},
          {"product_name", "Haferdrink"},
          {"serving_size", "250 ml"},
          {"nutriments",
           {{"energy-kcal_serving", 115},
            {"energy-kcal_100g", 46},
            {"proteins_serving", 2.5},
            {"carbohydrates_serving", 16.8},
            {"fat_serving", 3.8}}}}},
        {"5901234123457",
         {{"product_name", "Whole Grain Crackers"},
          {"serving_size", "30 g"},
          {"nutriments",
           {{"energy-kcal_serving", 124.5},
            {"proteins_serving", 3.1},
            {"carbohydrates_serving", 19.2},
            {"fat_serving", 3.6}}}}},
        {"96385074",
         {{"product_name_en", "Dark Chocolate Bar"},
          {"nutriments",
           {{"energy-kcal_100g", 546}, {"proteins_100g", 7.8}, {"carbohydrates_100g", 45.9}, {"fat_100g", 31.3}}}}},
    };
}
