/*
 * Follows analytics reports from the GoogleAnalytics calls to the bytes that arrive at an HTTP
 * server, and checks how crash texts are shortened before they are sent. Reports leave on a
 * worker, so a test that reads what the local collector received first waits with httpWaitIdle.
 * Tests that need no network read the same reports through eventsOf("analytics"), where they show
 * up even when nothing is sent. The client id lives in LocalCookie, which therefore has to be
 * initialised before the first report.
 */
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

#include "ServiceFixture.h"
#include "engine/runtime/Http.h"

namespace {

// A tiny HTTP server on 127.0.0.1 that records each request's method, path and body and answers 200.
class Collector {
public:
    // One parsed request; a part that did not arrive stays empty or incomplete instead of raising
    // an error.
    struct Request {
        std::string method, path, contentType, body;
    };

    Collector() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port is left at 0, so the system picks a free one and tests running side by side do
        // not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << "the collector cannot listen";
        ::listen(_fd, 16);
        // Reads back the port the system chose; the tests build their endpoint from it.
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // Started last, once the socket listens and the port is known, because run() uses the
        // socket at once.
        _thread = std::thread([this] { run(); });
    }
    ~Collector() {
        // The flag ends the loop after a request in progress, and shutting the socket down wakes a
        // thread blocked in accept. Without that wake-up the join below could wait forever.
        _stop = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        _thread.join();
    }
    // Returns a copy taken under the lock, so the caller can walk through it while the thread goes
    // on recording.
    std::vector<Request> requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    int port = 0;

private:
    // Serves one connection at a time: reads until the whole request is there, takes it apart,
    // records it, answers and closes. It ends when accept fails or the stop flag is set.
    void run() {
        while (!_stop) {
            const int c = ::accept(_fd, nullptr, nullptr);
            if (c < 0) return;
            std::string data;
            char buf[4096];
            size_t headerEnd = std::string::npos;
            size_t length = 0;
            // TCP may deliver a request in pieces, so reading goes on until the blank line has
            // been seen and as many body bytes as announced have followed. With a header end at
            // 150 and a length of 90 that is 150 + 4 + 90 = 244 bytes. Without a length header the
            // request ends at the blank line.
            for (;;) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                data.append(buf, size_t(n));
                if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                    const size_t cl = data.find("Content-Length: ");
                    if (cl != std::string::npos) length = std::stoul(data.substr(cl + 16));
                }
                if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
            }
            Request r;
            r.method = data.substr(0, data.find(' '));
            // The path lies between the first two spaces: in "POST /collect HTTP/1.1" p is 5 and
            // the next space is at 13, which leaves the 8 characters of "/collect".
            const size_t p = data.find(' ') + 1;
            r.path = data.substr(p, data.find(' ', p) - p);
            const size_t ct = data.find("Content-Type: ");
            if (ct != std::string::npos) r.contentType = data.substr(ct + 14, data.find("\r\n", ct) - ct - 14);
            if (headerEnd != std::string::npos) r.body = data.substr(headerEnd + 4);
            {
                // Recorded before the answer goes out, so a client that has its 200 can count on
                // finding the request in requests().
                std::lock_guard lock(_mutex);
                _requests.push_back(r);
            }
            const char* reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(c, reply, std::strlen(reply), 0);
            ::close(c);
        }
    }
    int _fd = -1;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    std::mutex _mutex;
    std::vector<Request> _requests;
};

} // namespace

// Fixes everything a report takes from its surroundings, so whole bodies can be compared: the id
// and version come from application.xml, the language from the override and sr from the screen
// size.
class AnalyticsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        writePackageFile("application.xml", "<application xmlns=\"urn:app\"><id>com.example.bw</id>"
                                            "<versionNumber>2.0.1</versionNumber></application>");
        engine::setLanguageOverride("es");
        engine::setHttpSending(true);
        Globals::screenWidth = 1920;
        Globals::screenHeight = 1080;
        LocalCookie::init("com.example.bw");
    }
    void TearDown() override {
        // The HTTP worker is stopped before the base fixture clears up.
        engine::httpShutdown();
        ServiceTest::TearDown();
    }
};

