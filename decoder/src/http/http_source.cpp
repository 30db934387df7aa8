// Locking: mutex_ guards the ring buffer and the fields marked "guarded".
// The transfer thread is the only writer into the ring and the only caller
// of the listener; listener calls are made with no lock held. The reader
// (the engine's input thread) only takes bytes out. Cancel() may come from
// any thread: it sets cancelled_ under the mutex, wakes both condition
// variables and wakes the transfer thread's poll with curl_multi_wakeup(),
// which libcurl allows from any thread. Everything else about the curl
// handles, the ICY parser and the reported state belongs to the transfer
// thread alone.
#include "http/http_source.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "http/http_ring_buffer.h"
#include "http/icy_metadata.h"
#include "http/icy_stream.h"
#include "http/icy_text.h"
#include "xaudio.h"

namespace xa {
namespace {

// About 4 s of a 320 kbps stream: rides out network hiccups while keeping
// memory small and a station change quick.
constexpr size_t kBufferBytes = 160 * 1024;
// Half a second of a 128 kbps stream before playback starts: a station
// that sends only at its pace is heard within it.
constexpr size_t kStartBytes = 8 * 1024;
// About 2 s of a 128 kbps stream before playback resumes after the sound
// ran dry: a connection that let it run out once is likely to again.
constexpr size_t kRebufferBytes = 32 * 1024;
// About 1 s of a 128 kbps stream arriving after that without the reader
// running dry: playback is then established and the buffer counts as full.
// A live station sends at playback speed, so the ring itself never fills.
constexpr size_t kSteadyBytes = 16 * 1024;
constexpr long kMaxRedirects = 5;

using Clock = std::chrono::steady_clock;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// libcurl would guess a scheme for an address without one; only an
// explicit http:// or https:// is taken.
bool HasHttpScheme(std::string_view url) {
    const std::string scheme = Lower(url.substr(0, url.find("://")));
    return url.find("://") != std::string_view::npos && (scheme == "http" || scheme == "https");
}

// "HTTP/1.1 200 OK" or "ICY 200 OK" give 200; anything else 0.
int StatusOf(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return 0;
    int code = 0;
    size_t i = space + 1;
    for (; i < line.size() && i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    return i == space + 4 ? code : 0;
}

class HttpSource final : public ByteSource {
public:
    HttpSource(const std::string& url, SourceListener* listener, const HttpTimeouts& timeouts);
    ~HttpSource() override;

    int64_t Read(uint8_t* buffer, size_t size) override;
    bool Seek(int64_t) override { return false; }
    int64_t Size() const override { return -1; }
    bool IsLive() const override { return true; }
    void Cancel() override;
    void Rebuffer() override;

private:
    enum class End { kNone, kClosed, kFailed };

    void Run();
    CURL* CreateTransfer();
    void Finish(End end);
    void Report(int code);
    void ReportPropertiesIfChanged();
    void ReportStarvation();
    void StartBody();
    size_t TakeBody(const uint8_t* data, size_t size);
    bool Stalled() const;
    int PollTimeout() const;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    static int OnDebug(CURL*, curl_infotype type, char*, size_t, void* self);

    const std::string url_;
    SourceListener* const listener_;
    const HttpTimeouts timeouts_;
    CURLM* const multi_;
    std::atomic<bool> cancelled_{false};

    std::mutex mutex_;
    std::condition_variable readable_;  // the reader waits for data, the end or Cancel
    std::condition_variable writable_;  // the paused transfer waits for room or Cancel
    HttpRingBuffer ring_{kBufferBytes};  // guarded
    End end_ = End::kNone;               // guarded
    bool ready_ = false;      // guarded: enough is buffered for the reader to take bytes
    bool starving_ = false;   // guarded: the sound ran dry after playback started
    size_t room_needed_ = 0;  // guarded: size of the chunk the paused transfer holds

    // Transfer thread only.
    curl_slist* request_headers_ = nullptr;
    curl_slist* status_aliases_ = nullptr;
    bool paused_ = false;
    bool connected_ = false;
    bool request_sent_ = false;
    bool prebuffered_ = false;
    bool full_reported_ = false;
    bool underflow_reported_ = false;
    size_t steady_bytes_ = 0;  // audio taken in since the reader may take bytes
    bool audio_seen_ = false;
    bool in_body_ = false;  // the headers of the response to play have arrived
    int status_ = 0;
    std::vector<std::pair<std::string, std::string>> headers_;  // lower-case names
    std::optional<IcyStream> icy_;
    std::string title_;
    std::string stream_url_;
    Properties reported_;
    std::optional<Clock::time_point> last_activity_;  // set once connected

    std::thread thread_;  // last: starts once everything above is in place
};

HttpSource::HttpSource(const std::string& url, SourceListener* listener, const HttpTimeouts& timeouts)
    : url_(url), listener_(listener), timeouts_(timeouts), multi_(curl_multi_init()) {
    thread_ = std::thread(&HttpSource::Run, this);
}

HttpSource::~HttpSource() {
    Cancel();
    thread_.join();
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(request_headers_);
    curl_slist_free_all(status_aliases_);
}

void HttpSource::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    readable_.notify_all();
    writable_.notify_all();
    if (multi_) curl_multi_wakeup(multi_);
}

int64_t HttpSource::Read(uint8_t* buffer, size_t size) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (cancelled_) return -1;
        if (ring_.Size() > 0 && (ready_ || end_ != End::kNone)) {
            const size_t count = ring_.Read(buffer, size);
            lock.unlock();
            writable_.notify_one();
            return static_cast<int64_t>(count);
        }
        if (end_ != End::kNone) return end_ == End::kClosed ? 0 : -1;
        // An empty ring alone is no underflow: what the reader took may
        // still be playing. The player says when the sound ran dry.
        readable_.wait(lock);
    }
}

