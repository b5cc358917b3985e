/*
 * Keeps the materials a renderer draws with, in one of two states told apart by `ownMade_`. While
 * it is false, drawing reads the shared handles. The first `materials()` or `material()` call
 * fills `own_` slot by slot and sets the flag; assigning shared materials empties the list and
 * resets it. `drawnMaterials()` and `firstDrawnMaterial()` follow the flag without changing it,
 * and scripts read through the former.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/TypeRegistry.h"

#include <array>
#include <utility>

#include "engine/Log.h"
#include "engine/reflect/ScriptArgs.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 5> kShapes = {"box", "sphere", "cylinder", "capsule",
                                                     "plane"};
}  // namespace

// Each material is cloned under its unchanged name, so "Rock (Instance)" does not gain a second
// suffix. Null slots are kept so that indices still match the shared list.
Renderer::OwnMaterials::OwnMaterials(const OwnMaterials& other) {
  list.reserve(other.list.size());
  for (const auto& m : other.list)
    list.push_back(m ? std::make_unique<Material>(*m, m->name()) : nullptr);
}

void Renderer::setShape(std::string_view shape) {
  for (std::string_view known : kShapes) {
    if (known == shape) {
      shape_ = std::string(shape);
      return;
    }
  }
  log("Renderer '" + name() + "': unknown shape '" + std::string(shape) + "'; drawing a box");
  shape_ = std::string(kDefaultShape);
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  out.reserve(shared_.size());
  for (const auto& m : shared_) out.push_back(m.get());
  return out;
}

void Renderer::setSharedMaterials(std::vector<Handle<Material>> materials) {
  shared_ = std::move(materials);
  // This destroys the own copies, so pointers obtained earlier from `materials()` or `material()`
  // are no longer valid.
  own_.list.clear();
  ownMade_ = false;
}

Material* Renderer::sharedMaterial() const {
  return shared_.empty() ? nullptr : shared_[0].get();
}

void Renderer::setSharedMaterial(Handle<Material> material) {
  setSharedMaterials({std::move(material)});
}

std::vector<Material*> Renderer::materials() {
  // The flag decides, not the list's size, so a renderer with no shared materials also counts as
  // done after one call.
  if (!ownMade_) {
    own_.list.clear();
    own_.list.reserve(shared_.size());
    for (std::size_t i = 0; i < shared_.size(); ++i) {
      if (Material* m = shared_[i].get()) {
        own_.list.push_back(std::make_unique<Material>(*m, m->name() + " (Instance)"));
      } else {
        log("Renderer '" + name() + "': material slot " + std::to_string(i) +
            " is empty; its own copy stays empty");
        own_.list.push_back(nullptr);
      }
    }
    ownMade_ = true;
  }
  std::vector<Material*> out;
  out.reserve(own_.list.size());
  for (const auto& m : own_.list) out.push_back(m.get());
  return out;
}

Material* Renderer::material() {
  // Called only to make sure the copies exist; the returned vector is dropped.
  materials();
  return own_.list.empty() ? nullptr : own_.list[0].get();
}

std::vector<Material*> Renderer::drawnMaterials() const {
  if (!ownMade_) return sharedMaterials();
  std::vector<Material*> out;
  out.reserve(own_.list.size());
  for (const auto& m : own_.list) out.push_back(m.get());
  return out;
}

Material* Renderer::firstDrawnMaterial() const {
  // Empty slots are skipped: {null, A} gives A, where `sharedMaterial()` would give null. Once own
  // copies are made, the shared list is not consulted, even if every copy is null.
  if (ownMade_) {
    for (const auto& m : own_.list)
      if (m) return m.get();
    return nullptr;
  }
  for (const auto& m : shared_)
    if (Material* got = m.get()) return got;
  return nullptr;
}

void Renderer::registerType(TypeBuilder<Renderer>& t) {
  t.base<Behaviour>();
  t.property("shape", &Renderer::shape, &Renderer::setShape);
  t.property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials);
  t.property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial);
  // What scenario scripts see: what is drawn (reading never makes own copies).
  t.searchedFromObject(8);
  t.scriptedEnabled();
  t.scripted("material", [](Renderer& x) {
    // Slot 0 is taken even when it is empty, so this can be null while `firstDrawnMaterial()`
    // finds a later one.
    std::vector<Material*> drawn = x.drawnMaterials();
    return drawn.empty() ? Value() : Value(static_cast<Object*>(drawn[0]));
  });
  t.scripted("materials", [](Renderer& x) {
    Value::Array items;
    for (Material* m : x.drawnMaterials()) items.emplace_back(static_cast<Object*>(m));
    return Value::array(std::move(items));
  });
  t.scripted("kind", [](Renderer& x) {
    return Value(x.kind() == RendererKind::Skinned ? "skinned" : "mesh");
  });
}

}  // namespace engine
