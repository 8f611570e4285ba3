#pragma once
// The device's hardware or soft keys: back, menu and search. Whoever holds an instance decides what
// they do; an instance keeps listening until it is disposed, so owners dispose the one they replace.
#include <any>
#include <functional>

namespace engine {
struct KeyInput;
}

class SoftButtons {
public:
    static constexpr int KEY_BACK = 16777238;
    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_MENU = 16777234;
    static constexpr int KEY_SEARCH = 16777247;

    using Callback = std::function<void()>;
    using ParamCallback = std::function<void(const std::any&)>;

    explicit SoftButtons(ParamCallback backCallBack = {}, Callback menuCallBack = {}, Callback searchCallBack = {});
    ~SoftButtons();
    SoftButtons(const SoftButtons&) = delete;
    SoftButtons& operator=(const SoftButtons&) = delete;

    /// Back (or backspace) runs the back callback — with _backCallBackParam when that is set — and
    /// keeps the key from the operating system; without a back callback the key is left alone.
    void checkKeypress(engine::KeyInput& event);
    /// Stops listening; safe to call twice.
    void dispose();

    ParamCallback _backCallBack;
    std::any _backCallBackParam;
    Callback _menuCallBack;
    Callback _searchCallBack;

private:
    int _listener = 0;
};
