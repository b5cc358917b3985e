// The type registry: every field kind read and written by name, operations with each argument
// kind, static fields, records, events, messages and reference remapping in clones.
#include <gtest/gtest.h>

#include <utility>

#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Registers small test classes and then uses them only by name, comparing what the registry did
// with their plain C++ members. The Registered fixture adds Hit as a record and Target and Derived
// as components, installs the registry in a fresh Runtime, and offers set, get and call to pass
// Values through it. Target stores the effect of its operations in its own members, where the
// tests read it back. Its static members are shared by all its instances and outlive a single
// test, unlike the Runtime.
struct Hit {
  int Damage = 0;
  Handle<GameObject> Owner;
  static void registerType(TypeBuilder<Hit>& t) {
    t.field("Damage", &Hit::Damage);
    t.field("Owner", &Hit::Owner);
  }
};

// Goes through the registry as its number: writing 2 gives DeathMatch, as None is 0 and Story is
// 1.
enum class Mode { None, Story, DeathMatch };

class Target : public Behaviour {
 public:
  // Shared by all Targets, including Derived ones; each new one overwrites it in onCreate. As a
  // handle it reads as null once its component is gone.
  static inline Handle<Target> instance;
  static inline int Score = 0;

  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset;
  Mode mode = Mode::None;
  Handle<GameObject> panel;
  Handle<Target> peer;
  std::vector<int> times;
  std::vector<Handle<GameObject>> points;
  Hit lastHit;
  std::vector<std::string> calls;
  Action callback;
  std::vector<Action> listeners;

  int level() const { return level_; }
  // Raises negative values to 0, so writing -5 by name and reading 0 proves that the setter ran.
  void setLevel(int v) { level_ = v < 0 ? 0 : v; }

  void Reset() { calls.push_back("Reset"); }
  void Add(int n) { count += n; }
  void Scale(float f) { speed *= f; }
  void Say(const std::string& s) { calls.push_back(s); }
  void Toggle(bool b) { flag = b; }
  void Point(Handle<GameObject> o) { panel = std::move(o); }
  void ApplyDamage(Hit h) { lastHit = std::move(h); }
  // Only stores the action; the test runs it later, which shows that it survived the call.
  void Later(Action a) { callback = std::move(a); }
  int Sum(int a, int b, int c) const { return a + b + c; }
  static int Twice(int v) { return v * 2; }
  // Takes the target as its first parameter because it is static; the "onHit" event subscribes
  // through it.
  static void addListener(Target& t, Action a) { t.listeners.push_back(std::move(a)); }

  static void registerType(TypeBuilder<Target>& t) {
    t.field("flag", &Target::flag);
    t.field("count", &Target::count);
    t.field("speed", &Target::speed);
    t.field("label", &Target::label);
    t.field("offset", &Target::offset);
    t.field("mode", &Target::mode);
    t.field("panel", &Target::panel);
    t.field("peer", &Target::peer);
    t.field("times", &Target::times);
    t.field("points", &Target::points);
    t.field("lastHit", &Target::lastHit);
    t.property("Level", &Target::level, &Target::setLevel);
    t.staticField("Score", &Target::Score);
    t.staticField("instance", &Target::instance);
    // Names the handle that TypeInfo::instance() reads, apart from the static field "instance"
    // above, which exposes the same handle by name.
    t.published(&Target::instance);
    t.operation("Reset", &Target::Reset);
    t.operation("Add", &Target::Add);
    t.operation("Scale", &Target::Scale);
    t.operation("Say", &Target::Say);
    t.operation("Toggle", &Target::Toggle);
    t.operation("Point", &Target::Point);
    t.operation("ApplyDamage", &Target::ApplyDamage);
    t.operation("Later", &Target::Later);
    t.operation("Sum", &Target::Sum);
    // Needs no object, so it is called with a null self.
    t.staticOperation("Twice", &Target::Twice);
    t.event("onHit", &Target::addListener);
  }

 protected:
  // Derived does not override this, so creating a Derived also replaces the published instance.
  void onCreate() override { instance = this; }

 private:
  int level_ = 0;
};

class Derived : public Target {
 public:
  int extra = 0;
  static void registerType(TypeBuilder<Derived>& t) {
    // Makes Target's fields reachable through Derived's type, as with "count", and makes isA hold
    // for Target.
    t.base<Target>();
    t.field("extra", &Derived::extra);
  }
};

