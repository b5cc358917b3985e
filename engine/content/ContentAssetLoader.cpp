/*
 * Turns parsed asset files into engine assets in two stages, so that a refused file leaves nothing
 * in the store. First `readFile` walks a file's JSON through `ContentEntry` and fills a
 * `FileAssets` holding area, while problems are recorded in the `ContentFile` itself. Then `load`
 * compares the files with each other and with the store, and moves over the assets of those whose
 * `ok()` still holds. That `ok()` is the shared gate: an error recorded by one check takes the
 * file out of the steps after it. Textures are stored first, because sprites and materials are
 * linked to them by lookup.
 */
#include "engine/content/ContentAssetLoader.h"

#include <climits>
#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentEntry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using Json = ContentJson;

// A texture named by a sprite or material, kept as text because the texture may be in a file not
// read yet. `where` is a copy, since the entry it came from is gone when the name is checked.
struct TextureRef {
  std::string texture;
  std::string where;
};

/// The assets of one file, made but not yet in the store.
struct FileAssets {
  // Not owned; `load` sets it before `readFile` uses it.
  ContentFile* file = nullptr;
  bool good = true;
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<std::unique_ptr<Sprite>> sprites;
  // Parallel to `sprites`: element i names the texture of `sprites[i]`, empty for none.
  // `materialTextures` pairs with `materials` in the same way.
  std::vector<TextureRef> spriteTextures;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<TextureRef> materialTextures;
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<std::unique_ptr<AnimatorController>> controllers;
};

// Compares `text` with `toString` of the candidates, so spelling and case must match exactly. When
// none matches, `out` keeps the value the caller gave it.
template <class E>
bool parseEnum(const std::string& text, std::initializer_list<E> all, E& out) {
  for (E e : all)
    if (toString(e) == text) {
      out = e;
      return true;
    }
  return false;
}

// Fills a local state and moves it into `layer` last. A bad member is reported and reading goes
// on, so one run can show several problems of the same state.
void readState(ContentEntry& e, AnimatorLayer& layer) {
  AnimatorState state;
  state.name = e.string("name", true);
  e.each("tags", [&](const Json& t, std::size_t i) {
    if (t.is_string())
      state.tags.push_back(t.get<std::string>());
    else
      e.fail("tags", fmt::format("element {}: expected string, got {}", i, describeJson(t)));
  });
  state.length = static_cast<float>(e.number("length", 1, 0, 1e6));
  state.speed = static_cast<float>(e.number("speed", 1, -1e6, 1e6));
  state.loop = e.boolean("loop", false);
  e.each("events", [&](const Json& j, std::size_t i) {
    // The label is built from the parent's, so a message gives the whole path, such as
    // "animatorControllers[0] 'Hero': layers[1]: states[2]: events[0]".
    ContentEntry ev(e.file(), fmt::format("{}: events[{}]", e.where(), i), j,
                    {"time", "operation", "argument"});
    AnimationEvent event;
    event.time = static_cast<float>(ev.number("time", 0, 0, 1e6));
    event.operation = ev.string("operation", true);
    // The JSON type picks the argument's type: 3 is stored as an int, 3.0 as a float and "3" as a
    // string. An integer outside the int range, such as 3000000000, is an error and does not
    // become a float. Null counts as not given.
    if (const Json* arg = ev.get("argument")) {
      if (arg->is_number_integer())
        event.argument = ev.integer("argument", 0, INT_MIN, INT_MAX);
      else if (arg->is_number_float())
        event.argument = static_cast<float>(ev.number("argument", 0));
      else if (arg->is_string())
        event.argument = arg->get<std::string>();
      else if (!arg->is_null())
        ev.fail("argument", "expected an int, float or string, got " + describeJson(*arg));
    }
    state.events.push_back(std::move(event));
  });
  layer.addState(std::move(state));
}

