// One painter per place. Each paints its background and depth, marks where things rest, lists its
// findable items and adds its foreground and ghost pieces.
#pragma once

#include "scenes/SceneBuilder.h"

namespace artgen::scenes {

// Indoors.
void witchKitchen(SceneBuilder& b);
void potionShop(SceneBuilder& b);
void hauntedLibrary(SceneBuilder& b);
void attic(SceneBuilder& b);
void jewelleryTable(SceneBuilder& b);
void toyRoom(SceneBuilder& b);
void candyShop(SceneBuilder& b);
void wizardStudy(SceneBuilder& b);
void castleHall(SceneBuilder& b);
void harvestBarn(SceneBuilder& b);
void frozenCabin(SceneBuilder& b);
// Outdoors.
void pumpkinPatch(SceneBuilder& b);
void graveyard(SceneBuilder& b);
void seasideCove(SceneBuilder& b);
void teaParty(SceneBuilder& b);
void winterVillage(SceneBuilder& b);
void enchantedForest(SceneBuilder& b);
void autumnMarket(SceneBuilder& b);
void moonlitLake(SceneBuilder& b);
void carnivalNight(SceneBuilder& b);

} // namespace artgen::scenes
