/*
 * Derives a level's settings from its round, counted from 0, by linear formulas.
 */
#include "level/LevelParameters.h"

#include <algorithm>

LevelParameters LevelParameters::forRound(int a_round, int a_totalRounds, bool a_hardMode) {
    LevelParameters p;
    const double r = a_round;
    // A one-round game is as hard as its last round.
    const double lastRound = a_totalRounds > 1 ? a_totalRounds - 1 : 1;
    const double rounds = a_totalRounds > 0 ? a_totalRounds : 1;
    p.difficulty = std::min(r / lastRound + (a_hardMode ? 0.8 : 0.0), 1.0);
    p.target = static_cast<int>(5 + (r / rounds) * (a_hardMode ? 20 : 10));
    // Round 5 of 11, normal mode: difficulty 0.5, target 9 (from 9.5), generated 13 (from 13.5),
    // share 0.35.
    p.generated = static_cast<int>(p.target + p.target * (1 - p.difficulty));
    p.declutterShare = 0.7 - p.difficulty * 0.7;
    return p;
}
