#pragma once
// The pumpkin pachinko table's scene. Its own asset store holds the table atlas, the icon strip and
// the frame sets of the table's widgets, which fill their static frame lists from it.
#include <memory>

namespace engine {
class AssetManager;
}

class Pachinko {
public:
    /// The scene's own store (the table atlas and the icon strip), emptied when the scene ends.
    static inline std::shared_ptr<engine::AssetManager> assets;
    /// Where the table's left edge sits on the stage (the table is centred on the stage).
    static inline float tableX = 0;
};