struct Registered : testing::Test {
  Runtime rt;
  TypeRegistry& reg = TypeRegistry::get();
  const TypeInfo* info = nullptr;
  // The fixture is built anew for each test, so these registrations are repeated on the same
  // registry, and info comes from the latest add.
  Registered() {
    reg.addRecord<Hit>("Hit", &Hit::registerType);
    info = &reg.add<Target>("Target", &Target::registerType);
    reg.add<Derived>("Derived", &Derived::registerType);
    reg.install(rt);
  }
  // The field must be a registered name, since the lookup is used without a null check. Taking a
  // Component& makes &c the Component pointer that the accessors expect.
  Status set(Component& c, const char* field, const Value& v) {
    return reg.typeOf(c)->field(field)->set(&c, v);
  }
  Value get(Component& c, const char* field) { return reg.typeOf(c)->field(field)->get(&c); }
  // Copies the result out even when the call fails, so a caller has to look at the Status first.
  Status call(Component& c, const char* op, std::vector<Value> args, Value* result = nullptr) {
    Value r;
    Status s = reg.typeOf(c)->operation(op)->call(&c, args, r);
    if (result) *result = r;
    return s;
  }
};

TEST_F(Registered, EveryFieldKindRoundTrips) {
  auto& obj = rt.createObject("Holder");
  auto& other = rt.createObject("Other");
  auto& t = obj.addComponent<Target>();
  auto& peer = other.addComponent<Target>();
  struct Case {
    const char* field;
    Value value;
  };
  const Case cases[] = {
      {"flag", true},
      {"count", 12},
      {"speed", 1.5f},
      {"label", "Level 1"},
      {"offset", Vec3{1, 2, 3}},
      {"mode", 2},
      {"panel", &other},
      {"peer", &peer},
      {"times", Value::array({30, 45, 60})},
      {"points", Value::array({Value(&obj), Value(&other)})},
      {"lastHit", Value::record({{"Damage", 100}, {"Owner", &other}})},
      {"Level", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The second set, in the message, runs only when the assertion fails, to fetch the reason.
    ASSERT_TRUE(set(t, c.field, c.value).ok()) << set(t, c.field, c.value).error;
    EXPECT_EQ(get(t, c.field).describe(), c.value.describe());
  }
  EXPECT_EQ(t.mode, Mode::DeathMatch);
  EXPECT_EQ(t.lastHit.Owner.get(), &other);
  // A component-typed field given the object picks that component.
  ASSERT_TRUE(set(t, "peer", &other).ok());
  EXPECT_EQ(t.peer.get(), &peer);
  // An int sets a float field; a property goes through its setter.
  ASSERT_TRUE(set(t, "speed", 3).ok());
  EXPECT_FLOAT_EQ(t.speed, 3.0f);
  ASSERT_TRUE(set(t, "Level", -5).ok());
  EXPECT_EQ(t.level(), 0);
}

TEST_F(Registered, WrongKindsAreRefusedWithReasons) {
  auto& t = rt.createObject("Holder").addComponent<Target>();
  auto& plain = rt.createObject("Plain");
  struct Case {
    const char* field;
    Value value;
    const char* message;
  };
  // Conversion goes one way: 1.5 is refused for an int field, while an int is accepted for a float
  // one. Array elements are counted from 0, so "element 1" is the "x" after the valid 1.
  const Case cases[] = {
      {"flag", "yes", "expected bool, got string \"yes\""},
      {"count", 1.5f, "expected int, got float"},
      {"offset", "up", "expected vector"},
      {"peer", &plain, "object /Plain has no Target"},
      {"panel", 3, "expected a reference to GameObject"},
      {"times", Value::array({1, "x"}), "element 1: expected int"},
      {"lastHit", Value::record({{"Dmg", 1}}), "record Hit has no field 'Dmg'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Status s = set(t, c.field, c.value);
    // Looks for a part of the message, so the text around it may change freely.
    EXPECT_NE(s.error.find(c.message), std::string::npos) << s.error;
  }
}

TEST_F(Registered, OperationsTakeEachArgumentKind) {
  auto& obj = rt.createObject("Holder");
  auto& t = obj.addComponent<Target>();
  t.speed = 2;
  EXPECT_TRUE(call(t, "Reset", {}).ok());
  EXPECT_TRUE(call(t, "Add", {5}).ok());
  EXPECT_TRUE(call(t, "Scale", {1.5f}).ok());
  EXPECT_TRUE(call(t, "Say", {"hello"}).ok());
  EXPECT_TRUE(call(t, "Toggle", {true}).ok());
  EXPECT_TRUE(call(t, "Point", {&obj}).ok());
  EXPECT_TRUE(call(t, "ApplyDamage", {Value::record({{"Damage", 40}})}).ok());
  int fired = 0;
  // The action holds fired by reference, so it may run only while this test body is active.
  EXPECT_TRUE(call(t, "Later", {Value::action([&] { ++fired; })}).ok());
  t.callback();
  Value sum;
  EXPECT_TRUE(call(t, "Sum", {1, 2, 3}, &sum).ok());
  EXPECT_EQ(sum.asInt(), 6);
  Value twice;
  ASSERT_TRUE(info->operation("Twice")->call(nullptr, std::vector<Value>{21}, twice).ok());
  EXPECT_EQ(twice.asInt(), 42);

  EXPECT_EQ(t.calls, (std::vector<std::string>{"Reset", "hello"}));
  EXPECT_EQ(t.count, 5);
  // 2 from the start of the test times the 1.5 given to Scale.
  EXPECT_FLOAT_EQ(t.speed, 3);
  EXPECT_TRUE(t.flag);
  EXPECT_EQ(t.panel.get(), &obj);
  EXPECT_EQ(t.lastHit.Damage, 40);
  EXPECT_EQ(fired, 1);

  EXPECT_NE(call(t, "Add", {}).error.find("takes 1 argument(s), got 0"), std::string::npos);
  // Arguments are counted from 1, unlike array elements: the first one is "argument 1".
  EXPECT_NE(call(t, "Add", {"x"}).error.find("argument 1: expected int"), std::string::npos);
}

TEST_F(Registered, StaticFieldsPublishedInstanceAndBases) {
  auto& a = rt.createObject("A").addComponent<Target>();
  auto& b = rt.createObject("B").addComponent<Derived>();
  // A static field belongs to no object, so self is null here and in the read below.
  ASSERT_TRUE(info->field("Score")->set(nullptr, 650).ok());
  EXPECT_EQ(Target::Score, 650);
  EXPECT_EQ(info->field("Score")->get(nullptr).asInt(), 650);
  EXPECT_EQ(info->instance(), static_cast<Component*>(&b));  // the last one to publish
  const TypeInfo* d = reg.find("Derived");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isA(*info));
  ASSERT_TRUE(d->field("count")->set(static_cast<Component*>(&b), 7).ok());
  EXPECT_EQ(b.count, 7);
  EXPECT_EQ(TypeRegistry::componentOf(b.gameObject(), *info), &b);
  // The instance is checked only after a frame has run, which gives the destruction time to take
  // effect.
  rt.destroy(&b.gameObject());
  rt.runFrame(1.0f / 60);
  // A still lives, yet the registry does not fall back to it: the handle was overwritten when B
  // was created.
  EXPECT_EQ(info->instance(), nullptr);  // empty once its object is gone, never dangling
  (void)a;
}

TEST_F(Registered, EventsTakeActions) {
  auto& t = rt.createObject("A").addComponent<Target>();
  int n = 0;
  ASSERT_TRUE(info->event("onHit")->subscribe(static_cast<Component*>(&t), [&] { ++n; }).ok());
  // The test fires the event by hand, since Target only collects its listeners.
  for (auto& l : t.listeners) l();
  EXPECT_EQ(n, 1);
}

TEST_F(Registered, MessagesReachOperationsWithPayloads) {
  auto& obj = rt.createObject("Enemy");
  auto& t = obj.addComponent<Target>();
  Hit hit{25, &obj};
  // A payload may hold the operation's own C++ type, as here, or a Value that is converted to it,
  // as with the record below. sendMessage returns how many receivers took the message, so an
  // unknown name gives 0.
  std::any payload = hit;
  EXPECT_EQ(rt.sendMessage(obj, "ApplyDamage", &payload), 1);
  EXPECT_EQ(t.lastHit.Damage, 25);
  std::any asValue = Value::record({{"Damage", 9}});
  EXPECT_EQ(rt.sendMessage(obj, "ApplyDamage", &asValue), 1);
  EXPECT_EQ(t.lastHit.Damage, 9);
  std::any three = 3;
  EXPECT_EQ(rt.sendMessage(obj, "Add", &three), 1);
  EXPECT_EQ(rt.sendMessage(obj, "Reset"), 1);
  EXPECT_EQ(rt.sendMessage(obj, "NoSuchOperation"), 0);
  EXPECT_EQ(t.count, 3);
}

TEST_F(Registered, ClonesPointInsideReferencesAtTheCopies) {
  auto& tmpl = rt.createObject("Enemy");
  // Gun is a child of the template and is copied with it, while Player stands outside; points
  // mixes both to show that each element is treated by itself.
  auto& gun = rt.createObject("Gun", &tmpl);
  auto& outside = rt.createObject("Player");
  auto& t = tmpl.addComponent<Target>();
  auto& gunTarget = gun.addComponent<Target>();
  t.panel = &gun;
  t.peer = &gunTarget;
  t.points = {&gun, &outside};
  GameObject* copy = rt.instantiate(tmpl, {0, 0, 0}, Quat{});
  auto* ct = copy->getComponent<Target>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->panel.get(), copy->child("Gun"));
  // A component reference moves too: it leads to the Target on the copied Gun, not to the one on
  // the template's.
  EXPECT_EQ(ct->peer.get(), copy->child("Gun")->getComponent<Target>());
  EXPECT_EQ(ct->points[0].get(), copy->child("Gun"));
  EXPECT_EQ(ct->points[1].get(), &outside);  // outside the template: unchanged
}

}  // namespace
}  // namespace engine
