// The simulated purchase service: initialisation in the next frame with availability from the
// catalogue, look-up by identifier, purchases completed or failed by the store (also unrequested
// and before initialisation), the listener's Pending answer, automatic completion, a listener
// that goes away, the settings file, the public key kept out of the log, and the scenario
// commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/PlatformCommands.h"
#include "platform/PlatformTypes.h"
#include "platform/purchasing/Purchasing.h"

namespace platform {
namespace {

using engine::Log;
using engine::Runtime;
using Heard = std::vector<std::string>;

// Expectations in these tests count frames rather than seconds, so the number of runFrame calls
// matters more than this length.
constexpr float kStep = 1.0f / 60;

/// Runs a scenario command handler as the driver does: "" when it ran, else its reason.
std::string run(decltype(PlatformCommand::handler) handler, engine::Runtime& rt,
                std::vector<engine::Value> args) {
  return handler(rt, args).error;
}

/// Records every notification as "what:product".
class RecordingListener final : public StoreListener {
 public:
  void onInitialized(StoreController& c, StoreExtensions&) override {
    controller = &c;
    heard.push_back("initialised");
  }
  void onInitializeFailed(InitializationFailureReason) override {
    heard.push_back("initialiseFailed");
  }
  PurchaseProcessingResult processPurchase(const Product& product) override {
    heard.push_back("process:" + product.definition().id);
    // The answer is read when the notification arrives, so a test that wants a different one must
    // set it before running the frame that delivers the purchase.
    return answer;
  }
  void onPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
    // The wording of the reason comes from describe(), so expected entries such as
    // "failed:cash_pack_1:cancelled" change with that text.
    heard.push_back(std::string("failed:") + product.definition().id + ":" + describe(reason));
  }

  // Hands over the record and leaves an empty one, so each check sees only what arrived since the
  // last take(). Checks that read heard directly do not clear it.
  Heard take() { return std::exchange(heard, {}); }

  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  // Borrowed from the store and null until the first successful initialisation. A later
  // initialisation replaces the controller and overwrites this pointer.
  StoreController* controller = nullptr;
  Heard heard;
};

// The store is one shared service, not a member object, so its settings, counters and listener
// would leak from one test into the next. The constructor therefore resets it before attaching
// this test's runtime, and the destructor resets it again.
class PurchasingTest : public testing::Test {
 protected:
  PurchasingTest() {
    store.reset();
    store.attach(rt);
    // Leaves out "cash_pack_3", which initialised() does configure. That gives the tests a product
    // that is known but cannot be bought.
    store.setCatalogue({"cash_pack_1", "cash_pack_2"});
    Log::get().startCapture();
    Log::get().setQuiet(true);
  }
  // The body runs before the members are destroyed, so the store is reset while the listener and
  // the runtime it was given still exist.
  ~PurchasingTest() override {
    store.reset();
    Log::get().setQuiet(false);
    Log::get().stopCapture();
  }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) rt.runFrame(kStep);
  }
  // Passes the identifiers on as they come, repeats included, so that a test can show how a
  // repeated one is handled.
  static PurchaseConfiguration configuration(const std::vector<std::string>& ids) {
    auto c = PurchaseConfiguration::create(StoreModule::Standard);
    for (auto& id : ids) c.addProduct(id, ProductType::Consumable);
    return c;
  }
  /// Initialises with the game's three packs and runs the frame that completes it.
  StoreController& initialised() {
    Purchasing::initialize(listener, configuration({"cash_pack_1", "cash_pack_2", "cash_pack_3"}));
    frames();
    // Taking the record here also means that a test starts with an empty list after this helper.
    EXPECT_EQ(listener.take(), Heard{"initialised"});
    // An expectation and not an assertion, because the ASSERT macros return without a value and
    // this function has to return a reference.
    EXPECT_NE(listener.controller, nullptr);
    return *listener.controller;
  }
  // Needs a completed initialisation and a configured identifier: both the controller and the
  // product are dereferenced, and withId() gives null for an unknown one. Asking the store for the
  // controller picks up the current one after a re-initialisation.
  void buy(const char* id) {
    StoreController& c = *store.controller();
    c.initiatePurchase(*c.products().withId(id));
  }

  Runtime rt;
  Purchasing& store = Purchasing::service();
  RecordingListener listener;
};

