#pragma once
// Checks scene and prefab files into plans. A file is read in two passes over its JSON: first
// its objects, names, components and placement (prefab instances expanded), then every field
// value against the registered field's type, with references resolved against the whole file.
// Every problem is recorded in the `ContentFile` with the object path, the class and the field;
// a file with any problem gives no plan, so content is never half-built. Called by
// `ContentLibrary` (which owns the files, the prefabs and the asset store) and by the fuzz target.
//
// Register every component and record class before checking: plans keep pointers to the
// registry's class descriptions, and field types are read from the registry.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentPlan.h"

namespace engine {

class Assets;

/// Turns scene and prefab JSON into checked plans.
class ContentLoader {
 public:
  /// Objects a file may hold, prefab instances included.
  static constexpr std::size_t kMaxObjects = 20000;
  /// Deepest nesting of objects below the top level, prefab instances included.
  static constexpr std::size_t kMaxDepth = 64;
  /// Deepest nesting of arrays and records within one field value.
  static constexpr std::size_t kMaxValueDepth = 32;

  /// What a file may refer to outside itself.
  struct Links {
    /// The store that `{"asset": name}` values are looked up in (null: no assets).
    const Assets* assets = nullptr;
    /// The checked plan of a prefab by name; null with `why` set when there is none to use.
    std::function<std::shared_ptr<const ContentPlan>(std::string_view name, std::string& why)>
        prefab;
  };

  /// Checks a scene file `{"objects": [OBJECT, ...]}`; null when it has errors.
  static std::shared_ptr<const ContentPlan> checkScene(ContentFile& file, const Links& links);
  /// Checks a prefab file (one OBJECT); null when it has errors.
  static std::shared_ptr<const ContentPlan> checkPrefab(ContentFile& file, const Links& links);
};

}  // namespace engine
