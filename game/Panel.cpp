/*
 * Builds one copy of the level's picture from the scene file and runs the effects played on it.
 * The constructor calls buildPicture(), which puts every image in the inner sheet and lists the
 * findable ones by falling size; picking, removing and raising items then work on that list and on
 * the children's names. Marks, snow and the hint beam join the same sheet, so methods that change
 * the stacking order lift the snow again afterwards. Timed effects run on Main::juggler, and
 * finalPositionSet() has to follow the panel's placing and scaling.
 */
#include "Panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <pugixml.hpp>

#include "BlockyBackground.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "HintBar.h"
#include "Main.h"
#include "SceneData.h"
#include "Snowfall.h"
#include "StarParticlePool.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/runtime/Random.h"

namespace {
std::string lowerCase(std::string a_text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(a_text.begin(), a_text.end(), a_text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return a_text;
}

float area(const engine::Image& a_image) {
    const auto b = a_image.bounds();
    return b.width * b.height;
}

/// A texture of the shared store (marks, stars, snow), or null after one log line.
engine::TexturePtr sharedTexture(const std::string& a_name) {
    auto texture = DisplayHelper::getTexture(a_name);
    if (!texture && Globals::assets) texture = Globals::assets->getTexture(a_name);
    if (!texture) engine::log("Panel: the shared texture " + a_name + " is missing");
    return texture;
}

// Null when the texture is missing, and the callers then leave that mark out. The central pivot
// makes marks sit on the tapped point and grow or shrink around it.
engine::ImagePtr centredImage(const std::string& a_texture) {
    auto texture = sharedTexture(a_texture);
    if (!texture) return nullptr;
    auto image = std::make_shared<engine::Image>(texture);
    image->setPivot(image->width() / 2, image->height() / 2);
    return image;
}
} // namespace

// The sheet has to exist before buildPicture(), which fills it. The colour filter is only created
// here; desaturate() attaches it.
Panel::Panel(bool a_isLeftPanel) : _isLeftPanel(a_isLeftPanel) {
    _innerPanel = std::make_shared<TouchSheet>();
    _colorFilter = std::make_shared<engine::ColorMatrixFilter>();
    buildPicture();
}

// The result can be null, and desaturate() and mirror() then jump straight to their end state
// instead of animating.
std::shared_ptr<Panel> Panel::self() { return std::static_pointer_cast<Panel>(sharedFromThis()); }

void Panel::buildPicture() {
    const int scene = SceneData::level;
    const auto node = SceneData::sceneNode(scene);
    if (!node) engine::log("Panel: scene " + std::to_string(scene) + " is not in the scene file");
    auto& sheet = *_innerPanel;
    bool first = true;
    // If the scene was not found, the empty pugixml node yields no children, so the panel stays
    // without items and with a size of 0.
    for (auto item : node.children("item")) {
        const auto nameAttribute = item.attribute("name"), typeAttribute = item.attribute("type");
        const auto xAttribute = item.attribute("x"), yAttribute = item.attribute("y");
        const std::string name = SceneData::trim(nameAttribute.as_string());
        const auto x = SceneData::coordinate(xAttribute.as_string()), y = SceneData::coordinate(yAttribute.as_string());
        if (!nameAttribute || !typeAttribute || !x || !y || name.empty()) {
            engine::log("Panel: scene " + std::to_string(scene) + " has an item without name, x, y or type (" +
                        (name.empty() ? std::string("unnamed") : name) + "); skipped");
            // A skipped first entry still uses up its turn, so the picture's size is never taken
            // from a later, smaller image.
            first = false;
            continue;
        }
        const std::string type = SceneData::trim(typeAttribute.as_string());
        auto texture = SceneData::assets ? SceneData::assets->getTexture(name) : nullptr;
        if (!texture) {
            engine::log("Panel: texture " + name + " is missing from the atlas of scene " + std::to_string(scene) +
                        "; skipped");
            first = false;
            continue;
        }
        auto image = std::make_shared<engine::Image>(texture);
        image->setPosition(*x, *y);
        sheet.addChild(image);

        // The first entry of the scene file defines the frame's size, whatever its type, so its
        // place in the file matters.
        if (first) {
            panelWidth = image->width();
            panelHeight = image->height();
            first = false;
        }
        // Only this image and the normal items are given names here, and the lookups by name
        // depend on them. The foreground is renamed, so it is not found under its scene file name.
        if (type == "background" && lowerCase(name) == "foreground_back") {
            image->setName("foreground");
            _foreground = image;
        } else if (type == "normal") {
            image->setName(name);
            _items.push_back(image);
        } else if (type == "ghost") {
            startGhost(image);
        }
    }

    // Only x is centred: the mirror spin turns about the vertical middle, while y still means the
    // top edge. finalPositionSet() counts on both.
    setPivotX(panelWidth / 2);
    addChild(_innerPanel);
    // Stable, so items of equal size keep their order in the scene file in both panels.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const engine::ImagePtr& a, const engine::ImagePtr& b) { return area(*a) > area(*b); });

    // The mask is a child of the panel and not of the sheet, so it stays put while the sheet is
    // panned and zoomed. At least 1 by 1 keeps it from being empty when no size was found.
    _maskRect = std::make_shared<engine::Quad>(std::max(panelWidth, 1.0f), std::max(panelHeight, 1.0f));
    addChild(_maskRect);
    sheet.setMask(_maskRect);

    // Moves the pivot to the middle of the content and the position by the same amount, so nothing
    // shifts on screen but later scaling works from the centre. Content from 0 to 800 gives a
    // pivot of 400 and moves x from 0 to 400.
    const auto content = sheet.getBounds(&sheet);
    const float cx = content.x + content.width / 2, cy = content.y + content.height / 2;
    sheet.setPivot(cx, cy);
    sheet.setPosition(sheet.x() + cx, sheet.y() + cy);
}

void Panel::startGhost(const engine::ImagePtr& a_image) {
    // Fades out over 5 s, rests 5 s, fades back in over 5 s, rests 5 s, for ever; first after 10 s.
    Main::juggler
        ->tween(a_image, 5.0,
                {.transition = "easeInOutBounce", .delay = 10.0, .repeatCount = 0, .repeatDelay = 5.0, .reverse = true})
        .fadeTo(0.0);
}

engine::ImagePtr Panel::getRandomItem(int a_stars) const {
    const int count = static_cast<int>(_items.size());
    if (count == 0) return nullptr;
    // The list is sorted by falling area, so its first n entries are the largest. With 7 items,
    // one star picks among ceil(2.1) = 3, two stars among ceil(4.2) = 5, and other values among
    // all 7.
    int n = count;
    if (a_stars == 1)
        n = static_cast<int>(std::ceil(count * 0.3));
    else if (a_stars == 2)
        n = static_cast<int>(std::ceil(count * 0.6));
    n = std::clamp(n, 1, count);
    // The min keeps the index inside the list even if the random value were to reach 1.
    const int index = std::min(static_cast<int>(std::floor(engine::randomUnit() * n)), n - 1);
    return _items[index];
}

// If a name is listed twice, the larger image is returned, as the list runs from large to small.
engine::ImagePtr Panel::getItemByName(const std::string& a_name) const {
    for (const auto& image : _items)
        if (image->name() == a_name) return image;
    return nullptr;
}

bool Panel::removeItem(const engine::ImagePtr& a_image, bool a_removeFromArrayOnly) {
    // Compares pointers and not names, so an image belonging to the other copy is not found here;
    // use removeItemByName() for that.
    auto it = std::find(_items.begin(), _items.end(), a_image);
    if (!a_image || it == _items.end()) return false;
    _items.erase(it);
    if (!a_removeFromArrayOnly) {
        // Looked up by the image's name before that image is removed and disposed.
        auto companion = getBackgroundItem(*a_image);
        a_image->removeFromParent(true);
        if (companion) {
            // A companion that is itself a findable item must not stay a candidate once it is gone.
            std::erase(_items, companion);
            companion->removeFromParent(true);
        }
    }
    return true;
}

bool Panel::removeItemByName(const std::string& a_name, bool a_removeFromArrayOnly) {
    // An unknown name gives a null image, which removeItem() answers with false.
    return removeItem(getItemByName(a_name), a_removeFromArrayOnly);
}

engine::ImagePtr Panel::getBackgroundItem(const engine::DisplayObject& a_image) const {
    // Without this test an unnamed image would match a child called just "_back".
    if (a_image.name().empty()) return nullptr;
    return std::dynamic_pointer_cast<engine::Image>(_innerPanel->getChildByName(a_image.name() + "_back"));
}

void Panel::moveItemToFront(const engine::DisplayObject& a_image) {
    auto& sheet = *_innerPanel;
    if (a_image.name().empty()) return;
    // The image itself when it lies in this sheet (a name may be listed twice), else the one of its name.
    engine::DisplayObjectPtr image = a_image.parent() == &sheet ? sheet.getChildAt(sheet.getChildIndex(&a_image))
                                                                : sheet.getChildByName(a_image.name());
    if (!image) return;
    auto companion = sheet.getChildByName(a_image.name() + "_back");
    // Re-adding a child puts it on top, so the pair is added in its present order. With the image
    // at 3 and its companion at 5, the image goes first and the companion ends above it again.
    if (companion && sheet.getChildIndex(companion.get()) > sheet.getChildIndex(image.get())) {
        sheet.addChild(image);
        sheet.addChild(companion);
    } else if (companion) {
        sheet.addChild(companion);
        sheet.addChild(image);
    } else {
        sheet.addChild(image);
    }
    snowToFront();
}

void Panel::moveForegroundToFront() {
    // The parent test keeps a foreground that has left the sheet from being put back.
    if (_foreground && _foreground->parent() == _innerPanel.get()) _innerPanel->addChild(_foreground);
    snowToFront();
}

void Panel::snowToFront() {
    if (_snow && _snow->parent() == _innerPanel.get()) _innerPanel->addChild(_snow);
}

void Panel::finalPositionSet(const std::shared_ptr<TouchSheet>& a_otherSheet) {
    const float s = scaleX();
    // x() is the panel's middle because of the pivot, so half the scaled width is taken off to get
    // the left edge. With x 300, width 400 and scale 0.5, the rectangle starts at 200 and is 200
    // wide.
    const engine::Rectangle lockRect(x() - (panelWidth / 2) * s, y(), panelWidth * s, panelHeight * s);
    _innerPanel->init(lockRect, engine::Rectangle(0, 0, panelWidth, panelHeight), a_otherSheet);
}

void Panel::addErrorCircle(engine::Point a_point) {
    if (auto blast = centredImage("blast")) {
        blast->setPosition(a_point.x, a_point.y);
        blast->setScale(0.5f);
        blast->setTint(0xFF0000);
        blast->setAlpha(0.8f);
        _innerPanel->addChild(blast);
        // The callback holds the mark weakly, so it does not keep it alive and does nothing if the
        // mark has already gone.
        std::weak_ptr<engine::Image> weak = blast;
        Main::juggler->tween(blast, 2.0, {.transition = "easeIn"}).scaleTo(0.2).fadeTo(0.0).onComplete([weak] {
            if (auto b = weak.lock()) b->removeFromParent(true);
        });
    }
    // In black and white mode a wrong tap brings the natural colours back for a moment. The
    // saturation is set first because the new fade starts from the current value.
    if (_isBlackAndWhite) {
        setSaturation(0);
        desaturate(0);
    }
}

void Panel::addCircle(float a_x, float a_y, float a_width, int /*a_score*/) {
    auto& clock = *Main::juggler;
    if (auto ring = centredImage("blastring")) {
        ring->setPosition(a_x, a_y);
        ring->setScale(0);
        ring->setAlpha(0.3f);
        _innerPanel->addChild(ring);
        std::weak_ptr<engine::Image> weak = ring;
        clock.tween(ring, 0.5, {.transition = "easeIn"}).scaleTo(20).fadeTo(0).onComplete([weak] {
            if (auto r = weak.lock()) r->removeFromParent(true);
        });
    }
    if (auto circle = centredImage("circle")) {
        const float textureWidth = circle->width();
        // Scales the circle to the requested width: 100 over a texture 50 wide gives 2. A texture
        // without width falls back to 1 and avoids dividing by zero.
        const float s = textureWidth > 0 ? a_width / textureWidth : 1.0f;
        circle->setPosition(a_x, a_y);
        circle->setScale(0);
        _innerPanel->addChild(circle);
        clock.tween(circle, 1.5, {.transition = "easeOutElastic"}).scaleTo(s);
        std::weak_ptr<engine::Image> weak = circle;
        // Starts at 2 s, after the 1.5 s pop has ended, so the two tweens never drive the scale
        // together. The unequal divisors flatten the circle a little as it fades: a scale of 2
        // ends at about 1.67 by 1.54.
        clock.tween(circle, 1.5, {.transition = "easeInOut", .delay = 2.0})
            .animate(&engine::Image::scaleX, &engine::Image::setScaleX, s / 1.2)
            .animate(&engine::Image::scaleY, &engine::Image::setScaleY, s / 1.3)
            .fadeTo(0)
            .onComplete([weak] {
                if (auto c = weak.lock()) c->removeFromParent(true);
            });
    }
    if (!StarParticlePool::particles().empty()) {
        for (int i = 0; i < 20; ++i) {
            // Each star lives 0.5 to 1.5 s and has a reach of 1 to 1.5, so the burst looks uneven.
            const double life = 0.5 + engine::randomUnit();
            const double reach = 1 + engine::randomUnit() * 0.5;
            _innerPanel->addChild(StarParticlePool::getParticle(a_x, a_y, life, reach));
        }
    }
    // A find flashes stronger than natural colour, where a wrong tap returns only to natural,
    // before fading to grey again.
    if (_isBlackAndWhite) {
        setSaturation(0.5f);
        desaturate(0);
    }
}

void Panel::addBlocks() {
    auto blocks =
        std::make_shared<BlockyBackground>(static_cast<int>(panelWidth), static_cast<int>(panelHeight), _isLeftPanel);
    blocks->setName("blockybackground");
    blocks->setPosition(0, 0);
    // Added last, so the blocks cover what is in the sheet at this moment; whatever is raised or
    // added later lies above them.
    _innerPanel->addChild(blocks);
}

void Panel::paidHint(const std::vector<engine::ImagePtr>& a_images, std::function<void()> a_onComplete) {
    auto& sheet = *_innerPanel;
    auto& clock = *Main::juggler;
    // Starts at the top child and drops to the lowest index among the items and companions. With
    // 12 children, an item at 7 and its companion at 5, the search goes from 11 to 5; inserting
    // the beam there pushes those two up to 8 and 6.
    int index = sheet.numChildren() - 1;
    for (const auto& image : a_images) {
        if (!image || image->name().empty()) continue;
        // Only the copy that shows a difference has a child of its name.
        if (auto child = sheet.getChildByName(image->name())) index = std::min(index, sheet.getChildIndex(child.get()));
        if (auto companion = sheet.getChildByName(image->name() + "_back"))
            index = std::min(index, sheet.getChildIndex(companion.get()));
    }
    auto bar = std::make_shared<HintBar>(static_cast<int>(panelHeight));
    bar->setTouchable(false);
    bar->setX(80 - HintBar::barWidth);
    // The max covers an empty sheet, where the index would be -1.
    sheet.addChildAt(bar, std::max(index, 0));

    if (_foreground) clock.tween(_foreground, 2.5).fadeTo(0);
    snowToFront();

    // If the panel is gone when the sweep ends, a_onComplete is not called, so callers must not
    // depend on it for their own clean-up.
    std::weak_ptr<Panel> weakSelf = self();
    std::weak_ptr<HintBar> weakBar = bar;
    clock.tween(bar, HINT_SWEEP_SECONDS)
        .animate(&HintBar::x, &HintBar::setX, panelWidth + 80)
        .onComplete([weakSelf, weakBar, onComplete = std::move(a_onComplete)] {
            if (auto b = weakBar.lock()) b->removeFromParent(true);
            auto panel = weakSelf.lock();
            if (!panel) return;
            if (panel->_foreground) Main::juggler->tween(panel->_foreground, 2.5).fadeTo(1);
            panel->snowToFront();
            if (onComplete) onComplete();
        });
}

void Panel::setSaturation(float a_value) {
    _saturation = a_value;
    // Each adjustment builds on the matrix already there, so without the reset the steps of a fade
    // would pile up.
    _colorFilter->reset();
    _colorFilter->adjustSaturation(a_value);
}

void Panel::desaturate(double a_delay, bool a_force) {
    setFilter(_colorFilter);
    auto& clock = *Main::juggler;
    // Only the running fade is replaced: a spin on the same panel carries on.
    if (_saturationTween) clock.removeByID(_saturationTween);
    _saturationTween = 0;
    // Set as soon as the change is requested, even with a delay still to run, so marks drawn
    // meanwhile already restart the fade.
    _isBlackAndWhite = true;
    if (a_force) {
        setSaturation(-1);
        return;
    }
    auto me = self();
    if (!me) {
        setSaturation(-1);
        return;
    }
    auto& tween = clock.tween(me, 2.0, {.transition = "easeOut", .delay = a_delay})
                      .animate(
                          &Panel::saturation,
                          [](Panel& a_panel, double a_v) { a_panel.setSaturation(static_cast<float>(a_v)); }, -1.0);
    // The id lets a later call or dispose() stop just this fade; 0 means that none is recorded.
    _saturationTween = tween.id();
}

void Panel::mirror(double a_delay, bool a_force) {
    auto me = self();
    if (a_force || !me) {
        setRotationY(-std::numbers::pi_v<float>);
        return;
    }
    Main::juggler->tween(me, 2.0, {.transition = "easeOut", .delay = a_delay})
        .animate(&Panel::rotationY, &Panel::setRotationY, -5.0 * std::numbers::pi);
}

void Panel::snow() {
    if (_snow) return;
    auto texture = sharedTexture("particle");
    if (!texture) return;
    _snow = engine::ParticleSystem::fromPex(snowfallPex(), texture);
    _snow->setName("snow");
    _snow->setTouchable(false);
    // Centre and variance together span the whole width: for a panel 400 wide, 200 ± 200 covers 0
    // to 400.
    _snow->setEmitterX(panelWidth * 0.5f);
    _snow->setEmitterXVariance(panelWidth * 0.5f);
    _innerPanel->addChild(_snow);
    Main::juggler->add(std::weak_ptr<engine::Animatable>(_snow));
    _snow->start();
    // Runs the started system 7 s ahead in one step, so flakes are already spread over the picture
    // when it first appears.
    _snow->advanceTime(7.0);
}

void Panel::dispose() {
    // The juggler is shared and outlives the panel, so the snow and the fade are taken off it
    // before the base class disposes the children.
    if (_snow) Main::juggler->remove(_snow.get());
    if (_saturationTween) Main::juggler->removeByID(_saturationTween);
    _saturationTween = 0;
    engine::Sprite3D::dispose();
}