TEST_F(PurchasingTest, InitialisesInTheNextFrameWithAvailabilityFromTheCatalogue) {
  // Three entries with one repeated: the collection must end up with two products, "cash_pack_1"
  // and "cash_pack_3".
  Purchasing::initialize(listener, configuration({"cash_pack_1", "cash_pack_3", "cash_pack_1"}));
  EXPECT_TRUE(listener.heard.empty()) << "delivered inside the call";
  EXPECT_FALSE(store.initialised());
  frames();
  ASSERT_EQ(listener.take(), Heard{"initialised"});
  EXPECT_TRUE(store.initialised());
  ProductCollection& products = listener.controller->products();
  EXPECT_EQ(products.all().size(), 2u) << "a repeated identifier is registered once";
  ASSERT_NE(products.withId("cash_pack_1"), nullptr);
  EXPECT_TRUE(products.withId("cash_pack_1")->availableToPurchase());
  EXPECT_FALSE(products.withId("cash_pack_3")->availableToPurchase()) << "not in the catalogue";
  EXPECT_EQ(products.withId("cash_pack_2"), nullptr) << "offered but not configured";
  EXPECT_EQ(products.withId("CASH_PACK_1"), nullptr) << "identifiers are case-sensitive";

  // No frame runs after this change and the collection was fetched before it, so availability has
  // to follow the catalogue at once, in both directions.
  store.setCatalogue({"cash_pack_3"});
  EXPECT_TRUE(products.withId("cash_pack_3")->availableToPurchase());
  EXPECT_FALSE(products.withId("cash_pack_1")->availableToPurchase());
}

TEST_F(PurchasingTest, WithoutACatalogueTheStoreOffersEveryConfiguredProduct) {
  // Default settings leave the catalogue unset, which is not the same as an empty one. Unset
  // offers every configured product, while an empty list offers none, as the scenario command test
  // shows.
  store.configure({});
  const StoreController& c = initialised();
  for (const Product& p : c.products().all()) EXPECT_TRUE(p.availableToPurchase());
}

TEST_F(PurchasingTest, ConfiguredFailureReportsInitialisationFailed) {
  // Must be set before the frame that finishes the initialisation. The listener then hears the
  // failure alone, with no "initialised" before or after it.
  store.setInitialisationFails(true);
  Purchasing::initialize(listener, configuration({"cash_pack_1"}));
  frames();
  EXPECT_EQ(listener.take(), Heard{"initialiseFailed"});
  EXPECT_FALSE(store.initialised());
}

struct PurchaseCase {
  const char* name;
  const char* product;
  /// What the store does after the request (null: nothing).
  std::function<void(Purchasing&)> storeSide;
  Heard expected;
  // Requests the store accepted. Each case makes one request, but the unavailable product is
  // turned down, so it counts 1 request and 0 initiated.
  int initiated;
  // Purchases the listener answered with Complete; a failed one never reaches processPurchase and
  // adds nothing.
  int confirmed;
};

class PurchaseOutcome : public PurchasingTest, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseOutcome, ArrivesOnALaterFrameAsTheStoreReportsIt) {
  initialised();
  buy(GetParam().product);
  // The store answers in the same frame as the request, before any frame has run, so the next
  // check shows that neither call notifies the listener directly.
  if (GetParam().storeSide) GetParam().storeSide(store);
  EXPECT_TRUE(listener.heard.empty()) << "delivered inside the call";
  // One frame would do for the delivery; the further ones would reveal a notification sent twice.
  frames(3);
  EXPECT_EQ(listener.take(), GetParam().expected);
  EXPECT_EQ(store.purchaseRequests(), 1);
  EXPECT_EQ(store.purchasesInitiated(), GetParam().initiated);
  EXPECT_EQ(store.confirmed(), GetParam().confirmed);
  // Holds for all three cases: an answered purchase is closed, and a refused one was never opened.
  EXPECT_FALSE(store.isPending(GetParam().product));
}

