/*
 * Simulates a store that answers its listener through a queue. initialize schedules
 * finishInitialisation, which builds the controller and its products from the configuration and
 * the settings. initiate then checks a purchase and notes it in inFlight_; its outcome comes from
 * the automatic completion, completePurchase or failPurchase, and reaches the listener through
 * deliverCompletion or deliverFailure. Serial numbers let a delayed callback recognise that it has
 * been overtaken. The settings decide what is offered, what it pays out and whether initialisation
 * fails.
 */
#include "platform/purchasing/Purchasing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/Log.h"
#include "platform/simulation/SettingsFile.h"

namespace platform {

namespace {
constexpr const char* kService = "Store";
/// Largest payout a catalogue entry may grant, far inside int range so sums stay exact.
constexpr std::int64_t kMaxPayout = 1'000'000'000;
}  // namespace

const char* describe(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "purchasing unavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "a purchase is already pending";
    case PurchaseFailureReason::ProductUnavailable:
      return "product unavailable";
    case PurchaseFailureReason::UserCancelled:
      return "cancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "payment declined";
    case PurchaseFailureReason::Unknown:
      break;
  }
  return "unknown";
}

// Clears the shared pointer so that a delivery still queued finds no listener instead of a
// destroyed one. The comparison matters when a newer listener has already taken over: destroying
// the old one must not unregister it.
StoreListener::~StoreListener() {
  if (Purchasing::listener_ == this) Purchasing::listener_ = nullptr;
}

Purchasing& Purchasing::service() {
  static Purchasing theService;
  return theService;
}

// ---------------------------------------------------------------- initialisation

void Purchasing::initialize(StoreListener& listener, const PurchaseConfiguration& configuration) {
  Purchasing& s = service();
  listener_ = &listener;
  s.configuration_ = configuration;
  // Each call takes a new number, and the callback carries its own. After two quick calls the
  // first callback holds 1 while initSerial_ is 2, so it returns and the listener hears of one
  // initialisation.
  const std::uint64_t serial = ++s.initSerial_;
  engine::log("Store: initialising with " + std::to_string(configuration.products().size()) +
              " product(s)");
  s.queue_.postAfterFrames([&s, serial] { s.finishInitialisation(serial); });
}

void Purchasing::finishInitialisation(std::uint64_t serial) {
  if (serial != initSerial_ || !listener_ || !configuration_) return;
  if (settings_.initialisationFails) {
    engine::log("Store: initialisation failed");
    // Failure leaves controller_ and awaitingInitialisation_ untouched, so completions that are
    // waiting stay there for a later successful attempt.
    listener_->onInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    return;
  }
  std::vector<Product> products;
  for (const auto& definition : configuration_->products()) {
    products.emplace_back(definition, offered(definition.id));
    products.back().payout_ = payout(definition.id);
  }
  controller_ = std::make_unique<StoreController>(ProductCollection(std::move(products)));
  // The new controller replaces the old one and its products, so purchases begun under the old one
  // are forgotten; their delayed completions find no entry and do nothing.
  inFlight_.clear();
  engine::log("Store: initialised");
  listener_->onInitialized(*controller_, extensions_);
  // Completions that arrived early are delivered after onInitialized, so the listener has its
  // controller first. The list is moved out before the loop so that callbacks cannot change what
  // is being iterated.
  auto waiting = std::move(awaitingInitialisation_);
  awaitingInitialisation_.clear();
  for (const auto& id : waiting) deliverCompletion(id);
}

// ---------------------------------------------------------------- purchases

