#pragma once
// Building frame lists for frame-animated images: all textures of a prefix in name order, lists
// played backwards, and back-and-forth cycles (a walk that turns round without showing the turning
// frames twice).
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::frames {

/// The values whose names begin with `prefix`, in name order. `named` is any range of
/// (name, value) pairs, such as an asset store's texture table.
template <typename Range> auto withPrefix(const Range& named, std::string_view prefix) {
    using Value = std::decay_t<decltype(std::begin(named)->second)>;
    std::vector<std::pair<std::string, Value>> hits;
    for (const auto& [name, value] : named) {
        if (std::string_view(name).substr(0, prefix.size()) == prefix) hits.emplace_back(name, value);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(std::move(h.second));
    return out;
}

template <typename T> std::vector<T> reversed(std::vector<T> frames) {
    std::reverse(frames.begin(), frames.end());
    return frames;
}

template <typename T> std::vector<T> concatenated(std::vector<T> first, const std::vector<T>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// f0 … fn followed by fn−1 … f1: looping it walks forwards and back without repeating the two
/// end frames.
template <typename T> std::vector<T> backAndForth(const std::vector<T>& frames) {
    std::vector<T> out = frames;
    if (frames.size() > 2) out.insert(out.end(), frames.rbegin() + 1, frames.rend() - 1);
    return out;
}

} // namespace engine::frames
