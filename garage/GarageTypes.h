#pragma once
// Registers the garage's classes with the type registry, under the names content files and
// scenario scripts use: the robot selection, the skin customisation with its records, and the
// two behaviours that dress the chosen robot in play. The application calls it after the front
// end's types; tests call it in their fixtures.

namespace game {

/// Registers CharacterSelection (with its record "CharacterSelection.Character"),
/// CharacterCustomiztaion (with the records Character, CharacterSkins, GunsData and GunSkins),
/// Characters and SpiderMaterialHandler.
void registerGarageTypes();

}  // namespace game
