// Arbitrary bytes as a tagged file, the first byte choosing which format's
// name it has (TagLib tells formats by the name). Beyond not crashing, what
// is read must be valid text: no lone surrogates, no NULs.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "music_tags/tag_reader.h"

namespace {

const char* const kNames[] = {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.wv", "a.ape", "a.mpc", "a.wav"};

void CheckText(const QString& text) {
    if (text.contains(QChar(0))) abort();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) abort();
        if (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate())) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray name = kNames[data[0] % std::size(kNames)];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const TagReading reading = ReadTrackTagsOf(bytes, name);
    if (!reading.tags) {
        if (reading.error.isEmpty()) abort();
        return 0;
    }
    for (const QString* text : {&reading.tags->title, &reading.tags->artist, &reading.tags->album,
                                &reading.tags->albumArtist, &reading.tags->genre})
        CheckText(*text);
    if (reading.tags->lengthMs < 0) abort();
    return 0;
}