void Purchasing::initiate(StoreController& controller, const Product& product) {
  // Counted before the checks, so a refused request raises this but not purchasesInitiated_.
  ++purchaseRequests_;
  const std::string id = product.definition().id;
  // Unknown serves here as the mark for "not refused"; none of the checks below assigns it.
  PurchaseFailureReason refusal = PurchaseFailureReason::Unknown;
  if (&controller != controller_.get() || !controller.products().owns(product))
    refusal = PurchaseFailureReason::PurchasingUnavailable;
  else if (!product.availableToPurchase())
    refusal = PurchaseFailureReason::ProductUnavailable;
  else if (isPending(id))
    refusal = PurchaseFailureReason::ExistingPurchasePending;
  if (refusal != PurchaseFailureReason::Unknown) {
    engine::log("Store: purchase of " + id + " refused: " + describe(refusal));
    // The refusal goes through queue_ like the other outcomes, instead of calling the listener
    // directly from here. The identifier is captured by value, so the callback does not depend on
    // the product reference.
    queue_.post([this, id, refusal] { deliverFailure(id, refusal); });
    return;
  }
  ++purchasesInitiated_;
  const std::uint64_t serial = ++purchaseSerial_;
  inFlight_[id] = serial;
  engine::log("Store: purchase of " + id + " initiated");
  // Without a frame count the purchase stays in inFlight_, and further requests for the same
  // product are refused, until completePurchase, failPurchase, a new initialisation or reset
  // removes it.
  if (settings_.autoCompleteFrames)
    queue_.postAfterFrames(
        [this, id, serial] {
          auto it = inFlight_.find(id);
          // The entry may be gone or belong to a later purchase. If purchase 1 of a product fails
          // and the product is bought again as 2, the callback of 1 finds 2 here and leaves it
          // alone.
          if (it == inFlight_.end() || it->second != serial) return;
          inFlight_.erase(it);
          deliverCompletion(id);
        },
        *settings_.autoCompleteFrames);
}

void Purchasing::completePurchase(const std::string& productId) {
  if (!controller_) {
    engine::log("Store: purchase of " + productId + " waits for initialisation");
    awaitingInitialisation_.push_back(productId);
    return;
  }
  // No entry is required, so a completion also goes through for a purchase that was not initiated
  // here. Removing an existing entry keeps the automatic completion from delivering it a second
  // time.
  inFlight_.erase(productId);
  queue_.post([this, productId] { deliverCompletion(productId); });
}

bool Purchasing::failPurchase(const std::string& productId, PurchaseFailureReason reason) {
  // The erase doubles as the test: 0 means that nothing was in flight for this identifier, so
  // there is nothing to fail.
  if (inFlight_.erase(productId) == 0) return false;
  queue_.post([this, productId, reason] { deliverFailure(productId, reason); });
  return true;
}

template <class Fn>
void Purchasing::withProduct(const std::string& productId, Fn&& fn) {
  if (controller_)
    if (const Product* p = controller_->products().withId(productId)) {
      fn(*p);
      return;
    }
  // An identifier the controller does not hold is still reported, through a temporary product
  // marked unavailable but carrying its catalogue payout. It lives until fn returns, so a listener
  // must not keep the reference.
  Product outside(ProductDefinition{productId, ProductType::Consumable}, false);
  outside.payout_ = payout(productId);
  fn(outside);
}

void Purchasing::deliverCompletion(const std::string& productId) {
  if (!listener_) return;
  withProduct(productId, [this](const Product& product) {
    const PurchaseProcessingResult result = listener_->processPurchase(product);
    const bool complete = result == PurchaseProcessingResult::Complete;
    // The conditional picks which counter to raise, after the listener has answered; the listener
    // therefore sees counts without the current purchase.
    ++(complete ? confirmed_ : pending_);
    engine::log("Store: purchase of " + product.definition().id +
                (complete ? " complete" : " pending"));
  });
}

void Purchasing::deliverFailure(const std::string& productId, PurchaseFailureReason reason) {
  if (!listener_) return;
  withProduct(productId, [this, reason](const Product& product) {
    listener_->onPurchaseFailed(product, reason);
  });
}

// ---------------------------------------------------------------- store settings

bool Purchasing::offered(const std::string& productId) const {
  // An unset list offers everything, while a list that is set but empty offers nothing.
  if (!settings_.products) return true;
  const auto& offer = *settings_.products;
  return std::find(offer.begin(), offer.end(), productId) != offer.end();
}

int Purchasing::payout(const std::string& productId) const {
  auto it = settings_.payouts.find(productId);
  return it == settings_.payouts.end() ? 0 : it->second;
}

void Purchasing::setCatalogue(std::vector<std::string> products) {
  settings_.products = std::move(products);
  refreshAvailability();
}

// Updates the products in place instead of rebuilding the collection, so references held by the
// game stay valid and still pass the owns() check.
void Purchasing::refreshAvailability() {
  if (controller_)
    for (Product& p : controller_->products().products_) {
      p.available_ = offered(p.definition().id);
      p.payout_ = payout(p.definition().id);
    }
}

void Purchasing::setAutoCompleteFrames(std::optional<int> frames) {
  // Zero or a negative count is turned into "unset", which switches automatic completion off;
  // purchases already scheduled keep their old delay.
  if (frames && *frames < 1) {
    engine::log("Store: auto-complete needs 1 frame or more; purchases wait for the store");
    frames.reset();
  }
  settings_.autoCompleteFrames = frames;
}

