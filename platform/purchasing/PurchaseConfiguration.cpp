/*
 * Collects the products to register, dropping empty and repeated identifiers.
 */
#include "platform/purchasing/PurchaseConfiguration.h"

#include <algorithm>

#include "engine/Log.h"

namespace platform {

PurchaseConfiguration PurchaseConfiguration::create(StoreModule module) {
  return PurchaseConfiguration(module);
}

void PurchaseConfiguration::addProduct(std::string id, ProductType type) {
  if (id.empty()) {
    engine::log("Store: a product with an empty identifier was not registered");
    return;
  }
  // Compares identifiers alone, so a repeated one keeps the type and position of its first
  // registration.
  auto same = [&id](const ProductDefinition& d) { return d.id == id; };
  if (std::none_of(products_.begin(), products_.end(), same))
    products_.push_back({std::move(id), type});
}

}  // namespace platform
