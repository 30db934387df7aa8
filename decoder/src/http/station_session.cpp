// The station session: what one address becomes over the life of the
// source. It follows station lists and HLS playlists to the audio, connects
// again after a stream that played ends unasked, and turns the transfer's
// bytes into the reports the player shows (prebuffered, underflow, buffer
// full, properties). A file whose server serves ranges of it, and a
// finished HLS list, are no station: the reader seeks in them, by byte and
// by part, each seek a new fetch from there.
//
// Threads: the session's own network thread runs Run(), every fetch and
// every listener call, with no lock held. The reader (the engine's input
// thread) only calls Read(), Rebuffer() and Continue(), which go to the
// stream buffer (and wake the transfer); Cancel() may come from any
// thread. The one lock is the stream buffer's (see stream_buffer.h).
#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "http/byte_ranges.h"
#include "http/header_text.h"
#include "http/hls_playlist.h"
#include "http/http_source.h"
#include "http/http_transfer.h"
#include "http/icy_metadata.h"
#include "http/icy_stream.h"
#include "http/icy_text.h"
#include "http/link_address.h"
#include "http/packed_audio_start.h"
#include "http/segment_cipher.h"
#include "http/station_links.h"
#include "http/stream_buffer.h"
#include "xaudio.h"

namespace xa {
namespace {

// About 1 s of a 128 kbps stream arriving after that without the reader
// running dry: playback is then established and the buffer counts as full.
// A live station sends at playback speed, so the ring itself never fills.
constexpr size_t kSteadyBytes = 16 * 1024;
// A list naming a list naming the stream is as deep as stations go.
constexpr int kMaxLinkDepth = 3;
// Station lists name a few mirrors; lists that point at each other would
// otherwise cost (entries ^ depth) fetches. Bounded per list and per go.
constexpr int kMaxEntriesTried = 16;
constexpr int kMaxLinkFetches = 64;
constexpr const char* kTooManyLinks = "Too many addresses in the playlists";
// Variants above this are video; a radio takes the best audio below it.
constexpr uint64_t kMaxHlsBandwidth = 1'000'000;
// A failed segment is fetched at most this often, with pauses that keep
// the tries within its duration, so a passing fault costs no sound and a
// lasting one little more than the segment.
constexpr int kSegmentTries = 3;
constexpr std::chrono::milliseconds kMinSegmentRetryPause{100};
constexpr std::chrono::milliseconds kMaxSegmentRetryPause{2000};
// A live list that brings no new segment over this many target durations
// (or the stall timeout, when longer) has stopped: packagers add one every
// target duration.
constexpr double kStuckTargets = 3;
// A file's lost connection is taken up again this many times in a row
// from the same byte, at the reconnect pace, before the failure is told.
constexpr int kFileResumes = 3;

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

// Where a segment's key is and the IV it was encrypted with.
struct SegmentKey {
    std::string address;
    SegmentCipher::Block iv{};
};

class StationSession final : public ByteSource, private TransferSink {
public:
    StationSession(const std::string& url, SourceListener* listener, const HttpTimeouts& timeouts);
    ~StationSession() override;

