// Locking: mutex_ guards the ring buffer and the fields marked "guarded".
// The transfer thread is the only writer into the ring and the only caller
// of the listener; listener calls are made with no lock held. The reader
// (the engine's input thread) only takes bytes out. Cancel() may come from
// any thread: it sets cancelled_ under the mutex, wakes every condition
// variable and wakes the transfer thread's poll with curl_multi_wakeup(),
// which libcurl allows from any thread. Everything else about the curl
// handles, the ICY parser and the reported state belongs to the transfer
// thread alone.
#include "http/http_source.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "http/hls_playlist.h"
#include "http/http_ring_buffer.h"
#include "http/icy_metadata.h"
#include "http/icy_stream.h"
#include "http/icy_text.h"
#include "http/link_address.h"
#include "http/station_links.h"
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
// Enough to tell a station list or a playlist from audio by its first
// bytes ("[playlist]", "#EXTM3U", "<?xml").
constexpr size_t kSniffBytes = 64;
// Station lists and HLS playlists are a few kilobytes; a bigger answer is
// no list.
constexpr size_t kMaxDocumentBytes = 256 * 1024;
// A list naming a list naming the stream is as deep as stations go.
constexpr int kMaxLinkDepth = 3;
// Variants above this are video; a radio takes the best audio below it.
constexpr uint64_t kMaxHlsBandwidth = 1'000'000;
// Minimum pace: a stream delivering less than a quarter of its bit rate
// over this window cannot be played and is treated as stalled. A live
// station sends at its bit rate, so a healthy one is never near it; when
// the station does not say its rate, 32 kbps (the lowest rate stations
// use) is assumed.
constexpr std::chrono::seconds kPaceWindow{10};
constexpr int kAssumedKbps = 32;

using Clock = std::chrono::steady_clock;

// The pause before reconnect attempt n (0 is the first): at once, then
// every second for ten seconds, so a server that restarts is heard again
// within about a second of its return, then doubling up to 30 s, so that a
// station that is gone for long is not hammered.
std::chrono::milliseconds ReconnectDelay(int attempt) {
    using std::chrono::milliseconds;
    if (attempt == 0) return milliseconds(0);
    if (attempt <= 10) return milliseconds(1000);
    const int doublings = std::min(attempt - 10, 5);
    return std::min(milliseconds(1000 << doublings), milliseconds(30000));
}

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
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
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

// How one fetch, or one go at the station, ended.
struct Outcome {
    bool closed = false;  // the server ended the answer cleanly
    bool final = false;   // connecting again cannot help: 404/410, no audio, no stream address, a list's end
    std::string reason;   // for the user, when it did not end cleanly
};

}  // namespace

namespace {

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
    bool Continue() override;

private:
    enum class End { kNone, kClosed, kFailed };
    // What the body of the current fetch is taken as.
    enum class Mode {
        kSniff,     // not known yet: a stream, a station list or a playlist
        kStream,    // a station's ICY stream, into the ring
        kDocument,  // a station list or a playlist, kept whole
        kSegment,   // an HLS segment's bytes, into the ring
    };

    void Run();
    void ResetForAttempt();
    bool WaitFor(std::chrono::milliseconds pause);
    // Plays the address, following station lists and playlists to a stream.
    Outcome PlayLink(const std::string& url, int depth);
    Outcome PlayHls(const std::string& url, const std::string& text);
    Outcome Fetch(const std::string& url, Mode mode);
    Outcome FailureOf(CURLcode result, CURL* easy) const;
    void Decide();
    CURL* CreateTransfer(const std::string& url);
    void Report(int code);
    void ReportConnection(int state, const std::string& reason);
    void ReportPropertiesIfChanged();
    void ReportStarvation();
    size_t TakeBody(const uint8_t* data, size_t size);
    bool Stalled() const;
    bool TooSlow();
    int PollTimeout() const;
    size_t MinPaceBytes() const;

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
    std::condition_variable readable_;   // the reader waits for data, the end or Cancel
    std::condition_variable writable_;   // the paused transfer waits for room or Cancel
    std::condition_variable wake_;       // the transfer thread waits for a reconnect, its pause or Cancel
    HttpRingBuffer ring_{kBufferBytes};  // guarded
    End end_ = End::kNone;               // guarded
    bool ready_ = false;                 // guarded: enough is buffered for the reader to take bytes
    bool starving_ = false;              // guarded: the sound ran dry after playback started
    size_t room_needed_ = 0;             // guarded: size of the chunk the paused transfer holds
    bool may_continue_ = false;          // guarded: the stream ended unasked after playing
    bool continue_asked_ = false;        // guarded: the reader wants the next connection

