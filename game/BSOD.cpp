#include "BSOD.h"

#include "DisplayHelper.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"

#include <numbers>

BSOD::BSOD(std::string a_error) : _error(std::move(a_error)) { setName("bsod"); }

BSOD::~BSOD() { stopListening(); }

void BSOD::build() {
    if (_built) return;
    _built = true;
    auto* app = engine::Application::current();
    const float w = app ? float(app->screenWidth()) : 1280.0f;
    const float h = app ? float(app->screenHeight()) : 800.0f;
    if (app) {
        // The game runs on beneath the page, hidden: it must hear no touch, key or wheel, or a press
        // held to read the error would play it blind. The page itself hears the native mouse.
        app->setGameInputBlocked(true);
        _mouseListener = app->addNativeMouseListener([this](const engine::NativeMouseInput& input) {
            if (input.type == engine::NativeMouseInput::Type::Down)
                onPress();
            else if (input.type == engine::NativeMouseInput::Type::Up)
                onRelease();
        });
    }

    addChild(std::make_shared<engine::Quad>(w, h, BLUE));

    // The cross: two white bars turned by 45 degrees about their shared centre.
    for (const auto& [bw, bh] : {std::pair{200.0f, 20.0f}, std::pair{20.0f, 200.0f}}) {
        auto bar = std::make_shared<engine::Quad>(bw, bh, 0xFFFFFF);
        bar->setPivot(bw / 2, bh / 2);
        bar->setPosition(w / 2, h / 4);
        bar->setRotation(float(std::numbers::pi / 4));
        addChild(bar);
    }

    const engine::TextFormat format =
        DisplayHelper::textFormat("OpenSans", 30, 0xFFFFFF, true, engine::HAlign::Center, engine::VAlign::Top);
    _text = std::make_shared<engine::TextField>(w, h / 2, MESSAGE, format);
    _text->setName("bsod_text");
    _text->setPosition(0, h / 2);
    _text->setTouchable(false);
    addChild(_text);
}

void BSOD::onPress() { _pressMs = engine::runtimeMs(); }

void BSOD::onRelease() {
    // A release with no press seen (the finger was down when the page came) counts from 0: long.
    if (engine::runtimeMs() - _pressMs > LONG_PRESS_MS) {
        if (_text) {
            // The plain default look, so the details are easy to read.
            engine::TextFormat plain;
            plain.hAlign = engine::HAlign::Left;
            plain.vAlign = engine::VAlign::Top;
            _text->setFormat(plain);
            _text->setText(_error);
        }
        _revealed = true;
        return;
    }
    engine::quit();
}

void BSOD::stopListening() {
    if (_mouseListener == 0) return;
    if (auto* app = engine::Application::current()) app->removeListener(_mouseListener);
    _mouseListener = 0;
}

void BSOD::dispose() {
    if (_built) {
        if (auto* app = engine::Application::current()) app->setGameInputBlocked(false);
    }
    stopListening();
    engine::Sprite::dispose();
}
