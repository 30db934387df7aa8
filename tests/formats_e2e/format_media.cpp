/*
 * Makes test tones through ffmpeg and finds them again in captured sound. The table of kinds
 * supplies the encoder options that MakeTone passes on, while TonesHeard judges the capture window
 * by window and then boils the windows down to a sequence of tones.
 */
#include "format_media.h"

#include <QFile>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ffmpeg_media.h"

// A kind with averageRate false needs "-b:a" followed by a number and one suffix letter, since the
// playing test reads its expected rate from there: "128k" gives 128.
const std::vector<AudioKind>& AudioKinds() {
    static const std::vector<AudioKind> kinds{
        {"mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, false},
        {"wav", {"-c:a", "pcm_s16le"}, true},
        {"flac", {"-c:a", "flac"}, true},
        {"ogg", {"-c:a", "libvorbis", "-b:a", "128k"}, false},
        {"oga", {"-c:a", "libvorbis", "-b:a", "128k", "-f", "ogg"}, false},
        {"opus", {"-c:a", "libopus", "-b:a", "96k"}, true},
        {"m4a", {"-c:a", "aac", "-b:a", "128k"}, false},
        {"aac", {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}, false},
        {"wma", {"-c:a", "wmav2", "-b:a", "128k", "-f", "asf"}, false},
        {"mp2", {"-c:a", "mp2", "-b:a", "192k"}, false},
        {"aiff", {"-c:a", "pcm_s16be", "-f", "aiff"}, true},
        {"aif", {"-c:a", "pcm_s16be", "-f", "aiff"}, true},
    };
    return kinds;
}

// The match is exact, letter case included, and an unknown extension throws. The reference stays
// valid because the table is static.
const AudioKind& KindNamed(const char* extension) {
    for (const AudioKind& k : AudioKinds())
        if (std::strcmp(k.extension, extension) == 0) return k;
    throw std::invalid_argument(extension);
}

bool MakeTone(const QString& path, const AudioKind& kind, int frequency, int rate, double seconds) {
    const std::string tone = test_media::SineOf(0.5, frequency);
    std::vector<std::string> codec;
    for (const QString& word : kind.codec) codec.push_back(word.toStdString());
    return test_media::Generate(test_media::Expressions({tone, tone}, rate, seconds), codec,
                                QFile::encodeName(path).toStdString());
}

std::vector<int> TonesHeard(const CapturedSound& sound, const std::vector<int>& candidates) {
    // A tenth of a second: 4800 samples at 48000 Hz. A rate below 10, as in an empty capture,
    // gives 0, and the loop's first condition then keeps it from running without end.
    const size_t window = size_t(sound.rate / 10);
    std::vector<int> moments;
    for (size_t from = 0; window > 0 && from + window <= sound.left.size(); from += window) {
        int best = 0;
        double bestPower = 0, secondPower = 0;
        if (Rms(sound.left, from, window) > 0.05) {
            for (int f : candidates) {
                const double p = BandPower(sound.left, from, window, sound.rate, f - 20, f + 20);
                if (p > bestPower) {
                    secondPower = bestPower;
                    bestPower = p;
                    best = f;
                } else if (p > secondPower) {
                    secondPower = p;
                }
            }
            // A switch from one tone to the next inside the window sounds both.
            if (bestPower < 10 * secondPower) best = 0;
        }
        moments.push_back(best);
    }
    std::vector<int> runs;
    for (size_t i = 0; i < moments.size();) {
        size_t j = i;
        while (j < moments.size() && moments[j] == moments[i]) ++j;
        // Zeros and short runs are passed over before comparing with the last kept tone, so
        // windows of 500 500 500 0 500 500 500 give a single 500.
        if (moments[i] != 0 && j - i >= 3 && (runs.empty() || runs.back() != moments[i])) runs.push_back(moments[i]);
        i = j;
    }
    return runs;
}