    int64_t Read(uint8_t* buffer, size_t size) override;
    bool Seek(int64_t offset) override;
    int64_t Size() const override { return buffer_.FileSize(); }
    bool IsLive() const override { return buffer_.FileSize() < 0; }
    void Cancel() override;
    void Rebuffer() override;
    bool Continue() override { return buffer_.Continue(); }
    double Duration() const override { return buffer_.Seconds(); }
    std::optional<double> SeekTime(double seconds) override;
    void Interrupt() override { buffer_.Interrupt(true); }

private:
    void Run();
    void ResetForAttempt();
    // Plays the address, following station lists and playlists to a stream.
    Outcome PlayLink(const std::string& url, int depth);
    Outcome PlayHls(const std::string& url, const std::string& text);
    // A file found at `address`: played from its start by `outcome`'s fetch,
    // then from each place the reader seeks to, until Cancel.
    Outcome ServeFile(const std::string& address, Outcome outcome);
    // Its end or its failure: the reader gets it, and may seek back in.
    // False on Cancel.
    bool EndUntilSeek(const Outcome& outcome);
    // A segment, tried again a few times within its duration when it fails
    // before any of its bytes came.
    Outcome FetchSegment(const std::string& address, double duration, const std::optional<SegmentKey>& key);
    // One try at a segment (or the initialisation section), decrypted with
    // its key when it has one.
    Outcome FetchDecrypted(const std::string& address, const std::optional<SegmentKey>& key);
    // The 16-byte key at the address, fetched once for the segments that
    // share it.
    std::optional<SegmentCipher::Block> KeyAt(const std::string& address, Outcome& failure);
    // The decrypted segment's last bytes, once the ring has room for them.
    Outcome FinishDecrypting();
    bool Cancelled() const { return buffer_.Cancelled(); }
    void Report(int code);
    void ReportConnection(int state, const std::string& reason);
    void ReportPropertiesIfChanged();

    void OnConnected() override;
    void OnRequestSent() override;
    std::string OnAnswer() override;
    void OnStreamFound() override;
    size_t OnBody(const uint8_t* data, size_t size) override;
    void OnTurn() override;
    enum class Offered { kTaken, kNoRoom, kNever };
    // Audio bytes into the stream buffer, with the reports they bring.
    Offered Offer(const uint8_t* data, size_t length);

    const std::string url_;
    SourceListener* const listener_;
    const HttpTimeouts timeouts_;
    StreamBuffer buffer_;
    HttpTransfer transfer_;

    // Network thread only.
    bool connected_ = false;
    bool request_sent_ = false;
    bool prebuffered_ = false;
    bool full_reported_ = false;
    bool underflow_reported_ = false;
    bool reconnecting_ = false;    // this go at the station follows a lost connection
    bool catching_up_ = false;     // ... or a reader that fell behind live, which is not said
    bool served_ = false;          // this go at the station reached the reader
    bool properties_due_ = false;  // the set goes out even if unchanged
    size_t steady_bytes_ = 0;      // audio taken in since the reader may take bytes
    bool audio_seen_ = false;
    size_t segment_bytes_ = 0;   // body bytes of the HLS segment being fetched
    bool file_ = false;          // the stream is a file that is fetched by ranges
    int64_t range_from_ = 0;     // the byte the fetch of a file asked to start at
    int64_t reached_ = 0;        // the file's byte the next one taken in is
    int64_t skip_ = 0;           // body bytes before it still to come (a server that sent more)
    bool end_reported_ = false;  // of a file or a finished list, which may be played to the end again
    int link_fetches_ = 0;       // addresses fetched this go on the way to the stream
    std::optional<IcyStream> icy_;
    PackedAudioStart packed_;              // the start of the HLS segment being fetched
    std::optional<SegmentCipher> cipher_;  // the decryption of the segment being fetched
    std::string key_address_;              // of key_, the last key fetched
    SegmentCipher::Block key_{};
    std::vector<uint8_t> plain_;  // a segment's chunk decrypted
    std::vector<uint8_t> kept_;   // what of a segment's chunk is played
    std::string title_;
    std::string stream_url_;
    Properties reported_;

