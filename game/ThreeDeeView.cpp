/*
 * Shows one scene's painting in a window and displaces it through a depth map by an angle that
 * advances with the frames. create() constructs the view and calls begin(), which builds at once
 * from loaded pictures or waits for the scene to load; build() then slides the window in. The
 * display mode settled in the constructor decides the window's width and its buttons. close()
 * shrinks the window and then removes the view, and dispose() lifts the blur begun in the
 * constructor.
 */
#include "ThreeDeeView.h"

#include <cmath>

#include <pugixml.hpp>

#include "AndroidTools.h"
#include "BlurScene.h"
#include "CoinDisplay.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "Overlays/BuyOverlay.h"
#include "SceneData.h"
#include "Scenes/Scene.h"
#include "TextfieldWithFilters.h"
#include "WallpaperInfo.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/runtime/Random.h"
#include "utils/Translations.h"

namespace {

// Buttons of the view are 50 high and work while a level is paused beneath it.
constexpr double BUTTON_SIZE = 50;

} // namespace

// begin() cannot run inside the constructor, because weak_from_this() is empty until a shared_ptr
// owns the view. If the scene is already loaded, build() has finished before the caller can add
// the view anywhere.
std::shared_ptr<ThreeDeeView> ThreeDeeView::create(int a_level, std::function<void()> a_onClose) {
    auto view = std::make_shared<ThreeDeeView>(a_level, std::move(a_onClose));
    view->begin();
    return view;
}

std::shared_ptr<ThreeDeeView> ThreeDeeView::show(int a_level, std::function<void()> a_onClose) {
    auto view = create(a_level, std::move(a_onClose));
    if (Globals::main) Globals::main->addChild(view);
    return view;
}

ThreeDeeView::ThreeDeeView(int a_level, std::function<void()> a_onClose)
    : _level(a_level), _onCloseCallback(std::move(a_onClose)) {
    setName("threedee");
    GameConfig* config = Globals::gameConfig.get();
    if (config && (a_level < 0 || a_level >= config->totalLevels))
        engine::log("ThreeDeeView - level " + std::to_string(a_level) + " is not in the game");
    _scene = config ? config->getSceneIdForLevel(a_level) : 0;
    if (Globals::isWallpaperPromoAvailable) _display = DISPLAY_FOR_SALE;
    // Tested last so that it overrides the offer: an unlocked scene is shown as sold even while
    // the promotion is on.
    if (WallpaperInfo::isSceneUnlocked(_scene)) _display = DISPLAY_SOLD;
    _rotateDir = engine::randomUnit() < 0.5 ? 1 : -1;

    DisplayHelper::SharedStoreScope store;
    if (Globals::main && Globals::main->currentScene()) {
        _sceneBehind = Globals::main->currentScene();
        // The flag is needed beside the weak pointer, which once expired looks the same as one
        // never set.
        _hadSceneBehind = true;
    }
    BlurScene::blur();

    const double width = windowWidth();
    _window = std::make_shared<Window>(int(std::lround(width)), int(WINDOW_HEIGHT), "3D");
    _window->setPosition(float(-width), 400);
    addChild(_window);
}

ThreeDeeView::~ThreeDeeView() = default;

// Depends on the display mode, so the constructor settles that first. For sale gives 760 / 3 * 4,
// about 1013, leaving room for a text column; otherwise 760 / 1.3723 + 10, about 564, just holds
// the picture.
double ThreeDeeView::windowWidth() const {
    if (_display == DISPLAY_FOR_SALE) return WINDOW_HEIGHT / 3 * 4;
    return WINDOW_HEIGHT / PICTURE_RATIO + 10;
}

void ThreeDeeView::begin() {
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    // The listener captures the bare pointer, which is why dispose() removes it. It already runs
    // during loading, so a scene change is noticed then too.
    addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event& e) {
        if (auto* frame = dynamic_cast<engine::EnterFrameEvent*>(&e)) onFrame(frame->passedTime());
    });
    // The scene store names the scene as soon as it starts loading: only a finished load counts.
    if (SceneData::level == _scene && SceneData::assets && !SceneData::assets->isLoading()) {
        build();
        return;
    }
    // Loading replaces the pictures of the scene loaded before; the callers no longer need them.
    SceneData::loadLevel(_scene, [weak] {
        auto self = std::static_pointer_cast<ThreeDeeView>(weak.lock());
        if (self && !self->isDisposed()) self->build();
    });
}

