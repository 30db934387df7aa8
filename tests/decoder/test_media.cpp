/*
 * Hands out paths to test media, making each file when its name is first asked for and reusing it
 * afterwards. Path gets the shared temporary folder, looks for the file there and, if it is
 * absent, has Make build it, by running ffmpeg on a generated signal or by writing bytes directly.
 * Some media are derived from others, so Make calls back into Path. One static Store holds the
 * folder and deletes it at program exit.
 */
#include "test_media.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

#include "ffmpeg_media.h"

namespace xa_test {
namespace {

// An empty folder name means that none has been made yet, so the destructor has nothing to delete.
// mu guards the name.
struct Store {
    std::mutex mu;
    std::string folder;
    ~Store() {
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

void Run(const std::string& source, const std::vector<std::string>& options, const std::string& out) {
    if (!test_media::Generate(source, options, out)) throw std::runtime_error("ffmpeg could not make " + out);
}

// The same expression in each of CHANNELS channels.
std::string Each(int channels, const std::string& expression, int rate, double seconds) {
    return test_media::Expressions(std::vector<std::string>(size_t(channels), expression), rate, seconds);
}

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Make(const std::string& name, const std::string& path) {
    using test_media::SineOf;
    const std::string half = SineOf(0.5, 1000);
    if (name == "tone.mp3") {
        Run(Each(2, half, 44100, 5),
            {"-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3", "-metadata", "title=Test Title", "-metadata",
             "artist=Test Artist", "-metadata", "album=Test Album"},
            path);
    } else if (name == "vbr-unstated.mp3") {
        // A loud noise first, then a quiet tone: the first frame's bit rate
        // is far above the file's average.
        const auto channel = [](int n) {
            // random() yields 0 to 1, so 2*random-1 spans -1 to 1 and the noise peaks near 0.8.
            // The commas are escaped because a bare one would separate filters in ffmpeg's syntax.
            return "if(lt(t\\,1)\\,0.8*(2*random(" + std::to_string(n) + ")-1)\\," + test_media::SineOf(0.3, 440) + ")";
        };
        Run(test_media::Expressions({channel(0), channel(1)}, 44100, 23.4),
            {"-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0"}, path);
    } else if (name == "tone.wav") {
        Run(Each(2, half, 44100, 3), {"-c:a", "pcm_s16le"}, path);
    } else if (name == "short.wav") {
        Run(Each(2, SineOf(0.5, 440), 44100, 2), {"-c:a", "pcm_s16le"}, path);
    } else if (name == "bands.wav") {
        // The peaks add up to at most 0.3, so a fourfold boost of one band still stays below full
        // scale: 0.1 + 0.4 + 0.1 = 0.6.
        const std::string bands =
            SineOf(0.1, kBandCentreHz(3)) + "+" + SineOf(0.1, kBandCentreHz(8)) + "+" + SineOf(0.1, kBandCentreHz(20));
        Run(Each(2, bands, 44100, 3), {"-c:a", "pcm_s16le"}, path);
    } else if (name == "mono.wav") {
        Run(Each(1, half, 22050, 1), {"-c:a", "pcm_s16le"}, path);
    } else if (name == "truncated.mp3") {
        // This enters Path again while the same thread holds its mutex, which is why that mutex is
        // recursive.
        std::vector<char> bytes = ReadAll(TestMedia::Path("tone.mp3"));
        bytes.resize(bytes.size() / 2);
        WriteAll(path, bytes);
    } else if (name == "random.mp3") {
        std::mt19937 rng(12345);
        std::vector<char> bytes(64 * 1024);
        for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
        WriteAll(path, bytes);
    } else if (name == "nested.ffconcat") {
        // Called only for its effect: the script names tone.wav without a folder, so the file must
        // exist beside it.
        TestMedia::Path("tone.wav");
        const std::string list = "ffconcat version 1.0\nfile 'tone.wav'\n";
        WriteAll(path, std::vector<char>(list.begin(), list.end()));
    } else if (name == "empty.mp3") {
        WriteAll(path, {});
    } else if (name == "folder.mp3") {
        std::filesystem::create_directory(path);
    } else if (name == "huge.wav") {
        Run(Each(2, half, 44100, 1), {"-c:a", "pcm_s16le", "-bitexact"}, path);
        std::vector<char> bytes = ReadAll(path);
        // Both RIFF and data sizes say almost 4 GiB.
        for (size_t i = 0; i + 8 <= bytes.size(); ++i) {
            // The size is the four bytes after the tag. Setting each to 0xF0 gives 0xF0F0F0F0, or
            // 4042322160, in either byte order. Stopping at data leaves the samples behind it
            // unchanged.
            if (std::string(&bytes[i], 4) == "RIFF" || std::string(&bytes[i], 4) == "data") {
                for (int k = 4; k < 8; ++k) bytes[i + k] = static_cast<char>(0xF0);
                if (std::string(&bytes[i], 4) == "data") break;
            }
        }
        WriteAll(path, bytes);
    } else if (name.rfind("minus8-", 0) == 0) {
        // minus8-<entry>.wav: 1 s of a tone at -8 dBFS at the centre of
        // equalizer entry <entry>, both channels, 32-bit float.
        Run(Each(2, SineOf(0.398107, kBandCentreHz(std::stoi(name.substr(7)))), 44100, 1), {"-c:a", "pcm_f32le"}, path);
    } else if (name.rfind("channels-", 0) == 0) {
        // channels-<n>.wav: the same 1 kHz tone at 0.1 in each of n channels,
        // their positions unnamed.
        Run(Each(std::stoi(name.substr(9)), SineOf(0.1, 1000), 44100, 1), {"-c:a", "pcm_s16le"}, path);
    } else {
        throw std::invalid_argument("unknown test medium " + name);
    }
}

}  // namespace

std::string TestMedia::Folder() {
    Store& s = TheStore();
    std::lock_guard lock(s.mu);
    if (s.folder.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "xa-decoder-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string. The folder is stored
        // only on success, so after a failure the next call tries again.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        s.folder = tmpl;
    }
    return s.folder;
}

std::string TestMedia::Path(const std::string& name) {
    const std::string path = Folder() + "/" + name;
    static std::recursive_mutex make_mu;
    // Held across both the check and the making, so a second thread asking for the same name waits
    // for the finished file.
    std::lock_guard lock(make_mu);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) Make(name, path);
    return path;
}

}  // namespace xa_test