    std::thread thread_;  // last: starts once everything above is in place
};

StationSession::StationSession(const std::string& url, SourceListener* listener, const HttpTimeouts& timeouts)
    : url_(url),
      listener_(listener),
      timeouts_(timeouts),
      buffer_(timeouts.behind),
      transfer_(buffer_, *this, timeouts) {
    thread_ = std::thread(&StationSession::Run, this);
}

StationSession::~StationSession() {
    Cancel();
    thread_.join();
}

void StationSession::Cancel() {
    buffer_.Cancel();
    transfer_.Wake();
}

int64_t StationSession::Read(uint8_t* buffer, size_t size) {
    // The transfer, paused or waiting for bytes, ends this go now.
    if (buffer_.FellBehind()) transfer_.Wake();
    return buffer_.Read(buffer, size);
}

bool StationSession::Seek(int64_t offset) {
    const int64_t size = buffer_.FileSize();
    if (size < 0 || offset < 0 || offset > size || !buffer_.RequestSeek(offset)) {
        buffer_.Interrupt(false);
        return false;
    }
    transfer_.Wake();
    return true;
}

std::optional<double> StationSession::SeekTime(double seconds) {
    const auto part = buffer_.PartAt(seconds);
    if (!part || !buffer_.RequestSeek(static_cast<int64_t>(part->first))) {
        buffer_.Interrupt(false);
        return std::nullopt;
    }
    transfer_.Wake();
    return part->second;
}

void StationSession::Rebuffer() {
    // The network thread reports the underflow now, not at the next byte.
    if (buffer_.Rebuffer()) transfer_.Wake();
}

void StationSession::Run() {
    std::string lost;
    int attempt = 0;
    for (;;) {
        if (reconnecting_) {
            if (!buffer_.Pause(ReconnectDelay(attempt))) return;
            if (attempt == 0 && !catching_up_) ReportConnection(XA_CONNECTION_LOST, lost);
        }
        ResetForAttempt();
        Report(XA_PROGRESS_CONNECTING);
        const Outcome outcome = PlayLink(url_, 0);
        if (Cancelled()) return;
        if (buffer_.Behind()) {
            // What is left of this go is stale: the reader ends it and
            // continues with the next, which the server starts at live.
            buffer_.Finish(false, true);
            if (!buffer_.WaitForContinue()) return;
            reconnecting_ = catching_up_ = true;
            attempt = 0;
            continue;
        }
        if (reconnecting_ && !served_ && !outcome.final) {
            // Catching up was quiet; a station that cannot be had again is not.
            if (catching_up_) ReportConnection(XA_CONNECTION_LOST, outcome.reason);
            catching_up_ = false;
            ++attempt;
            continue;
        }
        // Only a stream that played is connected to again, and only when
        // the server did not say that it is gone.
        const bool again = served_ && !outcome.final;
        if (outcome.closed && audio_seen_) Report(XA_PROGRESS_END_OF_STREAM);
        if (!again && !(outcome.closed && outcome.final) && !outcome.reason.empty())
            ReportConnection(XA_CONNECTION_FAILED, outcome.reason);
        buffer_.Finish(outcome.closed, again);
        if (!again) return;
        if (!buffer_.WaitForContinue()) return;
        lost = outcome.closed ? "The server ended the stream" : outcome.reason;
        reconnecting_ = true;
        attempt = 0;
    }
}

void StationSession::ResetForAttempt() {
    buffer_.Restart();
    connected_ = request_sent_ = prebuffered_ = full_reported_ = underflow_reported_ = false;
    served_ = audio_seen_ = false;
    link_fetches_ = 0;
    steady_bytes_ = 0;
    key_address_.clear();
    title_.clear();
    stream_url_.clear();
    // A new connection's set goes out whole, even when it is the old one.
    reported_.clear();
    properties_due_ = reconnecting_;
}

Outcome StationSession::PlayLink(const std::string& url, int depth) {
    if (link_fetches_ >= kMaxLinkFetches) return {.final = true, .reason = kTooManyLinks};
    ++link_fetches_;
    Outcome outcome = transfer_.Fetch(url, FetchMode::kSniff);
    if (file_ && !Cancelled()) return ServeFile(transfer_.FetchedUrl(), outcome);
    if (Cancelled() || transfer_.Mode() != FetchMode::kDocument || !outcome.closed) return outcome;
    if (depth >= kMaxLinkDepth) return {.final = true, .reason = "Playlists nested too deeply"};
    // Relative entries are relative to where the list was found.
    const std::string base = transfer_.FetchedUrl();
    if (transfer_.Kind() == LinkKind::kHls) return PlayHls(base, transfer_.Document());
    const std::vector<std::string> entries = StationListEntries(transfer_.Document());
    Outcome last{.final = true, .reason = "No stream address in the playlist"};
    // The first entry that plays is the station; the next is tried only
    // when one fails before playing.
    int tried = 0;
    for (const std::string& entry : entries) {
        const std::optional<std::string> address = ResolveLink(base, entry);
        if (!address) continue;
        if (tried++ == kMaxEntriesTried || link_fetches_ >= kMaxLinkFetches)
            return {.final = true, .reason = kTooManyLinks};
        last = PlayLink(*address, depth + 1);
        if (Cancelled() || served_ || audio_seen_) break;
    }
    return last;
}

Outcome StationSession::PlayHls(const std::string& url, const std::string& text) {
    HlsPlaylist list = ParseHlsPlaylist(text);
    std::string list_url = url;
    if (list.master) {
        const HlsVariant* variant = ChooseHlsVariant(list, kMaxHlsBandwidth);
        const std::optional<std::string> address = variant ? ResolveLink(url, variant->uri) : std::nullopt;
        if (!address) return {.final = true, .reason = "No stream address in the playlist"};
        Outcome fetched = transfer_.Fetch(*address, FetchMode::kDocument);
        if (!fetched.closed) return fetched;
        list_url = transfer_.FetchedUrl();
        list = ParseHlsPlaylist(transfer_.Document());
        // A variant is a media playlist; one that is a master again (itself,
        // say) would be followed without end.
        if (list.master) return {.final = true, .reason = "Playlists nested too deeply"};
    }
    // What a key covers is decrypted with it: where the key is, and the IV
    // the tag gives or else the segment's sequence number.
    const auto key_of = [&](const HlsKey& key, std::optional<uint64_t> sequence, Outcome& refused) {
        std::optional<SegmentKey> found;
        if (!key.fault.empty()) {
            refused = {.final = true, .reason = key.fault};
        } else if (key.method == HlsKey::Method::kAes128) {
            const std::optional<std::string> address = ResolveLink(list_url, key.uri);
            if (!address) {
                refused = {.final = true, .reason = "The key is not at an http or https address"};
            } else if (!key.iv && !sequence) {
                // No sequence number to stand in (RFC 8216, 4.3.2.5).
                refused = {.final = true, .reason = "The playlist gives no IV for its initialisation section"};
            } else {
                found = SegmentKey{*address, key.iv ? *key.iv : IvOfSequence(*sequence)};
            }
        }
        return found;
    };
    std::optional<std::string> map;
    std::optional<SegmentKey> map_key;
    if (!list.map_uri.empty()) {
        map = ResolveLink(list_url, list.map_uri);
        if (!map) return {.final = true, .reason = "No stream address in the playlist"};
        Outcome refused;
        map_key = key_of(list.map_key, std::nullopt, refused);
        if (!refused.reason.empty()) return refused;
        Outcome fetched = FetchDecrypted(*map, map_key);
        if (!fetched.closed) return fetched;
    }
    // A finished list found on the first go is played like a file: its
    // length and where each part starts are known before its first byte.
    if (list.ended && !reconnecting_ && buffer_.Seconds() < 0 && !list.segments.empty()) {
        std::vector<double> starts;
        double total = 0;
        for (const HlsSegment& segment : list.segments) {
            starts.push_back(total);
            total += segment.duration;
        }
        buffer_.SetPartStarts(std::move(starts), total);
    }
    const bool sought_in = list.ended && buffer_.Seconds() > 0;
    Outcome ended{.closed = true, .final = true, .reason = {}};
    // A live list is joined three segments from its end, as the standard
    // asks of clients; a finished one from its start.
    buffer_.MayCatchUp(!list.ended);
    uint64_t next = 0;
    if (!list.segments.empty()) {
        const size_t start = list.ended || list.segments.size() <= 3 ? 0 : list.segments.size() - 3;
        next = list.segments[start].sequence;
    }
    Clock::time_point moved = Clock::now();
    std::chrono::duration<double> skipped_run{0};
    for (;;) {
        const Clock::time_point loaded = Clock::now();
        bool added = false;
        for (const HlsSegment& segment : list.segments) {
            if (segment.sequence < next) continue;
            const std::optional<std::string> address = ResolveLink(list_url, segment.uri);
            if (address && (*address == list_url || *address == url))
                return {.final = true, .reason = "The playlist lists itself"};
            if (address) {
                Outcome refused;
                const std::optional<SegmentKey> key = key_of(segment.key, segment.sequence, refused);
                if (!refused.reason.empty()) return refused;
                Outcome fetched = FetchSegment(*address, segment.duration, key);
                if (Cancelled() || buffer_.Behind()) return fetched;
                if (fetched.moved) break;
                if (fetched.closed) {
                    skipped_run = {};
                } else {
                    // The sound goes on with the next segment; only a run of
                    // failures as long as a stall ends the stream.
                    skipped_run += std::chrono::duration<double>(segment.duration);
                    if (skipped_run >= timeouts_.stall) {
                        if (!sought_in) return fetched;
                        ended = fetched;
                        break;
                    }
                    ReportConnection(XA_CONNECTION_SKIPPED, fetched.reason);
                }
            }
            next = segment.sequence + 1;
            added = true;
        }
        if (sought_in) {
            // After the end, or a run of failures, the reader may still
            // seek back in.
            if (!buffer_.SeekAsked() && !EndUntilSeek(ended)) return {};
            const std::optional<int64_t> part = buffer_.TakeSeek();
            if (!part) return {};
            next = list.segments[std::min(static_cast<size_t>(*part), list.segments.size() - 1)].sequence;
            ended = {.closed = true, .final = true, .reason = {}};
            skipped_run = {};
            // The reader opens a new decoder there: it gets the initialisation
            // section again, and the part's info frame to trim its start by.
            audio_seen_ = false;
            if (map) {
                const Outcome fetched = FetchDecrypted(*map, map_key);
                if (Cancelled() || fetched.moved) continue;
                if (!fetched.closed) ended = fetched;
            }
            continue;
        }
        // A finished list is like a file: its end is no reason to reconnect.
        if (list.ended) return {.closed = true, .final = true, .reason = {}};
        if (added) moved = Clock::now();
        // A live list that has stopped moving for this long is a stalled
        // station: its sound has run out and no more will come.
        const auto still = std::max<Clock::duration>(
            timeouts_.stall, std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(kStuckTargets * list.target_duration)));
        if (Clock::now() - moved > still) {
            return {.final = true,
                    .reason = "No new segment for " +
                              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(still).count()) + " s"};
        }
        // Reloaded a target duration after a load that brought new segments,
        // half of one after a load that did not (RFC 8216, 6.3.4).
        const double target = list.target_duration;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::duration<double>(added ? target : target / 2) - (Clock::now() - loaded));
        if (!buffer_.Pause(std::max(wait, std::chrono::milliseconds(0))) || buffer_.Behind()) return {};
        Outcome fetched = transfer_.Fetch(list_url, FetchMode::kDocument);
        if (Cancelled()) return fetched;
        if (!fetched.closed) {
            // A reload that fails is tried again at the same pace, as long
            // as the list could still be moving.
            if (fetched.final || Clock::now() - moved > still) return fetched;
            continue;
        }
        list_url = transfer_.FetchedUrl();
        list = ParseHlsPlaylist(transfer_.Document());
        if (list.master) return {.final = true, .reason = "Playlists nested too deeply"};
        buffer_.MayCatchUp(!list.ended);
        // Fallen behind a list that dropped what was not fetched yet.
        if (!list.segments.empty() && next < list.segments.front().sequence) next = list.segments.front().sequence;
    }
}

