/*
 * Runs the painter that stands at the scene's number in a table on a fresh SceneBuilder and
 * returns what finish() gives.
 */
#include "scenes/Themes.h"

#include <string>

#include "scenes/Places.h"

namespace artgen::scenes {

namespace {

using Painter = void (*)(SceneBuilder&);

// In scene-number order: the level configuration maps levels to these numbers.
constexpr Painter PAINTERS[] = {
    witchKitchen, potionShop,     hauntedLibrary, pumpkinPatch,  graveyard,       attic,         seasideCove,
    teaParty,     jewelleryTable, toyRoom,        winterVillage, enchantedForest, autumnMarket,  candyShop,
    wizardStudy,  castleHall,     harvestBarn,    moonlitLake,   frozenCabin,     carnivalNight,
};
// A painter added or removed without changing SCENE_COUNT stops the build here, so the range check
// in paintScene also bounds the table.
static_assert(sizeof(PAINTERS) / sizeof(PAINTERS[0]) == SCENE_COUNT);

} // namespace

SceneResult paintScene(const CookContext& ctx, int a_index) {
    if (a_index < 0 || a_index >= SCENE_COUNT) ctx.fail("no scene " + std::to_string(a_index));
    SceneBuilder b(ctx, a_index);
    PAINTERS[a_index](b);
    return b.finish();
}

} // namespace artgen::scenes
