#pragma once
// Reads one field value of a content file against the registered type of the field: the JSON
// kind must suit the type (an int for an int, [x, y, z] for a vector, an object of the record's
// fields for a record), references must name an object of the same plan that has the component
// the field needs, and assets must exist in the store. The result is a planned value, resolved
// into a `Value` when the objects are built. Used by `ContentLoader` once a file's objects are
// known, for component fields and prefab overrides alike.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentPlan.h"

namespace engine {

class Assets;
struct FieldInfo;
struct TypeDesc;
class TypeInfo;

/// Checks field values against their types, resolving references within one plan.
class ContentValueReader {
 public:
  /// Reads values that may name objects of `plan` and assets of `assets` (which may be null).
  ContentValueReader(const ContentPlan& plan, const Assets* assets);

  /// Reads `json` for a field of type `type` on a component of plan object `holder` (where
  /// relative references start); false with `why` ("expected int, got string \"x\"") when it
  /// does not fit.
  bool read(const ContentJson& json, const TypeDesc& type, std::size_t holder, PlanValue& out,
            std::string& why) const;

  /// [x, y] (count 2) or [x, y, z] (count 3) of finite numbers as a Vec2 or Vec3 value.
  static bool readNumbers(const ContentJson& json, std::size_t count, Value& out, std::string& why);
  /// Field `name` of a component class if content may set it; null with `why` if not.
  static const FieldInfo* settableField(const TypeInfo& type, std::string_view name,
                                        std::string& why);
  /// True when components of class `type` are behaviours (asked of a scratch instance, once per
  /// class, since the registry does not record it).
  static bool isBehaviourType(const TypeInfo& type);

 private:
  bool readValue(const ContentJson& json, const TypeDesc& type, std::size_t holder,
                 std::size_t depth, PlanValue& out, std::string& why) const;
  bool readReference(const ContentJson& json, const TypeDesc& type, std::size_t holder,
                     PlanValue& out, std::string& why) const;

  const ContentPlan& plan_;
  const Assets* assets_;
};

}  // namespace engine