Outcome StationSession::FetchSegment(const std::string& address, double duration,
                                     const std::optional<SegmentKey>& key) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(duration));
    const auto pause = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::duration<double>(duration / (kSegmentTries + 1))),
                                  kMinSegmentRetryPause, kMaxSegmentRetryPause);
    Outcome fetched;
    for (int tries = 1;; ++tries) {
        fetched = FetchDecrypted(address, key);
        // Part of a segment is played already: fetching it again would
        // play that part twice.
        if (Cancelled() || buffer_.Behind() || fetched.closed || segment_bytes_ > 0) return fetched;
        if (tries == kSegmentTries || Clock::now() + pause >= deadline) return fetched;
        if (!buffer_.Pause(pause)) return {.moved = buffer_.SeekAsked(), .reason = {}};
    }
}

Outcome StationSession::FetchDecrypted(const std::string& address, const std::optional<SegmentKey>& key) {
    segment_bytes_ = 0;
    cipher_.reset();
    if (key) {
        Outcome failure;
        const std::optional<SegmentCipher::Block> bytes = KeyAt(key->address, failure);
        if (!bytes) return failure;
        cipher_.emplace(*bytes, key->iv);
    }
    Outcome fetched = transfer_.Fetch(address, FetchMode::kSegment);
    if (cipher_ && fetched.closed && !Cancelled()) fetched = FinishDecrypting();
    cipher_.reset();
    return fetched;
}

