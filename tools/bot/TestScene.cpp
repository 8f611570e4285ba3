#include "TestScene.h"

#include "Snowfall.h"

#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite3D.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/events/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/render/filters/DisplacementMapFilter.h"
#include "engine/render/filters/GlowFilter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/Timers.h"
#include "engine/text/FontRegistry.h"

#include <filesystem>
#include <memory>
#include <string>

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

// A tiny bitmap font baked here from 3 × 5 bit patterns (digits and a colon), one texel per bit,
// so the bitmap-font path can be looked at without the cooked package.
std::shared_ptr<engine::text::BitmapFont> registerDigitFont() {
    static const char* const glyphs[11] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                           "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                           "111101111101111", "111101111001111", "000010000010000"};
    const int cell = 4, pageW = 64, pageH = 8;
    std::vector<uint8_t> page(pageW * pageH * 4, 0);
    std::string chars;
    for (int g = 0; g < 11; ++g) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyphs[g][row * 3 + col] == '1') {
                    uint8_t* p = &page[((row + 1) * pageW + g * cell + col) * 4];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
        const int id = g < 10 ? '0' + g : ':';
        chars += "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(g * cell) +
                 "\" y=\"1\" width=\"3\" height=\"5\" xoffset=\"0\" yoffset=\"1\" xadvance=\"4\" page=\"0\"/>";
    }
    auto pageTexture = engine::Texture::fromPixels(pageW, pageH, page);
    pageTexture->setSmoothing(false);
    const std::string xml = "<font><info face=\"digits\" size=\"7\"/><common lineHeight=\"7\" base=\"6\"/>"
                            "<pages><page id=\"0\" file=\"digits_0.png\"/></pages><chars count=\"11\">" +
                            chars + "</chars></font>";
    return engine::text::FontRegistry::registerBitmapFont(
        xml, [&](const std::string& name) { return name == "digits_0" ? pageTexture : nullptr; }, "test digits");
}

// Captions in a vector face and in a bitmap font, and snow falling inside a clipped window: the
// text fields and particle systems of the engine, drawn like everything else.
void addTextAndSnow(engine::Stage& stage) {
    namespace fs = std::filesystem;
    using engine::text::FontRegistry;
    const fs::path manifest = engine::packageDir() / "fonts" / "fonts.xml";
    if (!(fs::exists(manifest) && FontRegistry::registerFontManifest(manifest.string()) > 0)) {
        FontRegistry::registerVectorFont("OpenSans", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
        FontRegistry::registerVectorFont("OpenSans", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", true);
    }
    engine::text::TextFormat vector;
    vector.font = "OpenSans";
    vector.size = 30;
    vector.color = 0xFFE08A;
    vector.bold = true;
    auto caption = std::make_shared<engine::TextField>(420, 50, "Find the differences!", vector);
    caption->setName("caption-vector");
    caption->setPosition(400, 430);
    stage.addChild(caption);

    if (registerDigitFont()) {
        engine::text::TextFormat digits;
        digits.font = "digits_0";
        digits.size = 42;
        digits.color = 0x80FFB0;
        auto clock = std::make_shared<engine::TextField>(300, 60, "12:34", digits);
        clock->setName("caption-bitmap");
        clock->setPosition(460, 490);
        stage.addChild(clock);
    }

    // A soft round flake.
    std::vector<uint8_t> dot(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = (x - 7.5f) / 7.5f, dy = (y - 7.5f) / 7.5f;
            const float a = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            uint8_t* p = &dot[(y * 16 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    auto window = std::make_shared<engine::Sprite>();
    window->setName("snow-window");
    window->setPosition(860, 420);
    auto sky = std::make_shared<engine::Quad>(300, 200, 0x10305A);
    window->addChild(sky);
    auto snow = engine::ParticleSystem::fromPex(snowfallPex(), engine::Texture::fromPixels(16, 16, dot));
    snow->setName("snow");
    snow->setEmitterX(150);
    snow->setEmitterY(-10);
    snow->setEmitterXVariance(150);
    snow->start();
    snow->advanceTime(7); // already snowing when the scene opens
    engine::rootClock().add(std::weak_ptr<engine::Animatable>(snow));
    window->addChild(snow);
    window->setMask(std::make_shared<engine::Quad>(300, 200));
    stage.addChild(window);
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
    addTextAndSnow(stage);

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