// Catalogue and payouts are both stored before the refresh, so products never combine a new offer
// with old amounts. Default settings passed here undo earlier ones.
void Purchasing::configure(const StoreSettings& settings) {
  settings_.products = settings.products;
  settings_.payouts = settings.payouts;
  refreshAvailability();
  setInitialisationFails(settings.initialisationFails);
  setAutoCompleteFrames(settings.autoCompleteFrames);
}

bool Purchasing::loadSettings(const std::filesystem::path& file) {
  auto opened = openSettingsFile(file, kService);
  if (!opened) {
    configure({});
    return false;
  }
  engine::ContentFile& f = *opened;
  checkSettingsKeys(f, {"products", "initialisationFails", "autoCompleteFrames", "payouts"});
  // Values are gathered here and applied after the whole file has passed. The loop goes on after
  // an error so that one load can report several, but a single error discards everything read and
  // restores the defaults.
  StoreSettings read;
  if (f.ok()) {
    for (const auto& [key, value] : f.json().items()) {
      if (key == "products") {
        if (!value.is_array()) {
          f.error(key,
                  "expected an array of product identifiers, got " + engine::describeJson(value));
          continue;
        }
        // Set before the entries are read, so an empty array means nothing is offered, unlike a
        // missing key, which leaves everything offered.
        read.products.emplace();
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i].is_string() && !value[i].get<std::string>().empty())
            read.products->push_back(value[i].get<std::string>());
          else
            f.error(key + "[" + std::to_string(i) + "]",
                    "expected a product identifier, got " + engine::describeJson(value[i]));
        }
      } else if (key == "payouts") {
        if (!value.is_object()) {
          f.error(key, "expected an object of product identifiers and amounts, got " +
                           engine::describeJson(value));
          continue;
        }
        for (const auto& [id, amount] : value.items()) {
          // The range is checked in 64 bits before narrowing to int: 1000000000 is accepted,
          // 3000000000 is refused instead of overflowing. The integer test comes first because the
          // later conversions rely on it.
          if (!id.empty() && amount.is_number_integer() && amount.get<std::int64_t>() >= 0 &&
              amount.get<std::int64_t>() <= kMaxPayout)
            read.payouts[id] = amount.get<int>();
          else
            f.error(fmt::format("{}.{}", key, id),
                    fmt::format("expected a whole amount from 0 to {}, got {}", kMaxPayout,
                                engine::describeJson(amount)));
        }
      } else if (key == "initialisationFails") {
        if (value.is_boolean())
          read.initialisationFails = value.get<bool>();
        else
          f.error(key, "expected true or false, got " + engine::describeJson(value));
      } else if (!value.is_null()) {
        if (value.is_number_integer() && value.get<std::int64_t>() >= 1 &&
            value.get<std::int64_t>() <= 1'000'000)
          read.autoCompleteFrames = value.get<int>();
        else
          f.error(key, "expected null or a number of frames (1 or more), got " +
                           engine::describeJson(value));
      }
    }
  }
  if (!f.ok()) {
    configure({});
    return refuseSettingsFile(f, kService);
  }
  configure(read);
  return true;
}

// ---------------------------------------------------------------- tests and registration

void Purchasing::reset() {
  queue_.detach();
  // Pending callbacks must go because the serials below restart at 0: the next initialisation is
  // number 1 again, and an old callback carrying 1 would pass for it.
  queue_.clear();
  listener_ = nullptr;
  settings_ = {};
  configuration_.reset();
  controller_.reset();
  initSerial_ = purchaseSerial_ = 0;
  inFlight_.clear();
  awaitingInitialisation_.clear();
  purchaseRequests_ = purchasesInitiated_ = confirmed_ = pending_ = 0;
}

void Purchasing::registerType(engine::TypeBuilder<Purchasing>& t) {
  t.processWide(&Purchasing::service);
  t.readOnly("initialised", &Purchasing::initialised);
  t.readOnly("purchaseRequests", &Purchasing::purchaseRequests);
  t.readOnly("purchasesInitiated", &Purchasing::purchasesInitiated);
  t.readOnly("confirmed", &Purchasing::confirmed);
  t.readOnly("pending", &Purchasing::pending);
}

}  // namespace platform
