/*
 * Turns texture names into images that are placed and added in one call, and offers smaller
 * helpers for formats, fonts and changing parents. An image passes from makeImage(), through
 * centring if wanted, to placeAndAdd(). The textures come from the static assetManager as it is at
 * the moment of the call, so a SharedStoreScope affects whatever is built while it lives.
 * Placement by keyboard shares one target and one listener, which reset() forgets along with the
 * store.
 */
#include "DisplayHelper.h"

#include <cmath>
#include <stdexcept>

#include "Globals.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"
#include "engine/text/FontRegistry.h"

namespace {

// The placement tool's single target, and the stage its key listener sits on.
std::weak_ptr<engine::DisplayObject> s_adjustTarget;
engine::Application* s_listeningApp = nullptr;

std::string number(double v) {
    // Short, readable numbers for the log ("120", "0.5").
    char buf[32];
    // %g keeps six significant digits, so 0.1 + 0.2 is logged as "0.3" and 1234567 as
    // "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void onAdjustKey(engine::KeyInput& key) {
    // The target is held weakly: once the object is gone, keys do nothing until adjustPosition()
    // names another.
    auto target = s_adjustTarget.lock();
    if (!target) return;
    const float step = key.shift ? 10.0f : 1.0f;
    bool sizeChanged = false;
    // The keys are those listed in the help that adjustPosition() logs.
    switch (key.keyCode) {
    case 37: target->setX(target->x() - step); break;
    case 39: target->setX(target->x() + step); break;
    case 38: target->setY(target->y() - step); break;
    case 40: target->setY(target->y() + step); break;
    case 90:
        target->setWidth(target->width() - step);
        sizeChanged = true;
        break;
    case 67:
        target->setWidth(target->width() + step);
        sizeChanged = true;
        break;
    case 84:
        target->setHeight(target->height() - step);
        sizeChanged = true;
        break;
    case 85:
        target->setHeight(target->height() + step);
        sizeChanged = true;
        break;
    // Rotation moves in tenths of the step: 0.1 for a key press, 1 with Shift.
    case 69: target->setRotation(target->rotation() + step / 10.0f); break;
    case 82: target->setRotation(target->rotation() - step / 10.0f); break;
    default: break;
    }
    // Reached for keys without a case too, so pressing one simply reports the present position and
    // copies it.
    engine::log("new pos " + number(target->x()) + " , " + number(target->y()) + " " + number(target->rotation()));
    if (sizeChanged) engine::log("new size " + number(target->width()) + " " + number(target->height()));
    // Cuts towards zero to fit the int coordinates of the create methods: 12.7 and -3.9 are copied
    // as "12, -3".
    engine::setClipboardText(std::to_string(static_cast<long>(std::trunc(target->x()))) + ", " +
                             std::to_string(static_cast<long>(std::trunc(target->y()))));
}

engine::ImagePtr makeImage(const std::string& a_texture) {
    auto texture = DisplayHelper::getTexture(a_texture);
    if (!texture) {
        // The store a caller builds from must hold its pictures; say which one is missing.
        throw std::invalid_argument("Texture cannot be null: no texture \"" + a_texture +
                                    "\" in the current asset store");
    }
    return std::make_shared<engine::Image>(std::move(texture));
}

engine::ImagePtr placeAndAdd(engine::ImagePtr image, const std::string& a_texture,
                             engine::DisplayObjectContainer& a_container, int a_x, int a_y, double a_scaleX,
                             double a_scaleY, double a_rotation, bool a_adjust, int a_index) {
    image->setScaleX(static_cast<float>(a_scaleX));
    image->setScaleY(static_cast<float>(a_scaleY));
    image->setRotation(static_cast<float>(a_rotation));
    image->setX(static_cast<float>(a_x));
    image->setY(static_cast<float>(a_y));
    // -1 stands for "on top of the present children"; other values go to addChildAt() unchecked by
    // this method.
    if (a_index == -1)
        a_container.addChild(image);
    else
        a_container.addChildAt(image, a_index);
    // Comes last, so the tool takes over an object that already has its position, scale and
    // parent.
    if (a_adjust) DisplayHelper::adjustPosition(image, a_texture);
    return image;
}

} // namespace

engine::TexturePtr DisplayHelper::getTexture(const std::string& a_texture) {
    // Without a store the result is null, which makeImage() turns into an exception.
    return assetManager ? assetManager->getTexture(a_texture) : nullptr;
}

void DisplayHelper::setPos(engine::DisplayObject& a_displayObject, int a_x, int a_y) {
    a_displayObject.setPosition(static_cast<float>(a_x), static_cast<float>(a_y));
}

engine::ImagePtr DisplayHelper::createAndCenterImage(const std::string& a_texture) {
    auto image = makeImage(a_texture);
    // Measured in the image's own space, so its position and scale play no part. Bounds of 100 by
    // 40 from 0, 0 put the pivot at 50, 20; from then on a_x and a_y place the middle, and scaling
    // and rotation work around it.
    const auto b = image->getBounds(image.get());
    image->setPivot(b.x + b.width / 2, b.y + b.height / 2);
    return image;
}

