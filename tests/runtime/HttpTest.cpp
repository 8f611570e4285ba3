/*
 * Checks the background HTTP sender against a real server on the loopback interface. A test starts
 * a LocalCollector, posts to its address, waits with httpWaitIdle and only then looks at what
 * arrived. The collector serves on its own thread, so the request text is shared under a mutex and
 * the count is atomic. The sender's settings and counters are global, so the fixture sets the
 * limits anew for each test and tests compare counters by difference.
 */
#include "engine/runtime/Http.h"
#include "engine/core/EventStream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

/// A one-thread HTTP sink on localhost: answers 200 (or stays silent) and keeps the last body.
class LocalCollector {
public:
    explicit LocalCollector(bool answer) : _answer(answer) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which asks the system for a free one. getsockname reads back the
        // number chosen, so runs don't collide on a fixed port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        ::listen(_fd, 16);
        // The thread starts last, when the socket is already listening, so a post made right after
        // construction can connect.
        _thread = std::thread([this] { serve(); });
    }
    ~LocalCollector() {
        // The flag is set before the shutdown, which wakes a thread blocked in accept. The join
        // then waits for serve to return.
        _stop = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        _thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/collect"; }
    std::string lastRequest() {
        // The serving thread may be replacing the text at this moment, so a copy is returned under
        // the lock.
        std::lock_guard lock(_mutex);
        return _last;
    }
    int requests() const { return _count.load(); }

private:
    void serve() {
        while (!_stop) {
            const int client = ::accept(_fd, nullptr, nullptr);
            if (client < 0) { return; }
            std::string request;
            char buf[4096];
            // Read until the body announced by Content-Length has arrived.
            while (true) {
                // TCP may deliver headers and body in separate pieces, so pieces are appended
                // until the request is whole.
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) { break; }
                request.append(buf, size_t(n));
                const size_t head = request.find("\r\n\r\n");
                const size_t cl = request.find("Content-Length: ");
                // The body starts 4 bytes past the blank line's position, and the number 16
                // characters past the start of its header name. For the body "x=1" the request is
                // whole at head + 4 + 3 bytes. Waiting for the client to close instead would hang,
                // as it keeps the connection open for the answer.
                if (head != std::string::npos && cl != std::string::npos &&
                    request.size() >= head + 4 + std::stoul(request.substr(cl + 16))) {
                    break;
                }
            }
            {
                // The request is stored before the reply goes out, so a client that has its answer
                // can rely on lastRequest.
                std::lock_guard lock(_mutex);
                _last = request;
            }
            ++_count;
            if (_answer) {
                const char* reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(client, reply, std::strlen(reply), 0);
                ::close(client);
            } else {
                _silent.push_back(client); // hold the connection open and never answer
            }
        }
        for (int c : _silent) { ::close(c); }
    }

    bool _answer;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _count{0};
    std::mutex _mutex;
    std::string _last;
    std::vector<int> _silent;
    std::thread _thread;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends whatever an earlier test left in the sender, so each test starts with it idle.
        httpShutdown();
        setHttpSending(true);
        setHttpLimits(64, 2000, 3000);
    }
    void TearDown() override {
        httpShutdown();
        setHttpLimits(64, 5000, 10000);
        setHttpUserAgent("");
        // Sinks set by the tests refer to their local variables, which are gone by now.
        setEventSink(nullptr);
    }
};

} // namespace

TEST_F(HttpTest, PostsInTheBackgroundWithBodyAndType) {
    LocalCollector collector(true);
    std::vector<nlohmann::json> events;
    setEventSink([&](const nlohmann::json& ev) { events.push_back(ev); });
    const int before = httpCompletedCount();
    httpPost(collector.url(), "v=1&t=screenview&cd=menu", "application/x-www-form-urlencoded");
    // Waiting comes before every check, because the post returns before the request has been sent.
    ASSERT_TRUE(httpWaitIdle(5000));
    EXPECT_EQ(httpCompletedCount(), before + 1);
    const std::string request = collector.lastRequest();
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // request line as a prefix.
    EXPECT_EQ(request.rfind("POST /collect HTTP/1.1", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    EXPECT_NE(request.find("v=1&t=screenview&cd=menu"), std::string::npos);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "http");
    EXPECT_EQ(events[0]["url"], collector.url());
}

TEST_F(HttpTest, RequestsCarryTheUserAgentTheApplicationNamesAndNoneUnnamed) {
    LocalCollector collector(true);
    httpPost(collector.url(), "x=1");
    ASSERT_TRUE(httpWaitIdle(5000));
    EXPECT_EQ(collector.lastRequest().find("User-Agent:"), std::string::npos) << collector.lastRequest();
    setHttpUserAgent("Tester/2");
    httpPost(collector.url(), "x=2");
    ASSERT_TRUE(httpWaitIdle(5000));
    // The line breaks on both sides make this match a whole header line, with nothing before or
    // after the name.
    EXPECT_NE(collector.lastRequest().find("\r\nUser-Agent: Tester/2\r\n"), std::string::npos)
        << collector.lastRequest();
}

TEST_F(HttpTest, ASilentServerNeitherBlocksTheCallerNorKeepsTheRequestForever) {
    LocalCollector collector(false);
    // A caller that waited for the server would wait at least one request's whole time, so that is
    // the bound: far above what five posts take on a busy machine, far below a blocked caller's wait.
    const int requestMs = 500;
    // The first limit is the queue length, here 2. The short times make the unanswered requests
    // give up quickly.
    setHttpLimits(2, requestMs, requestMs);
    const int dropped = httpDroppedCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) { httpPost(collector.url(), "n=" + std::to_string(i)); }
    const auto queued = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(queued).count(), requestMs);
    // One in flight and two queued at most; the others are dropped at once, the rest time out.
    ASSERT_TRUE(httpWaitIdle(10 * requestMs));
    // Refused and timed-out requests both count as dropped. With one in flight and two queued, 2
    // are refused and 3 time out. If the first has not left the queue yet, it is 3 and 2, and the
    // sum is still 5.
    EXPECT_EQ(httpDroppedCount() - dropped, 5);
}

TEST_F(HttpTest, NothingGoesOutWhileSendingIsOff) {
    LocalCollector collector(true);
    setHttpSending(false);
    int events = 0;
    setEventSink([&](const nlohmann::json&) { ++events; });
    httpPost(collector.url(), "x=1");
    EXPECT_TRUE(httpWaitIdle(100));
    // The sender is idle at once when nothing was queued, so this pause gives a request sent by
    // mistake time to show up at the collector.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(collector.requests(), 0);
    EXPECT_EQ(events, 1); // still reported in the event stream
}
