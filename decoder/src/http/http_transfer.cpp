#include "http/http_transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "http/header_text.h"

namespace xa {
namespace {

constexpr long kMaxRedirects = 5;
// Enough to tell a station list or a playlist from audio by its first
// bytes ("[playlist]", "#EXTM3U", "<?xml").
constexpr size_t kSniffBytes = 64;
// Station lists and HLS playlists are a few kilobytes; a bigger answer is
// no list.
constexpr size_t kMaxDocumentBytes = 256 * 1024;
// An AES-128 key; more is no key.
constexpr size_t kMaxKeyBytes = 16;
// Minimum pace: a stream delivering less than a quarter of its bit rate
// over this window cannot be played and is treated as stalled. A live
// station sends at its bit rate, so a healthy one is never near it; when
// the station does not say its rate, 32 kbps (the lowest rate stations
// use) is assumed.
constexpr std::chrono::seconds kPaceWindow{10};
constexpr int kAssumedKbps = 32;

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

}  // namespace

HttpTransfer::HttpTransfer(StreamBuffer& buffer, TransferSink& sink, const HttpTimeouts& timeouts)
    : buffer_(buffer), sink_(sink), timeouts_(timeouts), multi_(curl_multi_init()) {}

HttpTransfer::~HttpTransfer() {
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(request_headers_);
    curl_slist_free_all(status_aliases_);
}

void HttpTransfer::Wake() {
    if (multi_) curl_multi_wakeup(multi_);
}

Outcome HttpTransfer::Fetch(const std::string& url, FetchMode mode, int64_t from) {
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
    CURL* easy = multi_ ? CreateEasy(url, from) : nullptr;
    if (!easy) return {.final = true, .reason = "The address cannot be used"};
    curl_multi_add_handle(multi_, easy);
    // The stall watchdog runs from the connection on; before, the connect
    // timeout. A fetch after another of the same go starts its own watch.
    last_activity_.reset();
    std::optional<CURLcode> result;
    bool stalled = false;
    bool slow = false;
    bool moved = false;
    while (!buffer_.Cancelled()) {
        // What comes from here on is of the place left: the reader wants
        // another.
        if (buffer_.SeekAsked()) {
            moved = true;
            break;
        }
        if (paused_) {
            if (!buffer_.WaitForRoom()) break;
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
        sink_.OnTurn();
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
    if (moved) {
        outcome.moved = true;
    } else if (stalled) {
        outcome.reason = "No data for " + std::to_string(timeouts_.stall.count() / 1000) + " s";
    } else if (slow) {
        outcome.reason = "The stream comes too slowly";
    } else if (!abort_reason_.empty()) {
        outcome = {.final = true, .reason = abort_reason_};
    } else if (result && *result == CURLE_OK && in_body_) {
        // A short answer told apart only now that it is all in.
        if (mode_ == FetchMode::kSniff) {
            Decide();
            if (mode_ == FetchMode::kStream && !sniffed_.empty())
                sink_.OnBody(reinterpret_cast<const uint8_t*>(sniffed_.data()), sniffed_.size());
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

Outcome HttpTransfer::FailureOf(CURLcode result, CURL* easy) const {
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
void HttpTransfer::Decide() {
    std::string content_type;
    for (const auto& [name, value] : headers_) {
        if (name == "content-type") content_type = value;
    }
    link_kind_ = LinkKindOf(content_type, sniffed_);
    if (link_kind_ != LinkKind::kStream) {
        mode_ = FetchMode::kDocument;
        document_ = std::move(sniffed_);
        sniffed_.clear();
        return;
    }
    if (IsNonAudioType(content_type)) {
        abort_reason_ = "Not an audio stream (" + MediaTypeOf(content_type) + ")";
        return;
    }
    mode_ = FetchMode::kStream;
    sink_.OnStreamFound();
}

CURL* HttpTransfer::CreateEasy(const std::string& url, int64_t from) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    const std::string range = std::to_string(from) + "-";
    if (from > 0 && curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str()) != CURLE_OK) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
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
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBodyBytes) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpTransfer::OnConnected) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this) == CURLE_OK &&
        // The debug hook is the one place libcurl says the request went out;
        // with it set, verbose output goes to it instead of stderr.
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &HttpTransfer::OnDebug) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L) == CURLE_OK;
    if (!ok || !request_headers_ || !status_aliases_) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

bool HttpTransfer::Stalled() const {
    return !paused_ && last_activity_ && Clock::now() - *last_activity_ > timeouts_.stall;
}

size_t HttpTransfer::MinPaceBytes() const {
    int kbps = kAssumedKbps;
    for (const auto& [name, value] : headers_) {
        if (name == "icy-br") kbps = std::clamp(atoi(value.c_str()), kAssumedKbps, 1000);
    }
    const auto window = std::chrono::duration_cast<std::chrono::seconds>(kPaceWindow).count();
    return static_cast<size_t>(kbps) * 1000 / 8 * static_cast<size_t>(window) / 4;
}

bool HttpTransfer::TooSlow() {
    if (mode_ != FetchMode::kStream || paused_ || Clock::now() - pace_since_ < kPaceWindow) return false;
    if (pace_bytes_ < MinPaceBytes()) return true;
    pace_since_ = Clock::now();
    pace_bytes_ = 0;
    return false;
}

int HttpTransfer::PollTimeout() const {
    using std::chrono::milliseconds;
    const Clock::time_point now = Clock::now();
    Clock::duration until = last_activity_ ? *last_activity_ + timeouts_.stall - now : Clock::duration(timeouts_.stall);
    if (mode_ == FetchMode::kStream) until = std::min(until, pace_since_ + kPaceWindow - now);
    // One millisecond more, so that the deadline has passed when poll returns.
    const int64_t wait = std::chrono::duration_cast<milliseconds>(until).count() + 1;
    return static_cast<int>(std::clamp<int64_t>(wait, 0, std::numeric_limits<int>::max()));
}

size_t HttpTransfer::Deliver(const uint8_t* data, size_t size) {
    const size_t taken = sink_.OnBody(data, size);
    if (taken == TransferSink::kPause) {
        paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (taken == size) last_activity_ = Clock::now();
    return taken;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t total = size * count;
    const std::string_view line = Trim(std::string_view(data, total));
    transfer->last_activity_ = Clock::now();
    if (line.starts_with("HTTP/") || line.starts_with("ICY ")) {
        // A new response (after a redirect, say): forget the last one's headers.
        transfer->status_ = StatusOf(line);
        transfer->headers_.clear();
        transfer->in_body_ = false;
    } else if (line.empty()) {
        if (!transfer->in_body_ && transfer->status_ >= 200 && transfer->status_ < 300) {
            transfer->abort_reason_ = transfer->sink_.OnAnswer();
            // libcurl: a header callback that takes less ends the transfer.
            if (!transfer->abort_reason_.empty()) return 0;
            transfer->in_body_ = true;
            transfer->pace_since_ = Clock::now();
            transfer->pace_bytes_ = 0;
        }
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        transfer->headers_.emplace_back(Lower(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return total;
}

size_t HttpTransfer::OnBodyBytes(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t total = size * count;
    // The body of a response that is not played, e.g. a redirect's.
    if (!transfer->in_body_) return total;
    transfer->last_activity_ = Clock::now();
    transfer->pace_bytes_ += total;
    switch (transfer->mode_) {
    case FetchMode::kSniff: {
        transfer->sniffed_.append(data, total);
        if (transfer->sniffed_.size() < kSniffBytes) return total;
        transfer->Decide();
        // A refused body ends the transfer (libcurl: a write error).
        if (!transfer->abort_reason_.empty()) return 0;
        if (transfer->mode_ == FetchMode::kDocument) return total;
        // The ring is empty at the start of an answer: the bytes fit.
        const std::string bytes = std::move(transfer->sniffed_);
        transfer->sniffed_.clear();
        transfer->sink_.OnBody(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return total;
    }
    case FetchMode::kDocument:
        if (transfer->document_.size() + total > kMaxDocumentBytes) {
            transfer->abort_reason_ = "The playlist is too large";
            return 0;
        }
        transfer->document_.append(data, total);
        return total;
    case FetchMode::kKey:
        if (transfer->document_.size() + total > kMaxKeyBytes) {
            transfer->abort_reason_ = kKeyNotSixteenBytes;
            return 0;
        }
        transfer->document_.append(data, total);
        return total;
    case FetchMode::kStream:
    case FetchMode::kSegment: break;
    }
    return transfer->Deliver(reinterpret_cast<const uint8_t*>(data), total);
}

int HttpTransfer::OnConnected(void* self, char*, char*, int, int) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    // From here on the stall watchdog guards; before, the connect timeout.
    transfer->last_activity_ = Clock::now();
    transfer->sink_.OnConnected();
    return CURL_PREREQFUNC_OK;
}

int HttpTransfer::OnDebug(CURL*, curl_infotype type, char*, size_t, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    if (type == CURLINFO_HEADER_OUT) transfer->sink_.OnRequestSent();
    return 0;
}

}  // namespace xa
