#pragma once
// A soft spotlight over the prize gifts: it circles a little around the point it aims at, roams from
// gift to gift while the player chooses, and glides to the chosen gift and stays there.
#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"

class LimeLight : public engine::Image {
public:
    using GiftList = std::vector<engine::MovieClipPtr>;

    /// `a_gifts` is the scene's own list of unopened gifts (shared, so the light always sees what is
    /// left); `a_phaseOffset` starts the light's little circle at that angle. Made from the shared
    /// store's "blast" (the helpers' current store is switched there for the moment).
    static std::shared_ptr<LimeLight> create(std::shared_ptr<const GiftList> a_gifts, double a_phaseOffset);
    LimeLight(engine::TexturePtr a_texture, std::shared_ptr<const GiftList> a_gifts, double a_phaseOffset);

    /// Jumps to a random gift at once, then roams (only while two gifts or more are unopened).
    void start();
    /// Glides to that gift in 0.5 s and stays there.
    void stopAt(engine::MovieClip& a_gift);

    /// The gift index aimed at last.
    int lastIndex() const { return _lastIndex; }
    /// Where the light aims at the gift: a little below its middle (gift pivots are bottom centre).
    static engine::Point aimPoint(engine::MovieClip& a_gift);

    void dispose() override;

private:
    void onEnterFrame(double a_seconds);
    /// A gift index other than the last one (the gift list holds at least two).
    int drawIndex() const;
    void roam();
    void glideTo(engine::MovieClip& a_gift, double a_time, bool a_roamAfter);

    std::shared_ptr<const GiftList> _prizes;
    int _lastIndex = 0;
    engine::Point _center;
    double _a;
};

using LimeLightPtr = std::shared_ptr<LimeLight>;
