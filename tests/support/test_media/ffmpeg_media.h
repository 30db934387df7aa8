#pragma once
// Media files made during a test run with the ffmpeg tool, from its lavfi
// sources or from files made before.
#include <string>
#include <vector>

namespace test_media {

// Runs the tool WORDS[0] with the rest as its arguments to its end: true
// when it exited with 0. It is killed after a minute, so a test never hangs
// on it.
bool RunTool(std::vector<std::string> words);

// Runs ffmpeg quietly with ARGUMENTS, overwriting OUT: true when ffmpeg
// exited with 0 and OUT exists. ffmpeg is killed after a minute, so a test
// never hangs on it.
bool Ffmpeg(const std::vector<std::string>& arguments, const std::string& out);

// OUT made from the lavfi source SOURCE with the output OPTIONS (codec,
// channels, container, tags).
bool Generate(const std::string& source, const std::vector<std::string>& options, const std::string& out);

// The lavfi source of a mono sine of FREQUENCY Hz at 1/8 of full scale.
std::string Sine(double frequency, int rate, double seconds);

// The lavfi source of one expression of t for each channel.
std::string Expressions(const std::vector<std::string>& channels, int rate, double seconds);

// AMPLITUDE*sin(2*PI*FREQUENCY*t) as an expression of t, or AHEAD seconds
// further on, so that a second file continues the sine of the first.
std::string SineOf(double amplitude, double frequency, double ahead = 0);

// A number as ffmpeg reads it back exactly.
std::string Number(double value);

}  // namespace test_media
