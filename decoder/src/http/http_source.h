#pragma once
// The network input: an http:// or https:// radio stream read through
// libcurl on a thread of the source, with ICY metadata taken out of the
// audio bytes and reported as properties. An address that answers with a
// station list (PLS, M3U, XSPF) plays the first of its http(s) entries
// that plays, nested up to three lists deep; one that answers with an HLS
// playlist plays its segments one after the other (the best variant up to
// 1 Mbit/s of a master playlist; a live one reloaded as RFC 8216 says;
// segments encrypted with AES-128 decrypted with their key).
//
// Read() hands out audio bytes only. It returns 0 once the server closed
// the stream cleanly and everything buffered was read, and -1 on failure
// (bad address, refused or timed-out connection, HTTP status >= 400,
// more than five redirects, an answer that is not audio, a stalled, too
// slow or broken stream) or after Cancel(). After the end of a stream that
// played, Continue() connects again (see ByteSource); each failure is also
// reported with its reason (XA_CONNECTION_*).
// Bytes are handed out once half a second or so of a 128 kbps stream has
// come in, and after Rebuffer() (the sound ran dry) only once some 2 s
// have come in again.
//
// Progress codes, each at most once unless said otherwise: connecting;
// connected; request sent; prebuffered (the reader may take bytes);
// buffer full, once a further second or so of a 128 kbps stream has come
// in after that without the sound running dry, i.e. playback is
// established (again after each recovery); underflow and recovered (in
// pairs, one pair for each Rebuffer() that found the buffer short); end
// of stream (a clean close after audio).
//
// Properties, as the whole current set, once the response headers are in
// and again whenever a value changes, empty values left out, in this
// order: "Station" (icy-name), "Description" (icy-description), "Genre"
// (icy-genre), "Bitrate" (icy-br), "URL" (icy-url), "Title" (StreamTitle)
// and "Stream URL" (StreamUrl). A stream with none of them reports none.
#include <chrono>
#include <memory>
#include <string>

#include "engine/byte_source.h"

namespace xa {

struct HttpTimeouts {
    // A dead host must fail an open within seconds.
    std::chrono::milliseconds connect{5000};
    // No byte for this long while the buffer has room ends the stream; so
    // does less than a quarter of the stream's bit rate over 10 s.
    std::chrono::milliseconds stall{10000};
    // A reader that takes no byte of a stream without a length for this
    // long (the sound paused, the process stopped) would play the rest of
    // it that far behind the station for good: the stream is joined anew
    // instead, at live. A shorter gap is played on from where it was.
    std::chrono::milliseconds behind{5000};
};

std::unique_ptr<ByteSource> OpenHttpSource(const std::string& url, SourceListener* listener);
std::unique_ptr<ByteSource> OpenHttpSource(const std::string& url, SourceListener* listener,
                                           const HttpTimeouts& timeouts);

}  // namespace xa
