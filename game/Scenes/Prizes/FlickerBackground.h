#pragma once
// The prize screen's background: two layers of twinkling tiles, each a 7 × 4 grid of 200-unit
// cells, drifting slowly against each other (the back one mirrored, slower and half a second ahead,
// so the two never twinkle in step).
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/render/Texture.h"

class FlickerBackground : public engine::Sprite {
public:
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 4;
    static constexpr float PITCH = 200;

    /// The tiles play the "flicker" frames of the prize scene's store (Prizes::assets); without
    /// them the background stays empty after one log line.
    FlickerBackground();
    /// The same with the frames given (the scene checks its store once and hands them over).
    explicit FlickerBackground(const std::vector<engine::TexturePtr>& a_frames);

    const engine::SpritePtr& layer1() const { return _layer1; }
    const engine::SpritePtr& layer2() const { return _layer2; }
    /// Seconds since the background was made.
    double elapsed() const { return _a; }

private:
    void build(const std::vector<engine::TexturePtr>& a_frames);
    engine::SpritePtr makeLayer(const std::vector<engine::TexturePtr>& a_frames, float a_fps, bool a_mirrored,
                                double a_advance);
    void onEnterFrame(double a_seconds);

    engine::SpritePtr _layer1;
    engine::SpritePtr _layer2;
    double _a = 0;
};
