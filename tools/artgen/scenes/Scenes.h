// The scene painter's entry points, called by the cooker's main job list.
//
// cookScenes writes art/scenes/ (sceneData.xml, every scene's atlas and depth map, the snow particle
// file) and the thumbnail sheet art/thumbs.png + art/thumbs.xml (2048 wide, at most 1024 high: it is
// merged above the 2048-wide interface sheet). cookPachinko writes pachinko/, cookPrizes writes prizes/.
// Each may split its work with ctx.parallel() and must draw its randomness from ctx.random(name).
#pragma once

#include "common/CookContext.h"

namespace artgen {

void cookScenes(const CookContext& ctx);
void cookPachinko(const CookContext& ctx);
void cookPrizes(const CookContext& ctx);

} // namespace artgen