std::optional<SegmentCipher::Block> StationSession::KeyAt(const std::string& address, Outcome& failure) {
    if (address == key_address_) return key_;
    const Outcome fetched = transfer_.Fetch(address, FetchMode::kKey);
    const std::string& bytes = transfer_.Document();
    if (!fetched.closed) {
        failure = fetched;
        if (fetched.reason != kKeyNotSixteenBytes) failure.reason = "The key could not be fetched: " + fetched.reason;
        return std::nullopt;
    }
    if (bytes.size() != key_.size()) {
        failure = {.final = true, .reason = kKeyNotSixteenBytes};
        return std::nullopt;
    }
    std::copy(bytes.begin(), bytes.end(), key_.begin());
    key_address_ = address;
    return key_;
}

Outcome StationSession::FinishDecrypting() {
    plain_.clear();
    // Wrong padding is what another key than the segment's gives.
    if (!cipher_->Finish(plain_)) return {.final = true, .reason = "The segment could not be decrypted"};
    kept_.clear();
    packed_.Feed(plain_.data(), plain_.size(), kept_);
    for (;;) {
        // A seek asked meanwhile wants none of this segment.
        if (buffer_.SeekAsked()) return {.moved = true, .reason = {}};
        const Offered offered = Offer(kept_.data(), kept_.size());
        if (offered == Offered::kTaken) return {.closed = true, .reason = {}};
        if (offered == Offered::kNever || !buffer_.WaitForRoom()) return {};
    }
}

