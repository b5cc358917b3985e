#pragma once
// How the scenario driver writes values, components and assets in its messages: strings quoted,
// floats with a decimal point (so `650.0` and `650` differ), objects by path, components as
// "Text on /Canvas/Score", assets as "Material 'Body'".

#include <string>

#include "engine/Component.h"
#include "engine/reflect/Value.h"

namespace app {

/// A value as messages write it.
std::string describe(const engine::Value& value);
/// The class name of a component: its registered name, or "component".
std::string typeName(const engine::Component& component);
/// The class name of an asset or other object: its registered name, or "object".
std::string typeName(const engine::Object& object);
/// A float as messages write it: shortest form, with ".0" when it is whole.
std::string describeFloat(float f);

}  // namespace app