void HttpSource::Rebuffer() {
    {
        std::lock_guard lock(mutex_);
        // With a cushion still here the network was not what fell behind.
        if (!ready_ || end_ != End::kNone || ring_.Size() >= kRebufferBytes) return;
        ready_ = false;
        starving_ = true;
    }
    // The transfer thread reports the underflow now, not at the next byte.
    if (multi_) curl_multi_wakeup(multi_);
}

void HttpSource::Run() {
    Report(XA_PROGRESS_CONNECTING);
    CURL* easy = multi_ ? CreateTransfer() : nullptr;
    if (!easy) {
        Finish(End::kFailed);
        return;
    }
    curl_multi_add_handle(multi_, easy);
    std::optional<CURLcode> result;
    bool stalled = false;
    while (!cancelled_) {
        if (paused_) {
            {
                std::unique_lock lock(mutex_);
                writable_.wait(lock, [&] { return cancelled_ || ring_.Free() >= room_needed_; });
            }
            if (cancelled_) break;
            paused_ = false;
            last_activity_ = Clock::now();
            // May hand over the held chunk at once and pause again.
            curl_easy_pause(easy, CURLPAUSE_CONT);
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        if (result || running == 0) break;
        ReportStarvation();
        if (Stalled()) {
            stalled = true;
            break;
        }
        // Sleeps until the socket, a libcurl timer, the stall deadline, the
        // reader or Cancel needs the thread; there is no periodic wakeup.
        if (!paused_) curl_multi_poll(multi_, nullptr, 0, PollTimeout(), nullptr);
    }
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    if (cancelled_) return;
    // Ending without any 2xx answer (a 304, say) is no stream either.
    const bool closed = !stalled && result && *result == CURLE_OK && icy_;
    if (closed && audio_seen_) Report(XA_PROGRESS_END_OF_STREAM);
    Finish(closed ? End::kClosed : End::kFailed);
}

CURL* HttpSource::CreateTransfer() {
    if (!HasHttpScheme(url_)) return nullptr;
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    request_headers_ = curl_slist_append(nullptr, "Icy-MetaData: 1");
    // Old SHOUTcast servers answer with their own status line.
    status_aliases_ = curl_slist_append(nullptr, "ICY 200 OK");
    // The address is typed by the user: only libcurl sees it, restricted to
    // HTTP(S) also across redirects.
    const bool ok =
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // Cancel during a slow name lookup must not wait for it: libcurl
        // then leaves its resolver thread to end and clean up by itself.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Corvanel/1.0") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request_headers_) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTP200ALIASES, status_aliases_) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(timeouts_.connect.count())) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpSource::OnHeader) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpSource::OnBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpSource::OnConnected) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this) == CURLE_OK &&
        // The debug hook is the one place libcurl says the request went out;
        // with it set, verbose output goes to it instead of stderr.
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &HttpSource::OnDebug) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L) == CURLE_OK;
    if (!ok || !request_headers_ || !status_aliases_) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