    // Transfer thread only.
    curl_slist* request_headers_ = nullptr;
    curl_slist* status_aliases_ = nullptr;
    char error_[CURL_ERROR_SIZE] = {};
    Mode mode_ = Mode::kSniff;
    LinkKind link_kind_ = LinkKind::kStream;
    std::string sniffed_;       // the first body bytes while the mode is not known
    std::string document_;      // the body of a station list or playlist
    std::string abort_reason_;  // why the body was refused
    std::string fetched_url_;   // where the last fetch ended up, after redirects
    bool paused_ = false;
    bool connected_ = false;
    bool request_sent_ = false;
    bool prebuffered_ = false;
    bool full_reported_ = false;
    bool underflow_reported_ = false;
    bool reconnecting_ = false;    // this go at the station follows a lost connection
    bool served_ = false;          // this go at the station reached the reader
    bool properties_due_ = false;  // the set goes out even if unchanged
    size_t steady_bytes_ = 0;      // audio taken in since the reader may take bytes
    bool audio_seen_ = false;
    bool in_body_ = false;  // the headers of the response to play have arrived
    int status_ = 0;
    std::vector<std::pair<std::string, std::string>> headers_;  // lower-case names
    std::optional<IcyStream> icy_;
    std::string title_;
    std::string stream_url_;
    Properties reported_;
    std::optional<Clock::time_point> last_activity_;  // set once connected
    Clock::time_point pace_since_{};
    size_t pace_bytes_ = 0;  // body bytes since pace_since_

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
    wake_.notify_all();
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

bool HttpSource::Continue() {
    std::unique_lock lock(mutex_);
    if (cancelled_ || !may_continue_ || ring_.Size() > 0) return false;
    may_continue_ = false;
    continue_asked_ = true;
    end_ = End::kNone;
    ready_ = false;
    starving_ = false;
    wake_.notify_all();
    readable_.wait(lock, [&] { return cancelled_ || ready_ || end_ != End::kNone; });
    return !cancelled_ && ready_;
}

void HttpSource::Run() {
    std::string lost;
    int attempt = 0;
    for (;;) {
        if (reconnecting_) {
            if (!WaitFor(ReconnectDelay(attempt))) return;
            if (attempt == 0) ReportConnection(XA_CONNECTION_LOST, lost);
        }
        ResetForAttempt();
        Report(XA_PROGRESS_CONNECTING);
        const Outcome outcome = PlayLink(url_, 0);
        if (cancelled_) return;
        if (reconnecting_ && !served_ && !outcome.final) {
            ++attempt;
            continue;
        }
        // Only a stream that played is connected to again, and only when
        // the server did not say that it is gone.
        const bool again = served_ && !outcome.final;
        if (outcome.closed && audio_seen_) Report(XA_PROGRESS_END_OF_STREAM);
        if (!again && !(outcome.closed && outcome.final) && !outcome.reason.empty())
            ReportConnection(XA_CONNECTION_FAILED, outcome.reason);
        {
            std::lock_guard lock(mutex_);
            end_ = outcome.closed ? End::kClosed : End::kFailed;
            may_continue_ = again;
        }
        readable_.notify_all();
        if (!again) return;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return cancelled_ || continue_asked_; });
            if (cancelled_) return;
            continue_asked_ = false;
        }
        lost = outcome.closed ? "The server ended the stream" : outcome.reason;
        reconnecting_ = true;
        attempt = 0;
    }
}

void HttpSource::ResetForAttempt() {
    {
        std::lock_guard lock(mutex_);
        // What an attempt that never reached the reader left is no use.
        std::vector<uint8_t> drop(ring_.Size());
        ring_.Read(drop.data(), drop.size());
        ready_ = false;
        starving_ = false;
    }
    connected_ = request_sent_ = prebuffered_ = full_reported_ = underflow_reported_ = false;
    served_ = audio_seen_ = false;
    steady_bytes_ = 0;
    title_.clear();
    stream_url_.clear();
    // A new connection's set goes out whole, even when it is the old one.
    reported_.clear();
    properties_due_ = reconnecting_;
}

