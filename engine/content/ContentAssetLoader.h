#pragma once
// Checks asset files (`content/assets/*.json`: textures, sprites, materials, audio clips and
// animator controllers) and adds their assets to an `Assets` store. Names are shared across all
// asset files, so a material may use a texture of another file; a file with any problem adds
// none of its assets, and what refers to them reports them as unknown. Called by
// `ContentLibrary::open` before prefabs and scenes are checked, so their asset references can be
// looked up. Also says which registered classes are assets, for the scene loader (the asset
// classes must be registered, as `registerEngineTypes` does, before the components whose fields
// refer to them: a field's type takes the referenced class's name when the field registers).

#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ContentFile.h"

namespace engine {

class Assets;
class Object;

/// Reads asset files into an asset store, and knows the asset classes.
class ContentAssetLoader {
 public:
  /// True when `type` is one of the asset classes.
  static bool isAssetType(std::type_index type);
  /// The asset of class `type` named `name` in `assets`, or null.
  static Object* find(const Assets& assets, std::type_index type, std::string_view name);

  /// Checks `files` together and adds the assets of every file without problems to `assets`.
  static void load(const std::vector<ContentFile*>& files, Assets& assets);
};

}  // namespace engine