// The painting is the whole scene as the player knows it: every piece of the scene file (items,
// their shadows and companions, the foreground) over the bare room, so the depth map, drawn from the
// same layout, moves the objects against the walls behind them.
void ThreeDeeView::addScenePieces(double a_scale, double a_left, double a_top) {
    // Relies on build() having found the background, which proves the assets are there. Positions
    // take the background's scale: with scale 0.7 and left edge 20, an x of 100 lands at 100 * 0.7
    // + 20 = 90. File order is drawing order, later items on top.
    const auto node = SceneData::sceneNode(_scene);
    bool first = true;
    for (auto item : node.children("item")) {
        const std::string name = SceneData::trim(item.attribute("name").as_string());
        if (first) { // the bare room itself, already in place
            first = false;
            continue;
        }
        const auto x = SceneData::coordinate(item.attribute("x").as_string());
        const auto y = SceneData::coordinate(item.attribute("y").as_string());
        if (name.empty() || !x || !y) continue;
        auto texture = SceneData::assets->getTexture(name);
        if (!texture) continue;
        auto piece = std::make_shared<engine::Image>(texture);
        piece->setScale(float(a_scale));
        piece->setPosition(float(a_left + *x * a_scale), float(a_top + *y * a_scale));
        piece->setTouchable(false);
        _pictureHolder->addChild(piece);
    }
}

// The picture comes before the mask and the buttons because both are laid out from its shown
// width. The slide starts last, so the window waits off screen until its contents exist.
void ThreeDeeView::build() {
    if (_built || !_window) return;
    _built = true;
    DisplayHelper::SharedStoreScope store;
    const engine::Rectangle inner = _window->innerWindowRect();

    engine::TexturePtr texture = SceneData::assets ? SceneData::assets->getTexture("background_back") : nullptr;
    // Stands in when the background is missing. With an inner height of 700 it gives 700 / 1.3723,
    // about 510, the same as a 728 by 999 picture scaled by 700 / 999.
    double shownWidth = inner.height / PICTURE_RATIO;
    _clip = std::make_shared<engine::Sprite>();
    _clip->setName("clip");
    _clip->setTouchable(false);
    _pictureHolder = std::make_shared<engine::Sprite>();
    _pictureHolder->setName("picture");
    _clip->addChild(_pictureHolder);
    _window->addChild(_clip);
    if (texture) {
        _picture = std::make_shared<engine::Image>(texture);
        const double scale = inner.height / texture->height();
        _picture->setScale(float(scale));
        _picture->setPosition(inner.x, inner.y);
        _pictureHolder->addChild(_picture);
        shownWidth = texture->width() * scale;
        addScenePieces(scale, inner.x, inner.y);
    } else {
        engine::log("ThreeDeeView - scene " + std::to_string(_scene) + " has no picture");
    }

    engine::TexturePtr map =
        SceneData::assets ? SceneData::assets->getTexture(std::to_string(_scene) + "map") : nullptr;
    // Without a map or a picture no filter is made, and move() then does nothing, leaving a still
    // image.
    _hasDisplacementMap = map != nullptr && _picture != nullptr;
    if (_hasDisplacementMap) {
        // The map covers the shown picture exactly; the holder's units are the window's.
        _filter = std::make_shared<engine::DisplacementMapFilter>(map, engine::ColorChannel::Blue,
                                                                  engine::ColorChannel::Blue, 0.0f, 0.0f);
        _filter->setMapPoint({inner.x, inner.y});
        // Window units per map pixel, so a map of lower resolution still spans the picture: one
        // 350 high in an inner height of 700 gets 2.
        const float perPixel = float(inner.height / map->height());
        _filter->setMapScale(perPixel, perPixel);
        _pictureHolder->setFilter(_filter);
    }

    // The displacement pulls the edges inwards; a border of the largest displacement hides them.
    const float border = float(DISPLACE_STRENGTH);
    // A picture shown at 510 by 700 keeps 490 by 680. The mask sits on the outer sprite, so it
    // stays fixed while the filter on the inner one shifts the pixels.
    _clipRect = {inner.x + border, inner.y + border, float(shownWidth) - 2 * border, inner.height - 2 * border};
    auto mask = std::make_shared<engine::Quad>(_clipRect.width, _clipRect.height, 0xFFFFFF);
    mask->setPosition(_clipRect.x, _clipRect.y);
    _clip->setMask(mask);

    buildButtons(shownWidth);

    engine::TweenOptions slide;
    slide.transition = "easeOutBack";
    Main::juggler->tween(_window, 0.5, slide)
        .animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, Globals::gameWidth / 2.0);
}

