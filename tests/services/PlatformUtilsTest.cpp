/*
 * Checks the small platform helpers: reading fields from the application descriptor, shortening
 * platform names and deciding which addresses may be opened. The descriptor is parsed from text
 * first and then read again from the package, where the game's id comes from. Addresses go to a
 * headless engine that only lists what was opened, so no browser is needed.
 */
#include "ServiceFixture.h"
#include "utils/AppUtils.h"
#include "utils/OperatingSystem.h"
#include "utils/Web.h"

class PlatformUtilsTest : public ServiceTest {};

TEST_F(PlatformUtilsTest, DescriptorFieldsInItsNamespace) {
    const std::string xml = R"(<?xml version="1.0"?>
<application xmlns="http://ns.example.com/app/1.0" xmlns:x="urn:other">
  <x:id>wrong.namespace</x:id>
  <id>com.example.brindlewicks</id>
  <versionNumber>1.4.2</versionNumber>
  <id>second</id>
</application>)";
    // The field must share the root element's namespace, which rules out x:id although it comes
    // first, and of two matches the first one counts.
    EXPECT_EQ(AppUtils::readDescriptorField(xml, "id"), "com.example.brindlewicks");
    EXPECT_EQ(AppUtils::readDescriptorField(xml, "versionNumber"), "1.4.2");
    EXPECT_EQ(AppUtils::readDescriptorField(xml, "name"), std::nullopt);
    const std::string prefixed = R"(<a:application xmlns:a="urn:app"><a:id>p.id</a:id><id>plain</id></a:application>)";
    // Here the root's namespace has a prefix, so it is the plain id that lies outside it.
    EXPECT_EQ(AppUtils::readDescriptorField(prefixed, "id"), "p.id");
    writePackageFile("application.xml", xml);
    EXPECT_EQ(AppUtils::getAppId(), "com.example.brindlewicks");
    EXPECT_EQ(AppUtils::getAppName(), std::nullopt);
    EXPECT_EQ(Globals::gameID(), "com.example.brindlewicks");
}

TEST_F(PlatformUtilsTest, PlatformCodes) {
    // The code is the first three letters in lower case.
    EXPECT_EQ(OperatingSystem::platformCode("AND 13"), "and");
    EXPECT_EQ(OperatingSystem::platformCode("iOS 17.1"), "ios");
    EXPECT_EQ(OperatingSystem::platformCode("lnx 6.1"), "lnx");
    EXPECT_FALSE(OperatingSystem::isMobile()); // these tests run on a desktop
}

TEST_F(PlatformUtilsTest, OnlyWebMailAndTheStoresOwnAddressesOpen) {
    const struct {
        const char* url;
        const char* market;
        bool opens;
    } cases[] = {
        {"https://www.marrowby.com", "", true},
        {"mailto:?subject=Hi", "", true},
        {"market://details?id=x", "googleplay", true},
        {"market://details?id=x", "amazon", false},
        {"http://www.marrowby.com", "", false},
        {"url_marrowby ( default missing! )", "", false},
        {"file:///etc/passwd", "", false},
        {"javascript:alert(1)", "", false},
        {"https://", "", false},
        {"", "", false},
    };
    // The list of opened addresses grows over the loop, so each case compares its size before and
    // after. A refused address must leave one log line as well, so that a dead link can be traced.
    for (const auto& c : cases) {
        const size_t openedBefore = engine::headlessOpenedUrls().size();
        logLines.clear();
        Globals::market = c.market;
        Web::getURL(c.url);
        EXPECT_EQ(engine::headlessOpenedUrls().size() - openedBefore, c.opens ? 1u : 0u) << c.url << " on " << c.market;
        EXPECT_EQ(logLines.size(), 1u) << c.url;
    }
    // The market is static and would outlast this test.
    Globals::market = "";
}

TEST_F(PlatformUtilsTest, GetUrlLogsAndOpens) {
    Web::getURL("https://example.com/a b");
    EXPECT_TRUE(logged("getURL https://example.com/a b"));
    // The space reaches the engine unescaped.
    EXPECT_EQ(engine::headlessOpenedUrls(), std::vector<std::string>{"https://example.com/a b"});
}
