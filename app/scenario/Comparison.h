#pragma once
// How `expect` compares what the game shows with what the script expects. Objects and
// components compare by identity (a component and an object compare as the object that carries
// the component); null equals an empty or dead reference; ints and floats compare as numbers and
// `==` on floats is exact; strings, bools, vectors, arrays and records compare by value. `~=`
// compares numbers within 1e-4 and vectors component-wise within 1e-3; values that are angles
// (rotations and their components) compare within 0.01 degree modulo 360. Ordering operators take
// numbers. Called by the scenario driver's commands.

#include "app/scenario/Evaluation.h"
#include "app/scenario/ScenarioScript.h"

namespace app {

/// Tolerances of `~=`.
inline constexpr float kNearNumber = 1e-4f;
inline constexpr float kNearVector = 1e-3f;
inline constexpr float kNearAngle = 0.01f;

/// Whether `found OP expected` holds. An operator the expected value cannot take (ordering a
/// string, `~=` on a bool) is a script error; a found value of another kind than expected simply
/// does not satisfy the comparison.
Expected<bool> compareValues(const engine::Value& found, CompareOp op,
                             const engine::Value& expected, bool angle);

/// Whether two floats differ by at most `tolerance` degrees modulo 360.
bool anglesNear(float a, float b, float tolerance);

}  // namespace app
