/*
 * Drives the error handler with a hand-moved millisecond clock, so the ages in its state log are
 * exact. trackState() notes when a state was entered, makeStateLog() turns the notes into text,
 * and listen() hooks the handler up to errors that engine::guarded() catches. The last test
 * follows one such error to the page callback and to the analytics event.
 */
#include <gtest/gtest.h>

#include "GlobalErrorHandler.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/UncaughtErrors.h"

TEST(GlobalErrorHandler, StateLogText) {
    int64_t now = 5000;
    GlobalErrorHandler h([&] { return now; });
    EXPECT_EQ(h.makeStateLog(), "total:0");
    now += 130000 - 40000;
    h.trackState("menu");
    now += 40000 - 12000;
    h.trackState("open_heart");
    now += 12000 + 400; // fractions are cut
    // Each figure is the time since that state was entered, not the time spent in it, so they
    // overlap: 40400 ms gives menu:40 and 12400 ms gives open_heart:12. The total runs from
    // construction.
    EXPECT_EQ(h.makeStateLog(), "menu:40|open_heart:12|total:130");
}

TEST(GlobalErrorHandler, KeepsTheLastFourStates) {
    int64_t now = 0;
    GlobalErrorHandler h([&] { return now; });
    for (const char* s : {"menu", "rsel", "prog", "game", "open_quit"}) {
        h.trackState(s);
        now += 1000;
    }
    // Dropping "menu" does not shorten the total, which still counts from 0.
    EXPECT_EQ(h.makeStateLog(), "rsel:4|prog:3|game:2|open_quit:1|total:5");
}

TEST(GlobalErrorHandler, OnlyTheFirstUncaughtErrorIsReportedAndShown) {
    engine::createContext();
    engine::setLogToStderr(false);
    std::vector<nlohmann::json> hits;
    engine::setEventSink([&](const nlohmann::json& e) {
        if (e.value("ev", "") == "analytics") hits.push_back(e);
    });
    int64_t now = 0;
    GlobalErrorHandler h([&] { return now; });
    std::vector<std::string> pages;
    h.listen([&](const std::string& text) { pages.push_back(text); });
    h.trackState("menu");
    now = 3000;
    engine::guarded("test", [] { throw engine::Error("cauldron overflow"); });
    engine::guarded("test", [] { throw std::runtime_error("second"); });
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rfind("cauldron overflow", 0), 0u);
    ASSERT_EQ(hits.size(), 1u);
    const std::string exd = hits[0]["params"]["exd"];
    EXPECT_EQ(exd.rfind("cauldron overflow", 0), 0u);
    EXPECT_EQ(exd.substr(exd.size() - std::string(" - menu:3|total:3").size()), " - menu:3|total:3");
    EXPECT_EQ(hits[0]["params"]["exf"], "1");
    EXPECT_TRUE(h.hasCaught());
    // The sink refers to the local hits, so it must be removed before that goes away.
    engine::setEventSink(nullptr);
    engine::destroyContext();
}
