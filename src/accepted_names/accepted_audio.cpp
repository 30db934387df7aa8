#include "accepted_audio.h"

#include <QStringList>
#include <array>

namespace {

struct AudioFormat {
    const char* title;
    std::array<const char*, 2> extensions;  // unused slots are null
};

// What the decoder plays: libmpg123 takes MPEG audio, its own reader plain
// WAV, FFmpeg the rest (its demuxers mp3, flac, ogg, mov, aac, asf, aiff).
constexpr AudioFormat kFormats[] = {
    {"MP3", {"mp3", nullptr}},      {"WAV", {"wav", nullptr}},   {"FLAC", {"flac", nullptr}},
    {"Ogg Vorbis", {"ogg", "oga"}}, {"Opus", {"opus", nullptr}}, {"AAC", {"m4a", "aac"}},
    {"WMA", {"wma", nullptr}},      {"MP2", {"mp2", nullptr}},   {"AIFF", {"aiff", "aif"}},
};

}  // namespace

bool IsAcceptedAudioName(const QByteArray& name) {
    if (name.startsWith('#')) return false;
    const qsizetype slash = name.lastIndexOf('/');
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= slash) return false;
    const QByteArray ext = name.mid(dot + 1).toLower();
    for (const AudioFormat& f : kFormats)
        for (const char* e : f.extensions)
            if (e && ext == e) return true;
    return false;
}

QString AudioFilesFilter() {
    QStringList all, choices;
    for (const AudioFormat& f : kFormats) {
        QStringList patterns;
        for (const char* e : f.extensions)
            if (e) patterns << QString("*.%1").arg(e);
        all << patterns;
        choices << QString("%1|%2").arg(f.title, patterns.join(';'));
    }
    // A cue sheet gives the tracks of the file it names.
    all << "*.cue";
    choices << "Cue sheet|*.cue";
    return QString("All Valid Files |%1|%2").arg(all.join(';'), choices.join('|'));
}

QString SkippedNamesText(int skipped) {
    if (skipped <= 0) return {};
    if (skipped == 1) return "1 name skipped: not an audio file";
    return QString("%1 names skipped: not audio files").arg(skipped);
}