void HttpSource::Finish(End end) {
    {
        std::lock_guard lock(mutex_);
        end_ = end;
    }
    readable_.notify_all();
}

void HttpSource::Report(int code) {
    if (listener_ && !cancelled_) listener_->OnProgress(code);
}

bool HttpSource::Stalled() const {
    return !paused_ && last_activity_ && Clock::now() - *last_activity_ > timeouts_.stall;
}

int HttpSource::PollTimeout() const {
    using std::chrono::milliseconds;
    const auto until_stall =
        last_activity_ ? *last_activity_ + timeouts_.stall - Clock::now() : Clock::duration(timeouts_.stall);
    // One millisecond more, so that the deadline has passed when poll returns.
    const int64_t wait = std::chrono::duration_cast<milliseconds>(until_stall).count() + 1;
    return static_cast<int>(std::clamp<int64_t>(wait, 0, std::numeric_limits<int>::max()));
}

void HttpSource::ReportStarvation() {
    bool starving;
    {
        std::lock_guard lock(mutex_);
        starving = starving_;
    }
    if (starving && !underflow_reported_) {
        underflow_reported_ = true;
        Report(XA_PROGRESS_UNDERFLOW);
    }
}

void HttpSource::ReportPropertiesIfChanged() {
    Properties properties;
    const auto add = [&](const char* name, std::string_view value) {
        if (!value.empty()) properties.emplace_back(name, std::string(value));
    };
    const auto header = [&](std::string_view name) -> std::string {
        for (const auto& [key, value] : headers_) {
            if (key == name) return IcyTextToUtf8(value);
        }
        return {};
    };
    add("Station", header("icy-name"));
    add("Description", header("icy-description"));
    add("Genre", header("icy-genre"));
    add("Bitrate", header("icy-br"));
    add("URL", header("icy-url"));
    add("Title", title_);
    add("Stream URL", stream_url_);
    if (properties == reported_) return;
    reported_ = properties;
    if (listener_ && !cancelled_) listener_->OnProperties(properties);
}

void HttpSource::StartBody() {
    std::optional<size_t> metaint;
    for (const auto& [name, value] : headers_) {
        if (name == "icy-metaint") metaint = ParseIcyMetaint(value);
    }
    icy_.emplace(metaint.value_or(0));
    in_body_ = true;
    ReportPropertiesIfChanged();
}

