#pragma once
// One HTTP(S) fetch through libcurl at a time, on the station's network
// thread: the request, the answer's status and headers, telling a stream
// from a station list or a playlist by its first bytes, a list kept whole,
// audio bytes handed to a sink that may pause the transfer while the
// stream buffer is full, and the watchdogs (connect timeout, stall, pace).
//
// Everything here belongs to the network thread, except Wake(), which any
// thread may call (libcurl allows curl_multi_wakeup() from any thread).
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/header_text.h"
#include "http/http_source.h"
#include "http/station_links.h"
#include "http/stream_buffer.h"

namespace xa {

// How one fetch, or one go at the station, ended.
struct Outcome {
    bool closed = false;  // the server ended the answer cleanly
    bool final = false;   // connecting again cannot help: 404/410, no audio, no stream address, a list's end
    bool moved = false;   // the reader's seek ended it
    std::string reason;   // for the user, when it did not end cleanly
};

// What the body of a fetch is taken as.
enum class FetchMode {
    kSniff,     // not known yet: a stream, a station list or a playlist
    kStream,    // a station's ICY stream, to the sink
    kDocument,  // a station list or a playlist, kept whole
    kSegment,   // an HLS segment's bytes, to the sink
    kKey,       // an HLS segment key, kept whole
};

// Why a key fetch (FetchMode::kKey) brought no AES-128 key.
constexpr const char* kKeyNotSixteenBytes = "The key is not 16 bytes";

// What the transfer tells the station session, on the network thread.
class TransferSink {
public:
    // OnBody's answer for a chunk that does not fit yet: the transfer
    // pauses until the stream buffer has room for it.
    static constexpr size_t kPause = std::numeric_limits<size_t>::max();

    virtual ~TransferSink() = default;
    virtual void OnConnected() = 0;
    virtual void OnRequestSent() = 0;
    // The headers of the answer to play are in: empty to take its body,
    // else why it is refused (the fetch ends with that reason).
    virtual std::string OnAnswer() = 0;
    // The answer is audio: its bytes follow.
    virtual void OnStreamFound() = 0;
    // Body bytes of a stream or a segment: returns size when taken, kPause,
    // or 0 to end the transfer.
    virtual size_t OnBody(const uint8_t* data, size_t size) = 0;
    // Each turn of the transfer's loop.
    virtual void OnTurn() = 0;
};

class HttpTransfer {
public:
    HttpTransfer(StreamBuffer& buffer, TransferSink& sink, const HttpTimeouts& timeouts);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Runs one fetch to its end (or Cancel, or a seek the reader asks),
    // from byte `from` on when it is not 0 (a Range request).
    Outcome Fetch(const std::string& url, FetchMode mode, int64_t from = 0);
    // From any thread: the fetch's wait returns at once.
    void Wake();

    FetchMode Mode() const { return mode_; }
    LinkKind Kind() const { return link_kind_; }
    const std::string& Document() const { return document_; }
    // Where the last fetch ended up, after redirects.
    const std::string& FetchedUrl() const { return fetched_url_; }
    const HttpHeaders& Headers() const { return headers_; }
    // Of the answer whose headers are in: 200, 206...
    int Status() const { return status_; }

private:
    using Clock = std::chrono::steady_clock;

    Outcome FailureOf(CURLcode result, CURL* easy) const;
    void Decide();
    CURL* CreateEasy(const std::string& url, int64_t from);
    size_t Deliver(const uint8_t* data, size_t size);
    bool Stalled() const;
    bool TooSlow();
    int PollTimeout() const;
    size_t MinPaceBytes() const;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBodyBytes(char* data, size_t size, size_t count, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    static int OnDebug(CURL*, curl_infotype type, char*, size_t, void* self);

    StreamBuffer& buffer_;
    TransferSink& sink_;
    const HttpTimeouts timeouts_;
    CURLM* const multi_;
    curl_slist* request_headers_ = nullptr;
    curl_slist* status_aliases_ = nullptr;
    char error_[CURL_ERROR_SIZE] = {};
    FetchMode mode_ = FetchMode::kSniff;
    LinkKind link_kind_ = LinkKind::kStream;
    std::string sniffed_;       // the first body bytes while the mode is not known
    std::string document_;      // the body of a station list or playlist
    std::string abort_reason_;  // why the body was refused
    std::string fetched_url_;
    bool paused_ = false;
    bool in_body_ = false;  // the headers of the response to play have arrived
    int status_ = 0;
    HttpHeaders headers_;
    std::optional<Clock::time_point> last_activity_;  // set once connected
    Clock::time_point pace_since_{};
    size_t pace_bytes_ = 0;  // body bytes since pace_since_
};

}  // namespace xa