void readTransition(ContentEntry& e, AnimatorLayer& layer) {
  AnimatorTransition t;
  t.fromAnyState = e.boolean("anyState", false);
  // `anyState` has to be read first, because it decides whether `from` may be left out:
  // {"anyState": true, "to": "Hit"} is accepted, while the same entry without `anyState` reports
  // `from` as missing.
  t.from = e.string("from", !t.fromAnyState);
  t.to = e.string("to", true);
  t.hasExitTime = e.boolean("hasExitTime", false);
  t.exitTime = static_cast<float>(e.number("exitTime", 1, 0, 1e6));
  t.duration = static_cast<float>(e.number("duration", 0, 0, 1e6));
  t.canTransitionToSelf = e.boolean("canTransitionToSelf", false);
  e.each("conditions", [&](const Json& j, std::size_t i) {
    ContentEntry c(e.file(), fmt::format("{}: conditions[{}]", e.where(), i), j,
                   {"param", "mode", "threshold"});
    AnimatorCondition cond;
    cond.param = c.string("param", true);
    std::string mode = c.string("mode", true);
    using M = AnimatorConditionMode;
    // An empty mode was already reported by `string`, so it gets no second message here.
    if (!mode.empty() &&
        !parseEnum(mode, {M::If, M::IfNot, M::Greater, M::Less, M::Equals, M::NotEqual}, cond.mode))
      c.fail("mode",
             fmt::format("unknown mode '{}' (If, IfNot, Greater, Less, Equals, NotEqual)", mode));
    cond.threshold = static_cast<float>(c.number("threshold", 0, -1e30, 1e30));
    t.conditions.push_back(std::move(cond));
  });
  layer.addTransition(std::move(t));
}

// Reads the parameters, then the layers with their states and transitions. `each` runs its
// callback at once, so capturing locals by reference is fine, and the reference from `addLayer` is
// used just until that layer is read, before the next one is added.
std::unique_ptr<AnimatorController> readController(ContentEntry& e) {
  auto controller = std::make_unique<AnimatorController>(e.string("name", true));
  e.each("parameters", [&](const Json& j, std::size_t i) {
    ContentEntry p(e.file(), fmt::format("{}: parameters[{}]", e.where(), i), j,
                   {"name", "type", "default"});
    std::string name = p.string("name", true);
    std::string type = p.string("type", true);
    using K = AnimatorParamKind;
    K kind = K::Int;
    if (!type.empty() && !parseEnum(type, {K::Int, K::Float, K::Bool, K::Trigger}, kind))
      p.fail("type", fmt::format("unknown type '{}' (Int, Float, Bool, Trigger)", type));
    // Defaults are handed over as a double whatever the kind: true becomes 1, false becomes 0, and
    // an absent default gives 0.
    double def = 0;
    if (const Json* d = p.get("default"); d && d->is_boolean())
      def = d->get<bool>() ? 1 : 0;
    else
      def = p.number("default", 0);
    controller->addParameter(std::move(name), kind, def);
  });
  e.each("layers", [&](const Json& j, std::size_t i) {
    ContentEntry l(e.file(), fmt::format("{}: layers[{}]", e.where(), i), j,
                   {"name", "weight", "defaultState", "states", "transitions"});
    std::string name = l.string("name", true);
    float weight = static_cast<float>(l.number("weight", 1, 0, 1));
    AnimatorLayer& layer = controller->addLayer(name, weight);
    layer.defaultState = l.string("defaultState", false);
    l.each("states", [&](const Json& s, std::size_t k) {
      ContentEntry se(e.file(), fmt::format("{}: states[{}]", l.where(), k), s,
                      {"name", "tags", "length", "speed", "loop", "events"});
      readState(se, layer);
    });
    l.each("transitions", [&](const Json& t, std::size_t k) {
      ContentEntry te(e.file(), fmt::format("{}: transitions[{}]", l.where(), k), t,
                      {"from", "anyState", "to", "conditions", "hasExitTime", "exitTime",
                       "duration", "canTransitionToSelf"});
      readTransition(te, layer);
    });
  });
  return controller;
}

