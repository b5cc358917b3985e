/*
 * Fills the shared type registry by pairing each garage type's name with the `registerType`
 * function that describes its fields, records ahead of the classes that hold them.
 */
#include "garage/GarageTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "garage/CharacterCustomiztaion.h"
#include "garage/CharacterSelection.h"
#include "garage/Characters.h"
#include "garage/SpiderMaterialHandler.h"

namespace game {

void registerGarageTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // Records first: the classes' fields are described by them.
  r.addRecord<CharacterSelection::Character>("CharacterSelection.Character",
                                             &CharacterSelection::Character::registerType);
  r.addRecord<CharacterSkins>("CharacterSkins", &CharacterSkins::registerType);
  r.addRecord<GunSkins>("GunSkins", &GunSkins::registerType);
  r.addRecord<GunsData>("GunsData", &GunsData::registerType);
  // This is the record of the `game` namespace, distinct from the nested one registered above
  // under its dotted name; the two names must stay different.
  r.addRecord<Character>("Character", &Character::registerType);
  r.add<CharacterSelection>("CharacterSelection", &CharacterSelection::registerType);
  // The spelling is part of the registered name, so correcting it here would break content that
  // uses it.
  r.add<CharacterCustomiztaion>("CharacterCustomiztaion", &CharacterCustomiztaion::registerType);
  r.add<Characters>("Characters", &Characters::registerType);
  r.add<SpiderMaterialHandler>("SpiderMaterialHandler", &SpiderMaterialHandler::registerType);
}

}  // namespace game
