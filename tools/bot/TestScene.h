#pragma once
// The engine's test scene (--root test): pictures from a small atlas in the package's "testscene"
// folder, a quad with a colour per corner, a masked container and a movie clip showing one frame —
// what a screenshot checks the renderer with.
namespace engine {
class Stage;
}

namespace bot {

/// Loads the test atlas (blocking) and builds the scene on the stage. Returns false, after one log
/// line, when the atlas cannot be loaded.
bool buildTestScene(engine::Stage& stage);

} // namespace bot
