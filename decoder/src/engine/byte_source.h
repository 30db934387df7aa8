#pragma once
// What the demuxer reads from: a local file or a network stream. The
// engine's input thread owns the source and is its only reader; Cancel()
// may be called from any thread and makes every blocked or later Read()
// return at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xa {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Blocks until at least one byte, the end or a failure. Returns the
    // number of bytes read, 0 at the end of the data, -1 on failure or
    // after Cancel().
    virtual int64_t Read(uint8_t* buffer, size_t size) = 0;
    // Absolute seek; false when the source cannot seek.
    virtual bool Seek(int64_t offset) = 0;
    // Total size in bytes, or -1 when unknown.
    virtual int64_t Size() const = 0;
    // A live stream: no duration, seeks are no-ops.
    virtual bool IsLive() const = 0;
    virtual void Cancel() = 0;
    // A stream of parts with known lengths (a finished HLS list) that is
    // live to its decoder but seeks by time: its length in seconds, -1 for
    // any other source.
    virtual double Duration() const { return -1; }
    // Moves such a stream to the part holding `seconds`; the bytes read
    // next start a new stream there, at the time returned. Nothing for a
    // source that cannot.
    virtual std::optional<double> SeekTime(double /*seconds*/) { return std::nullopt; }
    // From any thread: a Read() blocked now, or the next one, returns -1 at
    // once, without ending the source; its next seek clears that. Lets a
    // reader on a thread of its own take up a seek between two reads.
    virtual void Interrupt() {}
    // The sound ran dry: a live source holds its bytes back until it has a
    // cushion again, and says so. From any thread; files ignore it.
    virtual void Rebuffer() {}
    // After a Read() that gave 0 or -1: a live source whose stream played
    // and then ended unasked connects again, at once and then with growing
    // pauses, and returns true once the next connection's bytes may be
    // read, as of a new stream; false when it never will (the server said
    // the stream is gone, Cancel()). Files have nothing to continue.
    virtual bool Continue() { return false; }
    // A second reader of the same data at a place of its own, for a look
    // through it beside the decoder's; null when the source has none.
    virtual std::unique_ptr<ByteSource> AnotherReader() const { return nullptr; }
};

// Reads until `size` bytes, the end of the data or a failure; returns the
// number of bytes read, and in *failed whether a read failed.
inline size_t ReadFully(ByteSource& source, uint8_t* buffer, size_t size, bool* failed = nullptr) {
    size_t got = 0;
    int64_t n = 1;
    while (got < size && (n = source.Read(buffer + got, size - got)) > 0) got += static_cast<size_t>(n);
    if (failed) *failed = n < 0;
    return got;
}

using Properties = std::vector<std::pair<std::string, std::string>>;

// Reports of a network source, called on the source's own thread.
class SourceListener {
public:
    virtual ~SourceListener() = default;
    virtual void OnProgress(int code) = 0;             // XA_PROGRESS_* codes
    virtual void OnProperties(const Properties&) = 0;  // the whole current set
    // XA_CONNECTION_* with the reason, for the user.
    virtual void OnConnection(int /*state*/, const std::string& /*reason*/) {}
};

}  // namespace xa
