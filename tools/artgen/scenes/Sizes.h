// What the scene items are in the real world: how large each thing is, which things may fly or hang,
// and which emoji pictures show only a face. The layout draws every scene at one scale from these
// sizes, and the checks of a finished scene hold every item to them.
#pragma once

#include <cstdint>
#include <string_view>

namespace artgen::scenes {

// The largest side of the real thing, in centimetres; 0 when the name is not in the table.
double realSize(std::string_view a_name);

// Things that can be seen in the open air with nothing under them (birds, bats, balloons, the moon).
bool canFly(std::string_view a_name);
// Things that hang from a hook, a nail or a string (lanterns, garlic, socks, a framed picture).
bool canHang(std::string_view a_name);

// Long, thin things that lie flat where they rest (a knife on a table, a broom on the floor) instead
// of standing on a corner the way their pictures are drawn, at a slant.
bool liesFlat(std::string_view a_name);

// Emoji pictures that show an animal's or a person's face or head alone, never a whole body.
bool isFaceOnly(uint32_t a_codePoint);
// Emoji pictures painted on a rounded card of scenery (a sunrise, a park, a flower card).
bool isOnCard(uint32_t a_codePoint);

} // namespace artgen::scenes
