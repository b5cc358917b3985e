#pragma once
// The named assets of a running game (textures, sprites, audio clips, materials, animation
// controllers), owned here for the life of the runtime. Content loading adds them; behaviours and
// components find them by name and type and keep `Handle`s to them. Assets are never removed, so
// references handed out stay valid while the store lives.
//
// Names are unique per type: adding a second asset of the same type and name logs a line and
// keeps it alive (references to it stay valid), but lookups by name keep finding the first one.
// An asset is found under the name it had when it was added.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

/// An asset type: an `Object` that the store can make empty and name.
template <class T>
concept AssetType = std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>;

/// Owns the named assets of one runtime.
class Assets {
 public:
  /// An empty store.
  Assets() = default;
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  /// Takes ownership of `asset` (named by its own name) and returns it. Null is logged and an
  /// empty asset of that type stands in.
  template <AssetType T>
  T& add(std::unique_ptr<T> asset) {
    if (!asset) {
      log("Assets: add() was given no asset; an empty one stands in");
      asset = std::make_unique<T>();
    }
    T& ref = *asset;
    if (find<T>(ref.name())) logDuplicate(ref.name());
    store(std::move(asset));
    return ref;
  }

  /// The first asset of type T (or derived from it) with that name, or null.
  template <AssetType T>
  T* find(std::string_view name) const {
    auto [first, last] = byName_.equal_range(name);
    for (auto it = first; it != last; ++it)
      if (auto* found = dynamic_cast<T*>(it->second)) return found;
    return nullptr;
  }

  /// The asset of type T with that name, made empty and added when there is none.
  template <AssetType T>
  T& getOrCreate(std::string_view name) {
    if (T* found = find<T>(name)) return *found;
    auto made = std::make_unique<T>();
    made->setName(std::string(name));
    T& ref = *made;
    store(std::move(made));
    return ref;
  }

  /// How many assets are held (all types).
  std::size_t size() const { return owned_.size(); }

 private:
  void store(std::unique_ptr<Object> asset);
  static void logDuplicate(const std::string& name);

  std::vector<std::unique_ptr<Object>> owned_;
  std::multimap<std::string, Object*, std::less<>> byName_;
};

}  // namespace engine
