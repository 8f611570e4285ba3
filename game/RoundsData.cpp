/*
 * Keeps the player's progress in memory and writes changes to LocalCookie, one key per value.
 * Whether a round is locked is worked out on each call from cheat mode, the round's number, the
 * finished levels and the list of unlocked rounds, and the sale rule builds on that answer. The
 * configuration is held as a plain pointer, so it must outlive this object.
 */
#include "RoundsData.h"

#include <algorithm>
#include <cmath>

#include "GameConfig.h"
#include "Globals.h"
#include "engine/runtime/SystemClock.h"
#include "utils/LocalCookie.h"

namespace {
bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

RoundsData::RoundsData(const GameConfig* a_config) : _config(a_config) { load(); }

void RoundsData::load() {
    _completedLevels = LocalCookie::readIntList("completed_levels", {});
    _unlockedRounds = LocalCookie::readIntList("unlockedRounds", {0});
    // Coins and cauldrons fall back to their current member values, which is how they survive
    // resetProgress; the other values fall back to fixed starting ones.
    _cauldrons = LocalCookie::readInt("cauldrons", _cauldrons);
    _coins = std::max(0, LocalCookie::readInt("coins", _coins));
    _lastBobbinPlayed = LocalCookie::readInt64("lastBobbinPlayed", 0);
    _isFirstPachinkoRoll = LocalCookie::readBool("isFirstPachinkoRoll", true);
    _totalLevelsPlayed = LocalCookie::readInt("totalLevelsPlayed", 0);
    _roundSelectDemoShown = LocalCookie::readBool("roundSelectDemoShown", false);
}

bool RoundsData::isLevelDone(int a_level) const { return Globals::cheat || contains(_completedLevels, a_level); }

void RoundsData::setLevelAsDone(int a_level) {
    // Keeps duplicates out of the list, whose size is the count of finished levels. In cheat mode
    // each level reads as done, so nothing is recorded.
    if (isLevelDone(a_level)) return;
    _completedLevels.push_back(a_level);
    LocalCookie::write("completed_levels", _completedLevels);
}

void RoundsData::setTotalLevelsPlayed(int a_value) {
    _totalLevelsPlayed = a_value;
    LocalCookie::write("totalLevelsPlayed", a_value);
}

// A round without levels counts as complete.
bool RoundsData::isRoundComplete(int a_round) const {
    for (int level : _config->getLevelsInRound(a_round))
        if (!isLevelDone(level)) return false;
    return true;
}

bool RoundsData::isCurrentRoundComplete() const {
    return isRoundComplete(_config->getRoundForLevel(Globals::currentLevel));
}

bool RoundsData::isRoundLocked(int a_round) const {
    if (Globals::cheat) return false;
    if (a_round == 0) return false;
    // Round 1 opens free of charge once round 0 is complete; later rounds must be in the unlocked
    // list.
    if (a_round == 1 && isRoundComplete(0)) return false;
    return !contains(_unlockedRounds, a_round);
}

bool RoundsData::isRoundForSale(int a_round) const {
    // With rounds 0 and 1 complete and nothing bought, round 2 is for sale, but round 3 is not
    // until round 2 is complete.
    return isRoundLocked(a_round) && a_round > 0 && isRoundComplete(a_round - 1);
}

void RoundsData::unlockRound(int a_round) {
    if (!isRoundLocked(a_round)) return;
    _unlockedRounds.push_back(a_round);
    LocalCookie::write("unlockedRounds", _unlockedRounds);
}

int RoundsData::highestRoundComplete() const {
    // Searches from the top and returns the index plus one, so 0 can mean none. If round 2 is
    // complete the result is 3, even when an earlier round is not.
    for (int r = _config->totalRounds - 1; r >= 0; --r)
        if (isRoundComplete(r)) return r + 1;
    return 0;
}

int RoundsData::nextRoundToUnlock() const {
    for (int r = _config->totalRounds - 1; r >= 0; --r) {
        // The highest open round decides, and gaps below it are ignored: with 5 rounds and 2 the
        // highest open, the answer is 3. If the last round is open it is -1.
        if (!isRoundLocked(r)) return r == _config->totalRounds - 1 ? -1 : r + 1;
    }
    return 1; // unreachable: round 0 is never locked
}

void RoundsData::setCoins(int a_value) {
    _coins = std::max(0, a_value);
    LocalCookie::write("coins", _coins);
}

int RoundsData::cauldrons() const { return Globals::cheat ? 2 : _cauldrons; }

void RoundsData::setCauldrons(int a_value) {
    _cauldrons = a_value;
    LocalCookie::write("cauldrons", a_value);
}

void RoundsData::setRoundSelectDemoShown(bool a_value) {
    _roundSelectDemoShown = a_value;
    LocalCookie::write("roundSelectDemoShown", a_value);
}

bool RoundsData::isFirstPachinkoRoll() {
    const bool first = _isFirstPachinkoRoll;
    if (first) {
        _isFirstPachinkoRoll = false;
        LocalCookie::write("isFirstPachinkoRoll", false);
    }
    return first;
}

void RoundsData::resetBobbin() {
    _lastBobbinPlayed = engine::nowMs();
    LocalCookie::write("lastBobbinPlayed", _lastBobbinPlayed);
}

void RoundsData::buyBobbinPumpkin() {
    _lastBobbinPlayed = 0;
    // Zero stands for no wait at all, not for a time.
    LocalCookie::write("lastBobbinPlayed", int64_t{0});
}

int RoundsData::secondsRemainingUntilBobbin() {
    // Two passes at most: a wait that lies in the future (the clock was set back) restarts at once.
    for (int pass = 0; pass < 2; ++pass) {
        if (_lastBobbinPlayed == 0) return 0;
        const double elapsed = static_cast<double>(engine::nowMs() - _lastBobbinPlayed) / 1000.0;
        // After 90.5 seconds 509.5 remain, reported as 509. If the clock went back 100 seconds,
        // the result is 700, above the limit, so the wait restarts from now.
        const double remaining = std::trunc(std::max(BOBBIN_WAIT_SECONDS - elapsed, 0.0));
        if (remaining > BOBBIN_WAIT_SECONDS) {
            resetBobbin();
            continue;
        }
        return static_cast<int>(remaining);
    }
    return BOBBIN_WAIT_SECONDS;
}

void RoundsData::resetProgress() {
    // The store must be emptied before load, which then finds only fallbacks.
    LocalCookie::clear();
    load();
}
