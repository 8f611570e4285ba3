#pragma once
// One copy of a level's picture: built piece by piece from the scene file inside a pan-and-zoom
// sheet clipped to the picture's frame. It keeps the findable items (largest first), lets the level
// take items out of one copy or both, draws the marks of right and wrong taps, lays the win blocks
// over the picture and shows the special modes: black and white, mirrored (a 3D spin that ends
// reversed) and snow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TouchSheet.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite3D.h"

namespace engine {
class ColorMatrixFilter;
class ParticleSystem;
} // namespace engine

class Panel : public engine::Sprite3D {
public:
    /// Builds the picture of scene SceneData::level from the scene store.
    explicit Panel(bool a_isLeftPanel);

    /// The background picture's size, in picture pixels.
    float panelWidth = 0;
    float panelHeight = 0;

    /// The normal items still in play, largest area first.
    const std::vector<engine::ImagePtr>& items() const { return _items; }
    /// The sheet that holds every image of the picture.
    const std::shared_ptr<TouchSheet>& innerPanel() const { return _innerPanel; }
    bool isLeftPanel() const { return _isLeftPanel; }
    bool isBlackAndWhite() const { return _isBlackAndWhite; }
    const engine::ImagePtr& foreground() const { return _foreground; }
    const std::shared_ptr<engine::ParticleSystem>& snowSystem() const { return _snow; }

    /// A uniform pick among the largest 30 % (1 star), 60 % (2 stars) or all items; null when none.
    engine::ImagePtr getRandomItem(int a_stars) const;
    engine::ImagePtr getItemByName(const std::string& a_name) const;
    /// Takes the image out of the item list and, unless `a_removeFromArrayOnly`, off the picture
    /// together with its companion. False when it is not in the list.
    bool removeItem(const engine::ImagePtr& a_image, bool a_removeFromArrayOnly = false);
    bool removeItemByName(const std::string& a_name, bool a_removeFromArrayOnly = false);
    /// The image named after the item plus "_back" in the sheet, or null.
    engine::ImagePtr getBackgroundItem(const engine::DisplayObject& a_image) const;
    /// Brings the sheet's image of that item's name (and its companion) to the top, under the snow.
    void moveItemToFront(const engine::DisplayObject& a_image);
    void moveForegroundToFront();

    /// Hands the sheet its limits and its partner, once the panel has its final place and scale.
    void finalPositionSet(const std::shared_ptr<TouchSheet>& a_otherSheet);

    /// The mark of a wrong tap at `a_point` (sheet coordinates).
    void addErrorCircle(engine::Point a_point);
    /// The mark of a find at (a_x, a_y) in sheet coordinates, `a_width` wide. The score is unused.
    void addCircle(float a_x, float a_y, float a_width, int a_score = 0);
    /// Lays the win pattern over the picture.
    void addBlocks();

    /// Turns the picture grey over 2 s after `a_delay` (at once with `a_force`), for good.
    void desaturate(double a_delay, bool a_force = false);
    /// Spins the panel two and a half turns about its vertical middle over 2 s after `a_delay`,
    /// ending mirrored (at once with `a_force`).
    void mirror(double a_delay, bool a_force = false);
    /// Gentle snowfall over the whole picture, already falling when the level starts.
    void snow();

    /// The hint's sweep on this copy: a beam inserted just beneath the lowest of `a_images` that this
    /// copy shows (so every one of them stands out against it) crosses the picture in 8 s, while the
    /// foreground fades away and back; `a_onComplete` runs when the beam has gone.
    void paidHint(const std::vector<engine::ImagePtr>& a_images, std::function<void()> a_onComplete = {});
    static constexpr double HINT_SWEEP_SECONDS = 8.0;

    /// −1 grey, 0 natural colour, above 0 stronger than natural.
    float saturation() const { return _saturation; }
    void setSaturation(float a_value);

    void dispose() override;

private:
    void buildPicture();
    void startGhost(const engine::ImagePtr& a_image);
    void snowToFront();
    std::shared_ptr<Panel> self();

    bool _isLeftPanel;
    bool _isBlackAndWhite = false;
    float _saturation = 0;
    std::vector<engine::ImagePtr> _items;
    std::shared_ptr<TouchSheet> _innerPanel;
    std::shared_ptr<engine::Quad> _maskRect;
    engine::ImagePtr _foreground;
    std::shared_ptr<engine::ParticleSystem> _snow;
    std::shared_ptr<engine::ColorMatrixFilter> _colorFilter;
    engine::Juggler::Id _saturationTween = 0;
};