/// Reads one file's entries into `out`; problems go to its file.
void readFile(FileAssets& out) {
  ContentFile& file = *out.file;
  // The parse failure was recorded when the file was made and its JSON is null, so going on would
  // add a misleading "expected an object" message.
  if (!file.parsed()) return;
  const Json& doc = file.json();
  ContentEntry top(file, "", doc,
                   {"textures", "sprites", "materials", "audioClips", "animatorControllers"});
  // Stops at a document that is not an object or has an unknown top-level key, before any entry is
  // read.
  if (!top.ok()) return;
  top.each("textures", [&](const Json& j, std::size_t i) {
    ContentEntry e(file, fmt::format("textures[{}]", i), j, {"name", "width", "height", "color"});
    std::string name = e.string("name", true);
    // Called after the name is read, so a problem with the name itself is reported by index, and
    // later ones as "textures[0] 'Skin1'".
    e.named(name);
    auto t = std::make_unique<Texture>(name, e.integer("width", 0, 0, INT_MAX),
                                       e.integer("height", 0, 0, INT_MAX));
    Vec3 rgb;
    float alpha = 1;
    // False both for an absent colour and for a bad one, which is also reported; the texture then
    // keeps the colour it was constructed with. With three parts, alpha is set to 1.
    if (e.colour("color", true, rgb, alpha)) {
      t->setColour(rgb);
      t->setAlpha(alpha);
    }
    out.textures.push_back(std::move(t));
  });
  top.each("sprites", [&](const Json& j, std::size_t i) {
    ContentEntry e(file, fmt::format("sprites[{}]", i), j, {"name", "texture"});
    std::string name = e.string("name", true);
    e.named(name);
    out.sprites.push_back(std::make_unique<Sprite>(name));
    // Pushed together with the sprite to keep the two lists in step, even when no texture is
    // named.
    out.spriteTextures.push_back({e.string("texture", false), e.where()});
  });
  top.each("materials", [&](const Json& j, std::size_t i) {
    ContentEntry e(file, fmt::format("materials[{}]", i), j, {"name", "mainTexture", "color"});
    std::string name = e.string("name", true);
    e.named(name);
    auto m = std::make_unique<Material>(name);
    Vec3 rgb;
    float alpha = 1;
    // Four-part colours are refused for materials, so `alpha` is here just to satisfy the call.
    if (e.colour("color", false, rgb, alpha)) m->setColour(rgb);
    out.materials.push_back(std::move(m));
    out.materialTextures.push_back({e.string("mainTexture", false), e.where()});
  });
  top.each("audioClips", [&](const Json& j, std::size_t i) {
    ContentEntry e(file, fmt::format("audioClips[{}]", i), j, {"name", "length"});
    std::string name = e.string("name", true);
    e.named(name);
    out.clips.push_back(
        std::make_unique<AudioClip>(name, static_cast<float>(e.number("length", 0, 0, 1e6))));
  });
  top.each("animatorControllers", [&](const Json& j, std::size_t i) {
    ContentEntry e(file, fmt::format("animatorControllers[{}]", i), j,
                   {"name", "parameters", "layers"});
    std::string name = e.string("name", true);
    e.named(name);
    // Nested entries keep their own ok flag, so `e.ok()` would miss a bad state or condition. The
    // file's error list is shared by them, hence the comparison of its size.
    const std::size_t before = file.errors().size();
    auto controller = readController(e);
    // The controller's own checks only mean something once its parts have been read.
    if (file.errors().size() == before)
      for (const std::string& problem : controller->check()) file.error(e.where(), problem);
    out.controllers.push_back(std::move(controller));
  });
}

/// Records a second asset of the same class and name as an error of the file declaring it.
template <class T>
void checkDuplicates(std::vector<FileAssets>& files, const Assets& assets, const char* kind,
                     std::vector<std::unique_ptr<T>> FileAssets::*list) {
  // The first file in list order to declare a name is remembered, and a later declaration gets the
  // error, also within one file. Files with a missing name are skipped below, so no empty names
  // are compared.
  std::map<std::string, std::string, std::less<>> seen;  // name -> file declaring it
  for (FileAssets& f : files) {
    if (!f.file->ok()) continue;
    for (const auto& a : f.*list) {
      auto it = seen.find(a->name());
      if (it != seen.end()) {
        f.file->error(fmt::format("{} '{}'", kind, a->name()),
                      fmt::format("declared again (first in {})", it->second));
      } else if (assets.find<T>(a->name())) {
        f.file->error(fmt::format("{} '{}'", kind, a->name()), "the asset store already has one");
      } else {
        seen.emplace(a->name(), f.file->label());
      }
    }
  }
}

}  // namespace