// The third case has no store side because the refusal comes from the request itself:
// "cash_pack_3" is configured but missing from the fixture's catalogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseOutcome,
    testing::Values(PurchaseCase{"Completed",
                                 "cash_pack_1",
                                 [](Purchasing& s) { s.completePurchase("cash_pack_1"); },
                                 {"process:cash_pack_1"},
                                 1,
                                 1},
                    PurchaseCase{"Failed",
                                 "cash_pack_1",
                                 [](Purchasing& s) { EXPECT_TRUE(s.failPurchase("cash_pack_1")); },
                                 {"failed:cash_pack_1:cancelled"},
                                 1,
                                 0},
                    PurchaseCase{"NotAvailable",
                                 "cash_pack_3",
                                 nullptr,
                                 {"failed:cash_pack_3:product unavailable"},
                                 0,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchasingTest, InitiatedPurchaseWaitsForTheStore) {
  initialised();
  buy("cash_pack_1");
  // Automatic completion is not set here, so a purchase without an answer stays open however many
  // frames pass.
  frames(30);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_TRUE(store.isPending("cash_pack_1"));
  // A second request for the same product fails with its own reason and leaves the first one open.
  // It counts as a request but not as initiated, hence 2 against 1 below.
  buy("cash_pack_1");
  frames();
  EXPECT_EQ(listener.take(), Heard{"failed:cash_pack_1:a purchase is already pending"});
  EXPECT_EQ(store.purchaseRequests(), 2);
  EXPECT_EQ(store.purchasesInitiated(), 1);
  EXPECT_FALSE(store.failPurchase("cash_pack_2")) << "nothing pending for it";
}

TEST_F(PurchasingTest, UnrequestedCompletionsAreDeliveredAlsoBeforeInitialisation) {
  store.completePurchase("cash_pack_2");  // an earlier run's purchase, before start-up
  // Frames pass with no listener present, so the completion has to be kept until there is one.
  frames(2);
  Purchasing::initialize(listener, configuration({"cash_pack_1", "cash_pack_2"}));
  frames();
  // The order matters: the listener must hear that the store is ready before it gets the purchase
  // that was kept, even though both arrive in one frame.
  EXPECT_EQ(listener.take(), (Heard{"initialised", "process:cash_pack_2"}));
  store.completePurchase("CASH_PACK_1");  // outside the configuration
  frames();
  EXPECT_EQ(listener.take(), Heard{"process:CASH_PACK_1"});
  // Confirmed counts the listener's Complete answers whether or not the game asked for the
  // purchase, so it can exceed the number initiated.
  EXPECT_EQ(store.confirmed(), 2);
  EXPECT_EQ(store.purchasesInitiated(), 0);
}

TEST_F(PurchasingTest, PendingAnswerIsCountedApartFromConfirmed) {
  initialised();
  listener.answer = PurchaseProcessingResult::Pending;
  buy("cash_pack_1");
  store.completePurchase("cash_pack_1");
  frames();
  EXPECT_EQ(listener.take(), Heard{"process:cash_pack_1"});
  // This counter holds purchases the listener answered with Pending. It differs from isPending(),
  // which tells whether a request still waits for the store.
  EXPECT_EQ(store.pending(), 1);
  EXPECT_EQ(store.confirmed(), 0);
}

TEST_F(PurchasingTest, AutomaticCompletionAfterTheConfiguredFrames) {
  store.setAutoCompleteFrames(3);
  initialised();
  buy("cash_pack_1");
  // The count starts at the request: frames one and two stay silent and the third delivers.
  frames(2);
  EXPECT_TRUE(listener.heard.empty());
  frames();
  EXPECT_EQ(listener.take(), Heard{"process:cash_pack_1"});
  // A purchase the store answered first is not completed a second time.
  buy("cash_pack_2");
  store.failPurchase("cash_pack_2");
  // Five frames go past the configured three, so a leftover automatic completion would show up as
  // an extra "process:cash_pack_2".
  frames(5);
  EXPECT_EQ(listener.take(), Heard{"failed:cash_pack_2:cancelled"});
}

TEST_F(PurchasingTest, ListenerThatIsGoneHearsNothing) {
  // Allocated on its own so that it can be destroyed between the call and the frame that would
  // notify it.
  auto shortLived = std::make_unique<RecordingListener>();
  Purchasing::initialize(*shortLived, configuration({"cash_pack_1"}));
  shortLived.reset();
  frames(2);  // the sanitizer build catches a call into the destroyed listener
  EXPECT_FALSE(store.initialised());
}

TEST_F(PurchasingTest, ReinitialisingReplacesTheControllerAndHandlesToTheOldOneReadEmpty) {
  StoreController& first = initialised();
  // A handle can be asked whether its target still exists. The plain reference cannot, so it is
  // not used after the next initialisation.
  engine::Handle<StoreController> kept(&first);
  // Two calls without a frame between them: only the last one takes effect, giving a single
  // "initialised" and a collection with "cash_pack_1" but not "cash_pack_2".
  Purchasing::initialize(listener, configuration({"cash_pack_2"}));
  Purchasing::initialize(listener, configuration({"cash_pack_1"}));  // overtakes the one before
  frames();
  EXPECT_EQ(listener.take(), Heard{"initialised"});
  EXPECT_FALSE(kept);
  EXPECT_NE(store.controller()->products().withId("cash_pack_1"), nullptr);
  EXPECT_EQ(store.controller()->products().withId("cash_pack_2"), nullptr);
}

TEST_F(PurchasingTest, PublicKeyIsNeverLoggedAndCountersReadBackThroughTheRegistry) {
  // Needed before the look-up of "Store" in the registry further down.
  registerPlatformTypes();
  const std::string key = "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAq7";
  auto c = configuration({"cash_pack_1"});
  c.setAndroidPublicKey(key);
  Purchasing::initialize(listener, c);
  frames();
  buy("cash_pack_1");
  store.completePurchase("cash_pack_1");
  frames();
  EXPECT_FALSE(Log::get().contains(key));
  // Shows that the log was being captured and that the store wrote to it; without this, the check
  // for the key would also pass on an empty log.
  ASSERT_TRUE(Log::get().contains("Store: initialised"));

  const engine::TypeInfo* info = engine::TypeRegistry::get().find("Store");
  ASSERT_NE(info, nullptr);
  void* self = info->instance();
  EXPECT_TRUE(info->field("initialised")->get(self).asBool());
  EXPECT_EQ(info->field("purchaseRequests")->get(self).asInt(), 1);
  EXPECT_EQ(info->field("purchasesInitiated")->get(self).asInt(), 1);
  EXPECT_EQ(info->field("confirmed")->get(self).asInt(), 1);
  EXPECT_EQ(info->field("pending")->get(self).asInt(), 0);
}

struct StoreFileCase {
  const char* name;
  // Null writes no file at all, which is the missing-file case.
  const char* text;
  bool applied;
  // The catalogue expected after loading; an empty optional means no catalogue is set.
  std::optional<std::vector<std::string>> products;
  std::optional<int> autoCompleteFrames;
  // Text the log must contain, or null when the log is not checked.
  const char* logged;
};

class StoreFile : public PurchasingTest, public testing::WithParamInterface<StoreFileCase> {};

TEST_P(StoreFile, IsAppliedOrRefusedForTheDefaults) {
  const auto file = std::filesystem::path(testing::TempDir()) /
                    (std::string("store-") + GetParam().name + ".json");
  // Clears a file left by an interrupted run, which would otherwise spoil the missing-file case.
  std::filesystem::remove(file);
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before it is loaded.
  if (GetParam().text) std::ofstream(file) << GetParam().text;
  EXPECT_EQ(store.loadSettings(file), GetParam().applied);
  // The fixture has already set a catalogue of two products, so an empty expectation shows that a
  // refused or missing file puts the defaults back instead of keeping the earlier settings.
  EXPECT_EQ(store.settings().products, GetParam().products);
  EXPECT_EQ(store.settings().autoCompleteFrames, GetParam().autoCompleteFrames);
  if (GetParam().logged) {
    EXPECT_TRUE(Log::get().contains(GetParam().logged)) << GetParam().logged;
  }
  std::filesystem::remove(file);
}

// A file is taken whole or not at all: in BadProduct the valid "a" is dropped along with the 7 at
// index 1. NoCatalogue is accepted and leaves the catalogue unset.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreFile,
    testing::Values(
        StoreFileCase{"Missing", nullptr, false, {}, {}, "using defaults"},
        StoreFileCase{"Valid", R"({"products": ["a", "b"], "autoCompleteFrames": 4})", true,
                      std::vector<std::string>{"a", "b"}, 4, nullptr},
        StoreFileCase{"NoCatalogue", R"({"initialisationFails": false})", true, {}, {}, nullptr},
        StoreFileCase{"BadProduct",
                      R"({"products": ["a", 7]})",
                      false,
                      {},
                      {},
                      "products[1]: expected a product identifier, got int 7"},
        StoreFileCase{"ZeroFrames",
                      R"({"autoCompleteFrames": 0})",
                      false,
                      {},
                      {},
                      "autoCompleteFrames: expected null or a number of frames"},
        StoreFileCase{
            "UnknownKey", R"({"product": []})", false, {}, {}, "product: unknown setting"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchasingTest, ScenarioCommandsPlayTheStoresSide) {
  EXPECT_EQ(run(&iapCommand, rt, {"catalogue", "cash_pack_3", "cash_pack_1"}), "");
  EXPECT_EQ(store.settings().products, (std::vector<std::string>{"cash_pack_3", "cash_pack_1"}));
  initialised();
  EXPECT_TRUE(store.controller()->products().withId("cash_pack_3")->availableToPurchase());

  // Failing needs an open purchase, whereas completing does not: "cash_pack_1" is completed below
  // without having been bought.
  EXPECT_NE(run(&iapCommand, rt, {"fail", "cash_pack_3"}), "") << "nothing pending to fail";
  buy("cash_pack_3");
  EXPECT_EQ(run(&iapCommand, rt, {"fail", "cash_pack_3"}), "");
  EXPECT_EQ(run(&iapCommand, rt, {"complete", "cash_pack_1"}), "");
  frames();
  // Both answers arrive in the same frame, in the order the commands gave them.
  EXPECT_EQ(listener.take(), (Heard{"failed:cash_pack_3:cancelled", "process:cash_pack_1"}));

  EXPECT_EQ(run(&iapCommand, rt, {"catalogue"}), "") << "an empty catalogue offers nothing";
  EXPECT_FALSE(store.controller()->products().withId("cash_pack_3")->availableToPurchase());
  // No verb, a missing identifier, one too many, and an unknown verb: each must return a reason.
  for (const auto& bad : std::vector<std::vector<engine::Value>>{
           {}, {"complete"}, {"complete", "a", "b"}, {"buy", "a"}})
    EXPECT_NE(run(&iapCommand, rt, bad), "") << (bad.empty() ? "(none)" : bad[0].describe());
}

}  // namespace
}  // namespace platform
