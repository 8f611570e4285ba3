/*
 * Checks the platform services: language, version text, opened addresses, clipboard, quitting and
 * the application descriptor. Each test starts in a fresh context, so overrides and the quit flag
 * from one test don't reach the next. What the calls do is read back through the event stream and
 * through the recorded state, without a browser or a real system language.
 */
#include "engine/runtime/Platform.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

/// A system that answers a fixed language, to check how its answer is read.
class FixedLanguage : public PlatformBackend {
public:
    explicit FixedLanguage(std::string code) : _code(std::move(code)) {}
    std::string systemLanguage() override { return _code; }
    void openUrl(const std::string&) override {}
    std::string clipboardText() override { return ""; }
    void setClipboardText(const std::string&) override {}
    void keepScreenAwake(bool) override {}

private:
    std::string _code;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { createContext(); }
    void TearDown() override {
        destroyContext();
        setEventSink(nullptr);
    }
};

} // namespace

TEST_F(PlatformTest, LanguageIsALowerCaseTwoLetterCode) {
    // Region and encoding are cut off and case is lowered, so "es_ES.UTF-8" gives "es". An answer
    // that holds no two-letter code, such as "C", falls back to "en".
    const struct {
        const char* system;
        const char* expected;
    } cases[] = {{"es", "es"}, {"ES", "es"}, {"es_ES.UTF-8", "es"}, {"pt-BR", "pt"}, {"", "en"}, {"C", "en"}};
    for (const auto& c : cases) {
        // The backend is replaced within one context, so language() must follow the new one and
        // not keep an earlier answer.
        setPlatformBackend(std::make_unique<FixedLanguage>(c.system));
        EXPECT_EQ(language(), c.expected) << c.system;
    }
    // The last backend answers "C", which reads as "en", so "es" can only come from the override.
    setLanguageOverride("es");
    EXPECT_EQ(language(), "es"); // the bot's --lang wins over the system
}

TEST_F(PlatformTest, PlatformTextStartsWithItsThreeLetterCode) {
    const std::string version = platformVersion();
    // Three letters, a space and at least one character of version text make five.
    ASSERT_GE(version.size(), 5u);
    EXPECT_EQ(version.substr(0, 4), "lnx ");
}

TEST_F(PlatformTest, UrlsAreReportedAndRecordedHeadlessly) {
    std::vector<nlohmann::json> events;
    setEventSink([&](const nlohmann::json& e) { events.push_back(e); });
    openUrl("mailto:newsletter@example.com?subject=Hello%20there");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "url");
    // The address must come through unchanged, with its %20 escapes left as they are.
    EXPECT_EQ(events[0]["url"], "mailto:newsletter@example.com?subject=Hello%20there");
    EXPECT_EQ(headlessOpenedUrls(), std::vector<std::string>{"mailto:newsletter@example.com?subject=Hello%20there"});
    setClipboardText("120, 45");
    EXPECT_EQ(clipboardText(), "120, 45");
}

TEST_F(PlatformTest, QuitIsReportedOnceAndReachesTheHandler) {
    int events = 0;
    int handled = 0;
    // The comparison adds 1 for a quit event and 0 for others, so unrelated events don't disturb
    // the count.
    setEventSink([&](const nlohmann::json& e) { events += e["ev"] == "quit"; });
    setQuitHandler([&] { ++handled; });
    EXPECT_FALSE(quitRequested());
    quit();
    quit();
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(events, 1);
    // Only the first call is reported as an event, but the handler runs on both calls and so must
    // bear being called again.
    EXPECT_EQ(handled, 2);
}

TEST_F(PlatformTest, DescriptorCarriesTheOverriddenAppId) {
    const fs::path dir = fs::temp_directory_path() / ("bw-descriptor-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "application.xml")
        << R"(<application xmlns="http://ns.example/app"><id>com.example.game</id><name>Game</name></application>)";
    const fs::path old = packageDir();
    setPackageDir(dir);
    // With no override the id is the one in the file.
    EXPECT_NE(packagingDescriptor()->find("<id>com.example.game</id>"), std::string::npos);
    setAppIdOverride("com.example.test");
    const std::string text = *packagingDescriptor();
    EXPECT_NE(text.find("<id>com.example.test</id>"), std::string::npos) << text;
    // The override changes the id alone: the namespace and the name beside it must survive the
    // rewrite.
    EXPECT_NE(text.find("xmlns=\"http://ns.example/app\""), std::string::npos);
    EXPECT_NE(text.find("<name>Game</name>"), std::string::npos);
    // The fixture doesn't look after the package folder, so it is put back here, before the folder
    // it names is deleted.
    setPackageDir(old);
    fs::remove_all(dir);
}
