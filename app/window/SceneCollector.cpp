/*
 * Turns the live scene into flat draw lists and a view for one frame. Both `collect` overloads
 * take the top-level objects of the active scene, then those of the persistent one; `visit`
 * carries the world matrix down each subtree and appends an item per enabled renderer, with `look`
 * choosing its colour and its list. The overload with helpers cuts the top-level objects into
 * runs, lets each worker append to its own lists, and joins the pieces through recorded spans.
 * Both finish with `collectView` on the calling thread.
 */
#include "app/window/SceneCollector.h"

#include <algorithm>
#include <string>

#include "app/window/CollectHelpers.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/KindCache.h"

namespace app {

namespace {
/// Effect words in material names, lower case.
constexpr std::string_view kEffectWords[] = {"additive", "translucent", "bright", "glow"};

/// Whether a component is a renderer, by its dynamic type (each thread keeps its own table).
bool isRenderer(const engine::Component& c) {
  // Per thread because `visit` calls this from several workers at once when collecting in parts.
  thread_local engine::KindCache<bool> renderers;
  return renderers.of(c, [](const engine::Component& t) {
    return dynamic_cast<const engine::Renderer*>(&t) != nullptr;
  });
}
}  // namespace

bool SceneCollector::isTranslucent(const engine::Material& material) {
  if (const engine::Texture* t = material.mainTexture(); t && t->alpha() < 1) return true;
  // Compared without a lower-case copy of the name: this runs for every renderer each frame.
  const std::string_view name = material.name();
  // Folds ASCII letters only, whatever the locale. Just the name is folded, so the effect words
  // must stay lower case.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::string_view word : kEffectWords)
    for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
      // Matches at any offset, even inside a longer word: "Sunglow" matches "glow" at offset 3.
      // The outer bound keeps `at + i` inside the name and skips words longer than it.
      std::size_t i = 0;
      while (i < word.size() && lower(name[at + i]) == word[i]) ++i;
      if (i == word.size()) return true;
    }
  return false;
}

// Without a drawn material the item stays grey, opaque and at alpha 1. A material picked out by
// name alone goes to the translucent list with alpha still 1.
DrawItem SceneCollector::look(const engine::Renderer& renderer, bool& translucent) {
  DrawItem item;
  item.shape = shapeFromName(renderer.shape());
  item.colour = {0.75f, 0.75f, 0.75f};
  translucent = false;
  if (const engine::Material* m = renderer.firstDrawnMaterial()) {
    item.colour = m->colour();
    if (const engine::Texture* t = m->mainTexture()) {
      item.colour = engine::scale(item.colour, t->colour());
      item.alpha = t->alpha();
    }
    translucent = isTranslucent(*m);
  }
  return item;
}

