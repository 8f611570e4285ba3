// Frame cost of a screen of 40 text fields in mixed vector and bitmap fonts, drawn through the
// painter's batching (null backend). Prints name=value lines.
#include "engine/assets/AtlasDescription.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/text/FontRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Copies the whole file in binary mode, so the bytes of a picture arrive unchanged. A file that
// cannot be opened gives an empty string, with no error from here.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The package's fonts when it has been cooked; the same faces from the system otherwise, with the
// bitmap fonts then replaced by vector faces (reported in the output).
std::string registerFonts(const fs::path& pkg) {
    // Both manifests must exist for the package to be used; one alone still selects the system
    // fonts.
    if (!fs::exists(pkg / "fonts/fonts.xml") || !fs::exists(pkg / "gui/gui.xml")) {
        text::FontRegistry::registerVectorFont("OpenSans", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
        text::FontRegistry::registerVectorFont("OpenSans", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf",
                                               true);
        text::FontRegistry::registerVectorFont("Roboto",
                                               "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf");
        return "system-vector-only";
    }
    text::FontRegistry::registerFontManifest((pkg / "fonts/fonts.xml").string());
    auto atlas = parseAtlasXml(readFile(pkg / "gui/gui.xml"), "gui.xml");
    // The picture's path is taken relative to the gui folder, where the atlas XML itself lies.
    auto picture = decodeImage(readFile(pkg / "gui" / atlas->imagePath));
    auto sheet = Texture::fromPixels(picture->width, picture->height, std::move(picture->rgba));
    // Every region is cut from the same sheet texture, so glyphs of the three bitmap fonts can
    // share one texture and be batched together.
    std::map<std::string, TexturePtr> textures;
    for (const AtlasRegion& r : atlas->regions) {
        textures[r.name] = Texture::fromTexture(
            sheet, Rectangle(static_cast<float>(r.region.x), static_cast<float>(r.region.y),
                             static_cast<float>(r.region.width), static_cast<float>(r.region.height)));
    }
    // Tests with count first, because operator[] alone would insert an empty entry for each
    // unknown name. It captures the local map by reference, so it must not be called after this
    // function returns.
    auto lookup = [&](const std::string& n) { return textures.count(n) ? textures[n] : nullptr; };
    for (const char* f : {"gui/font1.xml", "gui/font2.xml", "gui/font3.xml"}) {
        text::FontRegistry::registerBitmapFont(readFile(pkg / f), lookup, f);
    }
    return "package";
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty. With
// an even count it takes the upper of the two middle values: index 500 of 1000 samples.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    // --package DIR measures with another cooked package (the default is the build's own).
    fs::path pkg = BRINDLEWICKS_PACKAGE_DIR;
    // Stops one short of the end so that argv[i + 1] exists; a trailing --package without a folder
    // is ignored. If the option is repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--package") pkg = argv[i + 1];
    }
    const std::string fonts = registerFonts(pkg);
    auto stage = std::make_shared<Stage>(1422, 800);
    stage->setDeviceSize(1422, 800);

    struct Spec {
        const char* font;
        bool bold;
        float size;
        const char* text;
        bool autoScale;
    };
    const Spec looks[] = {
        {"OpenSans", false, 30, "COMPLETE ALL LEVELS OF THE PREVIOUS ROUND TO UNLOCK THIS ONE", true},
        {"OpenSans", true, 40, "Do you want to buy 5 Cauldrons of Wisdom?", true},
        {"Roboto", false, 28, "All sounds enabled", false},
        {"OpenSans", true, 14, "CAPTURED\nBALLS", true},
        {"font1_0", false, 90, "PLAY", false},
        {"font2_0", false, 120, "12", false},
        {"font3_0", false, 100, "09:59", true},
        {"font1_0", false, 60, "ROUND 7 PROGRESS", true},
    };
    std::vector<std::shared_ptr<TextField>> fields;
    for (int i = 0; i < 40; ++i) {
        // Forty fields over eight looks give five fields of each look.
        const Spec& s = looks[i % 8];
        TextFormat f;
        f.font = s.font;
        f.bold = s.bold;
        f.size = s.size;
        // Steps of 3 and 8 share no factor, so each look appears in both colours: look 0 is white
        // at i = 0 and 24, tinted at 8, 16 and 32.
        f.color = i % 3 == 0 ? 0xFFFFFF : 0x40BFBF;
        auto tf = TextField::create(340, 150, s.text, f);
        tf->setAutoScale(s.autoScale);
        // Four columns by ten rows, with integer division giving the row: field 39 lands at x =
        // 1050, y = 702. Rows are 78 apart but fields are 150 tall, so neighbouring rows overlap.
        tf->setPosition(static_cast<float>((i % 4) * 350), static_cast<float>((i / 4) * 78));
        tf->setTouchable(false);
        stage->addChild(tf);
        fields.push_back(tf);
    }

    NullPainter painter;
    auto frame = [&] {
        painter.beginFrame(stage->deviceWidth(), stage->deviceHeight());
        stage->renderStage(painter);
        painter.endFrame();
    };
    const auto t0 = Clock::now();
    frame(); // first layout and glyph rasterising
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // Untimed frames that let caches settle before the steady samples begin.
    for (int i = 0; i < 20; ++i) frame();

    // The counter is a running total, so only its difference across the loop tells how many
    // layouts the unchanged frames caused.
    const long layoutsBefore = text::TextBlock::totalLayoutCount();
    std::vector<double> steady;
    for (int i = 0; i < 1000; ++i) {
        const auto t = Clock::now();
        frame();
        // The duration is worked out before push_back runs, so growth of the vector stays outside
        // its own sample.
        steady.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    const long steadyLayouts = text::TextBlock::totalLayoutCount() - layoutsBefore;
    // Read before the counter loop below, so the figure describes the unchanged screen.
    const int drawCalls = painter.frameStats().drawCalls;

    // A counter that changes every frame (the level timer, a coin display): one field re-laid out.
    std::vector<double> changing;
    for (int i = 0; i < 1000; ++i) {
        const auto t = Clock::now();
        // Field 5 is the "12" in font2_0. Values run from 0 to 99 and wrap, so the text differs
        // from the previous frame's every time. The call sits inside the timed span so that its
        // cost is counted too.
        fields[5]->setText(std::to_string(i % 100));
        frame();
        changing.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }

    std::printf("text40_fonts=%s\n", fonts.c_str());
    std::printf("text40_frame_cpu_ms=%.4f\n", median(steady));
    std::printf("text40_relayouts_in_1000_unchanged_frames=%ld\n", steadyLayouts);
    std::printf("text40_frame_with_one_changing_counter_cpu_ms=%.4f\n", median(changing));
    std::printf("text40_first_frame_ms=%.2f\n", firstMs);
    std::printf("text40_draw_calls=%d\n", drawCalls);
    return 0;
}