TEST_F(AnalyticsTest, FormBodiesReachTheCollector) {
    Collector collector;
    Settings::set("analyticsTrackingId", "UA-1234-5");
    Settings::set("analyticsEndpoint", "http://127.0.0.1:" + std::to_string(collector.port));
    GoogleAnalytics::trackPageView("menu");
    GoogleAnalytics::trackEvent("Play", "normal");
    // The value 0 does not appear in the expected body: there is no ev field for it.
    GoogleAnalytics::trackEvent("LevelEnd", "win", "level 7", 0);
    GoogleAnalytics::trackException("boom & bust\nat line 3 - menu:40|total:130");
    ASSERT_TRUE(engine::httpWaitIdle(5000));

    // Read only after the reports, since the first of them creates the id.
    const std::string cid = LocalCookie::readString("guid", "");
    ASSERT_EQ(cid.size(), 36u);
    const std::string base =
        "v=1&an=desktop&av=2.0.1&aid=com.example.bw&tid=UA-1234-5&cid=" + cid + "&sr=1920x1080&ul=es&ds=app";
    const auto got = collector.requests();
    ASSERT_EQ(got.size(), 4u);
    for (const auto& r : got) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/collect");
        EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    }
    std::vector<std::string> bodies;
    for (const auto& r : got) bodies.push_back(r.body);
    // Both lists are sorted because the test does not depend on the order of arrival.
    std::sort(bodies.begin(), bodies.end());
    // Spaces must be sent as %20, not as a plus sign, and the ampersand inside the exception text
    // as %26, or it would start a new field.
    std::vector<std::string> expected = {
        base + "&t=screenview&cd=menu",
        base + "&t=event&ec=Play&ea=normal",
        base + "&t=event&ec=LevelEnd&ea=win&el=level%207",
        base + "&t=exception&exd=boom%20%26%20bust%0Aat%20line%203%20-%20menu%3A40%7Ctotal%3A130&exf=1",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bodies, expected);
}

TEST_F(AnalyticsTest, ClientIdIsMadeOnceAndSurvivesARestart) {
    GoogleAnalytics::trackEvent("Play", "hard", "", 3);
    const auto hits = eventsOf("analytics");
    ASSERT_EQ(hits.size(), 1u);
    const std::string cid = hits[0]["params"]["cid"];
    EXPECT_EQ(LocalCookie::readString("guid", ""), cid);
    EXPECT_EQ(hits[0]["params"]["ev"], "3");
    // The empty label is left out altogether, not sent as an empty field.
    EXPECT_FALSE(hits[0]["params"].contains("el"));
    // Dropping the state in memory of both classes and loading the store again stands for a
    // restart. The id can then only come from what was stored.
    LocalCookie::reset();
    GoogleAnalytics::reset();
    LocalCookie::init("com.example.bw");
    GoogleAnalytics::trackPageView("game");
    EXPECT_EQ(eventsOf("analytics").back()["params"]["cid"], cid);
    // Clearing the store makes the next report create a new id.
    LocalCookie::clear();
    GoogleAnalytics::trackPageView("game");
    const std::string fresh = eventsOf("analytics").back()["params"]["cid"];
    EXPECT_NE(fresh, cid);
    EXPECT_EQ(LocalCookie::readString("guid", ""), fresh);
}

