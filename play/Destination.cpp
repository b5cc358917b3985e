#include "play/Destination.h"

#include <string>

#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "transform/SiitingCar.h"

namespace game {

namespace {

engine::Image* imageOf(const engine::Handle<engine::GameObject>& panel) {
  engine::GameObject* object = panel.get();
  engine::Image* image = object ? object->getComponent<engine::Image>() : nullptr;
  if (!image) engine::log("Destination: 'pnWait' is not set or has no image; no fade");
  return image;
}

void deactivate(const engine::Handle<engine::GameObject>& object, const char* field) {
  if (engine::GameObject* o = object.get())
    o->setActive(false);
  else
    engine::log(std::string("Destination: '") + field + "' is not set; skipped");
}

}  // namespace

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
  if (engine::Image* image = imageOf(pnWait)) image->setAlpha(1);
  co_await engine::wait(kClearDelay);
  if (engine::Image* image = imageOf(pnWait)) image->crossFadeAlpha(0, kClearDuration, true);
  deactivate(drv, "drv");
  deactivate(drvcam, "drvcam");
  setCarKinematic(false);
}

void Destination::setCarKinematic(bool kinematic) {
  engine::GameObject* object = car.get();
  engine::Rigidbody* body = object ? object->getComponent<engine::Rigidbody>() : nullptr;
  if (body)
    body->setKinematic(kinematic);
  else
    engine::log("Destination: 'car' is not set or has no rigid body; skipped");
}

void Destination::registerType(engine::TypeBuilder<Destination>& t) {
  t.field("drvcam", &Destination::drvcam);
  t.field("drv", &Destination::drv);
  t.field("car", &Destination::car);
  t.field("pnWait", &Destination::pnWait);
}

}  // namespace game
