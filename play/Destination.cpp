/*
 * Runs the arrival of the delivered car. The trigger freezes the car first; arrival then owns the
 * timeline and ends by releasing it, while CarOut is called without waiting for the fade. Lookups
 * go through setCarKinematic and fadeImage, so a missing object costs only its own step.
 */
#include "play/Destination.h"

#include <string>

#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "transform/SiitingCar.h"

namespace game {

void Destination::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  engine::log("Car Triggered");
  setCarKinematic(true);
  start(arrival());
  if (SiitingCar* controller = SiitingCar::instance.get())
    controller->CarOut();
  else
    engine::log("Destination: no transformation controller; the robot stays in the car");
}

engine::Sequence Destination::arrival() {
  if (engine::Image* image = fadeImage()) image->setAlpha(1);
  co_await engine::wait(kClearDelay);
  // The image is fetched again rather than kept across the wait, so no pointer from before the
  // pause is used after it.
  if (engine::Image* image = fadeImage()) image->crossFadeAlpha(0, kClearDuration, true);
  steps_.setActive(*this, &Destination::drv, false, "skipped");
  steps_.setActive(*this, &Destination::drvcam, false, "skipped");
  setCarKinematic(false);
}

void Destination::setCarKinematic(bool kinematic) {
  engine::GameObject* object = car.get();
  engine::Rigidbody* body = object ? object->getComponent<engine::Rigidbody>() : nullptr;
  if (body) {
    body->setKinematic(kinematic);
    return;
  }
  const std::string name(SceneSteps::nameOf(*this, &Destination::car));
  // A missing car and a missing rigid body share this key, so the freezing and the releasing call
  // report the problem once between them.
  steps_.logOnce(name + ":Rigidbody", "'" + name + "' is not set or has no rigid body; skipped");
}

engine::Image* Destination::fadeImage() {
  engine::GameObject* object = pnWait.get();
  engine::Image* image = object ? object->getComponent<engine::Image>() : nullptr;
  if (!image) {
    const std::string name(SceneSteps::nameOf(*this, &Destination::pnWait));
    steps_.logOnce(name + ":Image", "'" + name + "' is not set or has no image; no fade");
  }
  return image;
}

void Destination::registerType(engine::TypeBuilder<Destination>& t) {
  t.field("drvcam", &Destination::drvcam);
  t.field("drv", &Destination::drv);
  t.field("car", &Destination::car);
  t.field("pnWait", &Destination::pnWait);
}

}  // namespace game