bool HttpSource::WaitFor(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, pause, [&] { return cancelled_.load(); });
}

Outcome HttpSource::PlayLink(const std::string& url, int depth) {
    Outcome outcome = Fetch(url, Mode::kSniff);
    if (cancelled_ || mode_ != Mode::kDocument || !outcome.closed) return outcome;
    if (depth >= kMaxLinkDepth) return {.final = true, .reason = "Playlists nested too deeply"};
    // Relative entries are relative to where the list was found.
    const std::string base = fetched_url_;
    if (link_kind_ == LinkKind::kHls) return PlayHls(base, document_);
    const std::vector<std::string> entries = StationListEntries(document_);
    Outcome last{.final = true, .reason = "No stream address in the playlist"};
    // The first entry that plays is the station; the next is tried only
    // when one fails before playing.
    for (const std::string& entry : entries) {
        const std::optional<std::string> address = ResolveLink(base, entry);
        if (!address) continue;
        last = PlayLink(*address, depth + 1);
        if (cancelled_ || served_ || audio_seen_) break;
    }
    return last;
}

Outcome HttpSource::PlayHls(const std::string& url, const std::string& text) {
    HlsPlaylist list = ParseHlsPlaylist(text);
    std::string list_url = url;
    if (list.master) {
        const HlsVariant* variant = ChooseHlsVariant(list, kMaxHlsBandwidth);
        const std::optional<std::string> address = variant ? ResolveLink(url, variant->uri) : std::nullopt;
        if (!address) return {.final = true, .reason = "No stream address in the playlist"};
        Outcome fetched = Fetch(*address, Mode::kDocument);
        if (!fetched.closed) return fetched;
        list_url = fetched_url_;
        list = ParseHlsPlaylist(document_);
    }
    if (list.encrypted) return {.final = true, .reason = "Encrypted HLS streams are not supported"};
    if (!list.map_uri.empty()) {
        const std::optional<std::string> map = ResolveLink(list_url, list.map_uri);
        if (!map) return {.final = true, .reason = "No stream address in the playlist"};
        Outcome fetched = Fetch(*map, Mode::kSegment);
        if (!fetched.closed) return fetched;
    }
    // A live list is joined three segments from its end, as the standard
    // asks of clients; a finished one from its start.
    uint64_t next = 0;
    if (!list.segments.empty()) {
        const size_t start = list.ended || list.segments.size() <= 3 ? 0 : list.segments.size() - 3;
        next = list.segments[start].sequence;
    }
    for (;;) {
        const Clock::time_point loaded = Clock::now();
        bool added = false;
        for (const HlsSegment& segment : list.segments) {
            if (segment.sequence < next) continue;
            const std::optional<std::string> address = ResolveLink(list_url, segment.uri);
            if (address) {
                Outcome fetched = Fetch(*address, Mode::kSegment);
                if (cancelled_ || !fetched.closed) return fetched;
            }
            next = segment.sequence + 1;
            added = true;
        }
        // A finished list is like a file: its end is no reason to reconnect.
        if (list.ended) return {.closed = true, .final = true, .reason = {}};
        // Reloaded a target duration after a load that brought new segments,
        // half of one after a load that did not (RFC 8216, 6.3.4).
        const double target = std::max(list.target_duration, 1.0);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::duration<double>(added ? target : target / 2) - (Clock::now() - loaded));
        if (!WaitFor(std::max(wait, std::chrono::milliseconds(0)))) return {};
        Outcome fetched = Fetch(list_url, Mode::kDocument);
        if (cancelled_ || !fetched.closed) return fetched;
        list_url = fetched_url_;
        list = ParseHlsPlaylist(document_);
        // Fallen behind a list that dropped what was not fetched yet.
        if (!list.segments.empty() && next < list.segments.front().sequence) next = list.segments.front().sequence;
    }
}

