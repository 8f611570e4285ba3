#pragma once
// A clean world for each service test: its own package and storage folders, every service's static
// state reset, and the debug log and event stream captured.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProcessState.h"
#include "AdWrapper.h"
#include "AndroidTools.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Popup.h"
#include "Rndm.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/Timers.h"
#include "utils/LocalCookie.h"
#include "utils/Settings.h"
#include "utils/Translations.h"

class ServiceTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::filesystem::path package;
    std::filesystem::path storage;
    std::vector<std::string> logLines;
    std::vector<nlohmann::json> events;
    int logSink = 0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("bw-services-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        package = root / "package";
        storage = root / "storage";
        std::filesystem::create_directories(package);
        std::filesystem::create_directories(storage);
        engine::setPackageDir(package);
        engine::setStorageDir(storage);
        resetServices();
        engine::setLogToStderr(false);
        logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::setEventSink([this](const nlohmann::json& e) { events.push_back(e); });
    }

    void TearDown() override {
        engine::removeLogSink(logSink);
        engine::setEventSink(nullptr);
        resetServices();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void resetServices() { resetProcessState(); }

    void writePackageFile(const std::string& rel, const std::string& text) {
        const auto path = package / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// Events of one kind, in order.
    std::vector<nlohmann::json> eventsOf(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("ev", "") == kind) out.push_back(e);
        return out;
    }

    bool logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }
};
