// Renderers and their materials: shared assets seen by every renderer, own copies kept apart,
// clones; and the asset store the materials live in.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

const Vec3 kRed{1, 0, 0};
const Vec3 kBlue{0, 0, 1};
const Vec3 kGreen{0, 1, 0};

class RendererTest : public testing::Test {
 protected:
  RendererTest()
      : paint(assets.add(std::make_unique<Material>("Paint"))),
        a(rt.createObject("RobotA").addComponent<MeshRenderer>()),
        b(rt.createObject("RobotB").addComponent<SkinnedMeshRenderer>()) {
    a.setSharedMaterial(&paint);
    b.setSharedMaterial(&paint);
    // Clones copy through the registered copiers.
    registerEngineTypes();
  }

  // Members are built in the order declared: paint refers into assets, and a and b into rt, so
  // both owners must come first. They are destroyed in reverse, so the renderers go before the
  // material they point to.
  Assets assets;
  Runtime rt;
  Material& paint;
  Renderer& a;
  Renderer& b;
};

TEST_F(RendererTest, SharedMaterialChangeShowsOnEveryRenderer) {
  paint.setColour(kRed);
  EXPECT_EQ(a.drawnMaterials().at(0)->colour(), kRed);
  EXPECT_EQ(b.drawnMaterials().at(0)->colour(), kRed);
  EXPECT_EQ(a.kind(), RendererKind::Mesh);
  EXPECT_EQ(b.kind(), RendererKind::Skinned);
}

TEST_F(RendererTest, OwnCopiesAndSharedAssetChangeIndependently) {
  paint.setColour(kRed);
  // The first call to material() makes the renderer's own copy, with the colour the shared asset
  // has at that moment, red.
  Material* own = a.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &paint);
  EXPECT_EQ(own->name(), "Paint (Instance)");
  EXPECT_EQ(own->colour(), kRed);
  EXPECT_EQ(a.material(), own) << "copies are made once";

  own->setColour(kBlue);
  EXPECT_EQ(paint.colour(), kRed);
  EXPECT_EQ(b.drawnMaterials().at(0)->colour(), kRed);

  // The renderer keeps drawing its own copy, so green does not reach it, yet sharedMaterial()
  // still returns the asset.
  paint.setColour(kGreen);
  EXPECT_EQ(a.drawnMaterials().at(0), own);
  EXPECT_EQ(own->colour(), kBlue);
  EXPECT_EQ(a.sharedMaterial(), &paint);
}

TEST_F(RendererTest, AssigningSharedMaterialDropsOwnCopies) {
  a.material()->setColour(kBlue);
  // The asset assigned is the one already set, and the assignment must drop the own copy all the
  // same.
  a.setSharedMaterial(&paint);
  EXPECT_FALSE(a.hasOwnMaterials());
  EXPECT_EQ(a.drawnMaterials().at(0), &paint);
}

TEST_F(RendererTest, CloneKeepsSharedAssetAndCopiesOwnCopies) {
  // This makes an own copy before the cloning, so the clone has both a shared asset and an own
  // copy to take over.
  b.material()->setColour(kBlue);
  auto copy = b.clone();
  // The clone is made through a Renderer reference; the cast shows that it still has the skinned
  // type.
  auto* clone = dynamic_cast<SkinnedMeshRenderer*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->sharedMaterial(), &paint);
  ASSERT_TRUE(clone->hasOwnMaterials());
  EXPECT_NE(clone->material(), b.material());
  EXPECT_EQ(clone->material()->colour(), kBlue);
  clone->material()->setColour(kGreen);
  EXPECT_EQ(b.material()->colour(), kBlue);
}

TEST_F(RendererTest, EmptySlotsAndUnknownShapesTakeSafePaths) {
  Log::get().startCapture();
  {
    // This material dies at the end of the block, after the renderer was given its address. Slot 1
    // must then read as null and not as a dangling pointer, and the list must still have two
    // slots.
    auto gone = std::make_unique<Material>("Temporary");
    a.setSharedMaterials({&paint, gone.get()});
  }
  EXPECT_EQ(a.sharedMaterials(), (std::vector<Material*>{&paint, nullptr}));
  auto own = a.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[1], nullptr);
  EXPECT_TRUE(Log::get().contains("material slot 1 is empty"));
  a.setShape("teapot");
  EXPECT_EQ(a.shape(), "box");
  EXPECT_TRUE(Log::get().contains("unknown shape 'teapot'"));
  a.setShape("capsule");
  EXPECT_EQ(a.shape(), "capsule");
  Log::get().stopCapture();
}

// --- the asset store ---

TEST(Assets, FindsByNameAndType) {
  Assets assets;
  Texture& texture = assets.add(std::make_unique<Texture>("Robot", 64, 32));
  Material& material = assets.add(std::make_unique<Material>("Robot"));
  EXPECT_EQ(assets.find<Texture>("Robot"), &texture);
  EXPECT_EQ(assets.find<Material>("Robot"), &material);
  // Both assets match the base type Object, and the one added first is returned.
  EXPECT_EQ(assets.find<Object>("Robot"), &texture);
  EXPECT_EQ(assets.find<Material>("Missing"), nullptr);
  EXPECT_EQ(&assets.getOrCreate<Material>("Robot"), &material);
  Material& made = assets.getOrCreate<Material>("Chrome");
  EXPECT_EQ(made.name(), "Chrome");
  EXPECT_EQ(assets.find<Material>("Chrome"), &made);
  EXPECT_EQ(assets.size(), 3u);
}

TEST(Assets, BadAddsAreLoggedAndKeepReferencesValid) {
  Assets assets;
  Log::get().startCapture();
  Texture& first = assets.add(std::make_unique<Texture>("Sky"));
  // A second asset of the same name and type is logged but still stored; lookups keep finding the
  // first.
  Texture& second = assets.add(std::make_unique<Texture>("Sky"));
  EXPECT_TRUE(Log::get().contains("a second asset named 'Sky'"));
  EXPECT_EQ(assets.find<Texture>("Sky"), &first);
  second.setWidth(8);  // still owned and alive
  Texture& standIn = assets.add(std::unique_ptr<Texture>());
  EXPECT_TRUE(Log::get().contains("given no asset"));
  EXPECT_EQ(standIn.width(), 0);
  Log::get().stopCapture();
}

}  // namespace
}  // namespace engine
