#pragma once
// A per-frame collector's memory of what each component type is: the walks that read the loaded
// scenes every drawn frame (UI elements, the 3D pass's draw list, the gameplay overlays) test
// every component of every live object against a few classes, and a failed `dynamic_cast` walks
// the whole class chain comparing type names. The answer only depends on the component's dynamic
// type, so it is worked out once per type (by the caller's `classify`) and then looked up by the
// address of the type's `std::type_info`. A type met through two `type_info` objects simply gets
// two entries. The table is fixed in size and never allocates; once it is full, further types
// are classified afresh each time. Neighbouring components are often of one type, so the last
// answer is tried first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/Component.h"

namespace engine {

/// What `classify` said about each component type, looked up by dynamic type.
template <class Kind, std::size_t Slots = 128>
class KindCache {
 public:
  /// The kind of `component`'s dynamic type, from `classify(component)` the first time.
  template <class Classify>
  Kind of(const Component& component, Classify&& classify) {
    const std::type_info* type = &typeid(component);
    if (type == last_.type) return last_.kind;
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
    for (std::size_t probe = 0; probe < Slots; ++probe, at = (at + 1) % Slots) {
      Entry& e = slots_[at];
      if (e.type == type) {
        last_ = e;
        return e.kind;
      }
      if (!e.type) {
        e = {type, classify(component)};
        last_ = e;
        return e.kind;
      }
    }
    return classify(component);
  }

 private:
  struct Entry {
    const std::type_info* type = nullptr;
    Kind kind{};
  };
  std::array<Entry, Slots> slots_{};
  Entry last_;
};

}  // namespace engine
