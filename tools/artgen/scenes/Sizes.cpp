/*
 * Answers questions about scene items from fixed tables compiled into the program: by item name,
 * how large the real thing is and whether it may fly, hang or lie flat; by emoji code point,
 * whether its picture is a bare face or a scenery card. The size table is kept in name order and
 * searched by halving, while the name and code point lists are scanned from end to end and may
 * stand in any order. Names must match exactly, so a spelling has to agree between an item and
 * each table it should be found in. The tables are independent: a name may be in several of them,
 * or in a list without having a size. Nothing here changes at run time, so calls need no setup,
 * have no order and can come from parallel jobs.
 */
#include "scenes/Sizes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace artgen::scenes {

namespace {

using Entry = std::pair<std::string_view, double>;

// Centimetres, the largest side as the thing is drawn (a broom's length, a cat sitting, a shelf
// clock's height). Sorted by name.
constexpr Entry SIZES[] = {
    {"abacus", 30},     {"accordion", 45},  {"acorn", 3},        {"alembic", 35},    {"amulet", 5},
    {"anchor", 90},     {"apple", 8},       {"aubergine", 22},   {"axe", 75},        {"backpack", 50},
    {"badger", 75},     {"bagel", 10},      {"baguette", 60},    {"ball", 22},       {"balloon", 40},
    {"banjo", 90},      {"basket", 45},     {"basketball", 24},  {"bat", 30},        {"beads", 30},
    {"bear", 60},       {"beaver", 90},     {"bee", 3},          {"beetle", 4},      {"bell", 12},
    {"bicycle", 170},   {"bird", 18},       {"birthday", 28},    {"blocks", 20},     {"boat", 300},
    {"bone", 25},       {"book", 24},       {"bookmark", 15},    {"books", 30},      {"boot", 30},
    {"boots", 32},      {"bottle", 30},     {"bouquet", 45},     {"bow", 110},       {"bowl", 16},
    {"bowling", 38},    {"bread", 26},      {"broccoli", 18},    {"broom", 140},     {"brush", 20},
    {"bubbletea", 18},  {"bucket", 35},     {"bus", 30},         {"butter", 12},     {"butterfly", 8},
    {"cabbage", 20},    {"cake", 16},       {"camera", 14},      {"candle", 20},     {"candy", 6},
    {"canoe", 450},     {"cap", 28},        {"car", 25},         {"carousel", 60},   {"carrot", 20},
    {"castle", 45},     {"cat", 45},        {"caterpillar", 5},  {"chain", 30},      {"chair", 95},
    {"cheese", 18},     {"cherries", 6},    {"chestnut", 3},     {"chick", 10},      {"chocolate", 15},
    {"clock", 28},      {"clover", 6},      {"coat", 100},       {"cocoa", 12},      {"coconut", 15},
    {"coffin", 190},    {"coin", 3},        {"comb", 16},        {"comet", 60},      {"compass", 8},
    {"cookie", 8},      {"coral", 30},      {"corn", 25},        {"cow", 240},       {"cowbell", 14},
    {"crab", 20},       {"crate", 50},      {"crayon", 9},       {"croissant", 14},  {"crown", 22},
    {"crystal", 15},    {"cup", 9},         {"cupcake", 9},      {"custard", 12},    {"dagger", 35},
    {"daisy", 10},      {"dango", 14},      {"deer", 170},       {"dice", 2},        {"dinosaur", 30},
    {"dog", 65},        {"doll", 30},       {"dolphin", 250},    {"donut", 10},      {"dove", 30},
    {"dragon", 40},     {"dress", 110},     {"drum", 45},        {"drumstick", 18},  {"duck", 40},
    {"egg", 6},         {"eightball", 6},   {"fairy", 25},       {"fan", 30},        {"feather", 25},
    {"ferris", 60},     {"fire", 60},       {"firecracker", 25}, {"fish", 30},       {"flask", 25},
    {"flipflop", 26},   {"flower", 10},     {"fortune", 7},      {"frisbee", 25},    {"gamepad", 16},
    {"garlic", 6},      {"gem", 3},         {"ghost", 40},       {"gift", 30},       {"glasses", 14},
    {"globe", 35},      {"glove", 25},      {"goat", 110},       {"goblet", 20},     {"goose", 70},
    {"grapes", 18},     {"guitar", 100},    {"gull", 40},        {"hammer", 32},     {"handbag", 35},
    {"hat", 35},        {"hay", 120},       {"headstone", 110},  {"hedgehog", 25},   {"heel", 22},
    {"helicopter", 30}, {"helmet", 35},     {"herb", 25},        {"hibiscus", 12},   {"hockey", 120},
    {"honey", 14},      {"horn", 40},       {"horse", 240},      {"horseshoe", 14},  {"hotdog", 18},
    {"hourglass", 20},  {"icecream", 16},   {"jar", 20},         {"jellyfish", 30},  {"joker", 9},
    {"joystick", 15},   {"juice", 15},      {"kettle", 26},      {"key", 8},         {"kite", 90},
    {"knife", 25},      {"ladder", 220},    {"ladybug", 1},      {"lamb", 70},       {"lamp", 14},
    {"lantern", 35},    {"leaf", 8},        {"lemon", 8},        {"letter", 20},     {"lifebuoy", 60},
    {"lily", 25},       {"lipstick", 8},    {"lizard", 25},      {"lobster", 40},    {"lock", 7},
    {"log", 60},        {"logs", 60},       {"lollipop", 20},    {"lotion", 18},     {"magnet", 10},
    {"magnifier", 20},  {"mailbox", 120},   {"map", 45},         {"maple", 10},      {"mask", 25},
    {"medal", 12},      {"melon", 20},      {"microscope", 35},  {"milk", 20},       {"mirror", 40},
    {"mitten", 24},     {"mittens", 26},    {"moneybag", 35},    {"moon", 60},       {"mouse", 10},
    {"mousetrap", 12},  {"mug", 11},        {"mushroom", 8},     {"necklace", 30},   {"nest", 20},
    {"notebook", 22},   {"octopus", 60},    {"onion", 8},        {"orange", 8},      {"otter", 100},
    {"owl", 40},        {"oyster", 10},     {"paintbrush", 25},  {"painting", 60},   {"palette", 35},
    {"pancakes", 18},   {"paperclip", 3},   {"parasol", 90},     {"parrot", 40},     {"pawn", 8},
    {"peach", 7},       {"pear", 10},       {"pen", 14},         {"pencil", 17},     {"penguin", 70},
    {"pepper", 12},     {"perfume", 12},    {"phone", 22},       {"pick", 90},       {"pie", 24},
    {"pig", 100},       {"pill", 2},        {"pinata", 50},      {"pine", 30},       {"pineapple", 30},
    {"plane", 40},      {"planet", 20},     {"plant", 40},       {"popcorn", 20},    {"popper", 15},
    {"pot", 30},        {"potato", 9},      {"potion", 15},      {"pouch", 16},      {"pretzel", 12},
    {"pumpkin", 35},    {"purse", 14},      {"puzzle", 8},       {"rabbit", 40},     {"radio", 30},
    {"rake", 150},      {"rat", 25},        {"reed", 120},       {"ribbon", 12},     {"ring", 2},
    {"robot", 30},      {"rock", 40},       {"rocket", 35},      {"rod", 200},       {"rooster", 60},
    {"rose", 40},       {"rosette", 8},     {"ruler", 30},       {"salt", 10},       {"sandwich", 14},
    {"saw", 60},        {"saxophone", 70},  {"scale", 40},       {"scales", 35},     {"scarecrow", 35},
    {"scarf", 120},     {"scissors", 18},   {"scooter", 60},     {"scroll", 30},     {"seal", 160},
    {"seedling", 8},    {"shaved", 14},     {"sheep", 120},      {"shell", 10},      {"shield", 70},
    {"shoe", 28},       {"shorts", 45},     {"shrimp", 12},      {"skateboard", 80}, {"skates", 32},
    {"skull", 20},      {"skunk", 45},      {"sled", 110},       {"slot", 70},       {"snail", 5},
    {"snake", 90},      {"snowflake", 3},   {"snowman", 160},    {"soap", 9},        {"sock", 35},
    {"soda", 18},       {"soup", 25},       {"spider", 6},       {"spoon", 18},      {"squid", 40},
    {"squirrel", 35},   {"star", 30},       {"stew", 30},        {"strawberry", 4},  {"suitcase", 60},
    {"sun", 40},        {"sundae", 16},     {"sunflower", 120},  {"sunglasses", 15}, {"swan", 110},
    {"swords", 90},     {"target", 60},     {"teacup", 8},       {"teapot", 24},     {"teddy", 35},
    {"telescope", 80},  {"tent", 250},      {"thermometer", 30}, {"thread", 6},      {"ticket", 8},
    {"tomato", 8},      {"torch", 25},      {"tractor", 300},    {"train", 30},      {"tree", 200},
    {"trex", 35},       {"trophy", 35},     {"tropical", 20},    {"trumpet", 50},    {"tube", 16},
    {"tulip", 40},      {"turkey", 70},     {"turtle", 40},      {"ufo", 30},        {"umbrella", 90},
    {"urn", 40},        {"vase", 35},       {"violin", 60},      {"waffle", 15},     {"wand", 35},
    {"watch", 5},       {"watermelon", 30}, {"web", 60},         {"whale", 900},     {"wheat", 90},
    {"wilted", 35},     {"wine", 20},       {"worm", 15},        {"yarn", 10},       {"yoyo", 6},
};

// Things seen with nothing under them.
constexpr std::string_view FLYERS[] = {
    "balloon", "bat",       "gull",    "dove",  "fairy", "bee",    "bird",   "butterfly",
    "comet",   "dragonfly", "firefly", "ghost", "kite",  "moon",   "owl",    "plane",
    "rocket",  "snowflake", "star",    "sun",   "ufo",   "parrot", "planet",
};

// Things that hang from a hook, a nail, a beam or a string.
constexpr std::string_view HANGERS[] = {
    "bell",  "clock",  "cowbell", "garlic",  "glove",    "herb",     "horseshoe", "kite",   "lantern",
    "mask",  "mirror", "mitten",  "mittens", "necklace", "onion",    "painting",  "pepper", "pinata",
    "scarf", "sock",   "spider",  "star",    "moon",     "umbrella", "wreath",    "beads",  "amulet",
    "lamp",  "ladle",  "saw",     "hammer",  "bucket",   "coat",     "hat",       "key",    "chain",
    "wheat", "corn",   "skates",  "plane",   "ufo",      "rope",     "web",
};

// Matched on the whole name and searched linearly, so new names can go anywhere. A name here needs
// no entry in SIZES ("fork" has none), and it may be in HANGERS too: "hammer" and "key" are in
// both, so lying flat does not rule out hanging.
constexpr std::string_view LIE_FLAT[] = {
    "knife",  "spoon",     "fork", "pen",        "pencil",     "ruler",       "wand",       "feather",  "scissors",
    "dagger", "sword",     "bone", "brush",      "crayon",     "broom",       "skateboard", "lizard",   "carrot",
    "quill",  "hammer",    "axe",  "pickaxe",    "shovel",     "rake",        "flashlight", "baguette", "screwdriver",
    "wrench", "magnifier", "key",  "paintbrush", "chopsticks", "thermometer", "syringe",
};

// Noto's pictures of a head or face only: animal faces and people's busts.
constexpr uint32_t FACE_ONLY[] = {
    0x1F438, 0x1F42D, 0x1F42E, 0x1F42F, 0x1F430, 0x1F431, 0x1F432, 0x1F434, 0x1F435, 0x1F436, 0x1F437, 0x1F439, 0x1F43A,
    0x1F43B, 0x1F43C, 0x1F428, 0x1F414, 0x1F981, 0x1F984, 0x1F98A, 0x1F99D, 0x1F417, 0x1F921, 0x1F916, 0x1F478, 0x1F385,
    0x1F9D9, 0x1F9DB, 0x1F9DF, 0x1F9DD, 0x1F47C, 0x1F934, 0x1F936, 0x1F470, 0x1F471, 0x1F472, 0x1F473, 0x1F474, 0x1F475,
    0x1F476, 0x1F466, 0x1F467, 0x1F468, 0x1F469, 0x1F9D1, 0x1F9D2, 0x1F9D3, 0x1F9D4, 0x1F482, 0x1F477, 0x1F46E, 0x1F977,
    0x1F479, 0x1F47A, 0x1F47D, 0x1F47E, 0x1F31A, 0x1F31B, 0x1F31C, 0x1F31D, 0x1F31E, 0x1F648, 0x1F649, 0x1F64A,
};

// Single code points rather than ranges, because neighbours can differ: 0x1F307 and 0x1F309 are
// listed, 0x1F308 between them is not. No entry is also in FACE_ONLY or in the ranges of
// inRange(), so a picture counts as a face or as a card, not as both.
constexpr uint32_t ON_CARD[] = {
    0x1F303, 0x1F304, 0x1F305, 0x1F306, 0x1F307, 0x1F309, 0x1F3D9, 0x1F3DE, 0x1F3DC,
    0x1F3DD, 0x1F5FE, 0x1F3B4, 0x1F391, 0x1F320, 0x1F3BF, 0x1F3D5, 0x1F004, 0x1F3AB,
};

// Both ends of each range belong to it: 0x1F97A matches, 0x1F97B does not. The ranges overlap
// FACE_ONLY in places (0x1F916 is in both), which is harmless because isFaceOnly() joins the two
// with "or". Taking such an entry out of FACE_ONLY alone therefore changes nothing; the range
// would have to be split as well.
bool inRange(uint32_t a_cp) {
    // Smileys and cat faces.
    return (a_cp >= 0x1F600 && a_cp <= 0x1F64F) || (a_cp >= 0x1F910 && a_cp <= 0x1F92F) ||
           (a_cp >= 0x1F970 && a_cp <= 0x1F97A) || (a_cp >= 0x1F9D1 && a_cp <= 0x1F9D9) ||
           (a_cp >= 0x1FAE0 && a_cp <= 0x1FAE8);
}

} // namespace

