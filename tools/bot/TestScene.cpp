#include "TestScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite3D.h"
#include "engine/display/Stage.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/render/filters/DisplacementMapFilter.h"
#include "engine/render/filters/GlowFilter.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/Timers.h"

#include <memory>

namespace bot {

namespace {

// A row of lanterns through the four filters, then a mirrored and a turning 3D container (what the
// level's black-and-white and mirrored panels, the parallax view and the outlined captions use).
void addFilterRow(engine::Stage& stage, const engine::TexturePtr& lanternTexture) {
    auto lantern = [&](const std::string& name, float x, float y) {
        auto img = std::make_shared<engine::Image>(lanternTexture);
        img->setName(name);
        img->setScale(3);
        img->setPosition(x, y);
        stage.addChild(img);
        return img;
    };
    auto grey = std::make_shared<engine::ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    lantern("filter-grey", 420, 280)->setFilter(grey);
    lantern("filter-blur", 540, 280)->setFilter(std::make_shared<engine::BlurFilter>(2, 2));
    lantern("filter-glow", 660, 280)->setFilter(std::make_shared<engine::GlowFilter>(0xFF00FF, 20, 1));
    // A map whose blue rises left to right: the left of the picture is pulled from further left,
    // the right from further right, so the lantern looks stretched outwards.
    std::vector<uint8_t> map(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &map[(y * 32 + x) * 4];
            p[0] = p[1] = 128;
            p[2] = static_cast<uint8_t>(x * 255 / 31);
            p[3] = 255;
        }
    auto displacement = std::make_shared<engine::DisplacementMapFilter>(
        engine::Texture::fromPixels(32, 32, map), engine::ColorChannel::Blue, engine::ColorChannel::Blue, 16.0f, 0.0f);
    lantern("filter-displacement", 780, 280)->setFilter(displacement);

    auto panel = [&](const std::string& name, float x, float rotationY) {
        auto p = std::make_shared<engine::Sprite3D>();
        p->setName(name);
        auto corners = std::make_shared<engine::Quad>(96, 96);
        corners->setVertexColor(0, 0xFF0000);
        corners->setVertexColor(1, 0x00FF00);
        corners->setVertexColor(2, 0x0000FF);
        corners->setVertexColor(3, 0xFFFFFF);
        p->addChild(corners);
        auto img = std::make_shared<engine::Image>(lanternTexture);
        img->setScale(1.5f);
        p->addChild(img);
        p->setPivotX(48);
        p->setPosition(x + 48, 280);
        p->setRotationY(rotationY);
        stage.addChild(p);
    };
    panel("mirrored", 920, -3.14159265f);
    panel("turning", 1060, -0.9f);
}

} // namespace

bool buildTestScene(engine::Stage& stage) {
    engine::AssetManager assets;
    assets.enqueue("testscene/testscene.png");
    assets.enqueue("testscene/testscene.xml");
    assets.loadQueueNow();
    if (!assets.getTexture("lantern")) {
        engine::log("TestScene - the test atlas testscene/testscene.xml is not in the package");
        return false;
    }
    stage.setColor(0x202040);

    // Per-corner colours: red, green on top; blue, white below.
    auto quad = std::make_shared<engine::Quad>(300, 200);
    quad->setName("corners");
    quad->setVertexColor(0, 0xFF0000);
    quad->setVertexColor(1, 0x00FF00);
    quad->setVertexColor(2, 0x0000FF);
    quad->setVertexColor(3, 0xFFFFFF);
    quad->setPosition(40, 40);
    stage.addChild(quad);

    // An atlas picture, scaled up.
    auto lantern = std::make_shared<engine::Image>(assets.getTexture("lantern"));
    lantern->setName("lantern");
    lantern->setScale(4);
    lantern->setPosition(400, 40);
    stage.addChild(lantern);

    // A container whose 256 × 256 picture is clipped to the mask's 100 × 100 square.
    auto masked = std::make_shared<engine::Sprite>();
    masked->setName("masked");
    masked->setPosition(600, 40);
    auto big = std::make_shared<engine::Image>(assets.getTexture("lantern"));
    big->setScale(8);
    masked->addChild(big);
    masked->setMask(std::make_shared<engine::Quad>(100, 100));
    stage.addChild(masked);

    // A movie clip held on its third frame (blue).
    auto flame = std::make_shared<engine::MovieClip>(assets.getTextures("flame"), 12);
    flame->setName("flame");
    flame->setCurrentFrame(2);
    flame->pause();
    flame->setScale(4);
    flame->setPosition(800, 40);
    stage.addChild(flame);

    // A trimmed picture: 12 × 10 of colour inside a 16 × 16 frame, offset by (2, 3).
    auto trimmed = std::make_shared<engine::Image>(assets.getTexture("trimmed"));
    trimmed->setName("trimmed");
    trimmed->setScale(4);
    trimmed->setPosition(950, 40);
    stage.addChild(trimmed);

    addFilterRow(stage, assets.getTexture("lantern"));

    // A rotated masked container: the mask turns with it.
    auto turned = std::make_shared<engine::Sprite>();
    turned->setName("turned");
    turned->setPosition(200, 500);
    turned->setRotation(0.7853982f);
    auto inner = std::make_shared<engine::Quad>(200, 200, 0xFFAA00);
    inner->setPosition(-100, -100);
    turned->addChild(inner);
    auto mask = std::make_shared<engine::Quad>(100, 100);
    mask->setPosition(-50, -50);
    turned->setMask(mask);
    stage.addChild(turned);

    // A corner of the stage under the native overlay layer, which is drawn after the stage in device
    // pixels: its 40-pixel square sits 10 pixels in from the screen's bottom-right corner at any size.
    auto under = std::make_shared<engine::Quad>(180, 150, 0xFF0000);
    under->setName("under-overlay");
    under->setPosition(stage.stageWidth() - 180, stage.stageHeight() - 150);
    stage.addChild(under);
    if (auto* app = engine::Application::current()) {
        auto badge = std::make_shared<engine::Quad>(40, 40, 0x00FFFF);
        badge->setPosition(float(app->screenWidth() - 50), float(app->screenHeight() - 50));
        app->overlay().addChild(badge);
    }

    // What the scene hears goes to the debug log, so scripts can check input end to end.
    std::weak_ptr<engine::Image> weakLantern = lantern;
    lantern->addEventListener(engine::Event::TOUCH, [weakLantern](engine::Event& e) {
        auto self = weakLantern.lock();
        auto& touch = static_cast<engine::TouchEvent&>(e);
        for (const auto& t : touch.getTouches(self.get())) {
            if (t->phase() == engine::TouchPhase::Began || t->phase() == engine::TouchPhase::Ended) {
                engine::log(std::string("TestScene - lantern ") + engine::touchPhaseName(t->phase()) + " finger " +
                            std::to_string(t->id()));
            }
        }
    });
    if (auto* app = engine::Application::current()) {
        app->addKeyListener([](engine::KeyInput& key) {
            if (key.keyCode == 67) { // C: the clocks as the game reads them
                engine::log("TestScene - clock " + std::to_string(engine::nowMs()) + " runtime " +
                            std::to_string(engine::runtimeMs()));
            } else {
                engine::log("TestScene - key " + std::to_string(key.keyCode));
            }
        });
        app->addWheelListener([](double delta) { engine::log("TestScene - wheel " + std::to_string(int(delta))); });
        app->addActivateListener([] { engine::log("TestScene - activate"); });
        app->addDeactivateListener([] { engine::log("TestScene - deactivate"); });
    }
    return true;
}

} // namespace bot
