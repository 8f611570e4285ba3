/*
 * Turns the argument list into one CommandLine value in a single pass from left to right, without
 * printing or starting anything. Each argument is split into a name and perhaps a value, the value
 * is checked, and the result is stored in its field; the first bad argument ends the pass with an
 * error. Rules that involve two options are tested after the pass, so the order of the options
 * does not matter to them. Help and version are settled last, so an error anywhere on the line
 * wins over both.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Accepts digits, one lower-case x, then digits. For "1280x800" x is 4, which leaves 8 - 4 - 1 = 3
// digits for the height. Both outputs are written before the final check, so "0x800" returns false
// with them already changed; the caller must then give up the whole line.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    // Refuses a missing x and an empty side, as in "x800" or "1280x".
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    }
    if (x > 5 || text.size() - x - 1 > 5) return false; // 99999 px is plenty, and no overflow
    width = std::atoi(text.substr(0, x).c_str());
    height = std::atoi(text.substr(x + 1).c_str());
    return width > 0 && height > 0;
}

// Leaves seconds untouched unless the whole text is a finite number of zero or more.
bool parseSeconds(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure here.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text: "5s" stops at the s and is refused, and
    // "1e999" is refused through errno.
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    // strtod reads "inf" and "nan" as valid numbers without setting errno, so they need their own
    // check.
    if (!std::isfinite(value) || value < 0) return false;
    seconds = value;
    return true;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Returns a copy of the line, which still holds the options read so far; only the action marks
    // it as refused.
    auto fail = [&line](std::string why) {
        line.action = CommandLine::Action::Error;
        line.error = std::move(why);
        return line;
    };
    bool help = false;
    bool version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names that begin with two dashes are split, at the first "=", so "--package=a=b"
        // gives the value "a=b".
        if (name.rfind("--", 0) == 0) {
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        // Each branch below that reads the value needs its name in this list; without it the
        // branch would see an empty value.
        const bool takesValue = name == "--package" || name == "--windowed" || name == "--quit-after" ||
                                name == "--storage" || name == "--startup-report" || name == "--memory-walk";
        if (!takesValue && inlineValue) return fail(name + " takes no value");
        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--storage --help" names a
                // folder called "--help". Advancing i keeps it from being read again as an option.
                value = args[++i];
            } else {
                return fail(name + " needs a value");
            }
        }
        if (name == "--help" || name == "-h") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--package") {
            if (value.empty()) return fail("--package needs a folder");
            line.package = value;
        } else if (name == "--windowed") {
            if (!parseSize(value, line.windowWidth, line.windowHeight))
                return fail("--windowed needs WxH, e.g. 1280x800 (got \"" + value + "\")");
        } else if (name == "--fullscreen") {
            line.fullscreen = true;
        } else if (name == "--quit-after") {
            double seconds = 0;
            if (!parseSeconds(value, seconds))
                return fail("--quit-after needs a number of seconds, 0 or more (got \"" + value + "\")");
            line.quitAfterSeconds = seconds;
        } else if (name == "--storage") {
            if (value.empty()) return fail("--storage needs a folder");
            line.storage = value;
        } else if (name == "--startup-report") {
            // Six digits at most keep atoi within int. "0" is a valid level, which is why the
            // field is optional instead of using 0 for "not given".
            const bool digits =
                !value.empty() && value.size() <= 6 && value.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) return fail("--startup-report needs a level number, e.g. 12 (got \"" + value + "\")");
            line.startupReportLevel = std::atoi(value.c_str());
        } else if (name == "--memory-walk") {
            // Up to 9999 levels; 0 is accepted and means no walk, so it does not call for
            // --startup-report below.
            const bool digits =
                !value.empty() && value.size() <= 4 && value.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) return fail("--memory-walk needs a number of levels, e.g. 100 (got \"" + value + "\")");
            line.memoryWalkLevels = std::atoi(value.c_str());
        } else {
            return fail("unknown option \"" + args[i] + "\"");
        }
    }
    // A width above 0 shows that --windowed was given, since parseSize refuses zero.
    if (line.fullscreen && line.windowWidth > 0) {
        return fail("--fullscreen and --windowed ask for different things: choose one");
    }
    if (line.memoryWalkLevels > 0 && !line.startupReportLevel) {
        return fail("--memory-walk comes after the start-up report: add --startup-report N");
    }
    if (help) {
        line.action = CommandLine::Action::Help;
    } else if (version) {
        line.action = CommandLine::Action::Version;
    }
    return line;
}

std::string commandLineUsage() {
    return "usage: brindlewicks [OPTIONS]\n"
           "Starts Brindlewicks full screen, or as the player left it (F11 or Alt+Enter switches).\n"
           "\n"
           "  --fullscreen          play full screen\n"
           "  --windowed WxH        play in a window of W x H pixels (e.g. 1280x800)\n"
           "  --package DIR         play the package in DIR instead of the one beside the game\n"
           "  --quit-after SECONDS  end the game cleanly after that many seconds\n"
           "  --storage DIR         keep the player's record and caches in DIR\n"
           "  --startup-report N    print start-up and memory figures (level N after the menu), then end\n"
           "  --memory-walk N       with --startup-report: then play levels 0 to N-1 in turn, printing memory\n"
           "  --version             print the version and end\n"
           "  --help                print this text and end\n";
}

std::string versionText() { return std::string("Brindlewicks ") + BRINDLEWICKS_VERSION; }
