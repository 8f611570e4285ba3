/*
 * Shows debug text in one text field that is created lazily by the first print and shared through
 * a file-level pointer until reset. Each print rewrites the field's whole text with the new line
 * at the end.
 */
#include "utils/LogToScreen.h"

#include "DisplayHelper.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"
#include "engine/render/filters/GlowFilter.h"
#include "engine/runtime/Application.h"

namespace {
std::shared_ptr<engine::TextField> s_field;
}

void LogToScreen::print(const std::string& a_str) {
    if (!s_field) {
        engine::Application* app = engine::Application::current();
        const float w = app ? float(app->screenWidth()) : 800.0f;
        const float h = app ? float(app->screenHeight()) : 600.0f;
        const engine::TextFormat format =
            DisplayHelper::textFormat("OpenSans", 12, 0xFFFFFF, false, engine::HAlign::Left, engine::VAlign::Top);
        s_field = engine::TextField::create(w, h, "", format);
        // A black glow keeps the white text readable on any picture.
        s_field->setFilter(std::make_shared<engine::GlowFilter>(0x000000, 2.0f, 1.0f));
        // Without a running application the field still exists and collects text at 800 by 600,
        // but it is attached to no display.
        if (app) app->overlay().addChild(s_field);
    }
    s_field->setText(s_field->text() + a_str + "\n");
}

std::shared_ptr<engine::TextField> LogToScreen::field() { return s_field; }

void LogToScreen::reset() {
    if (s_field) s_field->removeFromParent(true);
    s_field.reset();
}
