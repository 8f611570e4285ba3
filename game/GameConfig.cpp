/*
 * Turns two XML texts into the counts of rounds, levels and scenes, and answers from them which
 * round, scene and modes a level has. Both constructors end in load(), which replaces unusable
 * counts, so the arithmetic afterwards can rely on at least one level per round. Rounds, levels
 * and scenes are numbered from 0. The mirror, black-and-white and timed lists are drawn on first
 * use and kept until resetLevels(), while the snow list is read once by load().
 */
#include "GameConfig.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "Globals.h"
#include "Rndm.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

namespace {

// Reads a whole number the way the config file is meant to be read: leading blanks, an optional
// sign, digits; anything after the digits is ignored. Empty when there are no digits.
std::optional<long> parseLeadingInt(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good number
    // look bad.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // "12abc" gives 12 and "abc" gives nothing; "-3" gives -3, which load() then turns down.
    if (end == s || errno == ERANGE) return std::nullopt;
    return v;
}

// pugixml answers a missing child, or a null root, with the empty default, so callers need no null
// checks.
std::string childText(const pugi::xml_node& root, const char* name) { return root.child(name).text().as_string(""); }

} // namespace

// RoundsData is handed an object still being built: the counts hold their header defaults, and the
// snow and mode lists, declared after it, are not constructed yet.
GameConfig::GameConfig() : roundsData(std::make_unique<RoundsData>(this)) {
    const auto config = engine::readPackageFile("config.xml");
    const auto scenes = engine::readPackageFile("art/scenes/sceneData.xml");
    load(config.value_or(""), scenes.value_or(""));
}

GameConfig::GameConfig(const std::string& a_configXml, const std::string& a_sceneDataXml)
    : roundsData(std::make_unique<RoundsData>(this)) {
    load(a_configXml, a_sceneDataXml);
}

void GameConfig::load(const std::string& a_configXml, const std::string& a_sceneDataXml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(a_configXml.c_str());
    if (!parsed)
        engine::log("GameConfig: config.xml could not be read (" + std::string(parsed.description()) +
                    "), using 20 rounds of 5 levels");
    const pugi::xml_node root = doc.document_element();

    const auto rounds = parseLeadingInt(childText(root, "rounds"));
    // The cap makes the cast to int fit. Two capped counts can still multiply to 10,000,000,000,
    // which is why the check against MAX_LEVELS is done in long long.
    if (rounds && *rounds > 0 && *rounds <= 100000) {
        totalRounds = static_cast<int>(*rounds);
    } else {
        // A file that did not parse has already been logged above.
        if (parsed) engine::log("GameConfig: config.xml has no usable rounds value, using 20");
        totalRounds = 20;
    }
    const auto perRound = parseLeadingInt(childText(root, "levelsPerRound"));
    if (perRound && *perRound > 0 && *perRound <= 100000) {
        levelsPerRound = static_cast<int>(*perRound);
    } else {
        if (parsed) engine::log("GameConfig: config.xml has no usable levelsPerRound value, using 5");
        levelsPerRound = 5;
    }
    // Every round screen and level list walks all levels: a count far beyond what the game ships is
    // a damaged file, not a bigger game.
    if (static_cast<long long>(totalRounds) * levelsPerRound > MAX_LEVELS) {
        engine::log("GameConfig: config.xml asks for " + std::to_string(totalRounds) + " rounds of " +
                    std::to_string(levelsPerRound) + " levels, more than " + std::to_string(MAX_LEVELS) +
                    " levels; using 20 rounds of 5");
        totalRounds = 20;
        levelsPerRound = 5;
    }
    // Comes after the fallback, so the product is at most MAX_LEVELS and fits an int.
    totalLevels = totalRounds * levelsPerRound;
    safeGameID = childText(root, "safegameid");
    // Exactly "true" turns it on; "TRUE" or "1" leaves it off.
    useWallpaperApp = childText(root, "useWallpaperApp") == "true";
    _snowScenes = parseSnowList(root.child("sceneConfig").child("snow").text().as_string(""));

    pugi::xml_document scenes;
    if (!scenes.load_string(a_sceneDataXml.c_str())) {
        engine::log("GameConfig: the scene file could not be read, no scenes available");
    }
    availableScenes = 0;
    for (pugi::xml_node s = scenes.document_element().child("scene"); s; s = s.next_sibling("scene")) ++availableScenes;
}

// With 5 levels per round, level 12 is in round 2.
int GameConfig::getRoundForLevel(int a_level) const { return a_level / levelsPerRound; }

