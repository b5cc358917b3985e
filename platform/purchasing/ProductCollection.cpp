/*
 * Stores products without repeated identifiers and finds them by linear search; withId returns
 * pointers into the vector itself.
 */
#include "platform/purchasing/ProductCollection.h"

#include <algorithm>

namespace platform {

ProductCollection::ProductCollection(std::vector<Product> products) {
  products_.reserve(products.size());
  // The first of several equal identifiers wins: A, B, A becomes A, B.
  for (auto& p : products)
    if (!withId(p.definition().id)) products_.push_back(std::move(p));
}

Product* ProductCollection::withId(std::string_view id) {
  auto it = std::find_if(products_.begin(), products_.end(),
                         [id](const Product& p) { return p.definition().id == id; });
  return it == products_.end() ? nullptr : &*it;
}

const Product* ProductCollection::withId(std::string_view id) const {
  return const_cast<ProductCollection*>(this)->withId(id);
}

// Compares addresses, so a copy with the same identifier is not owned.
bool ProductCollection::owns(const Product& product) const {
  return std::any_of(products_.begin(), products_.end(),
                     [&product](const Product& p) { return &p == &product; });
}

}  // namespace platform
