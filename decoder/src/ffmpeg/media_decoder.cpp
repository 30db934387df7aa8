#include "ffmpeg/media_decoder.h"

#include <algorithm>
#include <cmath>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "ffmpeg/best_stream.h"
#include "ffmpeg/custom_io.h"
#include "ffmpeg/packet_feed.h"

namespace xa {
namespace {

// Audio demuxers that read one self-contained stream. Formats that open
// further files or addresses (playlists, concat, hls, image sequences) are
// left out, and the custom I/O refuses any nested open anyway.
constexpr char kFormatWhitelist[] =
    "mp3,wav,w64,flac,ogg,mov,aac,matroska,asf,avi,aiff,au,caf,ape,wv,tta,mpc,mpc8,ac3,eac3,"
    "dts,truehd,amr,voc,shn,tak,dsf,xwma,rm,mpeg";
// A network stream may also be MPEG-TS: the segments of an HLS station,
// read one after the other by the network source, make one such stream.
constexpr char kLiveFormatWhitelist[] =
    "mp3,wav,w64,flac,ogg,mov,aac,matroska,asf,avi,aiff,au,caf,ape,wv,tta,mpc,mpc8,ac3,eac3,"
    "dts,truehd,amr,voc,shn,tak,dsf,xwma,rm,mpeg,mpegts";

constexpr int kIoBufferSize = 32 * 1024;
constexpr int kLiveProbeBytes = 32 * 1024;
constexpr int64_t kLiveAnalyzeDuration = AV_TIME_BASE / 2;

void AppendTags(const AVDictionary* dict, Properties& tags) {
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
        bool known = false;
        for (const auto& [name, value] : tags) known = known || name == e->key;
        if (!known) tags.emplace_back(e->key, e->value);
    }
}

}  // namespace

MediaDecoder::MediaDecoder(ByteSource* source) : source_(source) {}

std::unique_ptr<MediaDecoder> MediaDecoder::Open(ByteSource* source) {
    // FFmpeg's notes on every odd frame are no news for a player; errors stay.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder(source));
    if (!decoder->Init()) return nullptr;
    return decoder;
}

