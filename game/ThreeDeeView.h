#pragma once
// The parallax 3D view: one scene's painting in a window over the blurred screen, its depth map pushing
// near and far parts of the picture against each other in a slow circle, so the flat painting seems to
// have depth. With the companion wallpaper app promoted, the same window sells the scene as a live
// wallpaper and leads to the companion app or its store page.
#include <functional>
#include <memory>
#include <string>

#include "ImageButton.h"
#include "MenuButton.h"
#include "Overlays/Window.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/render/filters/DisplacementMapFilter.h"

class BuyOverlay;
class CoinDisplay;
class Scene;

class ThreeDeeView : public engine::Sprite {
public:
    static inline const std::string DISPLAY_IMAGE_ONLY = "image";
    static inline const std::string DISPLAY_FOR_SALE = "forsale";
    static inline const std::string DISPLAY_SOLD = "sold";

    /// The largest displacement, and the width of the border hidden around the picture.
    static constexpr double DISPLACE_STRENGTH = 10;
    /// Height over width of a scene painting (999 / 728).
    static constexpr double PICTURE_RATIO = 1.3722527472527473;
    static constexpr double WINDOW_HEIGHT = 760;
    static constexpr int WALLPAPER_PRICE = 200;

    /// The window of the scene of `a_level`; `a_onClose` runs once the view has gone. The view is made
    /// off the left edge and slides in once its picture is there; the caller adds it on top of Main
    /// (or uses show()).
    static std::shared_ptr<ThreeDeeView> create(int a_level, std::function<void()> a_onClose = {});
    /// create() and add on top of the game's root.
    static std::shared_ptr<ThreeDeeView> show(int a_level, std::function<void()> a_onClose = {});

    ThreeDeeView(int a_level, std::function<void()> a_onClose);
    ~ThreeDeeView() override;

    /// Shrinks the window away, then the view removes and disposes itself.
    void close();
    /// Lifts the blur, stops the motion, disposes the contents and, last, calls the close callback.
    void dispose() override;

    int level() const { return _level; }
    int scene() const { return _scene; }
    const std::string& display() const { return _display; }
    bool hasDisplacementMap() const { return _hasDisplacementMap; }
    /// True once the picture and the buttons are in the window.
    bool isBuilt() const { return _built; }
    bool isClosing() const { return _closing; }
    double angle() const { return _a; }
    int rotateDir() const { return _rotateDir; }

    const WindowPtr& window() const { return _window; }
    const engine::ImagePtr& picture() const { return _picture; }
    /// Holds the picture and carries the displacement filter (in window units).
    const std::shared_ptr<engine::Sprite>& pictureHolder() const { return _pictureHolder; }
    /// Holds the picture holder and clips it to the picture inset by the hidden border.
    const std::shared_ptr<engine::Sprite>& clip() const { return _clip; }
    /// The clipping rectangle in window coordinates.
    const engine::Rectangle& clipRect() const { return _clipRect; }
    const std::shared_ptr<engine::DisplacementMapFilter>& filter() const { return _filter; }
    const ImageButtonPtr& closeImageButton() const { return _closeImageButton; }
    const MenuButtonPtr& buyButton() const { return _buyButton; }
    const MenuButtonPtr& closeButton() const { return _closeButton; }
    const MenuButtonPtr& appButton() const { return _appButton; }
    const std::shared_ptr<CoinDisplay>& price() const { return _price; }
    const engine::TextFieldPtr& description() const { return _description; }

    /// One step of the motion (the frame listener calls it with the frame's seconds).
    void move(double a_seconds);

private:
    void begin();
    void build();
    void addScenePieces(double a_scale, double a_left, double a_top);
    void buildButtons(double a_pictureWidth);
    void buyWallpaper();
    void onPurchaseClosed(BuyOverlay& a_overlay);
    void onFrame(double a_seconds);
    double windowWidth() const;

    int _level;
    int _scene = 0;
    std::string _display = DISPLAY_IMAGE_ONLY;
    bool _hasDisplacementMap = false;
    bool _built = false;
    bool _closing = false;
    bool _buying = false;
    bool _disposing = false;
    double _a = 0;
    int _rotateDir = 1;
    std::function<void()> _onCloseCallback;
    // The scene shown when the view opened: when the game moves on beneath it, the view goes too.
    std::weak_ptr<Scene> _sceneBehind;
    bool _hadSceneBehind = false;
    WindowPtr _window;
    engine::ImagePtr _picture;
    std::shared_ptr<engine::Sprite> _pictureHolder;
    std::shared_ptr<engine::Sprite> _clip;
    engine::Rectangle _clipRect;
    std::shared_ptr<engine::DisplacementMapFilter> _filter;
    ImageButtonPtr _closeImageButton;
    MenuButtonPtr _buyButton;
    MenuButtonPtr _closeButton;
    MenuButtonPtr _appButton;
    std::shared_ptr<CoinDisplay> _price;
    engine::TextFieldPtr _description;
};

using ThreeDeeViewPtr = std::shared_ptr<ThreeDeeView>;
