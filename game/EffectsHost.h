#pragma once
// Where the fire-and-forget effects find the root of the display tree (shaken by Shake) and the scene
// on show (blurred by BlurScene); they run on the shared clock, Main::juggler.
#include <functional>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
} // namespace engine

namespace EffectsHost {
/// The object the screen shake moves: Globals::main unless another root was set (nullptr once that
/// root is gone).
engine::DisplayObject* screenRoot();
/// Shakes `a_root` instead of Globals::main (nullptr goes back to Globals::main). Held weakly.
void setScreenRoot(engine::DisplayObject* a_root);
/// The scene BlurScene freezes: the scene manager's current scene, unless `currentScene` is set.
engine::DisplayObjectContainer* shownScene();
/// Overrides where the scene on show comes from (tools and tests without a scene manager).
inline std::function<engine::DisplayObjectContainer*()> currentScene;
} // namespace EffectsHost
