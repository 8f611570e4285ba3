#pragma once

namespace engine {

/// How an object's pixels combine with what is already drawn (colours are premultiplied).
enum class BlendMode : unsigned char {
    Auto,   ///< inherit the parent's mode (the default of every object)
    Normal, ///< source over: src + dst × (1 − src alpha)
    Add,    ///< additive: src + dst (glows, light beams)
    None,   ///< opaque: src replaces dst (full-screen backgrounds, cheapest)
};

} // namespace engine
