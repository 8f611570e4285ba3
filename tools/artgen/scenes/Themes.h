// The twenty places of the game, each painted by its own function.
#pragma once

#include "scenes/SceneBuilder.h"

namespace artgen::scenes {

constexpr int SCENE_COUNT = 20;

// Paints scene a_index (0 … SCENE_COUNT − 1) with its items and extra pieces.
SceneResult paintScene(const CookContext& ctx, int a_index);

} // namespace artgen::scenes
