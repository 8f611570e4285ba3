/*
 * Looks up easing curves and computes them. One table ties each enum value to its name and
 * function, and the four lookups scan it from the top, so adding a curve means adding a row here.
 * The mixed curves hold no maths of their own: they hand an "in" and an "out" curve to `combined`.
 * An `Easing` built from a name goes through the same table and stays linear when the name is not
 * found.
 */
#include "engine/animation/Transitions.h"

#include "engine/core/Log.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

// Sets how far the back curves overshoot: with this value `easeInBack` dips to about -0.1 near t =
// 0.42, and `easeOutBack` peaks at about 1.1 near t = 0.58.
constexpr double BACK = 1.70158;

struct Entry {
    Transition transition;
    std::string_view name;
    Transitions::Fn fn;
};

const std::array<Entry, 17> kEntries = {{
    {Transition::Linear, "linear", &Transitions::linear},
    {Transition::EaseIn, "easeIn", &Transitions::easeIn},
    {Transition::EaseOut, "easeOut", &Transitions::easeOut},
    {Transition::EaseInOut, "easeInOut", &Transitions::easeInOut},
    {Transition::EaseOutIn, "easeOutIn", &Transitions::easeOutIn},
    {Transition::EaseInBack, "easeInBack", &Transitions::easeInBack},
    {Transition::EaseOutBack, "easeOutBack", &Transitions::easeOutBack},
    {Transition::EaseInOutBack, "easeInOutBack", &Transitions::easeInOutBack},
    {Transition::EaseOutInBack, "easeOutInBack", &Transitions::easeOutInBack},
    {Transition::EaseInElastic, "easeInElastic", &Transitions::easeInElastic},
    {Transition::EaseOutElastic, "easeOutElastic", &Transitions::easeOutElastic},
    {Transition::EaseInOutElastic, "easeInOutElastic", &Transitions::easeInOutElastic},
    {Transition::EaseOutInElastic, "easeOutInElastic", &Transitions::easeOutInElastic},
    {Transition::EaseInBounce, "easeInBounce", &Transitions::easeInBounce},
    {Transition::EaseOutBounce, "easeOutBounce", &Transitions::easeOutBounce},
    {Transition::EaseInOutBounce, "easeInOutBounce", &Transitions::easeInOutBounce},
    {Transition::EaseOutInBounce, "easeOutInBounce", &Transitions::easeOutInBounce},
}};

// The first half of the curve is `in` squeezed into [0, 0.5], the second `out` into [0.5, 1].
double combined(double t, Transitions::Fn in, Transitions::Fn out) {
    // With `easeIn` as `in`, t = 0.25 gives 0.5 * 0.5³ = 0.0625. t = 0.5 itself belongs to the
    // second half, where `out(0)` = 0 yields 0.5, so the halves meet without a jump.
    if (t < 0.5) return 0.5 * in(t * 2.0);
    return 0.5 * out((t - 0.5) * 2.0) + 0.5;
}

} // namespace

Transitions::Fn Transitions::get(Transition transition) {
    for (const Entry& e : kEntries)
        if (e.transition == transition) return e.fn;
    // A value outside the table gets the linear curve, so this overload never returns null and
    // `Easing` can store the result unchecked.
    return &linear;
}

Transitions::Fn Transitions::get(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return e.fn;
    // Null, not a fallback, lets the caller tell an unknown name from "linear"; the `Easing`
    // constructor depends on it.
    return nullptr;
}

std::optional<Transition> Transitions::byName(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return e.transition;
    return std::nullopt;
}

std::string_view Transitions::name(Transition transition) {
    for (const Entry& e : kEntries)
        if (e.transition == transition) return e.name;
    return "linear";
}

double Transitions::linear(double t) { return t; }

double Transitions::easeIn(double t) { return t * t * t; }

double Transitions::easeOut(double t) {
    // u runs from -1 to 0, so its cube rises from -1 to 0 and adding 1 brings it into range: t =
    // 0.5 gives -0.125 + 1 = 0.875.
    const double u = t - 1.0;
    return u * u * u + 1.0;
}

double Transitions::easeInOut(double t) { return combined(t, &easeIn, &easeOut); }
double Transitions::easeOutIn(double t) { return combined(t, &easeOut, &easeIn); }

double Transitions::easeInBack(double t) { return t * t * ((BACK + 1.0) * t - BACK); }

// `easeInBack` turned by half a circle: the result equals 1 - easeInBack(1 - t).
double Transitions::easeOutBack(double t) {
    const double u = t - 1.0;
    return u * u * ((BACK + 1.0) * u + BACK) + 1.0;
}

double Transitions::easeInOutBack(double t) { return combined(t, &easeInBack, &easeOutBack); }
double Transitions::easeOutInBack(double t) { return combined(t, &easeOutBack, &easeInBack); }

double Transitions::easeInElastic(double t) {
    // Pins both ends. At t = 0 the formula would leave about -0.0005, and input outside 0..1 is
    // held at the nearer end.
    if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
    const double p = 0.3;
    // A quarter period of shift puts the sine at -1 when u = 0, so the curve arrives at exactly 1.
    const double s = p / 4.0;
    const double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * std::numbers::pi) / p);
}

double Transitions::easeOutElastic(double t) {
    // Here it is the far end that needs pinning: at t = 1 the decaying sine still adds about
    // 0.0005.
    if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
    const double p = 0.3;
    const double s = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * std::numbers::pi) / p) + 1.0;
}

double Transitions::easeInOutElastic(double t) { return combined(t, &easeInElastic, &easeOutElastic); }
double Transitions::easeOutInElastic(double t) { return combined(t, &easeOutElastic, &easeInElastic); }

double Transitions::easeInBounce(double t) { return 1.0 - easeOutBounce(1.0 - t); }

// Four parabolas of equal steepness, each shifted to its own low point. Since s = p², neighbours
// meet at 1: at t = 1/p the first gives 1, and the second gives 0.25 + 0.75.
double Transitions::easeOutBounce(double t) {
    const double s = 7.5625;
    const double p = 2.75;
    if (t < 1.0 / p) return s * t * t;
    if (t < 2.0 / p) {
        t -= 1.5 / p;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / p) {
        t -= 2.25 / p;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}

double Transitions::easeInOutBounce(double t) { return combined(t, &easeInBounce, &easeOutBounce); }
double Transitions::easeOutInBounce(double t) { return combined(t, &easeOutBounce, &easeInBounce); }

Easing::Easing(std::string_view name) {
    // On failure `_fn` keeps its member default, the linear curve, so it is callable either way.
    if (Transitions::Fn fn = Transitions::get(name)) {
        _fn = fn;
    } else {
        log("Transitions: unknown transition \"" + std::string(name) + "\", easing linearly");
    }
}

} // namespace engine
