#pragma once
// The whole screen in design units. The stage keeps the shapes the screens are laid out for (from
// 4:3 up to 12:5); on any other screen it is shown centred, and the bands around it (above and below
// on a tall screen, left and right on a very wide one) show the screen's own backdrop carried on
// beyond the stage's edges. Backdrops that cover the screen size themselves from here.
#include "engine/core/Geometry.h"
#include "engine/display/DisplayObject.h"

namespace ScreenArea {

/// The narrowest and widest stage, in design units (4:3 and 12:5 at a height of 800).
constexpr int MIN_GAME_WIDTH = 1066;
constexpr int MAX_GAME_WIDTH = 1920;

/// The stage width for a screen of that many pixels (the design width, kept within the two bounds).
double stageWidthFor(double a_screenWidth, double a_screenHeight);

/// The screen in stage units: the stage and the margins around it; never less than the game's
/// own width by the design height.
engine::Rectangle rect();

/// The screen's rectangle in `a_object`'s own coordinates (through its parents' transforms).
engine::Rectangle rectIn(engine::DisplayObject& a_object);

/// Lets `a_object` show in the margins around the stage as well (it should cover the screen).
void paintInMargins(const engine::DisplayObjectPtr& a_object);

/// Makes a full-screen layer (a fade, a dimmer) cover the margins as well: sizes it to the screen,
/// for a parent placed at the stage's origin, and paints it in the margins.
void cover(const engine::DisplayObjectPtr& a_layer);

} // namespace ScreenArea
