#pragma once
// The checked form of one scene or prefab file: its objects in a flat list (parents before
// children), their components and the field values to set, with references to other objects of
// the file kept as indices until the objects exist. The content loader makes plans and refuses
// files with errors, so a plan always builds; `ContentBuilder` turns one into scene objects.
// Prefab instances are expanded into the plan of the file that places them.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/reflect/Value.h"

namespace engine {

class GameObject;
class TypeInfo;

/// A field value from content: a ready `Value`, or one naming objects of the plan.
struct PlanValue {
  enum class Kind { Literal, Object, Array, Record };
  Kind kind = Kind::Literal;
  /// Literal: the value itself (assets are held as handles).
  Value literal;
  /// Object: index of the referenced object in the plan.
  std::size_t node = 0;
  /// Array items, or record entry values (named by `names`).
  std::vector<PlanValue> items;
  std::vector<std::string> names;

  /// True when the value names objects of the plan (it is set after all objects are built).
  bool refersToObjects() const;
  /// Adds `offset` to every object index (for a prefab copied into another plan).
  void shift(std::size_t offset);
  /// The value with object indices replaced by the built objects.
  Value resolve(const std::vector<Handle<GameObject>>& objects) const;
};

/// One field setting of a component.
struct FieldPlan {
  std::string name;
  PlanValue value;
};

/// One component of an object: its registered class, enabled flag and field settings.
struct ComponentPlan {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldPlan> fields;
};

/// One object of a plan.
struct NodePlan {
  static constexpr std::size_t kNoParent = std::numeric_limits<std::size_t>::max();
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};
  /// Euler angles in degrees.
  Vec3 rotation{};
  Vec3 scale{1, 1, 1};
  std::size_t parent = kNoParent;
  /// Depth below the top level (top-level objects have 0).
  std::size_t depth = 0;
  std::vector<std::size_t> children;
  std::vector<ComponentPlan> components;
};

/// The checked objects of one scene or prefab file.
class ContentPlan {
 public:
  static constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

  /// Objects, parents before children.
  std::vector<NodePlan> nodes;
  /// Top-level objects in file order (a prefab has exactly one).
  std::vector<std::size_t> roots;

  /// Appends an object under `parent` (or at the top level) and returns its index.
  std::size_t addNode(std::string name, std::size_t parent);
  /// Copies all objects of `prefab` (one root) under `parent`; returns the copy of its root.
  std::size_t appendCopy(const ContentPlan& prefab, std::size_t parent);
  /// Greatest depth of any object (0 for a plan with only top-level objects).
  std::size_t height() const;

  /// "/Root/Child" of an object, as messages and absolute references write it.
  std::string path(std::size_t node) const;
  /// Object at an absolute path "/Root/Child", or kNotFound.
  std::size_t findAbsolute(std::string_view path) const;
  /// Object at a path relative to `from` ("Child/Grandchild", ".." for the parent, "." or ""
  /// for `from` itself), or kNotFound.
  std::size_t findRelative(std::size_t from, std::string_view path) const;
  /// Direct child of `parent` (kNoParent: top level) named `name`, or kNotFound.
  std::size_t child(std::size_t parent, std::string_view name) const;
};

}  // namespace engine
