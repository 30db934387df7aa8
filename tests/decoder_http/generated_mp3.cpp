/*
 * Encodes an 8 s tone with ffmpeg in a temporary folder and hands out the file's bytes. Each
 * variant sits in a function-local static, so the first call pays for the encoding and later ones
 * return the same vector. A failure is kept as well: the vector then stays empty for the rest of
 * the process.
 */
#include "generated_mp3.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ffmpeg_media.h"

namespace {

std::vector<uint8_t> MakeMp3(const std::vector<std::string>& tag_options, int rate = 44100) {
    std::string folder = (std::filesystem::temp_directory_path() / "http_mp3_XXXXXX").string();
    // mkdtemp writes the real name over the X's, so it needs the string's own buffer.
    if (!mkdtemp(folder.data())) return {};
    const std::string path = folder + "/tone.mp3";
    std::vector<std::string> options{"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"};
    options.insert(options.end(), tag_options.begin(), tag_options.end());
    options.insert(options.end(), {"-write_xing", "0", "-f", "mp3"});
    std::vector<uint8_t> bytes;
    if (test_media::Generate(test_media::Sine(440, rate, 8), options, path)) {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Reached after a failed encoding too, so no folder stays behind.
    std::filesystem::remove_all(folder);
    return bytes;
}

}  // namespace

const std::vector<uint8_t>& GeneratedMp3() {
    // Bare frames without a tag or an info frame, like a radio station's
    // stream, so that looping the bytes gives a seamless stream.
    static const std::vector<uint8_t> bytes = MakeMp3({"-id3v2_version", "0"});
    return bytes;
}

const std::vector<uint8_t>& GeneratedMp3At48k() {
    static const std::vector<uint8_t> bytes = MakeMp3({"-id3v2_version", "0"}, 48000);
    return bytes;
}

const std::vector<uint8_t>& TaggedMp3() {
    static const std::vector<uint8_t> bytes =
        MakeMp3({"-id3v2_version", "3", "-metadata", "artist=Tagged Artist", "-metadata", "title=File Title"});
    return bytes;
}
