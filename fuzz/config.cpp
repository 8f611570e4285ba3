// config.xml with the scene file's scene count, then the level arithmetic every round screen uses.
#include "FuzzSupport.h"
#include "GameConfig.h"
#include "Globals.h"

// Builds a GameConfig from the two parts of the input, traps when its level total falls outside 1
// to MAX_LEVELS, then samples the round and level lookups.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    const auto in = fuzz::parts(data, size, 2);
    const std::string& config = in[0];
    const std::string& scenes = in[1];
    Globals::seed = 12345;
    GameConfig c(config, scenes);
    if (c.totalLevels <= 0 || c.totalLevels > GameConfig::MAX_LEVELS) __builtin_trap();
    for (int round = 0; round < c.totalRounds; round += 1 + c.totalRounds / 8) c.getLevelsInRound(round);
    // The stride of 1 + total / 8 keeps this to eight passes at most: 100 levels give a stride of
    // 13 and visit 0, 13 and so on up to 91.
    for (int level = 0; level < c.totalLevels; level += 1 + c.totalLevels / 8) {
        c.getRoundForLevel(level);
        c.getSceneIdForLevel(level);
        c.isSnowLevel(level);
        c.isMirrorLevel(level);
        c.isTimedLevel(level);
        c.isBlackAndWhiteLevel(level);
    }
    return 0;
}
