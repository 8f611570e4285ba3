#pragma once
// Easing curves for tweens. Each maps progress 0..1 to an eased value that is 0 at the start and 1 at
// the end (back and elastic curves overshoot in between). Curves are named in camel case ("easeOut").
#include <optional>
#include <string_view>

namespace engine {

enum class Transition {
    Linear,
    EaseIn,
    EaseOut,
    EaseInOut,
    EaseOutIn,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseOutInBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseOutInElastic,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseOutInBounce,
};

/// The catalogue of easing curves, by enum and by name.
class Transitions {
public:
    using Fn = double (*)(double ratio);

    /// The curve of a transition.
    static Fn get(Transition transition);
    /// The curve of a name ("linear", "easeIn", …); nullptr for an unknown name.
    static Fn get(std::string_view name);
    static std::optional<Transition> byName(std::string_view name);
    static std::string_view name(Transition transition);

    static double linear(double t);
    /// Cubic in, out and the two halves combined.
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
    static double easeOutIn(double t);
    /// Overshooting by the usual 1.70158 before the start or past the end.
    static double easeInBack(double t);
    static double easeOutBack(double t);
    static double easeInOutBack(double t);
    static double easeOutInBack(double t);
    /// Exponentially decaying sine, period 0.3.
    static double easeInElastic(double t);
    static double easeOutElastic(double t);
    static double easeInOutElastic(double t);
    static double easeOutInElastic(double t);
    /// Four bounces of a dropped ball.
    static double easeInBounce(double t);
    static double easeOutBounce(double t);
    static double easeInOutBounce(double t);
    static double easeOutInBounce(double t);
};

/// What a tween's options accept as its curve: a name, an enum value or any function.
/// An unknown name logs one line and eases linearly.
class Easing {
public:
    Easing() = default;
    Easing(Transition transition) : _fn(Transitions::get(transition)) {}
    Easing(Transitions::Fn fn) : _fn(fn ? fn : &Transitions::linear) {}
    Easing(const char* name) : Easing(std::string_view(name)) {}
    Easing(std::string_view name);

    double operator()(double ratio) const { return _fn(ratio); }
    Transitions::Fn fn() const { return _fn; }

private:
    Transitions::Fn _fn = &Transitions::linear;
};

} // namespace engine
