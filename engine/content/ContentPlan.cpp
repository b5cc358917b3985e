/*
 * Builds and searches the flat object list of a plan, where parents, children and object
 * references are indices into `nodes`. Objects are appended at the end, so indices already handed
 * out stay good as the list grows. Adding an object sets its parent index, its parent's child list
 * and its depth together, and the path lookups walk those links by name. Indices inside field
 * values are moved when a prefab is copied in, and exchanged for built objects by `resolve`.
 */
#include "engine/content/ContentPlan.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

bool PlanValue::refersToObjects() const {
  if (kind == Kind::Object) return true;
  return std::any_of(items.begin(), items.end(),
                     [](const PlanValue& v) { return v.refersToObjects(); });
}

void PlanValue::shift(std::size_t offset) {
  if (kind == Kind::Object) node += offset;
  for (PlanValue& v : items) v.shift(offset);
}

Value PlanValue::resolve(const std::vector<Handle<GameObject>>& objects) const {
  switch (kind) {
    case Kind::Literal:
      return literal;
    case Kind::Object:
      // An index beyond `objects` gives an empty value instead of reading past the end.
      return node < objects.size() ? Value(static_cast<Object*>(objects[node].get())) : Value();
    case Kind::Array: {
      Value::Array out;
      out.reserve(items.size());
      for (const PlanValue& v : items) out.push_back(v.resolve(objects));
      return Value::array(std::move(out));
    }
    case Kind::Record: {
      Value::Record out;
      out.reserve(items.size());
      for (std::size_t i = 0; i < items.size() && i < names.size(); ++i)
        out.push_back({names[i], items[i].resolve(objects)});
      return Value::record(std::move(out));
    }
  }
  return {};
}

// `parent` must already be in the list: its depth is read here, and this order is what keeps
// parents before children.
std::size_t ContentPlan::addNode(std::string name, std::size_t parent) {
  std::size_t index = nodes.size();
  NodePlan node;
  node.name = std::move(name);
  node.parent = parent;
  if (parent == NodePlan::kNoParent) {
    roots.push_back(index);
  } else {
    node.depth = nodes[parent].depth + 1;
    nodes[parent].children.push_back(index);
  }
  nodes.push_back(std::move(node));
  return index;
}

// Say the plan has 5 objects and a prefab of a root and one child goes under node 2, which has
// depth 1. The copies land at 5 and 6: the root gets parent 2 and depth 2, its child parent 0 + 5
// and depth 3. References inside the prefab move by the same 5, so they name the copies.
std::size_t ContentPlan::appendCopy(const ContentPlan& prefab, std::size_t parent) {
  const std::size_t offset = nodes.size();
  const std::size_t base = parent == NodePlan::kNoParent ? 0 : nodes[parent].depth + 1;
  nodes.reserve(nodes.size() + prefab.nodes.size());
  for (const NodePlan& source : prefab.nodes) {
    NodePlan copy = source;
    copy.depth = base + source.depth;
    copy.parent = source.parent == NodePlan::kNoParent ? parent : source.parent + offset;
    for (std::size_t& c : copy.children) c += offset;
    for (ComponentPlan& comp : copy.components)
      for (FieldPlan& f : comp.fields) f.value.shift(offset);
    nodes.push_back(std::move(copy));
  }
  const std::size_t root = prefab.roots.empty() ? offset : prefab.roots.front() + offset;
  if (parent == NodePlan::kNoParent)
    roots.push_back(root);
  else
    nodes[parent].children.push_back(root);
  return root;
}

std::size_t ContentPlan::height() const {
  std::size_t h = 0;
  for (const NodePlan& n : nodes) h = std::max(h, n.depth);
  return h;
}

std::string ContentPlan::path(std::size_t node) const {
  std::string out;
  // `kNoParent` is the largest size_t, so stepping past a top-level object ends the loop; an
  // unknown index gives "" the same way.
  for (std::size_t at = node; at < nodes.size(); at = nodes[at].parent)
    out.insert(0, "/" + nodes[at].name);
  return out;
}

std::size_t ContentPlan::child(std::size_t parent, std::string_view name) const {
  const std::vector<std::size_t>& list =
      parent == NodePlan::kNoParent ? roots : nodes[parent].children;
  // Among siblings of the same name, the first in the list wins.
  for (std::size_t c : list)
    if (nodes[c].name == name) return c;
  return kNotFound;
}

std::size_t ContentPlan::findAbsolute(std::string_view path) const {
  if (path.empty() || path.front() != '/') return kNotFound;
  path.remove_prefix(1);
  auto slash = path.find('/');
  std::size_t top = child(NodePlan::kNoParent, path.substr(0, slash));
  if (top == kNotFound || slash == std::string_view::npos) return top;
  std::string_view rest = path.substr(slash + 1);
  // "/A/" is not a path: every segment must name an object.
  if (rest.empty()) return kNotFound;
  return findRelative(top, rest);
}

std::size_t ContentPlan::findRelative(std::size_t from, std::string_view path) const {
  std::size_t at = from;
  if (path.empty() || path == ".") return at;
  while (true) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // An empty segment, as in "A//B" or after the slash of "A/", names no object.
    if (part.empty()) return kNotFound;
    if (part == "..") {
      // Going above the top level fails, so one top-level object reaches another only by an
      // absolute path. Without this check `child` would get `kNoParent` and search the roots.
      if (at >= nodes.size() || nodes[at].parent == NodePlan::kNoParent) return kNotFound;
      at = nodes[at].parent;
    } else if (part != ".") {
      at = child(at, part);
      if (at == kNotFound) return kNotFound;
    }
    if (slash == std::string_view::npos) return at;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace engine
