/*
 * Builds a framed window around its own origin and lays out buttons, captions and menu columns
 * inside it. The constructor adds the frame and then the panel, and stores the panel's bounds,
 * from which the layout methods work out their positions. clear() relies on those two being
 * children 0 and 1. The constructor reports the opening and dispose() reports the matching close.
 */
#include "Overlays/Window.h"

#include "Background.h"
#include "DisplayHelper.h"
#include "GlobalErrorHandler.h"
#include "engine/core/EventStream.h"
#include "engine/display/Quad.h"

namespace {

void trackState(const std::string& a_state) {
    if (Globals::globalErrorHandler) Globals::globalErrorHandler->trackState(a_state);
}

} // namespace

Window::Window(int a_width, int a_height, const std::string& a_name, uint32_t a_colour) {
    setName(a_name);
    auto frame = std::make_shared<engine::Quad>(static_cast<float>(a_width), static_cast<float>(a_height), 0xFFFFFF);
    frame->setPosition(-a_width / 2.0f, -a_height / 2.0f);
    addChild(frame);

    // The border is taken off both sides: a 600-wide window asks for a panel 600 - 2 * 15 = 570
    // wide.
    const int innerWidth = a_width - 2 * BORDER_WIDTH;
    const int innerHeight = a_height - 2 * BORDER_WIDTH;
    auto panel = std::make_shared<Background>(a_colour, innerWidth, innerHeight);
    // The paper sits wherever its own layout puts it; centre its bounds on the window's origin.
    const engine::Rectangle own = panel->bounds();
    panel->setPosition(-own.x - own.width / 2, -own.y - own.height / 2);
    addChild(panel);
    // Read only after the panel has been moved, because the layout methods need the bounds at
    // their final place.
    _innerWindowRect = panel->bounds();

    trackState("open_" + a_name);
    engine::emitEvent({{"ev", "window"}, {"action", "open"}, {"name", a_name}});
}

void Window::clear() {
    if (numChildren() > 2) removeChildren(2, -1, true);
}

std::vector<MenuButtonPtr> Window::addBasicButtons(const std::vector<Button>& a_buttons) {
    std::vector<MenuButtonPtr> made;
    const float innerWidth = _innerWindowRect.width;
    // Each button is half the panel wide. With an inner width of 600, a single button sits at 0
    // and a pair at -150 and 150; a third would be centred at 450, beyond the panel's edge at 300.
    float x = a_buttons.size() == 1 ? 0.0f : -innerWidth / 4;
    const float y = _innerWindowRect.y + _innerWindowRect.height - 75 + 15;
    for (size_t i = 0; i < a_buttons.size(); ++i) {
        auto button =
            std::make_shared<MenuButton>(a_buttons[i].first, a_buttons[i].second, 75, "", false, innerWidth / 2);
        // disableButton() finds its button by this name, so the numbering must stay in step with
        // the index it is given.
        button->setName("button" + std::to_string(i));
        button->setPosition(x, y);
        addChild(button);
        made.push_back(button);
        x += innerWidth / 2;
    }
    return made;
}

void Window::disableButton(int a_index) {
    if (auto button = std::dynamic_pointer_cast<MenuButton>(getChildByName("button" + std::to_string(a_index))))
        button->enabled = false;
}

engine::TextFieldPtr Window::addBasicTextField(const std::string& a_text, double a_height, double a_y) {
    const engine::TextFormat format = DisplayHelper::textFormat("OpenSans", 40, 0xFFFFFF, true);
    auto field = engine::TextField::create(_innerWindowRect.width - 30, static_cast<float>(a_height), a_text, format);
    field->setAutoScale(true);
    // With the pivot in the middle, a_y is the caption's centre line and not its top.
    field->setPivot(field->fieldWidth() / 2, field->fieldHeight() / 2);
    field->setPosition(0, static_cast<float>(a_y));
    addChild(field);
    return field;
}

std::vector<MenuButtonPtr> Window::addBasicMenuItems(const std::vector<MenuItem>& a_items, double a_yOffset) {
    constexpr float ROW = 65;
    std::vector<MenuButtonPtr> made;
    // The first entry is centred one row below the panel's top: for a height of 400 and no offset,
    // -200 + 65 = -135, and the next at -63.5.
    float y = -(_innerWindowRect.height / 2) + ROW + static_cast<float>(a_yOffset);
    for (const auto& item : a_items) {
        if (item.caption.empty()) {
            y += ROW;
            continue;
        }
        auto button = std::make_shared<MenuButton>(item.caption, item.callback, ROW, "", false, _innerWindowRect.width);
        button->setPosition(0, y);
        addChild(button);
        made.push_back(button);
        if (!item.icon.empty()) {
            auto icon = DisplayHelper::createAndCenterImage(item.icon);
            // Makes the icon 52 units high, 80 % of the row, whatever the texture's size.
            const float scale = ROW * 0.8f / icon->quadHeight();
            icon->setScale(scale);
            const float iconWidth = icon->quadWidth() * scale;
            // Leaves 20 units between icon and caption. For a caption 200 wide and an icon 52
            // wide, the centre is at -100 - 26 - 20 = -146.
            icon->setPosition(-(button->textBounds().width / 2) - (iconWidth / 2) - 20, y);
            addChild(icon);
        }
        y += ROW * 1.1f;
    }
    return made;
}

void Window::dispose() {
    // The flag keeps the close report to one even if dispose() runs again.
    if (!_closedLogged) {
        _closedLogged = true;
        trackState("close_" + name());
        engine::emitEvent({{"ev", "window"}, {"action", "close"}, {"name", name()}});
    }
    engine::Sprite::dispose();
}
