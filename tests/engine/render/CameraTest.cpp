// The camera component: which camera is current as the game switches views by activating
// objects, and its checked settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class CameraTest : public testing::Test {
 protected:
  // Clones copy through the registered copiers.
  CameraTest() { registerEngineTypes(); }
  // The active flag is set before the camera is added, so with active false the camera never goes
  // live and cannot become current, not even for a moment.
  Camera& cameraOn(const char* name, bool active = true) {
    GameObject& o = rt.createObject(name);
    o.setActive(active);
    return o.addComponent<Camera>();
  }
  Runtime rt;
};

TEST_F(CameraTest, TheCameraThatBecameLiveLastIsCurrentAndTheOneBeforeTakesOver) {
  EXPECT_EQ(Camera::current(), nullptr);
  Camera& onFoot = cameraOn("tpscam");
  Camera& car = cameraOn("drvcam", false);
  Camera& heli = cameraOn("helicam", false);
  EXPECT_EQ(Camera::current(), &onFoot);

  car.gameObject().setActive(true);
  EXPECT_EQ(Camera::current(), &car);
  heli.gameObject().setActive(true);
  EXPECT_EQ(Camera::current(), &heli);
  // Off and on again puts the camera made first ahead of the others: from newest to oldest the
  // order is now onFoot, heli, car, which the last checks walk down.
  onFoot.gameObject().setActive(false);
  onFoot.gameObject().setActive(true);
  EXPECT_EQ(Camera::current(), &onFoot) << "re-activating makes it the latest";

  onFoot.gameObject().setActive(false);
  EXPECT_EQ(Camera::current(), &heli);
  // Disabling only the component, with its object still active, must also take the camera out of
  // the order.
  heli.setEnabled(false);
  EXPECT_EQ(Camera::current(), &car);
}

TEST_F(CameraTest, ACameraUnderAnInactiveParentOrDestroyedIsNeverCurrent) {
  GameObject& rig = rt.createObject("Rig");
  rig.setActive(false);
  GameObject& child = rt.createObject("Cam", &rig);
  child.addComponent<Camera>();
  EXPECT_EQ(Camera::current(), nullptr);

  Camera& main = cameraOn("Main");
  rt.destroy(&main.gameObject());
  // The check waits for one frame after destroy(), so it does not require the camera to be gone
  // when destroy() returns.
  rt.runFrame(1.0f / 60);
  EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(CameraTest, ACloneCopiesTheSettingsAndBecomesCurrentWhenItGoesLive) {
  Camera& original = cameraOn("Original");
  original.setFieldOfView(45);
  original.setNearClipPlane(1);
  original.setFarClipPlane(300);
  GameObject* copy = rt.instantiate(original.gameObject());
  ASSERT_NE(copy, nullptr);
  Camera* cloned = copy->getComponent<Camera>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(Camera::current(), cloned);
  EXPECT_EQ(cloned->fieldOfView(), 45);
  EXPECT_EQ(cloned->nearClipPlane(), 1);
  EXPECT_EQ(cloned->farClipPlane(), 300);
}

TEST_F(CameraTest, BadSettingsAreLoggedAndKeptSafe) {
  Camera& c = cameraOn("Main");
  EXPECT_EQ(c.fieldOfView(), 60);
  Log::get().startCapture();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with everything, so a check such as v < 1 || v > 179 would let it through;
  // here it must end at 179, as 200 does.
  struct {
    float fov, expected;
  } fovs[] = {{0, 1}, {200, 179}, {nan, 179}, {75, 75}};
  for (auto f : fovs) {
    c.setFieldOfView(f.fov);
    EXPECT_EQ(c.fieldOfView(), f.expected) << f.fov;
  }
  // A bad near plane falls back to the default, where a bad field of view goes to a limit.
  for (float bad : {0.0f, -1.0f, nan}) {
    c.setNearClipPlane(bad);
    EXPECT_EQ(c.nearClipPlane(), Camera::kDefaultNear) << bad;
  }
  c.setFarClipPlane(0.1f);
  EXPECT_GT(c.effectiveFar(), c.nearClipPlane()) << "drawing never gets an empty depth range";
  EXPECT_TRUE(Log::get().contains("Camera"));
  Log::get().stopCapture();
}

}  // namespace
}  // namespace engine
