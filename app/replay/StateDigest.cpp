#include "app/replay/StateDigest.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"

namespace app {

namespace {

/// A 64-bit multiply-xor hash over 8-byte words: stable across runs and builds, which
/// `std::hash` does not promise, and a few times faster than hashing byte by byte.
class Hash {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      word(w);
    }
    std::uint64_t last = size;
    for (std::size_t i = 0; i < size; ++i) last = (last << 8) | p[i];
    word(last);
  }
  template <class T>
  void plain(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  void text(std::string_view s) { bytes(s.data(), s.size()); }
  std::uint64_t value() const { return value_ ^ (value_ >> 29); }

 private:
  void word(std::uint64_t w) {
    value_ = (value_ ^ w) * 0x9e3779b97f4a7c15ull;
    value_ ^= value_ >> 32;
  }

  std::uint64_t value_ = 14695981039346656037ull;
};

/// The registered class of a component, found once per class: looking a class up by its type
/// (a hash of its name) for every component of every digest costs more than hashing its
/// fields. Registered classes live as long as the registry (registering again refills them in
/// place), so the pointers stay good.
const engine::TypeInfo* typeOf(const engine::Component& c) {
  static std::unordered_map<const std::type_info*, const engine::TypeInfo*> cache;
  const std::type_info* key = &typeid(c);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, engine::TypeRegistry::get().typeOf(c)).first;
  return it->second;
}

void hashValue(Hash& h, const engine::Value& v) {
  using Kind = engine::Value::Kind;
  h.plain(static_cast<int>(v.kind()));
  switch (v.kind()) {
    case Kind::Bool:
      h.plain(v.asBool());
      break;
    case Kind::Int:
      h.plain(v.asInt());
      break;
    case Kind::Float:
      h.plain(std::get<float>(v.data));
      break;
    case Kind::String:
      h.text(v.asString());
      break;
    case Kind::Vec2:
      h.plain(v.asVec2());
      break;
    case Kind::Vec3:
      h.plain(v.asVec3());
      break;
    case Kind::Ref:
      // The object referred to by name: its identity differs between runs, its name does not.
      if (const engine::Object* o = v.asRef()) h.text(o->name());
      break;
    case Kind::Array:
      for (const engine::Value& e : v.asArray()) hashValue(h, e);
      break;
    case Kind::Record:
      for (const auto& e : v.asRecord()) hashValue(h, e.value);
      break;
    case Kind::Null:
    case Kind::Action:
      break;
  }
}

/// Hashes `o` and its children into the transform and field hashes.
void hashTree(Hash& transforms, Hash& fields, std::uint32_t& count, const engine::GameObject& o) {
  ++count;
  transforms.text(o.name());
  transforms.plain(o.activeSelf());
  const engine::Transform& t = o.transform();
  transforms.plain(t.localPosition());
  transforms.plain(t.localRotation());
  transforms.plain(t.localScale());
  for (const auto& c : o.components()) {
    for (const engine::TypeInfo* type = typeOf(*c); type; type = type->base)
      for (const engine::FieldInfo& f : type->fields) {
        // Data members only: a property may compute, and a static field is not the object's.
        if (f.isStatic || !f.address) continue;
        hashValue(fields, f.get(static_cast<engine::Component*>(c.get())));
      }
  }
  for (const auto& child : o.children()) hashTree(transforms, fields, count, *child);
}

std::uint32_t fold(std::uint64_t v) {
  return static_cast<std::uint32_t>(v ^ (v >> 32));
}

}  // namespace

StateDigest StateDigest::take(engine::Runtime& runtime, std::uint64_t frame) {
  StateDigest d;
  d.frame = frame;
  Hash transforms, fields;
  for (engine::Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()}) {
    for (const auto& root : scene->roots()) {
      Hash rootTransforms, rootFields;
      hashTree(rootTransforms, rootFields, d.objects, *root);
      transforms.plain(rootTransforms.value());
      fields.plain(rootFields.value());
      d.roots.push_back(fold(rootTransforms.value() ^ (rootFields.value() * 31)));
    }
  }
  d.transforms = transforms.value();
  d.fields = fields.value();

  // The table's order depends on its history; sorted keys do not.
  const engine::SettingTable& table = runtime.settings().entries();
  std::vector<const std::pair<const std::string, engine::SettingValue>*> entries;
  entries.reserve(table.size());
  for (const auto& e : table) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  Hash settings;
  for (const auto* e : entries) {
    settings.text(e->first);
    settings.plain(e->second.index());
    std::visit(
        [&settings](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            settings.text(v);
          else
            settings.plain(v);
        },
        e->second);
  }
  d.settings = settings.value();

  Hash clocks;
  clocks.plain(runtime.time());
  clocks.plain(runtime.unscaledTime());
  clocks.plain(runtime.timeScale());
  clocks.plain(runtime.frameCount());
  clocks.text(runtime.activeScene().name());
  d.clocks = clocks.value();
  return d;
}

std::string StateDigest::describeDifference(const StateDigest& expected, const StateDigest& actual,
                                            engine::Runtime& runtime) {
  std::vector<std::string> parts;
  if (expected.clocks != actual.clocks) parts.emplace_back("the clocks or the active scene");
  if (expected.objects != actual.objects)
    parts.push_back("the number of objects (" + std::to_string(expected.objects) + " recorded, " +
                    std::to_string(actual.objects) + " now)");
  if (expected.transforms != actual.transforms) parts.emplace_back("object transforms");
  if (expected.fields != actual.fields) parts.emplace_back("component fields");
  if (expected.settings != actual.settings) parts.emplace_back("stored settings");
  if (parts.empty()) return "";
  std::string out = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i)
    out += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  // The first top-level object whose hierarchy differs, by its name now (or the first one that
  // is there in only one of the two).
  const std::size_t n = std::min(expected.roots.size(), actual.roots.size());
  std::size_t first = n;
  for (std::size_t i = 0; i < n; ++i)
    if (expected.roots[i] != actual.roots[i]) {
      first = i;
      break;
    }
  std::vector<const engine::GameObject*> roots;
  for (engine::Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
    for (const auto& root : scene->roots()) roots.push_back(root.get());
  if (first < roots.size() && (first < n || expected.roots.size() != actual.roots.size()))
    out += " (first under '" + roots[first]->name() + "')";
  return out;
}

}  // namespace app
