/*
 * Turns one script line into a Command or an error message, without running anything. A table
 * keyed by command name gives the allowed argument count and the positions that must hold numbers;
 * parseLine looks the name up, splits the words, applies those general checks and then the ones
 * tied to single commands. The table is shared static state, so an extra name has to be registered
 * before a line that uses it is parsed.
 */
#include "BotScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace bot {
namespace {

/// How a command's arguments look: `numeric` lists which positions must be numbers.
struct Shape {
    int minWords;
    int maxWords; // -1: any
    // Zero-based positions. One beyond the words given is skipped, so an optional argument, such
    // as the timeout of until at position 2, is checked only when present.
    std::vector<int> numeric;
    bool restIsText = false;
};

std::map<std::string, Shape>& shapes() {
    static std::map<std::string, Shape> table = {
        {"advance", {1, 1, {0}}},
        {"until", {2, 3, {2}}},
        {"tap", {2, 2, {0, 1}}},
        {"finger", {4, 4, {0, 2, 3}}},
        {"drag", {4, 5, {0, 1, 2, 3, 4}}},
        {"pinch", {4, 5, {0, 1, 2, 3, 4}}},
        {"wheel", {1, 1, {0}}},
        {"key", {1, 1, {}}},
        {"tap-named", {1, 1, {}}},
        {"tap-text", {1, -1, {}, true}},
        {"tap-texture", {1, 1, {}}},
        {"goto", {1, 2, {1}}},
        {"set-level", {1, 1, {0}}},
        {"clock-ms", {1, 1, {0}}},
        {"clock-advance-ms", {1, 1, {0}}},
        {"deactivate", {0, 0, {}}},
        {"activate", {0, 0, {}}},
        {"shot", {1, 1, {}}},
        {"echo", {0, -1, {}, true}},
        {"dump", {0, 0, {}}},
        {"quit", {0, 0, {}}},
        {"raise", {0, -1, {}, true}},
    };
    return table;
}

// Accepts a word only if strtod consumes it whole: 1e3 passes, 12px stops early and fails. The
// empty word needs its own test, because its end pointer equals its start and would look like
// success; nan and inf parse but are turned away as not finite.
std::optional<double> toNumber(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value)) { return std::nullopt; }
    return value;
}

std::string trim(std::string_view s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) { ++a; }
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) { --b; }
    return std::string(s.substr(a, b - a));
}

} // namespace

// A new name gets no numeric positions, so its handler must check its numbers itself.
void registerCommandName(const std::string& name, int minWords, int maxWords) {
    // A command the parser already knows (goto, set-level) keeps its numeric checks.
    shapes().emplace(name, Shape{minWords, maxWords, {}});
}

ParsedLine parseLine(std::string_view rawLine, int lineNumber) {
    ParsedLine out;
    std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') { return out; }
    std::istringstream in(line);
    Command cmd;
    cmd.line = lineNumber;
    in >> cmd.name;
    const auto shape = shapes().find(cmd.name);
    if (shape == shapes().end()) {
        out.error = "unknown command \"" + cmd.name + "\"";
        return out;
    }
    // echo and tap-text keep their text as written (a `#` in it is text, not a comment).
    if (shape->second.restIsText) {
        // The line is trimmed, so the name starts at index 0 and cutting its length leaves the
        // text. The words are still split below, which is how tap-text without any text fails its
        // minimum of one.
        cmd.text = trim(std::string_view(line).substr(cmd.name.size()));
    } else if (const size_t hash = line.find(" #"); hash != std::string::npos) {
        // "tap 10 20 # ok" becomes "tap 10 20". The stream still holds the uncut line, so it is
        // rebuilt and the name read past again; otherwise the comment's words would count as
        // arguments.
        line = trim(std::string_view(line).substr(0, hash));
        in = std::istringstream(line);
        in >> cmd.name;
    }
    for (std::string word; in >> word;) { cmd.words.push_back(word); }
    const int count = static_cast<int>(cmd.words.size());
    if (count < shape->second.minWords || (shape->second.maxWords >= 0 && count > shape->second.maxWords)) {
        out.error = "wrong number of arguments for \"" + cmd.name + "\"";
        return out;
    }
    for (int index : shape->second.numeric) {
        if (index >= count) { continue; }
        const auto value = toNumber(cmd.words[index]);
        if (!value) {
            out.error = "\"" + cmd.words[index] + "\" is not a number in \"" + cmd.name + "\"";
            return out;
        }
    }
    // Keeps numbers as long as words, with NaN where a word is no number: "finger 0 begin 5 9"
    // gives 0, NaN, 5, 9, so one index serves both lists.
    for (const std::string& word : cmd.words) { cmd.numbers.push_back(toNumber(word).value_or(NAN)); }
    // Checks that only make sense per command.
    if (cmd.name == "advance" && cmd.numbers[0] < 0) {
        out.error = "advance needs a time of 0 or more";
    } else if (cmd.name == "until" && cmd.words[0] != "scene" && cmd.words[0] != "state" && cmd.words[0] != "event") {
        out.error = "until needs scene, state or event";
    } else if (cmd.name == "until" && count == 3 && cmd.numbers[2] <= 0) {
        out.error = "until needs a positive timeout";
    } else if (cmd.name == "finger" && cmd.words[1] != "begin" && cmd.words[1] != "move" && cmd.words[1] != "end") {
        out.error = "finger needs begin, move or end";
    } else if ((cmd.name == "drag" || cmd.name == "pinch") && count == 5 && cmd.numbers[4] < 0) {
        out.error = cmd.name + " needs a duration of 0 or more";
    } else if (cmd.name == "key" && !keyCodeFor(cmd.words[0])) {
        out.error = "unknown key \"" + cmd.words[0] + "\"";
    } else if (cmd.name == "shot" && (cmd.words[0].size() < 5 || !cmd.words[0].ends_with(".png"))) {
        out.error = "shot needs a file name ending in .png";
    }
    if (out.error.empty()) { out.command = std::move(cmd); }
    return out;
}

std::optional<int> keyCodeFor(std::string_view name) {
    static const std::map<std::string, int, std::less<>> named = {
        {"back", 16777238}, {"escape", 16777238}, {"backspace", 8}, {"menu", 16777234}, {"search", 16777247},
        {"left", 37},       {"right", 39},        {"up", 38},       {"down", 40},
    };
    if (auto it = named.find(name); it != named.end()) { return it->second; }
    const auto value = toNumber(std::string(name));
    // Checked before the cast, so that int holds the value exactly: 65 passes, while 6.5, -1 and
    // 2147483648 do not.
    if (!value || *value < 0 || *value != std::floor(*value) || *value > 2147483647.0) { return std::nullopt; }
    return static_cast<int>(*value);
}

} // namespace bot