// Relies on SIZES staying sorted by the byte order of string_view. An entry put in the wrong place
// still compiles, but the search may then miss it or its neighbours and give 0 for a name that is
// in the table. Upper case sorts before lower case and counts as different, so "Cat" is not found
// although "cat" gives 45.
double realSize(std::string_view a_name) {
    // Finds the first entry whose name is not less than a_name. The comparison takes the entry on
    // the left and the bare name on the right, the argument order lower_bound calls it with, so no
    // Entry has to be built for the search.
    const auto it = std::lower_bound(std::begin(SIZES), std::end(SIZES), a_name,
                                     [](const Entry& e, std::string_view n) { return e.first < n; });
    // The search gives the place where the name would stand, not proof that it is there: "cats"
    // lands on "chain", so the names are compared again. The test for the end comes first because
    // a name after "yoyo", such as "zebra", lands past the last entry, which must not be read.
    return it != std::end(SIZES) && it->first == a_name ? it->second : 0.0;
}

// Independent of canHang(): "kite", "moon", "plane", "star" and "ufo" pass both, so a true result
// does not mean that the thing has no string.
bool canFly(std::string_view a_name) {
    return std::find(std::begin(FLYERS), std::end(FLYERS), a_name) != std::end(FLYERS);
}

// Looks at the name alone, not at the surface the item was given; matching the answer with a Rest
// kind is up to the caller.
bool canHang(std::string_view a_name) {
    return std::find(std::begin(HANGERS), std::end(HANGERS), a_name) != std::end(HANGERS);
}

// Gives only a yes or no. The angle that brings a slanted picture level is not stored here.
bool liesFlat(std::string_view a_name) {
    return std::find(std::begin(LIE_FLAT), std::end(LIE_FLAT), a_name) != std::end(LIE_FLAT);
}

// The ranges are tried first and the list covers single code points outside them. For example,
// 0x1F9D9 is the last of its range, while 0x1F9DB, just beyond it, is found through FACE_ONLY.
bool isFaceOnly(uint32_t a_cp) {
    return inRange(a_cp) || std::find(std::begin(FACE_ONLY), std::end(FACE_ONLY), a_cp) != std::end(FACE_ONLY);
}

// Takes one code point, so an emoji made of a sequence can only be judged by the single code point
// passed in.
bool isOnCard(uint32_t a_cp) { return std::find(std::begin(ON_CARD), std::end(ON_CARD), a_cp) != std::end(ON_CARD); }

} // namespace artgen::scenes