bool MediaDecoder::Init() {
    info_.live = source_->IsLive();
    io_ = CustomIo::Create(source_, kIoBufferSize);
    if (!io_) return false;

    format_ = avformat_alloc_context();
    if (!format_) return false;
    if (info_.live) {
        // A station sends at playback speed once its burst is out: every
        // byte looked at before the first sound is waiting time. This is
        // enough for the frame sync of MP3 and AAC joined mid-frame. The
        // format probe has its own limit (a megabyte by default), which
        // held a joining listener for seconds.
        format_->format_probesize = kLiveProbeBytes;
        format_->probesize = kLiveProbeBytes;
        format_->max_analyze_duration = kLiveAnalyzeDuration;
    }
    stream_index_ = OpenBestStream(*io_, info_.live ? kLiveFormatWhitelist : kFormatWhitelist, AVMEDIA_TYPE_AUDIO,
                                   &format_, &codec_);
    if (stream_index_ < 0) return false;
    AVStream* stream = format_->streams[stream_index_];
    if (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0) return false;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return false;

    info_.sample_rate = codec_->sample_rate;
    info_.channels = codec_->ch_layout.nb_channels;
    // An input whose sound cannot reach the two speakers is refused as the
    // open fails, not played as silence. A decoder that names its sample
    // format only with its first frame is checked there.
    if (codec_->sample_fmt != AV_SAMPLE_FMT_NONE &&
        !BuildResampler(codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate))
        return false;
    const int64_t bit_rate = stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : format_->bit_rate;
    info_.bitrate_kbps = static_cast<int>(std::lround(static_cast<double>(std::max<int64_t>(bit_rate, 0)) / 1000.0));
    if (!info_.live && format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        info_.duration = static_cast<double>(format_->duration) / AV_TIME_BASE;
    AppendTags(format_->metadata, info_.tags);
    AppendTags(stream->metadata, info_.tags);
    return true;
}

MediaDecoder::~MediaDecoder() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    swr_free(&swr_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

bool MediaDecoder::Decode(std::vector<float>& out) {
    int errors = 0;
    for (;;) {
        int ret = avcodec_receive_frame(codec_, frame_);
        if (ret == 0) {
            const bool ok = Convert(out);
            av_frame_unref(frame_);
            if (ok) return true;
            if (++errors > kMaxConsecutiveErrors) return false;
            continue;
        }
        if (ret != AVERROR(EAGAIN)) return false;  // drained, or the decoder broke
        if (!FeedDecoder(format_, codec_, packet_, stream_index_, draining_, errors)) return false;
    }
}

bool MediaDecoder::BuildResampler(const AVChannelLayout& layout, int format, int rate) {
    swr_free(&swr_);
    const int channels = layout.nb_channels;
    AVChannelLayout in_layout{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in_layout, channels);
    else av_channel_layout_copy(&in_layout, &layout);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int ret = swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, info_.sample_rate, &in_layout,
                                  static_cast<AVSampleFormat>(format), rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    if (ret < 0) return false;
    if (channels == 1) {
        // Mono goes to both speakers at full level, not 3 dB down.
        const double matrix[2] = {1.0, 1.0};
        swr_set_matrix(swr_, matrix, 1);
    }
    // Channels of no known place (more than FFmpeg has a standard
    // arrangement for) cannot be mixed down: refused here.
    if (swr_init(swr_) < 0) {
        swr_free(&swr_);
        return false;
    }
    swr_rate_ = rate;
    swr_format_ = format;
    swr_channels_ = channels;
    return true;
}

int64_t MediaDecoder::FramesBeforeTarget() {
    if (skip_to_ < 0) return 0;
    const int64_t pts = frame_->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        skip_to_ = -1;
        return 0;
    }
    const AVStream* stream = format_->streams[stream_index_];
    const int64_t origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const int64_t first = av_rescale_q(pts - origin, stream->time_base, AVRational{1, info_.sample_rate});
    if (first + frame_->nb_samples <= skip_to_) return frame_->nb_samples;
    const int64_t before = std::max<int64_t>(0, skip_to_ - first);
    skip_to_ = -1;
    return before;
}

bool MediaDecoder::Convert(std::vector<float>& out) {
    const int channels = frame_->ch_layout.nb_channels;
    if (frame_->nb_samples <= 0 || channels <= 0 || frame_->sample_rate <= 0) return false;
    const int64_t dropped = FramesBeforeTarget();
    if (dropped >= frame_->nb_samples) return true;
    if (!swr_ || frame_->sample_rate != swr_rate_ || frame_->format != swr_format_ || channels != swr_channels_) {
        if (!BuildResampler(frame_->ch_layout, frame_->format, frame_->sample_rate)) return false;
    }
    const int capacity = swr_get_out_samples(swr_, frame_->nb_samples);
    if (capacity <= 0) return false;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(capacity) * 2);
    auto* dst = reinterpret_cast<uint8_t*>(out.data() + start);
    const int got =
        swr_convert(swr_, &dst, capacity, const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
    out.resize(start + static_cast<size_t>(std::max(got, 0)) * 2);
    const auto drop = static_cast<size_t>(std::min<int64_t>(dropped, std::max(got, 0)));
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(start),
              out.begin() + static_cast<std::ptrdiff_t>(start + drop * 2));
    return got >= 0;
}

bool MediaDecoder::Seek(double seconds) {
    if (info_.live || !(seconds >= 0)) return false;
    const AVStream* stream = format_->streams[stream_index_];
    const int64_t frame = std::llround(seconds * info_.sample_rate);
    const int64_t origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const int64_t ts = origin + av_rescale_q(frame, AVRational{1, info_.sample_rate}, stream->time_base);
    // At or before the sample, so that decoding on lands on it; a demuxer
    // that cannot promise that goes as near as it can.
    if (avformat_seek_file(format_, stream_index_, INT64_MIN, ts, ts, 0) < 0 &&
        avformat_seek_file(format_, stream_index_, INT64_MIN, ts, INT64_MAX, 0) < 0)
        return false;
    avcodec_flush_buffers(codec_);
    swr_free(&swr_);
    draining_ = false;
    skip_to_ = frame;
    return true;
}

}  // namespace xa