void SceneCollector::collect(engine::Runtime& runtime, SceneFrame& frame) {
  frame.opaque.clear();
  frame.translucent.clear();
  // Must be reset here, since `visit` only ever sets it to true.
  frame.hasGround = false;
  for (engine::Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
    for (const auto& root : scene->roots()) visit(*root, Mat4::identity(), frame);
  collectView(frame);
}

void SceneCollector::collect(engine::Runtime& runtime, SceneFrame& frame, CollectHelpers& helpers,
                             Parts& parts) {
  parts.roots.clear();
  for (engine::Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
    for (const auto& root : scene->roots()) parts.roots.push_back(root.get());
  const int roots = static_cast<int>(parts.roots.size());
  // Rounds up: 17 top-level objects make (17 + 7) / 8 = 3 parts of 8, 8 and 1, and none make 0
  // parts.
  const int count = (roots + kRootsPerPart - 1) / kRootsPerPart;
  // One more than the helpers, for the calling thread, which walks parts too.
  const std::size_t workers = static_cast<std::size_t>(helpers.helpers()) + 1;
  // Storage only grows, and does so before the walk starts, because the workers hold references
  // into both vectors.
  if (parts.lists.size() < workers) parts.lists.resize(workers);
  if (parts.spans.size() < static_cast<std::size_t>(count))
    parts.spans.resize(static_cast<std::size_t>(count));
  for (std::size_t w = 0; w < workers; ++w) {
    parts.lists[w].opaque.clear();
    parts.lists[w].translucent.clear();
    parts.lists[w].hasGround = false;
  }
  // Each part walks its own run of top-level objects onto the end of its worker's lists. The
  // walk only reads the scene (local placements, flags, materials), never a transform's cached
  // world values.
  auto walk = [&parts, roots](int part, int worker) {
    // Appended to without a lock, so parts running at the same time must have different worker
    // numbers.
    SceneFrame& list = parts.lists[static_cast<std::size_t>(worker)];
    Parts::Span& span = parts.spans[static_cast<std::size_t>(part)];
    span.worker = worker;
    // Kept as offsets, not iterators, because a later part on the same worker may reallocate the
    // list.
    span.opaque = list.opaque.size();
    span.translucent = list.translucent.size();
    const int end = std::min(roots, (part + 1) * kRootsPerPart);
    for (int r = part * kRootsPerPart; r < end; ++r)
      visit(*parts.roots[static_cast<std::size_t>(r)], Mat4::identity(), list);
    span.opaqueEnd = list.opaque.size();
    span.translucentEnd = list.translucent.size();
  };
  // The join below needs every part finished by the time this returns.
  helpers.run(count, walk);

  // The parts joined in walk order: the same lists as one walk of every top-level object.
  frame.opaque.clear();
  frame.translucent.clear();
  frame.hasGround = false;
  for (int part = 0; part < count; ++part) {
    // If worker 0 took parts 0 and 2 and worker 1 took part 1, this copies from list 0, list 1,
    // then list 0 again.
    const Parts::Span& span = parts.spans[static_cast<std::size_t>(part)];
    const SceneFrame& list = parts.lists[static_cast<std::size_t>(span.worker)];
    const auto at = [](const std::vector<DrawItem>& items, std::size_t i) {
      return items.begin() + static_cast<std::ptrdiff_t>(i);
    };
    frame.opaque.insert(frame.opaque.end(), at(list.opaque, span.opaque),
                        at(list.opaque, span.opaqueEnd));
    frame.translucent.insert(frame.translucent.end(), at(list.translucent, span.translucent),
                             at(list.translucent, span.translucentEnd));
  }
  for (std::size_t w = 0; w < workers; ++w)
    frame.hasGround = frame.hasGround || parts.lists[w].hasGround;
  collectView(frame);
}

void SceneCollector::collectView(SceneFrame& frame) {
  SceneView& v = frame.view;
  // Both branches set every field, as the frame is reused and would otherwise keep values from the
  // previous one.
  if (engine::Camera* camera = engine::Camera::current()) {
    const engine::Transform& t = camera->transform();
    v.eye = t.position();
    v.view = Mat4::view(v.eye, t.rotation());
    v.fieldOfView = camera->fieldOfView();
    v.nearPlane = camera->nearClipPlane();
    v.farPlane = camera->effectiveFar();
    v.fromCamera = true;
  } else {
    v.eye = kDefaultEye;
    v.view = Mat4::view(v.eye, engine::Quat::lookRotation(engine::Vec3{} - v.eye));
    v.fieldOfView = engine::Camera::kDefaultFieldOfView;
    v.nearPlane = engine::Camera::kDefaultNear;
    v.farPlane = engine::Camera::kDefaultFar;
    v.fromCamera = false;
  }
}

// `parent` must be the world matrix of the object's parent, or identity at the top level. An
// inactive object ends the walk of its whole subtree.
void SceneCollector::visit(engine::GameObject& object, const Mat4& parent, SceneFrame& frame) {
  if (!object.activeInHierarchy()) return;
  const engine::Transform& t = object.transform();
  Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
  for (const auto& component : object.components()) {
    if (!isRenderer(*component)) continue;
    const auto* renderer = static_cast<const engine::Renderer*>(component.get());
    if (!renderer->enabled()) continue;
    bool translucent = false;
    DrawItem item = look(*renderer, translucent);
    item.model = world;
    // Any enabled plane counts, translucent ones included.
    if (item.shape == Shape::Plane) frame.hasGround = true;
    (translucent ? frame.translucent : frame.opaque).push_back(item);
  }
  for (const auto& child : object.children()) visit(*child, world, frame);
}

}  // namespace app
