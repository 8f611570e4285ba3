#pragma once
// Fire-and-forget HTTP: a request is queued and sent by one worker thread, so the frame never waits
// on the network. The queue is bounded (extra requests are dropped), every request has connect and
// total timeouts, and failures are dropped silently apart from one debug-log line.
#include <string>

namespace engine {

/// Percent-encodes everything but the unreserved characters A–Z a–z 0–9 - _ . ~ (bytes as "%XX" in
/// capitals, a space as "%20", never "+"), for form bodies and link queries alike.
std::string percentEncode(const std::string& text);

/// Queues a POST. Emits an "http" event with the url (and body) in every mode.
void httpPost(const std::string& url, const std::string& body,
              const std::string& contentType = "application/x-www-form-urlencoded");

/// Whether requests really go out (default true; the bot turns it off unless asked to send).
void setHttpSending(bool enabled);
bool isHttpSending();

/// Limits of the worker (defaults: 64 queued, 5000 ms to connect, 10000 ms in total).
void setHttpLimits(int maxQueued, int connectTimeoutMs, int totalTimeoutMs);

/// The User-Agent every later request carries; empty (the default) sends none.
void setHttpUserAgent(const std::string& userAgent);

/// Requests finished (answered with any status) and dropped (queue full or transfer failed) so far.
int httpCompletedCount();
int httpDroppedCount();

/// Waits up to `timeoutMs` until the queue is empty and no request is in flight (tests, shutdown).
/// Returns true when idle.
bool httpWaitIdle(int timeoutMs);

/// Aborts what is in flight, drops the queue and joins the worker. Later posts start it again.
void httpShutdown();

} // namespace engine
