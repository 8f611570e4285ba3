#pragma once
// How hard a level is, from its round: the difficulty (0 to 1), how many differences the player has
// to find, how many are made (easy rounds make more than the player needs), and the share of the
// other items taken out of both pictures so that easy pictures are less cluttered. Every level of a
// round shares them.
struct LevelParameters {
    double difficulty = 0;
    int target = 0;
    int generated = 0;
    double declutterShare = 0;

    /// For round `a_round` of `a_totalRounds`, in normal or hard mode.
    static LevelParameters forRound(int a_round, int a_totalRounds, bool a_hardMode);
};
