#pragma once
// The demuxer-to-decoder step that the audio and the video decoders both
// take when their decoder asks for more: the next packet of their stream, or
// the flush once the demuxer has nothing more. Inline, like custom_io.h, so
// that whatever compiles the media code needs no further source file.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace xa {

// A run of packets or frames that all fail is no stream: give up then.
constexpr int kMaxConsecutiveErrors = 500;

// False once nothing more can be fed: the flush went out before, or too many
// packets in a row were refused (`errors` counts across one decode call).
inline bool FeedDecoder(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream_index,
                        bool& draining, int& errors) {
    if (draining) return false;
    if (av_read_frame(format, packet) < 0) {
        draining = true;
        avcodec_send_packet(codec, nullptr);
        return true;
    }
    bool fed = true;
    // A damaged packet is skipped; the stream may go on after it.
    if (packet->stream_index == stream_index && avcodec_send_packet(codec, packet) < 0 &&
        ++errors > kMaxConsecutiveErrors)
        fed = false;
    av_packet_unref(packet);
    return fed;
}

}  // namespace xa
