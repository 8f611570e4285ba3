#pragma once
// The widget world (headless application, interface sheet, sounds, strings, fresh store) plus the
// settings and the URL opener the menu's links go through.
#include <string>
#include <vector>

#include "engine/runtime/Platform.h"
#include "tests/widgets/WidgetFixture.h"
#include "utils/Settings.h"

class MenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        SoundController::getInstance().addLibrarySound(engine::Sound::silent("snd_woosh"), 1, {"sfx"});
        // Without a scene manager nobody hangs the game's shared clock from the root clock.
        hangSharedClock();
    }

    const std::vector<std::string>& openedUrls() const { return engine::headlessOpenedUrls(); }

    std::vector<std::pair<std::string, std::string>> analyticsEvents() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : eventsOf("analytics")) {
            const auto& p = e["params"];
            if (p.value("t", "") == "event") out.emplace_back(p.value("ec", ""), p.value("ea", ""));
        }
        return out;
    }
};