engine::ImagePtr DisplayHelper::createCenterAddImage(const std::string& a_texture,
                                                     engine::DisplayObjectContainer& a_displayObjectContainer, int a_x,
                                                     int a_y, double a_scaleX, double a_scaleY, double a_rotation,
                                                     bool a_adjust, int a_index) {
    return placeAndAdd(createAndCenterImage(a_texture), a_texture, a_displayObjectContainer, a_x, a_y, a_scaleX,
                       a_scaleY, a_rotation, a_adjust, a_index);
}

engine::ImagePtr DisplayHelper::createAddImage(const std::string& a_texture,
                                               engine::DisplayObjectContainer& a_displayObjectContainer, int a_x,
                                               int a_y, double a_scaleX, double a_scaleY, double a_rotation,
                                               bool a_adjust, int a_index) {
    // The pivot is left alone here, so a_x and a_y place the image's own origin rather than its
    // middle.
    return placeAndAdd(makeImage(a_texture), a_texture, a_displayObjectContainer, a_x, a_y, a_scaleX, a_scaleY,
                       a_rotation, a_adjust, a_index);
}

void DisplayHelper::adjustPosition(const engine::DisplayObjectPtr& a_displayObject, const std::string& a_name) {
    engine::log("**************************************************");
    engine::log("** GET RID OF adjustPosition!!!! " + a_name);
    engine::log("** arrows move, Z/C width, T/U height, E/R rotation, Shift x10");
    engine::log("**************************************************");
    // Replaced on each call, before the early returns below, so the object named last is the one
    // the keys move.
    s_adjustTarget = a_displayObject;
    engine::Application* app = engine::Application::current();
    if (!app) return;
    // One key listener for the life of the application, whatever the number of calls.
    if (s_listeningApp == app) return;
    s_listeningApp = app;
    app->addKeyListener(onAdjustKey);
}

void DisplayHelper::changeParent(const engine::DisplayObjectPtr& a_object, engine::DisplayObjectContainer& a_newParent,
                                 int a_addAt) {
    engine::DisplayObjectContainer* oldParent = a_object ? a_object->parent() : nullptr;
    if (!oldParent) throw std::invalid_argument("changeParent needs an object that has a parent");
    // Must be read before the object moves, while its x and y still belong to the old parent. With
    // unscaled parents at 100, 50 and 40, 0, an object at 10, 10 is at 110, 60 on the stage and
    // gets 70, 60 in the new parent.
    const engine::Point onStage = oldParent->localToGlobal({a_object->x(), a_object->y()});
    if (a_addAt == -1)
        a_newParent.addChild(a_object);
    else
        a_newParent.addChildAt(a_object, a_addAt);
    const engine::Point local = a_newParent.globalToLocal(onStage);
    // Only the position is converted; scale and rotation stay as they were, so the object looks
    // different if the two parents are scaled or turned differently.
    a_object->setPosition(local.x, local.y);
}

engine::TextFormat DisplayHelper::textFormat(const std::string& a_font, float a_size, std::uint32_t a_color,
                                             bool a_bold, engine::HAlign a_hAlign, engine::VAlign a_vAlign) {
    engine::TextFormat format;
    format.font = a_font;
    format.size = a_size;
    format.color = a_color;
    format.bold = a_bold;
    format.hAlign = a_hAlign;
    format.vAlign = a_vAlign;
    return format;
}

int DisplayHelper::registerFonts() {
    const auto manifest = engine::packagePath("fonts/fonts.xml");
    if (!manifest) {
        engine::log("DisplayHelper: the package has no fonts/fonts.xml; text falls back to the default face");
        // A missing manifest is not an error: the caller gets 0 faces and the default family stays
        // untouched.
        return 0;
    }
    const int faces = engine::text::FontRegistry::registerFontManifest(manifest->string());
    // Checked first, because a manifest may load without containing this family.
    if (engine::text::FontRegistry::isRegistered("OpenSans")) engine::text::FontRegistry::setDefaultFamily("OpenSans");
    return faces;
}

void DisplayHelper::reset() {
    assetManager.reset();
    s_adjustTarget.reset();
    // Lets the next adjustPosition() add a listener again, even if a new application happens to
    // have the old one's address.
    s_listeningApp = nullptr;
}

DisplayHelper::SharedStoreScope::SharedStoreScope() : _saved(DisplayHelper::assetManager) {
    // If there are no shared assets, the current store stays in use.
    if (Globals::assets) DisplayHelper::assetManager = Globals::assets;
}

// Puts back the store saved at the start, also when an exception such as that of makeImage() ends
// the scope. Nested scopes unwind in reverse order, and a store assigned to assetManager in
// between is dropped.
DisplayHelper::SharedStoreScope::~SharedStoreScope() { DisplayHelper::assetManager = _saved; }
