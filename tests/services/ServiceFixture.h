#pragma once
// A clean world for each service test: the headless game's reset, its own package and storage
// folders, and the debug log and event stream captured; no application.
#include <fstream>

#include "AdWrapper.h"
#include "AndroidTools.h"
#include "GoogleAnalytics.h"
#include "Popup.h"
#include "Rndm.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/Timers.h"
#include "tests/fixtures/HeadlessGame.h"
#include "utils/Settings.h"

class ServiceTest : public HeadlessGameTest {
protected:
    ServiceTest() {
        game.name = "services";
        game.ownPackage = true;
        game.makeApp = false;
    }

    void writePackageFile(const std::string& rel, const std::string& text) {
        const auto path = package / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};