Outcome HttpSource::Fetch(const std::string& url, Mode mode) {
    mode_ = mode;
    sniffed_.clear();
    document_.clear();
    abort_reason_.clear();
    headers_.clear();
    status_ = 0;
    in_body_ = false;
    paused_ = false;
    error_[0] = '\0';
    if (!HasHttpScheme(url)) return {.final = true, .reason = "Not an http or https address"};
    CURL* easy = multi_ ? CreateTransfer(url) : nullptr;
    if (!easy) return {.final = true, .reason = "The address cannot be used"};
    curl_multi_add_handle(multi_, easy);
    // The stall watchdog runs from the connection on; before, the connect
    // timeout. A fetch after another of the same go starts its own watch.
    last_activity_.reset();
    std::optional<CURLcode> result;
    bool stalled = false;
    bool slow = false;
    while (!cancelled_) {
        if (paused_) {
            {
                std::unique_lock lock(mutex_);
                writable_.wait(lock, [&] { return cancelled_ || ring_.Free() >= room_needed_; });
            }
            if (cancelled_) break;
            paused_ = false;
            last_activity_ = pace_since_ = Clock::now();
            pace_bytes_ = 0;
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
        if (TooSlow()) {
            slow = true;
            break;
        }
        // Sleeps until the socket, a libcurl timer, the stall deadline, the
        // reader or Cancel needs the thread; there is no periodic wakeup.
        if (!paused_) curl_multi_poll(multi_, nullptr, 0, PollTimeout(), nullptr);
    }
    Outcome outcome;
    if (stalled) {
        outcome.reason = "No data for " + std::to_string(timeouts_.stall.count() / 1000) + " s";
    } else if (slow) {
        outcome.reason = "The stream comes too slowly";
    } else if (!abort_reason_.empty()) {
        outcome = {.final = true, .reason = abort_reason_};
    } else if (result && *result == CURLE_OK && in_body_) {
        // A short answer told apart only now that it is all in.
        if (mode_ == Mode::kSniff) {
            Decide();
            if (mode_ == Mode::kStream && !sniffed_.empty())
                TakeBody(reinterpret_cast<const uint8_t*>(sniffed_.data()), sniffed_.size());
        }
        outcome = !abort_reason_.empty() ? Outcome{.final = true, .reason = abort_reason_}
                                         : Outcome{.closed = true, .reason = {}};
    } else if (result) {
        outcome = FailureOf(*result, easy);
    } else {
        // Ending without any 2xx answer (a 304, say) is no stream either.
        outcome.reason = "No stream in the answer";
    }
    char* effective = nullptr;
    fetched_url_ =
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective ? effective : url;
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    return outcome;
}

Outcome HttpSource::FailureOf(CURLcode result, CURL* easy) const {
    const std::string detail = error_[0] ? std::string(error_) : std::string(curl_easy_strerror(result));
    switch (result) {
    case CURLE_HTTP_RETURNED_ERROR:
        return {.final = status_ == 404 || status_ == 410, .reason = "Server answered " + std::to_string(status_)};
    case CURLE_COULDNT_CONNECT: {
        long os_error = 0;
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_error);
        return {.reason = os_error == ECONNREFUSED ? "Connection refused" : "Could not connect: " + detail};
    }
    case CURLE_COULDNT_RESOLVE_HOST: return {.reason = "Server not found: " + detail};
    case CURLE_OPERATION_TIMEDOUT: return {.reason = "Connection timed out"};
    case CURLE_PEER_FAILED_VERIFICATION: {
        // libcurl says "SSL certificate problem: <what>" or "SSL: <what>".
        std::string_view what = detail;
        if (const size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
        return {.reason = "Certificate not trusted: " + std::string(what)};
    }
    case CURLE_TOO_MANY_REDIRECTS: return {.reason = "Too many redirects"};
    case CURLE_UNSUPPORTED_PROTOCOL: return {.final = true, .reason = "Not an http or https address"};
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: return {.reason = "Connection lost"};
    default: return {.reason = detail};
    }
}

// Called once the first bytes of a body are in, or all of a shorter one.
void HttpSource::Decide() {
    std::string content_type;
    for (const auto& [name, value] : headers_) {
        if (name == "content-type") content_type = value;
    }
    link_kind_ = LinkKindOf(content_type, sniffed_);
    if (link_kind_ != LinkKind::kStream) {
        mode_ = Mode::kDocument;
        document_ = std::move(sniffed_);
        sniffed_.clear();
        return;
    }
    if (IsNonAudioType(content_type)) {
        abort_reason_ = "Not an audio stream (" + MediaTypeOf(content_type) + ")";
        return;
    }
    mode_ = Mode::kStream;
    ReportPropertiesIfChanged();
}

CURL* HttpSource::CreateTransfer(const std::string& url) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    if (!request_headers_) request_headers_ = curl_slist_append(nullptr, "Icy-MetaData: 1");
    // Old SHOUTcast servers answer with their own status line.
    if (!status_aliases_) status_aliases_ = curl_slist_append(nullptr, "ICY 200 OK");
    // The address is typed by the user or read from a list: only libcurl
    // sees it, restricted to HTTP(S) also across redirects.
    const bool ok =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_) == CURLE_OK &&
        // Cancel during a slow name lookup must not wait for it: libcurl
        // then leaves its resolver thread to end and clean up by itself.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Corvanel/1.0") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request_headers_) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTP200ALIASES, status_aliases_) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count())) == CURLE_OK &&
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

