#pragma once
// Video files made with the ffmpeg tool in a private temporary folder,
// each one on first use and removed when the test process ends.
#include <string>

namespace video_media {

// A moving test pattern (320 x 240, 25 pictures/s) with a 440 Hz tone, 3 s.
std::string Avi();    // mpeg4 with mp3 sound
std::string Wmv();    // wmv2 with wmav2 sound
std::string Mpeg1();  // MPEG-1 program stream
std::string Mpeg2();  // MPEG-2 program stream, named .mpeg
// 640 x 480 grey with red, lime, blue and yellow 64 x 48 corners, 2 s.
std::string Corners();
// The moving pattern without any sound, 2 s.
std::string Silent();
// Black with white pictures and a 1 kHz beep from 0.6, 1.6, 2.6 and 3.6 s
// on (picture times, so both start together), each 120 ms long; PCM sound,
// so no encoder delay shifts the beeps.
std::string Flashes();
// The same as an MPEG-1 program stream with MPEG audio, whose streams do
// not start at time 0.
std::string FlashesMpeg();
// A WAV file: sound, no picture.
std::string Wav();
// Bytes that are no video, named .avi.
std::string Garbage();
// The first kilobyte of Avi(): a video cut within its headers.
std::string Damaged();
// A folder named like a video.
std::string FolderNamedAvi();
// A name that does not exist.
std::string Missing();

}  // namespace video_media
