/*
 * Sends POST requests from one background thread, so that the caller does not wait for the
 * network. httpPost emits an event, then queues a copy of the request and starts the thread if
 * none is running. The loop in run takes one request at a time, copies the current limits under
 * the lock and passes them to send, which does the transfer unlocked. One mutex guards the queue
 * and the plain flags; the counters and the abort flag are atomic because a transfer touches them
 * without it. After stop has joined the thread, a later post starts a new one.
 */
#include "engine/runtime/Http.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct Request {
    std::string url;
    std::string body;
    std::string contentType;
};

struct HttpWorker {
    std::mutex mutex;
    std::condition_variable wake; // the worker waits here for work
    std::condition_variable idle; // waiters of httpWaitIdle
    std::deque<Request> queue;
    std::thread thread;
    bool running = false;
    bool stopping = false;
    // Set in the same locked step that takes a request off the queue, so httpWaitIdle cannot
    // mistake an empty queue for idleness while that request is still being sent.
    bool busy = false;
    std::atomic<bool> abort{false};
    int maxQueued = 64;
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 10000;
    std::string userAgent;
    std::atomic<int> completed{0};
    std::atomic<int> dropped{0};

    // Destroying a std::thread that is still joinable terminates the program, so the worker is
    // joined here at the latest.
    ~HttpWorker() { stop(); }

    void stop() {
        // The thread is moved out under the lock but joined outside it: the worker needs the mutex
        // to see stopping, so joining with the lock held would deadlock.
        std::thread joining;
        {
            std::lock_guard lock(mutex);
            if (!running) { return; }
            stopping = true;
            abort = true;
            queue.clear();
            joining = std::move(thread);
        }
        wake.notify_all();
        if (joining.joinable()) { joining.join(); }
        // The flags are reset after the join. Were stopping cleared earlier, the old thread could
        // miss it and go back to waiting for work.
        std::lock_guard lock(mutex);
        running = false;
        stopping = false;
        busy = false;
        abort = false;
        idle.notify_all();
    }
};

HttpWorker& worker() {
    static HttpWorker w;
    return w;
}

std::atomic<bool> g_sending{true};

// libcurl takes any count other than the one it passed as a write error, so the full size is
// reported although nothing is kept.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl calls this during a transfer; a non-zero result ends it with an error, so stop need not
// sit out the total timeout.
int progressAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpWorker*>(user)->abort.load() ? 1 : 0;
}

void send(HttpWorker& w, const Request& request, int connectMs, int totalMs, const std::string& userAgent) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        ++w.dropped;
        return;
    }
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the body, so the request must outlive the
    // transfer. The explicit size lets a body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs));
    // Keeps libcurl from using signals for its timeouts, which do not mix with a program of
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    // The progress callback is not called unless this is switched to 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &w);
    if (!userAgent.empty()) { curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str()); }
    const CURLcode result = curl_easy_perform(curl);
    // CURLE_OK means that an answer arrived, whatever its status: a 404 also counts as completed.
    if (result == CURLE_OK) {
        ++w.completed;
    } else {
        ++w.dropped;
        // Workers must not touch the game's sinks: the log is written from the frame thread only,
        // so a failure is counted and otherwise dropped.
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

void run(HttpWorker* w) {
    while (true) {
        Request request;
        int connectMs = 0;
        int totalMs = 0;
        std::string userAgent;
        {
            std::unique_lock lock(w->mutex);
            w->busy = false;
            if (w->queue.empty()) { w->idle.notify_all(); }
            // The condition is tested before sleeping and after each wake-up, so a request queued
            // while the last one was being sent is found even though its notification met no
            // waiter.
            w->wake.wait(lock, [w] { return w->stopping || !w->queue.empty(); });
            if (w->stopping) { return; }
            request = std::move(w->queue.front());
            w->queue.pop_front();
            w->busy = true;
            connectMs = w->connectTimeoutMs;
            totalMs = w->totalTimeoutMs;
            userAgent = w->userAgent;
        }
        send(*w, request, connectMs, totalMs, userAgent);
    }
}

} // namespace

void httpPost(const std::string& url, const std::string& body, const std::string& contentType) {
    emitEvent({{"ev", "http"}, {"url", url}, {"body", body}});
    if (!g_sending.load()) { return; }
    HttpWorker& w = worker();
    bool full = false;
    {
        std::lock_guard lock(w.mutex);
        // The request in flight has already left the queue: with a limit of 64, 64 can wait while
        // one more is being sent.
        if (static_cast<int>(w.queue.size()) >= w.maxQueued) {
            full = true;
            ++w.dropped;
        } else {
            w.queue.push_back({url, body, contentType});
            if (!w.running) {
                // libcurl's global setup must be done before a thread uses it, and just once, even
                // when the worker is started again after a shutdown.
                static std::once_flag curlInit;
                std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
                w.running = true;
                w.thread = std::thread(run, &w);
            }
        }
    }
    if (full) {
        log("Http - queue full, request dropped: " + url);
        return;
    }
    w.wake.notify_one();
}

void setHttpSending(bool enabled) { g_sending.store(enabled); }
bool isHttpSending() { return g_sending.load(); }

void setHttpLimits(int maxQueued, int connectTimeoutMs, int totalTimeoutMs) {
    HttpWorker& w = worker();
    std::lock_guard lock(w.mutex);
    // Values below 1 become 1. For the timeouts this matters because libcurl reads 0 as its
    // default connect limit and as no total limit at all.
    w.maxQueued = maxQueued > 0 ? maxQueued : 1;
    w.connectTimeoutMs = connectTimeoutMs > 0 ? connectTimeoutMs : 1;
    w.totalTimeoutMs = totalTimeoutMs > 0 ? totalTimeoutMs : 1;
}

void setHttpUserAgent(const std::string& userAgent) {
    HttpWorker& w = worker();
    std::lock_guard lock(w.mutex);
    w.userAgent = userAgent;
}

int httpCompletedCount() { return worker().completed.load(); }
int httpDroppedCount() { return worker().dropped.load(); }

bool httpWaitIdle(int timeoutMs) {
    HttpWorker& w = worker();
    std::unique_lock lock(w.mutex);
    // On a timeout the result is the condition's value at that moment. If nothing was ever queued
    // it holds at once and the call returns true without waiting.
    return w.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&w] { return w.queue.empty() && !w.busy; });
}

void httpShutdown() { worker().stop(); }

std::string percentEncode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes "%C3%A9". The unsigned
    // type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

} // namespace engine
