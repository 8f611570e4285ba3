#pragma once
// One level as a round thumbnail: the scene's picture in a ring, a small mark for each special mode
// and, once the level is finished, a green dot. An icon with a callback is a button that flies up
// into a black blast and hands itself to the callback a second later.
#include <functional>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class LevelIcon : public engine::Sprite {
public:
    using Callback = std::function<void(LevelIcon&)>;
    using ImmediateCallback = std::function<void()>;

    /// Width the scene picture is scaled to; the ring is this plus 36.
    static constexpr double THUMB_WIDTH = 120;
    /// Radius of the circle the mode marks sit on, the angle of the first and the step between them.
    static constexpr double MARK_RADIUS = 70;
    static constexpr double MARK_FIRST_ANGLE = 3.0 * 3.14159265358979323846 / 4.0;
    static constexpr double MARK_STEP = 0.4;
    static constexpr double DONE_SCALE = 0.27;

    /// Only an icon with `a_callback` reacts to touches.
    explicit LevelIcon(int a_level, Callback a_callback = {}, ImmediateCallback a_immediateCallback = {});
    ~LevelIcon() override;

    /// The level shown.
    int level;

    /// Adds the done mark: placed at once with `a_force`, else celebrated (it shrinks into place,
    /// then stars, a cheer and a shake). A second call does nothing.
    void done(bool a_force);
    bool isDone() const { return _greenDot != nullptr; }

    const engine::ImagePtr& thumbnail() const { return _thumbnail; }
    const engine::ImagePtr& ring() const { return _ring; }
    const engine::ImagePtr& greenDot() const { return _greenDot; }
    /// The mode marks in placing order ("blackwhite", "mirror", "timed" as the level has them).
    const std::vector<engine::ImagePtr>& modeMarks() const { return _modeMarks; }

    void dispose() override;

private:
    void onTouch(engine::Event& e);
    void tapped();

    Callback _callback;
    ImmediateCallback _immediateCallback;
    engine::ImagePtr _thumbnail;
    engine::ImagePtr _ring;
    engine::ImagePtr _greenDot;
    std::vector<engine::ImagePtr> _modeMarks;
    bool _tapped = false;
};

using LevelIconPtr = std::shared_ptr<LevelIcon>;
