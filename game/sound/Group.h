#pragma once
// A named set of sounds with a limit on how many of them may play at once.
#include <string>
#include <vector>

class Group {
public:
    std::string name;
    int currentSlotsInUse = 0;
    /// 0 = unlimited.
    int totalSlotsAvailable = 0;
    /// Sound ids in registration order.
    std::vector<std::string> members;

    bool hasFreeSlot() const { return totalSlotsAvailable == 0 || currentSlotsInUse < totalSlotsAvailable; }
};
