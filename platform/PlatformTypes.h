#pragma once
// Registration of the platform stand-ins with the type registry, so content files and scenario
// scripts reach them by the names the game uses. Called once at start-up and by test fixtures.

namespace platform {

/// Registers `Ads`, `Store`, `Application` (process-wide), the daily-reward calendar
/// (`DailyCalendar`, `DailyRewardTile`, the `DailyReward` record), `CarController`,
/// `EffectLifetime`, the shooter module (`ShooterController`, `ShooterHud`, `ShooterManager`, the
/// damage records) and the destructible damage system (`Destructible`, `HitEffects`).
void registerPlatformTypes();

}  // namespace platform