void ThreeDeeView::buildButtons(double a_pictureWidth) {
    const engine::Rectangle inner = _window->innerWindowRect();
    const double innerRight = inner.x + inner.width;
    const double innerBottom = inner.y + inner.height;
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    // Wraps a member function for a button. Holding the view strongly would form a cycle, since
    // the view owns the button that owns the callback.
    auto act = [weak](void (ThreeDeeView::*action)()) {
        return [weak, action] {
            auto self = std::static_pointer_cast<ThreeDeeView>(weak.lock());
            if (self && !self->isDisposed()) ((*self).*action)();
        };
    };

    if (_display == DISPLAY_FOR_SALE) {
        // The 40 is a margin of 20 on both sides. With an inner width of 1000 and a picture 510
        // wide, the column is 450 wide, starts at 530 and has its centre at 755.
        const double columnWidth = inner.width - a_pictureWidth - 40;
        const double columnLeft = inner.x + a_pictureWidth + 20;
        const double columnCentre = columnLeft + columnWidth / 2;
        auto description = std::make_shared<TextfieldWithFilters>(
            int(columnWidth), 400,
            Translations::string("wallpaper_description",
                                 Globals::gameConfig ? Globals::gameConfig->availableScenes : 0),
            "OpenSans", 28, 4);
        description->setHAlign(engine::HAlign::Right);
        description->setVAlign(engine::VAlign::Top);
        description->setLeading(7);
        description->setWordWrap(true);
        description->setAutoScale(true);
        description->setPosition(float(columnLeft), inner.y + 10);
        description->setTouchable(false);
        description->setName("description");
        _window->addChild(description);
        _description = description;

        _price = std::make_shared<CoinDisplay>(50, false, double(WALLPAPER_PRICE));
        _price->setName("price");
        _price->setPosition(_clipRect.x + 10, _clipRect.y + 10);
        _price->setTouchable(false);
        _window->addChild(_price);

        _buyButton = std::make_shared<MenuButton>(Translations::string("wallpaper_unlock"),
                                                  act(&ThreeDeeView::buyWallpaper), BUTTON_SIZE, "", true, columnWidth);
        _buyButton->setName("buybutton");
        _buyButton->setAutoScale(true);
        _buyButton->setPosition(float(columnCentre), 165);
        _window->addChild(_buyButton);

        _closeButton = std::make_shared<MenuButton>(Translations::string("wallpaper_close"), act(&ThreeDeeView::close),
                                                    BUTTON_SIZE, "", true, columnWidth);
        _closeButton->setName("closebutton");
        // The box is narrowed to its text, so that only the caption takes touches.
        const float textWidth = _closeButton->textBounds().width;
        _closeButton->setWidth(textWidth + 4);
        // The pivot is centred after the resize because it uses the new width. For a text width of
        // 120 the box is 124 wide and centred 70 from the inner right edge, so it ends 8 short of
        // it.
        _closeButton->setPivot(_closeButton->fieldWidth() / 2, _closeButton->fieldHeight() / 2);
        _closeButton->setPosition(float(innerRight - textWidth / 2 - 10),
                                  float(innerBottom - _closeButton->fieldHeight() / 2));
        _window->addChild(_closeButton);
    }

    // The promotion flag is read again here, possibly after a load, so the mode test keeps a view
    // that opened as a plain image from gaining this button.
    if (Globals::isWallpaperPromoAvailable && _display != DISPLAY_IMAGE_ONLY) {
        const std::string artset = Globals::gameConfig ? Globals::gameConfig->safeGameID : "";
        const bool installed = AndroidTools().isAppInstalled(AndroidTools::companionPackageId(artset));
        _appButton = std::make_shared<MenuButton>(
            Translations::string(installed ? "wallpaper_open_app" : "wallpaper_get_app"),
            [] { WallpaperInfo::showWallpaperAppOrStore(); }, BUTTON_SIZE, "", true, _clipRect.width);
        _appButton->setName("appbutton");
        _appButton->setAutoScale(true);
        _appButton->setPosition(_clipRect.x + _clipRect.width / 2,
                                float(_clipRect.y + _clipRect.height - BUTTON_SIZE + 30));
        _window->addChild(_appButton);
    }

    if (_display != DISPLAY_FOR_SALE) {
        _closeImageButton = std::make_shared<ImageButton>("close", act(&ThreeDeeView::close));
        _closeImageButton->setName("close");
        const float w = _closeImageButton->image ? _closeImageButton->image->width() : 0;
        const float h = _closeImageButton->image ? _closeImageButton->image->height() : 0;
        _closeImageButton->setPosition(float(innerRight - 0.6 * w), inner.y + 0.6f * h);
        _closeImageButton->setRotation(-10);
        _window->addChild(_closeImageButton);
        engine::TweenOptions spin;
        spin.transition = "easeOutElastic";
        Main::juggler->tween(_closeImageButton, 3.0, spin).rotateTo(0);
    }
}