// The reverse of getRoundForLevel(): with 5 levels per round, round 2 gives 10 to 14. The round is
// not checked against totalRounds.
std::vector<int> GameConfig::getLevelsInRound(int a_round) const {
    std::vector<int> levels(static_cast<size_t>(levelsPerRound));
    for (int i = 0; i < levelsPerRound; ++i) levels[static_cast<size_t>(i)] = a_round * levelsPerRound + i;
    return levels;
}

int GameConfig::getSceneIdForLevel(int a_level) const {
    // Without any scene every level would divide by zero; scene 0 is the only sane answer.
    if (availableScenes <= 0) return 0;
    // The scenes repeat in order: with 30 of them, level 32 shows scene 2.
    return a_level % availableScenes;
}

// The list comes out in ascending order and depends on the seed and on asking the generator level
// by level. From 0.2 to 0.8 over levels 5 to 99 the step is 0.6 / 95, about 0.0063, so the last
// level has a chance of about 0.794; the highest chance itself is not reached.
std::vector<int> GameConfig::createRandomLevels(double a_lowestChance, double a_highestChance, uint32_t a_seed,
                                                int a_firstLevel, int a_totalLevels) {
    std::vector<int> levels;
    // Also keeps the division below from a zero or negative span in a game with few levels.
    if (a_totalLevels <= a_firstLevel) return levels;
    Rndm rnd(a_seed);
    const double step = (a_highestChance - a_lowestChance) / static_cast<double>(a_totalLevels - a_firstLevel);
    double chance = a_lowestChance;
    for (int level = a_firstLevel; level < a_totalLevels; ++level) {
        if (rnd.boolean(chance)) levels.push_back(level);
        chance += step;
    }
    return levels;
}

// Levels 0 to 4 are never mirrored. The hard-mode flag and seed count at the first call only; a
// later change shows after resetLevels().
const std::vector<int>& GameConfig::mirrorLevels() {
    if (!_mirrorLevels)
        _mirrorLevels = createRandomLevels(Globals::isHardMode() ? 0.4 : 0.2, 0.8, Globals::seed, 5, totalLevels);
    return *_mirrorLevels;
}

const std::vector<int>& GameConfig::blackAndWhiteLevels() {
    if (!_blackAndWhiteLevels)
        _blackAndWhiteLevels =
            createRandomLevels(Globals::isHardMode() ? 0.1 : 0.0, 0.9, Globals::seed, 10, totalLevels);
    return *_blackAndWhiteLevels;
}

// Its own seed keeps it from repeating the draws of the other two lists. The chance may pass 1:
// with 100 levels outside hard mode it grows by 0.0125 a level and reaches 1 at level 60.
const std::vector<int>& GameConfig::timedLevels() {
    if (!_timedLevels)
        _timedLevels = createRandomLevels(Globals::isHardMode() ? 1.0 : 0.5, 1.5, Globals::seed + 1, 20, totalLevels);
    return *_timedLevels;
}

static bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool GameConfig::isMirrorLevel(int a_level) { return contains(mirrorLevels(), a_level); }
bool GameConfig::isBlackAndWhiteLevel(int a_level) { return contains(blackAndWhiteLevels(), a_level); }
bool GameConfig::isTimedLevel(int a_level) { return contains(timedLevels(), a_level); }
// The list holds scene numbers, not levels: with 30 scenes and scene 2 listed, levels 2, 32 and 62
// have snow.
bool GameConfig::isSnowLevel(int a_level) const { return contains(_snowScenes, getSceneIdForLevel(a_level)); }

// References returned earlier by the three list getters are invalid after this.
void GameConfig::resetLevels() {
    _mirrorLevels.reset();
    _blackAndWhiteLevels.reset();
    _timedLevels.reset();
}

// "3, 7,x,9.8" gives 3, 7 and 9. Order and duplicates are kept.
std::vector<int> GameConfig::parseSnowList(const std::string& a_text) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= a_text.size()) {
        size_t comma = a_text.find(',', start);
        if (comma == std::string::npos) comma = a_text.size();
        const std::string piece = a_text.substr(start, comma - start);
        // A piece "reads as a number" when, blanks aside, it is a whole decimal number (possibly with a
        // fraction, which is cut).
        const char* s = piece.c_str();
        char* end = nullptr;
        const double v = std::strtod(s, &end);
        // strtod also accepts "inf" and "nan", which are no scene numbers.
        bool ok = end != s && std::isfinite(v);
        if (ok)
            for (const char* p = end; *p; ++p)
                if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ok = false;
        // Casting a double beyond the range of int is undefined, so larger values are dropped.
        if (ok && std::fabs(v) < 2147483647.0) out.push_back(static_cast<int>(v));
        start = comma + 1;
    }
    return out;
}
