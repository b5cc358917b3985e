/*
 * Turns a click bound in content into one tap of the named virtual button on the runtime's input.
 */
#include "platform/touch/VirtualButtonTap.h"

#include "engine/Input.h"
#include "engine/Runtime.h"

namespace platform {

void VirtualButtonTap::Tap() {
  if (!buttonName.empty()) runtime().input().tapVirtual(buttonName);
}

void VirtualButtonTap::registerType(engine::TypeBuilder<VirtualButtonTap>& t) {
  t.field("buttonName", &VirtualButtonTap::buttonName);
  t.operation("Tap", &VirtualButtonTap::Tap);
}

}  // namespace platform
