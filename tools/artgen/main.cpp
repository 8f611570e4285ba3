// artgen: cooks the game's application package.
//
//   artgen --out DIR [--source REPO] [--jobs N] [--system-root DIR]
//          [--depfile FILE --dep-target STAMP]     write the whole package into DIR (and the
//                                                 repository files it read, for the build)
//   artgen --preview DIR [--package PKG]          write contact sheets of a package (cooks one if no PKG)
//          [--shots DIR]                          and of the screenshots listed in DIR/shots.txt
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Package.h"
#include "preview/Preview.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr, "usage: artgen --out DIR [--source REPO] [--jobs N] [--system-root DIR]\n"
                         "       artgen --preview DIR [--package PKG] [--shots DIR] [--source REPO] [--jobs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path out, preview, shots, package, source, systemRoot = "/", depfile, depTarget;
    int jobs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--out" && (v = value()))
            out = v;
        else if (a == "--preview" && (v = value()))
            preview = v;
        else if (a == "--package" && (v = value()))
            package = v;
        else if (a == "--shots" && (v = value()))
            shots = v;
        else if (a == "--source" && (v = value()))
            source = v;
        else if (a == "--jobs" && (v = value()))
            jobs = std::atoi(v);
        else if (a == "--system-root" && (v = value()))
            systemRoot = v;
        else if (a == "--depfile" && (v = value()))
            depfile = v;
        else if (a == "--dep-target" && (v = value()))
            depTarget = v;
        else
            return usage();
    }
    if (source.empty()) {
#ifdef ARTGEN_SOURCE_DIR
        source = ARTGEN_SOURCE_DIR;
#else
        source = fs::current_path();
#endif
    }
    if (!out.empty()) {
        const int status = artgen::cookInto(out, source, jobs, systemRoot, depfile, depTarget);
        if (status != 0 || preview.empty()) return status;
        if (package.empty()) package = out;
    }
    if (preview.empty()) return usage();
    if (package.empty()) {
        package = fs::temp_directory_path() / "artgen-preview-package";
        if (const int status = artgen::cookInto(package, source, jobs, systemRoot); status != 0) return status;
    }
    return artgen::writePreview(package, preview, shots);
}
