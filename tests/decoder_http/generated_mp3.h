#pragma once
// MP3 bytes made with the ffmpeg command-line tool during the test run.
#include <cstdint>
#include <vector>

// An 8 s stereo 44.1 kHz 128 kbps tone (about 128 KB); the same bytes for
// every call within one test process. Empty if ffmpeg failed.
const std::vector<uint8_t>& GeneratedMp3();
// The same tone at 48 kHz.
const std::vector<uint8_t>& GeneratedMp3At48k();
// The same tone behind an ID3v2 tag, as ffmpeg's stream output begins:
// artist "Tagged Artist", title "File Title" and ffmpeg's "encoder".
const std::vector<uint8_t>& TaggedMp3();
