#pragma once
// Tones in each audio format, made by the ffmpeg tool, and telling which
// of them a capture of the decoder's output holds, moment by moment.
#include <QString>
#include <QStringList>
#include <vector>

#include "captured_sound.h"

struct AudioKind {
    const char* extension;  // as the file is named, letter case included
    QStringList codec;      // ffmpeg's output options for it
    // The title strip shows what the file holds per second on average:
    // lossless kinds, and Opus, whose streams state no nominal rate. The
    // others show the rate their streams state, the one asked of ffmpeg.
    bool averageRate;
};

// The kinds the player accepts, one of each.
const std::vector<AudioKind>& AudioKinds();
const AudioKind& KindNamed(const char* extension);

// A stereo sine tone at `frequency` Hz, at half of full scale.
bool MakeTone(const QString& path, const AudioKind& kind, int frequency, int rate, double seconds);

// Which of `candidates` sounds in each tenth of a second of the capture's
// left channel (0 for silence or none clearly above the others), with runs
// of the same tone shorter than three tenths dropped and then runs merged.
std::vector<int> TonesHeard(const CapturedSound& sound, const std::vector<int>& candidates);
