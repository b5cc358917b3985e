// libFuzzer target for the content loader. Any bytes must end in built scenes or in clear
// errors: never a crash, a hang, a leak or undefined behaviour.
//
// An input is either one scene file (loaded as scenes/Main.json next to a fixed prefab and asset
// file), or a whole content folder written as sections:
//
//   @@ scenes.json
//   {"scenes": ["Main"]}
//   @@ scenes/Main.json
//   {"objects": [...]}
//
// Whatever loads is then built: every scene of the catalogue loaded and run for a frame, one in
// the background, every prefab instantiated into the live scene and cloned.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"

namespace {

using namespace engine;

struct FuzzHit {
  int Damage = 0;
  Vec3 Direction;
  Handle<GameObject> Source;
  std::vector<float> Falloff;
  static void registerType(TypeBuilder<FuzzHit>& t) {
    t.field("Damage", &FuzzHit::Damage);
    t.field("Direction", &FuzzHit::Direction);
    t.field("Source", &FuzzHit::Source);
    t.field("Falloff", &FuzzHit::Falloff);
  }
};

/// A component without lifecycle hooks (content may not give it an enabled flag).
class FuzzMesh : public Component {
 public:
  FuzzMesh() = default;
  std::string mesh;
  std::unique_ptr<Component> clone() const override { return std::make_unique<FuzzMesh>(*this); }
  static void registerType(TypeBuilder<FuzzMesh>& t) { t.field("mesh", &FuzzMesh::mesh); }
};

class FuzzGun : public Behaviour {
 public:
  int damage = 0;
  Handle<FuzzGun> next;
  std::unique_ptr<Component> clone() const override { return std::make_unique<FuzzGun>(*this); }
  static void registerType(TypeBuilder<FuzzGun>& t) {
    t.field("damage", &FuzzGun::damage);
    t.field("next", &FuzzGun::next);
  }
};

/// A behaviour with every field kind content can set; its hooks read what it references.
class FuzzProbe : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 size;
  Vec3 offset;
  Quat turn;
  Handle<GameObject> panel;
  Handle<FuzzGun> gun;
  Handle<Component> any;
  Handle<Behaviour> behaviour;
  Handle<Material> skin;
  Handle<Texture> picture;
  std::vector<int> times;
  std::vector<Handle<GameObject>> points;
  std::vector<std::vector<FuzzHit>> waves;
  FuzzHit hit;
  Action onDone;
  static inline int score = 0;

  int level() const { return level_; }
  void setLevel(int v) { level_ = v < 0 ? 0 : v; }

  std::unique_ptr<Component> clone() const override { return std::make_unique<FuzzProbe>(*this); }
  static void registerType(TypeBuilder<FuzzProbe>& t) {
    t.field("flag", &FuzzProbe::flag);
    t.field("count", &FuzzProbe::count);
    t.field("speed", &FuzzProbe::speed);
    t.field("label", &FuzzProbe::label);
    t.field("size", &FuzzProbe::size);
    t.field("offset", &FuzzProbe::offset);
    t.field("turn", &FuzzProbe::turn);
    t.field("panel", &FuzzProbe::panel);
    t.field("gun", &FuzzProbe::gun);
    t.field("any", &FuzzProbe::any);
    t.field("behaviour", &FuzzProbe::behaviour);
    t.field("skin", &FuzzProbe::skin);
    t.field("picture", &FuzzProbe::picture);
    t.field("times", &FuzzProbe::times);
    t.field("points", &FuzzProbe::points);
    t.field("waves", &FuzzProbe::waves);
    t.field("hit", &FuzzProbe::hit);
    t.field("onDone", &FuzzProbe::onDone);
    t.staticField("score", &FuzzProbe::score);
    t.property("Level", &FuzzProbe::level, &FuzzProbe::setLevel);
  }

 protected:
  void onCreate() override {
    if (panel) label += panel->name();
    if (gun) count += gun->damage;
    for (const auto& p : points)
      if (p) count += static_cast<int>(p->childCount());
  }
  void onFrame() override { speed += 1; }

 private:
  int level_ = 0;
};

const char* kPrefab = R"({"name": "Robot", "components": [{"type": "FuzzProbe",
  "fields": {"gun": {"ref": "Body/Gun"}, "panel": {"ref": "/Robot/Body"}}}],
  "children": [{"name": "Body", "children": [{"name": "Gun",
    "components": [{"type": "FuzzGun", "fields": {"damage": 4}}]}]}]})";

const char* kAssets = R"({"textures": [{"name": "Skin", "color": [1, 0, 0, 1]}],
  "materials": [{"name": "Steel", "mainTexture": "Skin"}]})";

/// Splits an input into content files (see the header comment).
ContentFiles filesOf(std::string_view input) {
  ContentFiles files;
  if (input.substr(0, 3) != "@@ ") {
    files.emplace("scenes.json", R"({"scenes": ["Main"]})");
    files.emplace("scenes/Main.json", std::string(input));
    files.emplace("prefabs/Robot.json", kPrefab);
    files.emplace("assets/base.json", kAssets);
    return files;
  }
  while (input.substr(0, 3) == "@@ ") {
    std::size_t eol = input.find('\n');
    std::string_view path = input.substr(3, eol == std::string_view::npos ? eol : eol - 3);
    input = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
    std::size_t next = input.find("\n@@ ");
    std::string_view text = input.substr(0, next);
    input = next == std::string_view::npos ? std::string_view() : input.substr(next + 1);
    files[std::string(path)] = std::string(text);
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TypeRegistry& reg = TypeRegistry::get();
  registerEngineTypes();
  reg.addRecord<FuzzHit>("FuzzHit", &FuzzHit::registerType);
  reg.add<FuzzMesh>("FuzzMesh", &FuzzMesh::registerType);
  reg.add<FuzzGun>("FuzzGun", &FuzzGun::registerType);
  reg.add<FuzzProbe>("FuzzProbe", &FuzzProbe::registerType);
  Log::get().setQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ContentLibrary library;
  library.load(filesOf(input), "fuzz");

  Runtime rt;
  TypeRegistry::get().install(rt);
  rt.catalogue() = library.catalogue();
  const int scenes = static_cast<int>(rt.catalogue().size());
  for (int i = 0; i < scenes && i < 8; ++i) {
    rt.loadScene(i);
    rt.runFrame(1 / 60.f);
  }
  if (scenes > 0) {
    rt.setBackgroundLoadMode(BackgroundLoadMode::Step, 0.3f);
    auto load = rt.loadSceneAsync(0);
    for (int frame = 0; frame < 6 && !load->isDone(); ++frame) rt.runFrame(1 / 60.f);
  }

  Scene& scene = rt.activeScene();
  GameObject* parent = scene.roots().empty() ? nullptr : scene.roots().front().get();
  int made = 0;
  for (const std::string& name : library.prefabNames()) {
    if (++made > 4) break;
    library.instantiatePrefab(name, scene);
    if (GameObject* copy = library.instantiatePrefab(name, scene, parent, {1, 2, 3}, Quat{}))
      rt.instantiate(*copy);
  }
  rt.runFrame(1 / 60.f);
  return 0;
}
