/*
 * Builds the package as a list of named jobs run through the cook context, and swaps the result
 * into place only once all of it has succeeded. cookInto cooks into a ".cooking" sibling, moves
 * the previous package aside to ".old" and renames the new one in. An exception on the way ends in
 * status 1, with the previous package put back if it had already been moved.
 */
#include "Package.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "audio/Sounds.h"
#include "desktop/AppIcon.h"
#include "fonts/Fonts.h"
#include "scenes/Scenes.h"
#include "text/TextFiles.h"
#include "ui/Gui.h"

namespace artgen {

namespace fs = std::filesystem;

// The scene, pachinko and prize painters live in their own folders; a cooker built without one of them
// (while it is being written) still cooks everything else. Weak references resolve to null then.
[[gnu::weak]] void cookScenes(const CookContext& ctx);
[[gnu::weak]] void cookPachinko(const CookContext& ctx);
[[gnu::weak]] void cookPrizes(const CookContext& ctx);

void cookPackage(const CookContext& ctx) {
    // The jobs hold ctx by reference and go to ctx.parallel as one batch, so none may count on
    // another's output being there.
    std::vector<Job> jobs = {
        {"config", [&] { cookConfig(ctx); }},           {"descriptor", [&] { cookDescriptor(ctx); }},
        {"settings", [&] { cookSettings(ctx); }},       {"strings", [&] { cookStringTables(ctx); }},
        {"credits", [&] { cookCredits(ctx); }},         {"vector fonts", [&] { cookVectorFonts(ctx); }},
        {"interface sheet", [&] { cookGui(ctx); }},     {"paper", [&] { cookPaper(ctx); }},
        {"loading picture", [&] { cookLoading(ctx); }}, {"sounds", [&] { cookSounds(ctx); }},
        {"desktop icons", [&] { cookAppIcons(ctx); }},
    };
    // Tests the function's address. Without the test, a cooker linked without this painter would
    // queue a call through null.
    if (&cookScenes) jobs.push_back({"scenes", [&] { cookScenes(ctx); }});
    if (&cookPachinko) jobs.push_back({"pachinko", [&] { cookPachinko(ctx); }});
    if (&cookPrizes) jobs.push_back({"prizes", [&] { cookPrizes(ctx); }});
    ctx.parallel(std::move(jobs));
}

namespace {

// Throws when the file cannot be opened, which makes cookInto give up before it touches the
// existing package.
void writeDepfile(const fs::path& a_file, const fs::path& a_target, const std::vector<fs::path>& a_inputs) {
    auto escape = [](const std::string& a_p) {
        std::string out;
        for (char c : a_p) {
            if (c == ' ' || c == '#' || c == '\\') out += '\\';
            if (c == '$') out += '$';
            out += c;
        }
        return out;
    };
    std::string text = escape(a_target.string()) + ":";
    // Puts each input on a continuation line of its own; with no inputs the rule is just the
    // target and its colon.
    for (const auto& p : a_inputs) text += " \\\n  " + escape(p.string());
    text += "\n";
    FILE* f = std::fopen(a_file.c_str(), "w");
    if (!f) throw CookError("cannot write " + a_file.string());
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

} // namespace

int cookInto(const fs::path& a_out, const fs::path& a_sourceDir, int a_threads, const fs::path& a_systemRoot,
             const fs::path& a_depfile, const fs::path& a_depTarget) {
    const auto start = std::chrono::steady_clock::now();
    // Made absolute so that even a bare folder name has a parent, in which the two sibling folders
    // can be placed for plain renames.
    const fs::path out = fs::absolute(a_out).lexically_normal();
    const fs::path parent = out.parent_path();
    const fs::path temp = parent / (out.filename().string() + ".cooking");
    const fs::path old = parent / (out.filename().string() + ".old");
    std::error_code ec;
    // Clears what an interrupted run left behind. These calls are outside the try, so file errors
    // go into ec instead of being thrown.
    fs::remove_all(temp, ec);
    fs::remove_all(old, ec);
    try {
        {
            // The inner block ends the context's life before the folder it cooked into is renamed.
            CookContext ctx(temp, a_sourceDir, a_threads);
            ctx.setSystemRoot(a_systemRoot);
            cookPackage(ctx);
            // Has to follow cookPackage, since the list of sources is complete only after the jobs
            // have read them.
            if (!a_depfile.empty()) writeDepfile(a_depfile, a_depTarget, ctx.sourcesRead());
        }
        // The old package has to move away first, because a rename cannot replace a folder that
        // has files in it.
        if (fs::exists(out)) fs::rename(out, old);
        fs::rename(temp, out);
        // A failure to delete the old package lands in ec and does not turn a finished cook into
        // an error.
        fs::remove_all(old, ec);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: error: %s\n", e.what());
        fs::remove_all(temp, ec);
        // Applies only when the first rename worked and the second did not. After an earlier
        // failure a_out is still in place and stays as it is.
        if (!fs::exists(out) && fs::exists(old)) fs::rename(old, out, ec);
        std::fprintf(stderr, "artgen: no package written\n");
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "artgen: package cooked into %s in %.1f s\n", out.c_str(), seconds);
    return 0;
}

} // namespace artgen