void HttpSource::Report(int code) {
    if (listener_ && !cancelled_) listener_->OnProgress(code);
}

void HttpSource::ReportConnection(int state, const std::string& reason) {
    if (listener_ && !cancelled_) listener_->OnConnection(state, reason);
}

bool HttpSource::Stalled() const {
    return !paused_ && last_activity_ && Clock::now() - *last_activity_ > timeouts_.stall;
}

size_t HttpSource::MinPaceBytes() const {
    int kbps = kAssumedKbps;
    for (const auto& [name, value] : headers_) {
        if (name == "icy-br") kbps = std::clamp(atoi(value.c_str()), kAssumedKbps, 1000);
    }
    const auto window = std::chrono::duration_cast<std::chrono::seconds>(kPaceWindow).count();
    return static_cast<size_t>(kbps) * 1000 / 8 * static_cast<size_t>(window) / 4;
}

bool HttpSource::TooSlow() {
    if (mode_ != Mode::kStream || paused_ || Clock::now() - pace_since_ < kPaceWindow) return false;
    if (pace_bytes_ < MinPaceBytes()) return true;
    pace_since_ = Clock::now();
    pace_bytes_ = 0;
    return false;
}

int HttpSource::PollTimeout() const {
    using std::chrono::milliseconds;
    const Clock::time_point now = Clock::now();
    Clock::duration until = last_activity_ ? *last_activity_ + timeouts_.stall - now : Clock::duration(timeouts_.stall);
    if (mode_ == Mode::kStream) until = std::min(until, pace_since_ + kPaceWindow - now);
    // One millisecond more, so that the deadline has passed when poll returns.
    const int64_t wait = std::chrono::duration_cast<milliseconds>(until).count() + 1;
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
    if (properties == reported_ && !properties_due_) return;
    properties_due_ = false;
    reported_ = properties;
    if (listener_ && !cancelled_) listener_->OnProperties(properties);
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
            if (reconnecting_) ReportConnection(XA_CONNECTION_RESTORED, {});
        }
        served_ = true;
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
        if (!source->in_body_ && source->status_ >= 200 && source->status_ < 300) {
            std::optional<size_t> metaint;
            for (const auto& [name, value] : source->headers_) {
                if (name == "icy-metaint") metaint = ParseIcyMetaint(value);
            }
            // Only a station's stream interleaves metadata.
            source->icy_.emplace(source->mode_ == Mode::kSegment ? 0 : metaint.value_or(0));
            source->in_body_ = true;
            source->pace_since_ = Clock::now();
            source->pace_bytes_ = 0;
        }
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        source->headers_.emplace_back(Lower(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return total;
}

size_t HttpSource::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* source = static_cast<HttpSource*>(self);
    const size_t total = size * count;
    // The body of a response that is not played, e.g. a redirect's.
    if (!source->in_body_) return total;
    source->last_activity_ = Clock::now();
    source->pace_bytes_ += total;
    switch (source->mode_) {
    case Mode::kSniff: {
        source->sniffed_.append(data, total);
        if (source->sniffed_.size() < kSniffBytes) return total;
        source->Decide();
        // A refused body ends the transfer (libcurl: a write error).
        if (!source->abort_reason_.empty()) return 0;
        if (source->mode_ == Mode::kDocument) return total;
        // The ring is empty at the start of an answer: the bytes fit.
        const std::string bytes = std::move(source->sniffed_);
        source->sniffed_.clear();
        source->TakeBody(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return total;
    }
    case Mode::kDocument:
        if (source->document_.size() + total > kMaxDocumentBytes) {
            source->abort_reason_ = "The playlist is too large";
            return 0;
        }
        source->document_.append(data, total);
        return total;
    case Mode::kStream:
    case Mode::kSegment: break;
    }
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
