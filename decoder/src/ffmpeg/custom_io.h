#pragma once
// FFmpeg reading only through a ByteSource: an AVIOContext whose reads and
// seeks go to the source, and demuxers opened on it that take only the
// formats they are given, no protocol and no nested open. All inline, so
// that whatever compiles the media code needs no further source file.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

#include "engine/byte_source.h"

namespace xa {

class CustomIo {
public:
    // The source must outlive the context. Null when out of memory.
    static std::unique_ptr<CustomIo> Create(ByteSource* source, int buffer_size) {
        std::unique_ptr<CustomIo> io(new CustomIo(source));
        auto* buffer = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(buffer_size)));
        if (!buffer) return nullptr;
        io->io_ = avio_alloc_context(buffer, buffer_size, 0, io.get(), &ReadPacket, nullptr, &SeekBytes);
        if (!io->io_) {
            av_free(buffer);
            return nullptr;
        }
        io->io_->seekable = source->IsLive() ? 0 : AVIO_SEEKABLE_NORMAL;
        return io;
    }

    ~CustomIo() {
        // FFmpeg may have swapped the buffer for one of its own.
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    CustomIo(const CustomIo&) = delete;
    CustomIo& operator=(const CustomIo&) = delete;

    // Opens a demuxer on this context. format_whitelist: FFmpeg's comma
    // separated format names. *format is a context allocated by the caller
    // (for its probing settings) or null; on failure FFmpeg frees it and sets
    // it to null. Returns 0 or FFmpeg's error code. The demuxer must be
    // closed before this context goes.
    int OpenInput(AVFormatContext** format, const char* format_whitelist) {
        if (!*format && !(*format = avformat_alloc_context())) return AVERROR(ENOMEM);
        (*format)->pb = io_;
        (*format)->flags |= AVFMT_FLAG_CUSTOM_IO;
        (*format)->io_open = &RefuseNestedOpen;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", format_whitelist, 0);
        av_dict_set(&options, "protocol_whitelist", "none", 0);
        // No name: every byte comes through io_, never from an address.
        const int ret = avformat_open_input(format, "", nullptr, &options);
        av_dict_free(&options);
        return ret;
    }

private:
    explicit CustomIo(ByteSource* source) : source_(source) {}

    static int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
        return AVERROR(EPERM);
    }

    static int ReadPacket(void* opaque, uint8_t* buffer, int size) {
        auto* self = static_cast<CustomIo*>(opaque);
        const int64_t n = self->source_->Read(buffer, static_cast<size_t>(size));
        if (n > 0) {
            self->byte_pos_ += n;
            return static_cast<int>(n);
        }
        return n == 0 ? AVERROR_EOF : AVERROR(EIO);
    }

    static int64_t SeekBytes(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<CustomIo*>(opaque);
        const int64_t size = self->source_->Size();
        if (whence & AVSEEK_SIZE) return size >= 0 ? size : AVERROR(ENOSYS);
        if (self->source_->IsLive()) return AVERROR(ESPIPE);
        int64_t target;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = self->byte_pos_ + offset; break;
        case SEEK_END:
            if (size < 0) return AVERROR(ENOSYS);
            target = size + offset;
            break;
        default: return AVERROR(EINVAL);
        }
        if (!self->source_->Seek(target)) return AVERROR(EIO);
        self->byte_pos_ = target;
        return target;
    }

    ByteSource* const source_;
    int64_t byte_pos_ = 0;
    AVIOContext* io_ = nullptr;
};

}  // namespace xa
