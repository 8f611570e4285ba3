#pragma once
// Two sounds looping together while the controller shifts the volume between them.
#include <string>

class RunningBalanceDetails {
public:
    int id = 0;
    std::string sound1;
    std::string sound2;
    double volumeShiftTimeMs = 500;
    /// 1 or 2: the sound that is up.
    int currentSound = 1;
};
