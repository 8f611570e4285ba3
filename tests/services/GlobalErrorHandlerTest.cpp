#include <gtest/gtest.h>

#include "GlobalErrorHandler.h"

TEST(GlobalErrorHandler, StateLogText) {
    int64_t now = 5000;
    GlobalErrorHandler h([&] { return now; });
    EXPECT_EQ(h.makeStateLog(), "total:0");
    now += 130000 - 40000;
    h.trackState("menu");
    now += 40000 - 12000;
    h.trackState("open_heart");
    now += 12000 + 400; // fractions are cut
    EXPECT_EQ(h.makeStateLog(), "menu:40|open_heart:12|total:130");
}

TEST(GlobalErrorHandler, KeepsTheLastFourStates) {
    int64_t now = 0;
    GlobalErrorHandler h([&] { return now; });
    for (const char* s : {"menu", "rsel", "prog", "game", "open_quit"}) {
        h.trackState(s);
        now += 1000;
    }
    EXPECT_EQ(h.makeStateLog(), "rsel:4|prog:3|game:2|open_quit:1|total:5");
}