size_t HttpSource::TakeBody(const uint8_t* data, size_t size) {
    std::string title = title_;
    std::string stream_url = stream_url_;
    bool becomes_ready = false;
    bool recovering = false;
    bool becomes_full = false;
    {
        std::lock_guard lock(mutex_);
        // libcurl hands over at most CURL_MAX_WRITE_SIZE at a time, far
        // below the ring's size; a bigger chunk could never fit.
        if (size > ring_.Capacity()) return 0;
        if (ring_.Free() < size) {
            room_needed_ = size;
            paused_ = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        // Only bytes that arrive while the reader is served count as steady.
        const bool serving = ready_ && !starving_;
        icy_->Feed(
            data, size,
            [&](const uint8_t* audio, size_t count) {
                ring_.Write(audio, count);
                audio_seen_ = true;
                if (serving) steady_bytes_ += count;
            },
            [&](const std::string& block) {
                const IcyMetadata metadata = ParseIcyMetadata(block);
                if (metadata.title) title = std::string(Trim(IcyTextToUtf8(*metadata.title)));
                if (metadata.url) stream_url = std::string(Trim(IcyTextToUtf8(*metadata.url)));
            });
        becomes_ready = !ready_ && ring_.Size() >= (starving_ ? kRebufferBytes : kStartBytes);
        recovering = starving_;
        becomes_full = serving && !full_reported_ && steady_bytes_ >= kSteadyBytes;
    }
    last_activity_ = Clock::now();
    if (becomes_ready) {
        // Reported before the reader may take the bytes, so that the
        // report comes ahead of anything the reader makes of them. Only
        // this thread sets ready_, and Rebuffer() leaves a source that is
        // not ready alone, so starving_ cannot change meanwhile.
        if (recovering) {
            if (!underflow_reported_) Report(XA_PROGRESS_UNDERFLOW);
            underflow_reported_ = false;
            full_reported_ = false;
            Report(XA_PROGRESS_RECOVERED);
        } else if (!prebuffered_) {
            prebuffered_ = true;
            Report(XA_PROGRESS_PREBUFFERED);
        }
        steady_bytes_ = 0;
        std::lock_guard lock(mutex_);
        ready_ = true;
        starving_ = false;
    }
    readable_.notify_one();
    if (becomes_full) {
        full_reported_ = true;
        Report(XA_PROGRESS_BUFFER_FULL);
    }
    title_ = std::move(title);
    stream_url_ = std::move(stream_url);
    ReportPropertiesIfChanged();
    return size;
}

size_t HttpSource::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* source = static_cast<HttpSource*>(self);
    const size_t total = size * count;
    const std::string_view line = Trim(std::string_view(data, total));
    source->last_activity_ = Clock::now();
    if (line.starts_with("HTTP/") || line.starts_with("ICY ")) {
        // A new response (after a redirect, say): forget the last one's headers.
        source->status_ = StatusOf(line);
        source->headers_.clear();
        source->in_body_ = false;
    } else if (line.empty()) {
        if (!source->in_body_ && source->status_ >= 200 && source->status_ < 300) source->StartBody();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        source->headers_.emplace_back(Lower(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    }
    return total;
}

size_t HttpSource::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* source = static_cast<HttpSource*>(self);
    const size_t total = size * count;
    // The body of a response that is not played, e.g. a redirect's.
    if (!source->in_body_) return total;
    return source->TakeBody(reinterpret_cast<const uint8_t*>(data), total);
}

int HttpSource::OnConnected(void* self, char*, char*, int, int) {
    auto* source = static_cast<HttpSource*>(self);
    // From here on the stall watchdog guards; before, the connect timeout.
    source->last_activity_ = Clock::now();
    if (!source->connected_) {
        source->connected_ = true;
        source->Report(XA_PROGRESS_CONNECTED);
    }
    return CURL_PREREQFUNC_OK;
}

int HttpSource::OnDebug(CURL*, curl_infotype type, char*, size_t, void* self) {
    auto* source = static_cast<HttpSource*>(self);
    if (type == CURLINFO_HEADER_OUT && !source->request_sent_) {
        source->request_sent_ = true;
        source->Report(XA_PROGRESS_REQUEST_SENT);
    }
    return 0;
}

}  // namespace

std::unique_ptr<ByteSource> OpenHttpSource(const std::string& url, SourceListener* listener) {
    return OpenHttpSource(url, listener, HttpTimeouts{});
}

std::unique_ptr<ByteSource> OpenHttpSource(const std::string& url, SourceListener* listener,
                                           const HttpTimeouts& timeouts) {
    InitCurlOnce();
    return std::make_unique<HttpSource>(url, listener, timeouts);
}

}  // namespace xa