// The angle changes by one radian per second, so a full circle takes about 6.3 seconds whatever
// the frame rate. Cosine and sine turn a fixed strength of 10: the scales are (10, 0) at angle 0
// and (0, 10) a quarter turn on.
void ThreeDeeView::move(double a_seconds) {
    if (!_filter) return;
    _a += a_seconds * _rotateDir;
    _filter->setScaleX(float(std::cos(_a) * DISPLACE_STRENGTH));
    _filter->setScaleY(float(std::sin(_a) * DISPLACE_STRENGTH));
}

void ThreeDeeView::onFrame(double a_seconds) {
    // The game went on to another screen beneath the view (the pumpkin game from the purchase
    // question): the view belongs to the screen that opened it and goes without calling back.
    if (_hadSceneBehind && Globals::main && Globals::main->currentScene() != _sceneBehind.lock()) {
        // Must precede the removal, because dispose() would otherwise take the callback and run
        // it.
        _onCloseCallback = nullptr;
        removeFromParent(true);
        return;
    }
    if (_built) move(a_seconds);
}

void ThreeDeeView::buyWallpaper() {
    // _buying stops a second tap from opening another purchase question; onPurchaseClosed() clears
    // it whatever the outcome.
    if (_buying || _closing) return;
    _buying = true;
    DisplayHelper::SharedStoreScope store;
    engine::ImagePtr thumb;
    // A failure here is logged and thumb stays null, so the question still opens.
    try {
        thumb = DisplayHelper::createAndCenterImage("thumb" + std::to_string(_scene));
    } catch (const std::exception& e) { engine::log(std::string("ThreeDeeView - ") + e.what()); }
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    auto overlay = std::make_shared<BuyOverlay>(
        [weak](BuyOverlay& a_overlay) {
            auto self = std::static_pointer_cast<ThreeDeeView>(weak.lock());
            if (self && !self->isDisposed()) self->onPurchaseClosed(a_overlay);
        },
        WALLPAPER_PRICE, thumb, Translations::string("wallpaper_store_name"));
    // The wallpaper is kept by the companion app's shared data, not by the game's store: it is given
    // just before the coins are taken, so a game killed in between has paid nothing rather than lost it.
    overlay->grant = [scene = _scene] { WallpaperInfo::unlockWallpaper(scene); };
    addChild(overlay);
}

// Without success this only frees the buy button for another try. After a purchase the display
// mode stays for sale, so the text close button remains the way out.
void ThreeDeeView::onPurchaseClosed(BuyOverlay& a_overlay) {
    _buying = false;
    if (!a_overlay.success) return;
    if (_buyButton) {
        _buyButton->removeFromParent(true);
        _buyButton.reset();
    }
    if (_price) {
        _price->removeFromParent(true);
        _price.reset();
    }
    GoogleAnalytics::trackEvent("Wallpaper", "unlocked");
}

// _closing is set first so that further taps on close or buy are refused during the half second of
// shrinking. The frame listener stays, so the picture keeps moving until the tween ends.
void ThreeDeeView::close() {
    if (_closing || isDisposed()) return;
    _closing = true;
    if (_buyButton) _buyButton->enabled = false;
    if (_closeButton) _closeButton->enabled = false;
    if (_appButton) _appButton->enabled = false;
    if (_closeImageButton) _closeImageButton->setTouchable(false);
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    engine::TweenOptions shrink;
    shrink.transition = "easeInBack";
    shrink.onComplete = [weak] {
        if (auto self = weak.lock()) self->removeFromParent(true);
    };
    Main::juggler->tween(_window, 0.5, shrink).scaleTo(0.2);
}

// _disposing blocks re-entry while the clean-up runs. The frame listener and the tweens go before
// the base class disposes the contents, so they do not act on disposed objects, and the filter is
// detached before it is disposed itself.
void ThreeDeeView::dispose() {
    if (_disposing || isDisposed()) return;
    _disposing = true;
    BlurScene::unBlur();
    removeEventListeners(engine::Event::ENTER_FRAME);
    if (_window) Main::juggler->removeTweens(_window);
    if (_closeImageButton) Main::juggler->removeTweens(_closeImageButton);
    if (_pictureHolder) _pictureHolder->setFilter(nullptr);
    if (_filter) _filter->dispose();
    // Moved to a local so that it runs at most once and stays alive even if the callback drops the
    // last reference to the view. No member is touched after the call.
    auto callback = std::move(_onCloseCallback);
    _onCloseCallback = nullptr;
    engine::Sprite::dispose();
    if (callback) callback();
}
