#pragma once
// The overlay window: a white frame around a drifting paper panel of the window's colour, centred on
// its own origin. Screens fill it with a caption, a row of buttons or a column of menu entries, and
// find an open window again by its name. Children 0 and 1 are always the frame and the panel.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Globals.h"
#include "MenuButton.h"
#include "engine/core/Geometry.h"
#include "engine/display/DisplayObjectContainer.h"

class Window : public engine::Sprite {
public:
    static constexpr int BORDER_WIDTH = 15;

    using Button = std::pair<std::string, std::function<void()>>;
    /// A menu entry: caption, action and an optional icon texture. An empty caption is a gap.
    struct MenuItem {
        std::string caption;
        std::function<void()> callback;
        std::string icon;
    };

    Window(int a_width, int a_height, const std::string& a_name, uint32_t a_colour = Globals::COLOUR1);

    /// The coloured panel's bounds in the window's coordinates.
    const engine::Rectangle& innerWindowRect() const { return _innerWindowRect; }

    /// Removes and disposes everything but the frame and the panel, so the window can be refilled.
    void clear();
    /// One or two buttons side by side under the window's contents, named "button0", "button1".
    std::vector<MenuButtonPtr> addBasicButtons(const std::vector<Button>& a_buttons);
    /// Disables the button named "button" + index, if there is one.
    void disableButton(int a_index);
    /// A white bold caption as wide as the panel allows, shrunk to fit, centred at (0, a_y).
    engine::TextFieldPtr addBasicTextField(const std::string& a_text, double a_height, double a_y);
    /// A column of full-width entries 71.5 apart; an empty caption leaves a 65-unit gap.
    std::vector<MenuButtonPtr> addBasicMenuItems(const std::vector<MenuItem>& a_items, double a_yOffset = 0);

    void dispose() override;

private:
    engine::Rectangle _innerWindowRect;
    bool _closedLogged = false;
};

using WindowPtr = std::shared_ptr<Window>;
