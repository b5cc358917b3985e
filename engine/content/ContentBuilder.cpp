/*
 * Turns plan nodes into live scene objects in separate steps that share two tables indexed by plan
 * node: `objects_` and `components_`. `buildTree` creates a subtree, fills the tables and sets
 * plain fields; `setReferenceFields` later uses the tables to set fields that point at other
 * objects; `activate` comes last.
 */
#include "engine/content/ContentBuilder.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// The tables are sized through `plan_` because the parameter has been moved from, so `plan_` must
// stay declared before them.
ContentBuilder::ContentBuilder(std::shared_ptr<const ContentPlan> plan)
    : plan_(std::move(plan)), objects_(plan_->nodes.size()), components_(plan_->nodes.size()) {}

GameObject& ContentBuilder::buildTree(std::size_t node, Scene& scene, GameObject* parent) {
  const NodePlan& n = plan_->nodes[node];
  GameObject& obj = scene.createObject(n.name, parent);
  // Off before anything is attached: in a live scene nothing below runs a hook.
  obj.setActive(false);
  obj.setTag(n.tag);
  obj.setLayer(n.layer);
  obj.transform().setLocalPosition(n.position);
  obj.transform().setLocalEulerAngles(n.rotation);
  obj.transform().setLocalScale(n.scale);
  objects_[node] = &obj;
  std::vector<Handle<Component>>& made = components_[node];
  made.clear();
  for (const ComponentPlan& c : n.components) {
    std::unique_ptr<Component> component = c.type->create ? c.type->create() : nullptr;
    if (!component) {
      log("content: " + c.type->name + " on " + obj.path() + " could not be made");
      // The empty handle keeps `made[i]` matched to `n.components[i]`. If B of A, B, C cannot be
      // made, C still gets its own fields.
      made.emplace_back();
      continue;
    }
    Component& ref = obj.addComponent(std::move(component));
    if (!c.enabled)
      if (Behaviour* b = ref.asBehaviour()) b->setEnabled(false);
    made.emplace_back(&ref);
  }
  // Fields naming objects wait, since their targets may not be built yet.
  setFields(node, false);
  for (std::size_t child : n.children) {
    GameObject& c = buildTree(child, scene, &obj);
    // The parent is off, so this only sets the flag.
    c.setActive(plan_->nodes[child].active);
  }
  return obj;
}

void ContentBuilder::setReferenceFields() {
  for (std::size_t node = 0; node < plan_->nodes.size(); ++node) setFields(node, true);
}

void ContentBuilder::activate(std::size_t node) {
  if (GameObject* obj = objects_[node].get()) obj->setActive(plan_->nodes[node].active);
}

void ContentBuilder::setFields(std::size_t node, bool references) {
  const NodePlan& n = plan_->nodes[node];
  const std::vector<Handle<Component>>& made = components_[node];
  // The `made.size()` bound also skips nodes that were not built, whose list is empty.
  for (std::size_t i = 0; i < n.components.size() && i < made.size(); ++i) {
    Component* component = made[i].get();
    if (!component) continue;
    const ComponentPlan& c = n.components[i];
    for (const FieldPlan& f : c.fields) {
      // Splits the fields between the two passes, so one field is not set by both.
      if (f.value.refersToObjects() != references) continue;
      const FieldInfo* field = c.type->field(f.name);
      Status s = field ? field->set(component, f.value.resolve(objects_))
                       : Status::fail("the field is no longer registered");
      if (!s.ok())
        log("content: " + component->gameObject().path() + ": " + c.type->name + ": field '" +
            f.name + "': " + s.error);
    }
  }
}

}  // namespace engine
