#pragma once
// The player's progress: finished levels, open rounds, coins, cauldrons, the pumpkin-game wait and a
// few one-time flags. Every change is written through to the persistent store at once.
#include <cstdint>
#include <vector>

class GameConfig;

class RoundsData {
public:
    /// The pumpkin game can be played once per this many seconds.
    static constexpr int BOBBIN_WAIT_SECONDS = 600;

    /// `a_config` supplies the round arithmetic; the record loads the stored progress at once.
    explicit RoundsData(const GameConfig* a_config);

    bool isLevelDone(int a_level) const;
    void setLevelAsDone(int a_level);
    int totalLevelsDone() const { return static_cast<int>(_completedLevels.size()); }
    int totalLevelsPlayed() const { return _totalLevelsPlayed; }
    void setTotalLevelsPlayed(int a_value);

    bool isRoundComplete(int a_round) const;
    bool isCurrentRoundComplete() const;
    bool isRoundLocked(int a_round) const;
    bool isRoundForSale(int a_round) const;
    void unlockRound(int a_round);
    int highestRoundComplete() const;
    int nextRoundToUnlock() const;

    int coins() const { return _coins; }
    /// Below 0 stores 0.
    void setCoins(int a_value);
    /// Reads 2 while cheat mode is on.
    int cauldrons() const;
    void setCauldrons(int a_value);
    bool roundSelectDemoShown() const { return _roundSelectDemoShown; }
    void setRoundSelectDemoShown(bool a_value);
    /// True only for the very first call of all (the flag is consumed and stored).
    bool isFirstPachinkoRoll();

    /// Starts the waiting period now.
    void resetBobbin();
    /// Makes the pumpkin game playable at once.
    void buyBobbinPumpkin();
    /// Whole seconds until the pumpkin game may be played, 0 = now.
    int secondsRemainingUntilBobbin();

    /// Clears the whole store and reloads; coins and cauldrons keep their in-memory values.
    void resetProgress();

    const std::vector<int>& completedLevels() const { return _completedLevels; }
    const std::vector<int>& unlockedRounds() const { return _unlockedRounds; }
    int64_t lastBobbinPlayed() const { return _lastBobbinPlayed; }

private:
    void load();

    const GameConfig* _config;
    std::vector<int> _completedLevels;
    std::vector<int> _unlockedRounds{0};
    int _cauldrons = 1;
    int _coins = 0;
    int64_t _lastBobbinPlayed = 0;
    bool _isFirstPachinkoRoll = true;
    int _totalLevelsPlayed = 0;
    bool _roundSelectDemoShown = false;
};