// Matches the exact class, not classes derived from it. Keep the list in step with `find`, which
// returns null for a class it does not know.
bool ContentAssetLoader::isAssetType(std::type_index type) {
  return type == typeid(Texture) || type == typeid(Sprite) || type == typeid(Material) ||
         type == typeid(AudioClip) || type == typeid(AnimatorController);
}

Object* ContentAssetLoader::find(const Assets& assets, std::type_index type,
                                 std::string_view name) {
  if (type == typeid(Texture)) return assets.find<Texture>(name);
  if (type == typeid(Sprite)) return assets.find<Sprite>(name);
  if (type == typeid(Material)) return assets.find<Material>(name);
  if (type == typeid(AudioClip)) return assets.find<AudioClip>(name);
  if (type == typeid(AnimatorController)) return assets.find<AnimatorController>(name);
  return nullptr;
}

// Nothing is added until the checks are done, so a refusal needs no rollback. Assets of refused
// files are destroyed with `read` on return.
void ContentAssetLoader::load(const std::vector<ContentFile*>& files, Assets& assets) {
  std::vector<FileAssets> read(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    read[i].file = files[i];
    readFile(read[i]);
  }
  // A file refused for one kind is skipped for the kinds after it, so its names there do not block
  // other files.
  checkDuplicates(read, assets, "texture", &FileAssets::textures);
  checkDuplicates(read, assets, "sprite", &FileAssets::sprites);
  checkDuplicates(read, assets, "material", &FileAssets::materials);
  checkDuplicates(read, assets, "audio clip", &FileAssets::clips);
  checkDuplicates(read, assets, "animator controller", &FileAssets::controllers);

  // A texture named by a sprite or material must come from a file that is added; refusing one
  // file can leave another's names dangling, so repeat until nothing changes.
  for (bool changed = true; changed;) {
    // Say a sprite in A uses a texture of B, and a material in B names an unknown texture. Pass 1
    // accepts A and refuses B, pass 2 rebuilds the set without B's textures and refuses A, and
    // pass 3 changes nothing and ends. A repeat needs a newly refused file, so there is at most
    // one pass more than there are files.
    changed = false;
    std::set<std::string, std::less<>> textures;
    for (const FileAssets& f : read)
      if (f.file->ok())
        for (const auto& t : f.textures) textures.insert(t->name());
    // An empty name means no texture was asked for. Textures already in the store count as well as
    // those about to be added.
    auto known = [&](const std::string& name) {
      return name.empty() || textures.count(name) || assets.find<Texture>(name);
    };
    for (FileAssets& f : read) {
      // Needed for the loop to end: a file refused earlier would otherwise set `changed` on each
      // pass.
      if (!f.file->ok()) continue;
      for (const auto* refs : {&f.spriteTextures, &f.materialTextures})
        for (const TextureRef& r : *refs)
          if (!known(r.texture))
            f.file->error(r.where, fmt::format("no texture named '{}'", r.texture));
      if (!f.file->ok()) changed = true;
    }
  }

  // Textures of the accepted files go in before any sprite or material, since a sprite in the
  // first file may use a texture from the last.
  for (FileAssets& f : read)
    if (f.file->ok())
      for (auto& t : f.textures) assets.add(std::move(t));
  for (FileAssets& f : read) {
    if (!f.file->ok()) continue;
    for (std::size_t i = 0; i < f.sprites.size(); ++i) {
      const std::string& tex = f.spriteTextures[i].texture;
      // The loop above has established that a non-empty name can be found. The link is made before
      // the sprite is moved into the store.
      if (!tex.empty()) f.sprites[i]->setTexture(assets.find<Texture>(tex));
      assets.add(std::move(f.sprites[i]));
    }
    for (std::size_t i = 0; i < f.materials.size(); ++i) {
      const std::string& tex = f.materialTextures[i].texture;
      if (!tex.empty()) f.materials[i]->setMainTexture(assets.find<Texture>(tex));
      assets.add(std::move(f.materials[i]));
    }
    for (auto& c : f.clips) assets.add(std::move(c));
    for (auto& c : f.controllers) assets.add(std::move(c));
  }
}

}  // namespace engine
