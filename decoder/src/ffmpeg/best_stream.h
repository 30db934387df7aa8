#pragma once
// The opening that the audio and the video decoders share: the demuxer on
// the custom I/O, its streams probed, the best stream of one kind chosen
// and its decoder opened, and every other stream left unread. Inline, like
// custom_io.h, so that whatever compiles the media code needs no further
// source file.
#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "ffmpeg/custom_io.h"

namespace xa {

// *format: a context allocated by the caller (for its probing settings) or
// null. Returns the chosen stream's index with *format and *codec open, or
// FFmpeg's error code; whatever was made by then is left in *format and
// *codec for the caller to free.
inline int OpenBestStream(CustomIo& io, const char* format_whitelist, AVMediaType type, AVFormatContext** format,
                          AVCodecContext** codec) {
    int ret = io.OpenInput(format, format_whitelist);
    if (ret < 0) return ret;
    if ((ret = avformat_find_stream_info(*format, nullptr)) < 0) return ret;
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(*format, type, -1, -1, &decoder, 0);
    if (index < 0) return index;
    if (!decoder) return AVERROR_DECODER_NOT_FOUND;
    *codec = avcodec_alloc_context3(decoder);
    if (!*codec) return AVERROR(ENOMEM);
    if ((ret = avcodec_parameters_to_context(*codec, (*format)->streams[index]->codecpar)) < 0) return ret;
    if ((ret = avcodec_open2(*codec, decoder, nullptr)) < 0) return ret;
    // The demuxer skips every other stream without reading it out.
    for (unsigned i = 0; i < (*format)->nb_streams; ++i)
        if (static_cast<int>(i) != index) (*format)->streams[i]->discard = AVDISCARD_ALL;
    return index;
}

}  // namespace xa
