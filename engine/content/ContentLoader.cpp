/*
 * Checks one scene or prefab file and turns it into a `ContentPlan`, recording problems in the
 * `ContentFile` as it goes. The first pass walks the objects, adds their nodes, copies in the
 * plans of placed prefabs, and queues component fields and overrides. The second pass reads the
 * queued values, when the whole tree is in place. Checking goes on after most errors so that one
 * run reports many, but a single error means no plan is returned. The queues point into the file's
 * JSON, which must stay unchanged until the check ends.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/content/ContentValueReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

using Json = ContentJson;
using Keys = std::span<const std::string_view>;

// "prefab" is missing here because an object with that key is read as an instance and checked
// against the next list.
constexpr std::string_view kObjectKeys[] = {
    "name", "active", "tag", "layer", "position", "rotation", "scale", "components", "children"};
// An instance has no "components" or "children" of its own; it can only alter what the prefab
// contains, through "overrides".
constexpr std::string_view kInstanceKeys[] = {"prefab",   "name",     "active", "tag",      "layer",
                                              "position", "rotation", "scale",  "overrides"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};
constexpr std::string_view kOverrideKeys[] = {"path", "component", "field", "value"};

std::string keyList(Keys keys) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

// The pointer refers into `object`. A key that is present with the value null gives a non-null
// pointer, so it is still type-checked by the caller.
const Json* member(const Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string mismatch(std::string_view expected, const Json& got) {
  return fmt::format("expected {}, got {}", expected, describeJson(got));
}

// Node and component are kept as indices because both vectors can still grow in pass 1, which
// would leave pointers dangling. `fields` may be a pointer, as the JSON does not change.
struct PendingFields {
  std::size_t node;
  std::size_t component;
  const Json* fields;
};

// `instance` is the node index of the copied prefab's root. `entry` can be any JSON value; its
// shape is checked only in pass 2.
struct PendingOverride {
  std::size_t instance;
  std::string where;
  const Json* entry;
};

// Good for one file only: `finish` moves the plan out, so each check makes a new `Checker`.
class Checker {
 public:
  Checker(ContentFile& file, const ContentLoader::Links& links) : file_(file), links_(links) {}

  std::shared_ptr<const ContentPlan> scene() {
    // No message is needed, as the parse error is already recorded in the file.
    if (!file_.parsed()) return nullptr;
    const Json& doc = file_.json();
    if (!doc.is_object()) {
      file_.error("", "a scene file is an object {\"objects\": [...]}, got " + describeJson(doc));
      return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects")
        file_.error("", fmt::format("unknown key '{}' (allowed: objects)", it.key()));
    const Json* objects = member(doc, "objects");
    if (!objects) {
      file_.error("", "no \"objects\" list");
    } else if (!objects->is_array()) {
      file_.error("", "objects: " + mismatch("array", *objects));
    } else {
      std::size_t i = 0;
      // The index also counts entries that are refused, so "[3]" in a message is the real position
      // in the array.
      for (const Json& o : *objects) readObject(o, NodePlan::kNoParent, "", i++);
    }
    return finish();
  }

  std::shared_ptr<const ContentPlan> prefab() {
    if (!file_.parsed()) return nullptr;
    // The whole document is one object, which gives a prefab its single root. It may have a
    // "prefab" key itself, and is then an instance of another prefab with its own placement and
    // overrides.
    readObject(file_.json(), NodePlan::kNoParent, "", 0);
    return finish();
  }

 private:
  std::shared_ptr<const ContentPlan> finish() {
    // Waits until pass 1 is over, because an instance's root is renamed after it has been copied
    // in.
    checkSiblings();
    ContentValueReader values(plan_, links_.assets);
    // The reader is a local variable, so `values_` may be used only by the calls below.
    values_ = &values;
    for (const PendingFields& p : fields_) readFields(p);
    for (const PendingOverride& p : overrides_) readOverride(p);
    // The plan is refused only now, after all the steps have had the chance to add their messages.
    if (!file_.ok()) return nullptr;
    return std::make_shared<const ContentPlan>(std::move(plan_));
  }

  // ------------------------------------------------------------ pass 1: objects

  void checkKeys(const Json& object, Keys allowed, const std::string& where,
                 std::string_view what) {
    // Unknown keys do not stop the caller, so a misspelt key is reported together with the
    // object's other problems.
    for (auto it = object.begin(); it != object.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        file_.error(where, fmt::format("unknown key '{}' in {} (allowed: {})", it.key(), what,
                                       keyList(allowed)));
  }

  /// Reads an object's name; false (with an error) when it is missing or unusable.
  bool readName(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) {
      file_.error(where, "name: " + mismatch("string", j));
      return false;
    }
    // `out` is filled even when the name is then refused, so callers must go by the result and not
    // by the text.
    out = j.get<std::string>();
    if (out.empty() || out == "." || out == ".." || out.find('/') != std::string::npos) {
      file_.error(where, fmt::format("name '{}' is not usable in a path (it must be non-empty, "
                                     "not '.' or '..', and have no '/')",
                                     out));
      return false;
    }
    return true;
  }

  /// Room for `count` more objects `levels` below `parent`; false (with an error) when not.
  bool room(std::size_t parent, std::size_t count, std::size_t levels, const std::string& where) {
    // `levels` is how far the addition reaches below its own top object: 0 for a plain object, the
    // plan's height for a prefab. Under a parent at depth 4 the top object sits at 5, so with 2
    // levels the value compared with the limit is 7.
    std::size_t depth = parent == NodePlan::kNoParent ? 0 : plan_.nodes[parent].depth + 1;
    if (depth + levels > ContentLoader::kMaxDepth) {
      file_.error(where,
                  fmt::format("objects nested deeper than {} levels", ContentLoader::kMaxDepth));
      return false;
    }
    if (plan_.nodes.size() + count > ContentLoader::kMaxObjects) {
      // `full_` limits this message to one per file; otherwise every further object would repeat
      // it and crowd out other errors.
      if (!full_)
        file_.error(where,
                    fmt::format("more than {} objects in one file", ContentLoader::kMaxObjects));
      full_ = true;
      return false;
    }
    return true;
  }

  void readObject(const Json& j, std::size_t parent, const std::string& parentWhere,
                  std::size_t index) {
    // Until a usable name is known the object goes by its position, for example "/Canvas/[2]";
    // afterwards the path reads "/Canvas/Play".
    std::string where = fmt::format("{}/[{}]", parentWhere, index);
    if (!j.is_object()) {
      file_.error(where, "expected an object, got " + describeJson(j));
      return;
    }
    // Must come before the key check, since instances allow a different set of keys.
    if (const Json* prefab = member(j, "prefab")) {
      readInstance(j, *prefab, parent, parentWhere, where);
      return;
    }
    std::string name;
    const Json* nameJson = member(j, "name");
    bool named = false;
    if (!nameJson)
      file_.error(where, "object has no name");
    else
      named = readName(*nameJson, where, name);
    if (named) where = parentWhere + "/" + name;
    checkKeys(j, kObjectKeys, where, "an object");
    // Leaving here skips the children too, which is what bounds the recursion on a deeply nested
    // file.
    if (!room(parent, 1, 0, where)) return;
    // An unusable name keeps a placeholder so the rest of the object is still checked.
    std::size_t node = plan_.addNode(named ? name : fmt::format("[{}]", index), parent);
    // `node` is an index, so it stays valid while the children below add more nodes.
    readPlacement(j, node, where);
    if (const Json* comps = member(j, "components")) {
      if (!comps->is_array()) {
        file_.error(where, "components: " + mismatch("array", *comps));
      } else {
        std::size_t i = 0;
        for (const Json& c : *comps) readComponent(c, node, where, i++);
      }
    }
    if (const Json* children = member(j, "children")) {
      if (!children->is_array()) {
        file_.error(where, "children: " + mismatch("array", *children));
      } else {
        std::size_t i = 0;
        for (const Json& c : *children) readObject(c, node, where, i++);
      }
    }
  }

  void readInstance(const Json& j, const Json& prefabName, std::size_t parent,
                    const std::string& parentWhere, std::string where) {
    std::string name;
    const Json* nameJson = member(j, "name");
    // A bad name is reported, but the instance is still read and messages then use the prefab's
    // name.
    bool named = nameJson && readName(*nameJson, where, name);
    if (!prefabName.is_string()) {
      file_.error(where, "prefab: " + mismatch("string", prefabName));
      return;
    }
    const std::string prefab = prefabName.get<std::string>();
    where = parentWhere + "/" + (named ? name : prefab);
    checkKeys(j, kInstanceKeys, where, "a prefab instance");
    std::string why;
    // With the content library this call may check the other prefab first, which can lead to
    // further prefabs. An unset `prefab` link leaves `why` empty, and the general message below is
    // used.
    std::shared_ptr<const ContentPlan> plan = links_.prefab ? links_.prefab(prefab, why) : nullptr;
    if (!plan) {
      file_.error(where, why.empty() ? fmt::format("no prefab named '{}'", prefab) : why);
      return;
    }
    if (plan->roots.size() != 1) return;  // a checked prefab has one root
    // Room for the whole prefab is tested before copying, so a prefab is never added in part.
    if (!room(parent, plan->nodes.size(), plan->height(), where)) return;
    std::size_t root = plan_.appendCopy(*plan, parent);
    if (named) plan_.nodes[root].name = name;
    // Runs after the copy, so keys the instance gives replace the prefab's values and absent keys
    // leave them alone.
    readPlacement(j, root, where);
    if (const Json* overrides = member(j, "overrides")) {
      if (!overrides->is_array()) {
        file_.error(where, "overrides: " + mismatch("array", *overrides));
      } else {
        // Only queued here, with pointers to the entries; the values are read in pass 2.
        for (const Json& o : *overrides) overrides_.push_back({root, where, &o});
      }
    }
  }

  /// Reads [x, y, z]; false (with an error) when it is not three finite numbers.
  bool readVec3(const Json& j, const std::string& where, const char* key, Vec3& out) {
    std::string why;
    Value v;
    if (!ContentValueReader::readNumbers(j, 3, v, why)) {
      file_.error(where, fmt::format("{}: {}", key, why));
      return false;
    }
    // Reached only on success, so a bad vector leaves the earlier value in `out`.
    out = v.asVec3();
    return true;
  }

  void readPlacement(const Json& j, std::size_t node, const std::string& where) {
    // The reference holds because nothing in this method adds a node. Every key is optional, and a
    // missing or bad one leaves the field as it was.
    NodePlan& n = plan_.nodes[node];
    if (const Json* active = member(j, "active")) {
      if (active->is_boolean())
        n.active = active->get<bool>();
      else
        file_.error(where, "active: " + mismatch("bool", *active));
    }
    if (const Json* tag = member(j, "tag")) {
      if (tag->is_string() && !tag->get<std::string>().empty())
        n.tag = tag->get<std::string>();
      else
        file_.error(where, "tag: " + mismatch("a non-empty string", *tag));
    }
    if (const Json* layer = member(j, "layer")) readLayer(*layer, where, n.layer);
    if (const Json* p = member(j, "position")) readVec3(*p, where, "position", n.position);
    if (const Json* r = member(j, "rotation")) readVec3(*r, where, "rotation", n.rotation);
    if (const Json* s = member(j, "scale")) readVec3(*s, where, "scale", n.scale);
  }

  void readLayer(const Json& j, const std::string& where, int& out) {
    if (j.is_string()) {
      // Finds names set earlier in the process; the content library sets those from scenes.json
      // before it checks prefabs and scenes.
      int index = Layers::nameToLayer(j.get<std::string>());
      if (index < 0)
        file_.error(where, fmt::format("layer: no layer named '{}'", j.get<std::string>()));
      else
        out = index;
      return;
    }
    if (j.is_number_integer()) {
      // The range is tested at 64 bits, before narrowing to `int`: 4294967297 would otherwise
      // typically become 1 and pass as a layer. The two branches keep negative numbers out of the
      // unsigned comparison.
      if (j.is_number_unsigned()
              ? j.get<std::uint64_t>() < Layers::kCount
              : j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() < Layers::kCount) {
        out = j.get<int>();
        return;
      }
      file_.error(where, fmt::format("layer: index {} is not 0..{}", j.dump(), Layers::kCount - 1));
      return;
    }
    file_.error(where, "layer: " + mismatch("a layer name or index", j));
  }

  void readComponent(const Json& j, std::size_t node, const std::string& where, std::size_t i) {
    if (!j.is_object()) {
      file_.error(where,
                  fmt::format("components[{}]: expected an object, got {}", i, describeJson(j)));
      return;
    }
    const Json* typeJson = member(j, "type");
    if (!typeJson || !typeJson->is_string()) {
      file_.error(where, fmt::format("components[{}]: type: {}", i,
                                     typeJson ? mismatch("a class name", *typeJson)
                                              : std::string("missing")));
      return;
    }
    const std::string name = typeJson->get<std::string>();
    checkKeys(j, kComponentKeys, where, "component " + name);
    // The class must already be registered when the file is checked, or it is reported as unknown.
    const TypeInfo* type = TypeRegistry::get().find(name);
    if (!type) {
      file_.error(where, fmt::format("unknown class '{}'", name));
      return;
    }
    if (!type->isComponent) {
      file_.error(where, fmt::format("class '{}' is not a component", name));
      return;
    }
    if (!type->create) {
      file_.error(where, fmt::format("class '{}' cannot be made from content (it has no "
                                     "default constructor)",
                                     name));
      return;
    }
    ComponentPlan comp;
    comp.type = type;
    if (const Json* enabled = member(j, "enabled")) {
      if (!enabled->is_boolean())
        file_.error(where, name + ": enabled: " + mismatch("bool", *enabled));
      else if (!ContentValueReader::isBehaviourType(*type))
        file_.error(where, name + ": 'enabled' applies to behaviours only");
      else
        comp.enabled = enabled->get<bool>();
    }
    const Json* fields = member(j, "fields");
    if (fields && !fields->is_object()) {
      file_.error(where, name + ": fields: " + mismatch("object", *fields));
      // The component is still added without its fields, so an error here does not shift the
      // indices of later components.
      fields = nullptr;
    }
    std::vector<ComponentPlan>& list = plan_.nodes[node].components;
    // The size before the push is the index the component is about to get: with two in the list,
    // the new one is number 2.
    if (fields) fields_.push_back({node, list.size(), fields});
    list.push_back(std::move(comp));
  }

  void checkSiblings() {
    auto check = [&](const std::vector<std::size_t>& list) {
      // The set holds views into the node names, which do not change during this check. Each
      // repeat after the first is reported, so three equal names give two errors.
      std::unordered_set<std::string_view> seen;
      for (std::size_t c : list)
        if (!seen.insert(plan_.nodes[c].name).second)
          file_.error(plan_.path(c), fmt::format("two siblings named '{}' (object paths must be "
                                                 "unique)",
                                                 plan_.nodes[c].name));
    };
    // Top-level objects have no parent node to list them, so they are checked as a group of their
    // own.
    check(plan_.roots);
    for (const NodePlan& n : plan_.nodes) check(n.children);
  }

  // ------------------------------------------------------------ pass 2: values

  void readFields(const PendingFields& p) {
    const TypeInfo& type = *plan_.nodes[p.node].components[p.component].type;
    const std::string where = plan_.path(p.node);
    // Fields are gathered in the file's order, which the plan keeps because one setter may depend
    // on another.
    std::vector<FieldPlan> out;
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      std::string why;
      const FieldInfo* f = ContentValueReader::settableField(type, it.key(), why);
      PlanValue value;
      if (f && values_->read(*it, f->type, p.node, value, why)) {
        out.push_back({it.key(), std::move(value)});
      } else {
        // If the field was found, `why` speaks only of the value and needs the field's name in
        // front; otherwise it comes from `settableField` and is used as it is.
        if (f) why = fmt::format("field '{}': {}", it.key(), why);
        file_.error(where, type.name + ": " + why);
      }
    }
    plan_.nodes[p.node].components[p.component].fields = std::move(out);
  }

  void readOverride(const PendingOverride& p) {
    const Json& o = *p.entry;
    if (!o.is_object()) {
      file_.error(p.where, "override: expected an object, got " + describeJson(o));
      return;
    }
    checkKeys(o, kOverrideKeys, p.where, "an override");
    const Json* path = member(o, "path");
    const Json* component = member(o, "component");
    const Json* field = member(o, "field");
    const Json* value = member(o, "value");
    // "value" only has to be present; its type is checked later against the field it is meant for.
    if (!path || !path->is_string() || !component || !component->is_string() || !field ||
        !field->is_string() || !value) {
      file_.error(p.where,
                  "override: needs \"path\", \"component\" and \"field\" (strings) and "
                  "\"value\"");
      return;
    }
    const std::string rel = path->get<std::string>();
    std::size_t target = plan_.findRelative(p.instance, rel);
    // A path that leads to an object outside the instance is treated like one that finds nothing,
    // so an override cannot change the rest of the scene.
    if (target != ContentPlan::kNotFound && !within(target, p.instance))
      target = ContentPlan::kNotFound;
    if (target == ContentPlan::kNotFound) {
      file_.error(p.where, fmt::format("override: no object '{}' in the prefab instance", rel));
      return;
    }
    const std::string where = plan_.path(target);
    const std::string className = component->get<std::string>();
    const TypeInfo* type = TypeRegistry::get().find(className);
    if (!type || !type->isComponent) {
      file_.error(where, fmt::format("override: unknown component class '{}'", className));
      return;
    }
    std::vector<ComponentPlan>& comps = plan_.nodes[target].components;
    // Takes the first component whose class passes `isA`, so an override may name a base class;
    // with several matches the later ones are out of reach.
    auto comp = std::find_if(comps.begin(), comps.end(),
                             [&](const ComponentPlan& c) { return c.type->isA(*type); });
    if (comp == comps.end()) {
      file_.error(where, fmt::format("override: the object has no {}", className));
      return;
    }
    const std::string fieldName = field->get<std::string>();
    std::string why;
    // Looked up on the component's actual class rather than the named one, so fields of a derived
    // class can be set too.
    const FieldInfo* f = ContentValueReader::settableField(*comp->type, fieldName, why);
    PlanValue planned;
    if (!f || !values_->read(*value, f->type, target, planned, why)) {
      if (f) why = fmt::format("field '{}': {}", fieldName, why);
      file_.error(where, fmt::format("{}: override: {}", className, why));
      return;
    }
    // A field the prefab already sets keeps its place in the order and only its value changes; a
    // new one goes at the end. Overrides run in file order, so the last one for a field wins.
    auto existing = std::find_if(comp->fields.begin(), comp->fields.end(),
                                 [&](const FieldPlan& fp) { return fp.name == fieldName; });
    if (existing != comp->fields.end())
      existing->value = std::move(planned);
    else
      comp->fields.push_back({fieldName, std::move(planned)});
  }

  // Climbs from `node` through its parents, counting `root` itself as inside. The loop ends at the
  // top because `kNoParent` is not a valid index.
  bool within(std::size_t node, std::size_t root) const {
    for (std::size_t at = node; at < plan_.nodes.size(); at = plan_.nodes[at].parent)
      if (at == root) return true;
    return false;
  }

  // Borrowed from the caller, as is `links_`; both must outlive the check.
  ContentFile& file_;
  const ContentLoader::Links& links_;
  ContentPlan plan_;
  // Set once the object limit has been hit.
  bool full_ = false;
  // Null during pass 1; `finish` sets it just before the queued values are read.
  const ContentValueReader* values_ = nullptr;
  std::vector<PendingFields> fields_;
  std::vector<PendingOverride> overrides_;
};

}  // namespace

std::shared_ptr<const ContentPlan> ContentLoader::checkScene(ContentFile& file,
                                                             const Links& links) {
  // The temporary lives until the end of this statement, and the returned plan has shared
  // ownership of its own, so the queues and their JSON pointers are simply dropped.
  return Checker(file, links).scene();
}

std::shared_ptr<const ContentPlan> ContentLoader::checkPrefab(ContentFile& file,
                                                              const Links& links) {
  return Checker(file, links).prefab();
}

}  // namespace engine
