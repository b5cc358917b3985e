#pragma once
// Every attached component of a runtime, and lists of them by kind ("every component that is a
// T"), so that a scene-wide find looks at the components of its kind instead of walking every
// object. A kind is made the first time it is asked for and kept up to date from then on: a
// component joins the kinds it belongs to when it is attached and leaves them when it goes.
// The lists hold components of every scene the runtime has (loaded, being loaded, clones not yet
// placed); the finds in `Runtime` keep those of the loaded scenes and put them in hierarchy
// order.

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
 public:
  /// Whether a component is of a kind.
  using Matcher = bool (*)(const Component&);
  /// How many kinds are indexed; finds for more kinds than this walk the scene instead.
  static constexpr int kMaxKinds = 64;

  ComponentIndex() = default;
  ~ComponentIndex();
  ComponentIndex(const ComponentIndex&) = delete;
  ComponentIndex& operator=(const ComponentIndex&) = delete;

  /// A component was attached to an object.
  void add(Component& component);
  /// A component goes (its destructor tells the index).
  void remove(Component& component);

  /// The components of kind `kind` (an id from `kindId`), made on first use; null when `kind`
  /// is past `kMaxKinds`.
  const std::vector<Component*>* members(int kind, Matcher matches);

  /// A process-wide id per kind, in the order kinds are first asked for.
  template <class T>
  static int kindId() {
    static const int id = nextKindId();
    return id;
  }

 private:
  struct Kind {
    bool made = false;
    std::vector<Component*> members;
    std::unordered_map<const Component*, std::uint32_t> slots;
  };
  static int nextKindId();
  std::uint64_t kindsOf(const Component& component);
  void join(Component& component, int kind);

  std::vector<Component*> all_;
  std::vector<Kind> kinds_;
  std::vector<Matcher> matchers_;
  /// Which made kinds a component's type belongs to, by its dynamic type.
  std::unordered_map<std::type_index, std::uint64_t> kindsOfType_;
};

}  // namespace engine
