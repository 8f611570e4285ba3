#pragma once
// A bat that bursts out of the launcher when a ball is shot: it flaps along a cubic curve, first
// straight up, then through a random point over the table, and out over one of the table's edges.
// The table keeps a pool of them; an idle bat is hidden and off the clock.
#include <memory>
#include <vector>

#include "BezierSegment.h"
#include "engine/display/MovieClip.h"

class Bat : public engine::MovieClip {
public:
    /// Null when the table's store has no "bat/bat" frames.
    static std::shared_ptr<Bat> create();
    explicit Bat(std::vector<engine::TexturePtr> a_frames);

    /// Begins a flight from `startPoint` (stage coordinates); ignored while one is under way.
    void start(engine::Point startPoint);

    double t() const { return _t; }
    /// Places the bat on its path, turned along its direction of flight.
    void setT(double a_value);
    bool ready() const { return _ready; }
    const BezierSegment& path() const { return _bs; }

    static void cleanTextures() { _frames.clear(); }

private:
    void landed();

    static inline std::vector<engine::TexturePtr> _frames;

    BezierSegment _bs;
    double _t = 0;
    bool _ready = true;
    engine::Point _lastPos;
    int64_t _clockEntry = 0;
};
