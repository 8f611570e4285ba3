// The player's store file, opened as at start-up (with its previous generation beside it when the
// input holds two parts) and read through to the progress record's answers.
#include "FuzzSupport.h"
#include "GameConfig.h"
#include "Globals.h"
#include "utils/LocalCookie.h"

#include <cstring>
#include <fstream>

namespace {
void put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const char* CONFIG = "<data><rounds>20</rounds><levelsPerRound>5</levelsPerRound></data>";
const char* SCENES = "<scenes><scene name=\"0\"/><scene name=\"1\"/></scenes>";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& scratch = fuzz::quietScratch();
    const auto folder = scratch / "storage" / LocalCookie::DEFAULT_DIR;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    // The store, then (after a NUL byte, when there is one) its previous generation.
    const bool withPrevious = std::memchr(data, 0, size) != nullptr;
    const auto in = fuzz::parts(data, size, 2);
    put(folder / "fuzz.store", in[0]);
    if (withPrevious) put(folder / "fuzz.store.previous", in[1]);

    LocalCookie::reset();
    LocalCookie::init("fuzz");
    GameConfig config(CONFIG, SCENES);
    RoundsData& progress = *config.roundsData;
    progress.coins();
    progress.cauldrons();
    progress.highestRoundComplete();
    progress.nextRoundToUnlock();
    for (int round = 0; round < config.totalRounds; ++round) progress.isRoundForSale(round);
    progress.secondsRemainingUntilBobbin();
    Globals::muteState();
    LocalCookie::readString("guid", "");
    LocalCookie::readInt64("atlasSize", 0);
    LocalCookie::reset();
    return 0;
}
