#pragma once
// The products of a store controller, fixed at initialisation (so references to them stay valid
// for the controller's life). Game code looks products up by identifier.

#include <string_view>
#include <vector>

#include "platform/purchasing/Product.h"

namespace platform {

/// The store controller's products.
class ProductCollection {
 public:
  /// One product per distinct identifier, in the order given.
  explicit ProductCollection(std::vector<Product> products);

  /// The product with exactly this identifier (case-sensitive), or null.
  Product* withId(std::string_view id);
  const Product* withId(std::string_view id) const;
  /// Every product.
  const std::vector<Product>& all() const { return products_; }
  /// True when `product` is one of this collection's own objects.
  bool owns(const Product& product) const;

 private:
  friend class Purchasing;
  std::vector<Product> products_;
};

}  // namespace platform
