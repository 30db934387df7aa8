#pragma once
// Media files for the decoder tests, made with the ffmpeg tool in a fresh
// temporary folder on first use and removed when the test program ends.
#include <string>

namespace xa_test {

// The frequencies of the multi-tone file: centres of equalizer bands 3, 8
// and 20 at 44.1 kHz (band k spans k*fs/64 .. (k+1)*fs/64).
constexpr double kBandCentreHz(int band) { return (band + 0.5) * 44100.0 / 64.0; }

class TestMedia {
public:
    // Known names:
    //   tone.mp3       5 s, 1 kHz at half scale, 44.1 kHz stereo, 128 kbps, ID3 tags
    //   tone.wav       3 s, 1 kHz at half scale, 44.1 kHz stereo, 16 bit
    //   short.wav      2 s, 440 Hz, for real-time playback on the dummy device
    //   bands.wav      3 s, tones at the centres of bands 3, 8 and 20, 0.1 each
    //   mono.wav       1 s, 1 kHz at half scale, 22.05 kHz mono
    //   truncated.mp3  the first half of tone.mp3
    //   vbr-unstated.mp3  23.4 s of variable bit rate without an info frame:
    //                  1 s of loud noise, then a quiet 440 Hz tone
    //   random.mp3     64 KiB of random bytes
    //   nested.ffconcat  a concat script naming tone.wav beside it
    //   empty.mp3      0 bytes
    //   folder.mp3     a directory
    //   huge.wav       1 s of audio under a header claiming 4 GiB
    //   minus8-<k>.wav 1 s, a tone at -8 dBFS at the centre of equalizer
    //                  entry k, stereo, 32-bit float
    //   channels-<n>.wav  1 s, 1 kHz at 0.1 in each of n channels of no
    //                  named position, 16 bit
    static std::string Path(const std::string& name);
    static std::string Folder();
};

}  // namespace xa_test
