#pragma once
// The scenario-script commands that play the outside components' side: `ads …`, `iap …`,
// `clock …`, `platform …` and `development-build …`. Each handler takes the arguments after its
// command word as the scenario driver passes them (words as strings, flags as bools; a number
// stands for its digits) and answers with a failed status, which stops the script, when it cannot
// run; the reason does not repeat the command word, which the driver puts in front of it.

#include <span>
#include <vector>

#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace platform {

/// `ads interstitial ready|not-ready`, `ads rewarded available|unavailable`, `ads reward`
/// (the video on screen plays to its end; with none, the SDK reports a reward anyway), `ads close`
/// (the advert on screen is closed; an error when none is).
engine::Status adsCommand(engine::Runtime& runtime, std::span<const engine::Value> args);
/// `iap catalogue SKU...`, `iap complete SKU` (also unrequested), `iap fail SKU` (an error when
/// no purchase of SKU is pending).
engine::Status iapCommand(engine::Runtime& runtime, std::span<const engine::Value> args);
/// `clock set "YYYY-MM-DDTHH:MM:SS"` (the wall clock stands at that local time from now on),
/// `clock advance S` (moves it by S seconds; negative goes back).
engine::Status clockCommand(engine::Runtime& runtime, std::span<const engine::Value> args);
/// `platform android|desktop`.
engine::Status platformCommand(engine::Runtime& runtime, std::span<const engine::Value> args);
/// `development-build true|false`.
engine::Status developmentBuildCommand(engine::Runtime& runtime,
                                       std::span<const engine::Value> args);

/// A command word with its handler.
struct PlatformCommand {
  const char* name;
  engine::Status (*handler)(engine::Runtime& runtime, std::span<const engine::Value> args);
};

/// Every command above by its word: "ads", "iap", "clock", "platform",
/// "development-build".
const std::vector<PlatformCommand>& platformCommands();

}  // namespace platform