Outcome StationSession::ServeFile(const std::string& address, Outcome outcome) {
    const auto fetch_from = [&](int64_t from) {
        // At the end there is nothing to fetch: the reader gets the end.
        if (from >= buffer_.FileSize()) return Outcome{.closed = true, .reason = {}};
        range_from_ = reached_ = from;
        skip_ = 0;
        return transfer_.Fetch(address, FetchMode::kStream, from);
    };
    int resumes = 0;
    int64_t resumed_at = -1;
    for (;;) {
        if (Cancelled()) return outcome;
        if (const std::optional<int64_t> from = buffer_.TakeSeek()) {
            outcome = fetch_from(*from);
            resumes = 0;
            continue;
        }
        // A connection lost within the file (a server that closed it while
        // the player was paused, say) is taken up again from the byte
        // reached, a few times for each place, and the reader never knows.
        if (!outcome.closed && !outcome.final && !outcome.moved && resumes < kFileResumes) {
            if (reached_ != resumed_at) resumes = 0;
            resumed_at = reached_;
            if (!buffer_.Pause(ReconnectDelay(resumes++))) continue;
            outcome = fetch_from(reached_);
            continue;
        }
        if (!EndUntilSeek(outcome)) return outcome;
    }
}

bool StationSession::EndUntilSeek(const Outcome& outcome) {
    if (outcome.closed && audio_seen_ && !end_reported_) {
        end_reported_ = true;
        Report(XA_PROGRESS_END_OF_STREAM);
    }
    if (!outcome.closed && !outcome.reason.empty()) ReportConnection(XA_CONNECTION_FAILED, outcome.reason);
    buffer_.Finish(outcome.closed, false);
    return buffer_.WaitForSeek();
}