TEST_F(AnalyticsTest, NothingIsSentWithoutTrackingIdAndFailuresStaySilent) {
    Collector collector;
    Settings::set("analyticsEndpoint", "http://127.0.0.1:" + std::to_string(collector.port));
    GoogleAnalytics::trackPageView("menu");
    ASSERT_TRUE(engine::httpWaitIdle(2000));
    EXPECT_TRUE(collector.requests().empty());
    EXPECT_EQ(eventsOf("analytics").size(), 1u); // still built and observable

    // An endpoint nobody listens on, and one that takes the connection but never answers: the calls
    // return at once and nothing escapes (the worker gives up on its own later).
    Settings::set("analyticsTrackingId", "UA-1");
    Settings::set("analyticsEndpoint", "http://127.0.0.1:9");
    EXPECT_NO_THROW(GoogleAnalytics::trackEvent("ShareButton", "clicked"));
    // The system completes connections for a listening socket up to its backlog, so the worker
    // connects and sends but gets no answer.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(silent, 4), 0); // never accepted, never answered
    socklen_t len = sizeof addr;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    Settings::set("analyticsEndpoint", "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    // A call that waited for the answer would wait out the worker's 10 s timeout at least; a loaded
    // machine makes the five calls in far less than half of that.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(GoogleAnalytics::trackEvent("Play", "normal"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(engine::httpWaitIdle(300)); // still hanging out there, and nobody waits for it
    // Has to cope with a request that still hangs, and with the second call that TearDown makes.
    engine::httpShutdown();
    ::close(silent);
}

TEST_F(AnalyticsTest, DeviceTextAndBridgeId) {
    GoogleAnalytics::setDeviceInfoProvider(
        [] { return std::make_optional(std::make_pair(std::string("Nexus 5"), std::string("23"))); });
    AndroidTools::setBridge(std::make_shared<JsonFileAndroidBridge>(root / "s.json", "com.example.bw.android"));
    // Runs after the provider and the bridge are set; the bridge's package name then takes the
    // place of the descriptor's id.
    GoogleAnalytics::init();
    GoogleAnalytics::trackPageView("menu");
    const auto p = eventsOf("analytics").back()["params"];
    EXPECT_EQ(p["an"], "Nexus 5 (23)");
    EXPECT_EQ(p["aid"], "com.example.bw.android");
    // Without a bridge at all the descriptor's id stays.
    GoogleAnalytics::reset();
    // In this state constructing AndroidTools throws, so init() has to get past that and fall
    // back.
    AndroidTools::setBridgeUnavailable();
    GoogleAnalytics::init();
    EXPECT_EQ(GoogleAnalytics::appId(), "com.example.bw");
    // The reset has also dropped the device provider set above.
    EXPECT_EQ(GoogleAnalytics::deviceDescription(), "desktop");
}

// Crash reports leave the player's machine: no absolute path may carry their home folder out, and a
// deep stack must not grow the hit past what the collector takes.
TEST(ExceptionDescription, PathsBecomeRelativeToTheInstallAndLongTextsKeepBothEnds) {
    const std::filesystem::path install = "/home/ana/Games/Brindlewicks";
    struct Case {
        std::string in, out;
    };
    // A path inside the install folder loses that folder, one outside it keeps just its file name.
    // Offsets, line numbers, quotes and brackets around a path must survive.
    const Case cases[] = {
        {"boom\n  at /home/ana/Games/Brindlewicks/app/brindlewicks+0x36e911f\n - menu:4|total:9",
         "boom\n  at app/brindlewicks+0x36e911f\n - menu:4|total:9"},
        {"  at /lib/x86_64-linux-gnu/libc.so.6+0x2724a", "  at libc.so.6+0x2724a"},
        {"cannot write \"/home/ana/.local/share/brindlewicks/cookie.json\": disk full",
         "cannot write \"cookie.json\": disk full"},
        {"bad file (/home/ana/Games/Brindlewicks/package/art/x.png:12)", "bad file (package/art/x.png:12)"},
        // The install folder's own name, a neighbour sharing its prefix, and addresses are not paths
        // inside it.
        {"at /home/ana/Games/BrindlewicksOld/brindlewicks", "at brindlewicks"},
        {"see https://example.com/a/b and ratio 1/2", "see https://example.com/a/b and ratio 1/2"},
        {"no path here", "no path here"},
    };
    for (const Case& c : cases) EXPECT_EQ(GoogleAnalytics::exceptionDescription(c.in, install), c.out) << c.in;

    std::string deep = "the cauldron boiled over";
    // Shortened, each line still takes up to 28 characters, so 400 of them make about 11,000.
    for (int i = 0; i < 400; ++i) deep += "\n  at /home/ana/Games/Brindlewicks/app/brindlewicks+0x" + std::to_string(i);
    deep += "\n - game:12|open_pause:3|total:130";
    const std::string cut = GoogleAnalytics::exceptionDescription(deep, install);
    EXPECT_LE(cut.size(), GoogleAnalytics::MAX_EXCEPTION_LENGTH);
    // The cut has to use nearly the whole allowance, giving away fewer than 40 characters.
    EXPECT_GT(cut.size(), GoogleAnalytics::MAX_EXCEPTION_LENGTH - 40);
    // The start tells what failed and the end where the player was, so the middle is what has to
    // go.
    EXPECT_EQ(cut.rfind("the cauldron boiled over\n  at app/brindlewicks+0x0\n", 0), 0u);
    EXPECT_TRUE(cut.ends_with("\n - game:12|open_pause:3|total:130")) << cut.substr(cut.size() - 80);
    EXPECT_EQ(cut.find("/home/"), std::string::npos);

    // Cutting never splits a character.
    std::string accents(3000, 'x');
    // 1500 two-byte characters without a space or line break, so the cut finds no natural place to
    // fall.
    for (size_t i = 0; i + 1 < accents.size(); i += 2) accents.replace(i, 2, "\xC3\xA9");
    const std::string cutAccents = GoogleAnalytics::exceptionDescription(accents, install);
    EXPECT_LE(cutAccents.size(), GoogleAnalytics::MAX_EXCEPTION_LENGTH);
    // Each lead byte must still have its second byte behind it, and each second byte its lead byte
    // in front.
    for (size_t i = 0; i < cutAccents.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cutAccents[i]);
        if (byte == 0xC3) {
            EXPECT_TRUE(i + 1 < cutAccents.size() && static_cast<unsigned char>(cutAccents[i + 1]) == 0xA9) << i;
        }
        if (byte == 0xA9) { EXPECT_TRUE(i > 0 && static_cast<unsigned char>(cutAccents[i - 1]) == 0xC3) << i; }
    }
}
