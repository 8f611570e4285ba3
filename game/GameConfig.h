#pragma once
// The shape of the game: rounds, levels, which scene a level shows and its special modes, read from
// config.xml and the scene file. The modes are drawn from the seeded generator so they never change
// for a build.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoundsData.h"

class GameConfig {
public:
    /// The most levels a configuration may ask for (rounds × levels per round); more falls back to 20 × 5.
    static constexpr int MAX_LEVELS = 10000;
    /// Reads "config.xml" and "art/scenes/sceneData.xml" from the package; loads the progress record.
    GameConfig();
    /// The same from the two documents' texts (tests, tools).
    GameConfig(const std::string& a_configXml, const std::string& a_sceneDataXml);

    int totalRounds = 20;
    int levelsPerRound = 5;
    int totalLevels = 100;
    int availableScenes = 0;
    std::string safeGameID;
    bool useWallpaperApp = false;
    /// The player's progress; made first, before the configuration is read.
    std::unique_ptr<RoundsData> roundsData;

    int getRoundForLevel(int a_level) const;
    std::vector<int> getLevelsInRound(int a_round) const;
    int getSceneIdForLevel(int a_level) const;

    bool isMirrorLevel(int a_level);
    bool isBlackAndWhiteLevel(int a_level);
    bool isTimedLevel(int a_level);
    bool isSnowLevel(int a_level) const;
    /// Forgets the three mode lists; the next query rebuilds them for the hard-mode flag then set.
    void resetLevels();

    const std::vector<int>& mirrorLevels();
    const std::vector<int>& blackAndWhiteLevels();
    const std::vector<int>& timedLevels();
    const std::vector<int>& snowScenes() const { return _snowScenes; }

    /// One mode list: levels from `a_firstLevel` on, each drawn with a chance growing by repeated
    /// addition from `a_lowestChance` towards `a_highestChance`.
    static std::vector<int> createRandomLevels(double a_lowestChance, double a_highestChance, uint32_t a_seed,
                                               int a_firstLevel, int a_totalLevels);
    /// Scene numbers from a comma-separated text; pieces that are no numbers are skipped.
    static std::vector<int> parseSnowList(const std::string& a_text);

private:
    void load(const std::string& a_configXml, const std::string& a_sceneDataXml);

    std::vector<int> _snowScenes;
    std::optional<std::vector<int>> _mirrorLevels;
    std::optional<std::vector<int>> _blackAndWhiteLevels;
    std::optional<std::vector<int>> _timedLevels;
};