void StationSession::Report(int code) {
    if (listener_ && !Cancelled()) listener_->OnProgress(code);
}

void StationSession::ReportConnection(int state, const std::string& reason) {
    if (listener_ && !Cancelled()) listener_->OnConnection(state, reason);
}

void StationSession::ReportPropertiesIfChanged() {
    Properties properties;
    const auto add = [&](const char* name, std::string_view value) {
        if (!value.empty()) properties.emplace_back(name, std::string(value));
    };
    const auto header = [&](std::string_view name) -> std::string {
        for (const auto& [key, value] : transfer_.Headers()) {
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
    if (listener_ && !Cancelled()) listener_->OnProperties(properties);
}

void StationSession::OnConnected() {
    if (connected_) return;
    connected_ = true;
    Report(XA_PROGRESS_CONNECTED);
}

void StationSession::OnRequestSent() {
    if (request_sent_) return;
    request_sent_ = true;
    Report(XA_PROGRESS_REQUEST_SENT);
}

std::string StationSession::OnAnswer() {
    std::optional<size_t> metaint;
    for (const auto& [name, value] : transfer_.Headers()) {
        if (name == "icy-metaint") metaint = ParseIcyMetaint(value);
    }
    // Only a station's stream interleaves metadata.
    icy_.emplace(transfer_.Mode() == FetchMode::kSegment ? 0 : metaint.value_or(0));
    // The first segment that brings audio to this go's decoder keeps its
    // info frame: its encoder delay is trimmed once.
    packed_.Reset(!audio_seen_);
    if (file_) {
        // A server that ignores the range sends the file from its start:
        // the bytes before the place are dropped, so it is still reached.
        const std::optional<int64_t> start = RangeStart(transfer_.Status(), transfer_.Headers());
        if (!start || *start > range_from_) return "The server sent another part of the file";
        skip_ = range_from_ - *start;
    }
    return {};
}

void StationSession::OnStreamFound() {
    // Decided on the first go only: the reader's decoder is opened for what
    // came first.
    if (!reconnecting_ && !audio_seen_ && !file_) {
        if (const std::optional<int64_t> size = RangedFileSize(transfer_.Status(), transfer_.Headers())) {
            file_ = true;
            buffer_.SetFileSize(*size);
        }
    }
    // A stream with a length is a file: it is read whole, however slowly.
    const HttpHeaders& headers = transfer_.Headers();
    buffer_.MayCatchUp(std::none_of(headers.begin(), headers.end(),
                                    [](const auto& header) { return header.first == "content-length"; }));
    ReportPropertiesIfChanged();
}

void StationSession::OnTurn() {
    if (buffer_.Starving() && !underflow_reported_) {
        underflow_reported_ = true;
        Report(XA_PROGRESS_UNDERFLOW);
    }
}

size_t StationSession::OnBody(const uint8_t* body, size_t size) {
    // A segment is decrypted and its own start taken out; a chunk that does
    // not fit yet comes again, so what is held back is kept only once it
    // is taken.
    const uint8_t* data = body;
    size_t length = size;
    std::optional<PackedAudioStart> segment;
    std::optional<SegmentCipher> cipher;
    if (transfer_.Mode() == FetchMode::kSegment) {
        segment = packed_;
        kept_.clear();
        if (cipher_) {
            cipher = cipher_;
            plain_.clear();
            cipher->Feed(body, size, plain_);
            segment->Feed(plain_.data(), plain_.size(), kept_);
        } else {
            segment->Feed(body, size, kept_);
        }
        data = kept_.data();
        length = kept_.size();
    }
    const size_t skipped = static_cast<size_t>(std::min<int64_t>(skip_, static_cast<int64_t>(length)));
    data += skipped;
    length -= skipped;
    if (skipped > 0 && length == 0) {
        skip_ -= static_cast<int64_t>(skipped);
        return size;
    }
    switch (Offer(data, length)) {
    case Offered::kNever: return 0;
    case Offered::kNoRoom: return kPause;
    case Offered::kTaken: break;
    }
    skip_ -= static_cast<int64_t>(skipped);
    reached_ += static_cast<int64_t>(length);
    segment_bytes_ += size;
    if (segment) packed_ = std::move(*segment);
    if (cipher) cipher_ = std::move(*cipher);
    return size;
}

StationSession::Offered StationSession::Offer(const uint8_t* data, size_t length) {
    std::string title = title_;
    std::string stream_url = stream_url_;
    size_t audio_bytes = 0;
    bool audio = false;
    const StreamBuffer::Intake intake = buffer_.Take(length, [&](const auto& write) {
        icy_->Feed(
            data, length,
            [&](const uint8_t* bytes, size_t count) {
                write(bytes, count);
                audio = true;
                audio_bytes += count;
            },
            [&](const std::string& block) {
                const IcyMetadata metadata = ParseIcyMetadata(block);
                if (metadata.title) title = std::string(Trim(IcyTextToUtf8(*metadata.title)));
                if (metadata.url) stream_url = std::string(Trim(IcyTextToUtf8(*metadata.url)));
            });
    });
    if (intake.too_big || intake.behind) return Offered::kNever;
    if (!intake.taken) return Offered::kNoRoom;
    if (audio) audio_seen_ = true;
    if (intake.serving) steady_bytes_ += audio_bytes;
    const bool becomes_full = intake.serving && !full_reported_ && steady_bytes_ >= kSteadyBytes;
    if (intake.becomes_ready) {
        // Reported before the reader may take the bytes, so that the
        // report comes ahead of anything the reader makes of them. Only
        // this thread makes the buffer ready, and Rebuffer() leaves a
        // buffer that is not ready alone, so it cannot start starving
        // meanwhile.
        if (intake.recovering) {
            if (!underflow_reported_) Report(XA_PROGRESS_UNDERFLOW);
            underflow_reported_ = false;
            full_reported_ = false;
            Report(XA_PROGRESS_RECOVERED);
        } else if (!prebuffered_) {
            prebuffered_ = true;
            Report(XA_PROGRESS_PREBUFFERED);
            if (reconnecting_ && !catching_up_) ReportConnection(XA_CONNECTION_RESTORED, {});
            catching_up_ = false;
        }
        served_ = true;
        steady_bytes_ = 0;
        buffer_.MarkReady();
    }
    if (becomes_full) {
        full_reported_ = true;
        Report(XA_PROGRESS_BUFFER_FULL);
    }
    title_ = std::move(title);
    stream_url_ = std::move(stream_url);
    ReportPropertiesIfChanged();
    return Offered::kTaken;
}

}  // namespace

std::unique_ptr<ByteSource> OpenHttpSource(const std::string& url, SourceListener* listener) {
    return OpenHttpSource(url, listener, HttpTimeouts{});
}

std::unique_ptr<ByteSource> OpenHttpSource(const std::string& url, SourceListener* listener,
                                           const HttpTimeouts& timeouts) {
    InitCurlOnce();
    return std::make_unique<StationSession>(url, listener, timeouts);
}

}  // namespace xa
