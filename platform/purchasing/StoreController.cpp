/*
 * Keeps the products the service hands over and passes each purchase request, together with this
 * controller, to the process-wide service.
 */
#include "platform/purchasing/StoreController.h"

#include <utility>

#include "platform/purchasing/Purchasing.h"

namespace platform {

StoreController::StoreController(ProductCollection products)
    : engine::Object("StoreController"), products_(std::move(products)) {}

void StoreController::initiatePurchase(const Product& product) {
  Purchasing::service().initiate(*this, product);
}

}  // namespace platform
