/*
 * Builds the sample files for the video tests by running ffmpeg on synthetic sources, or by
 * writing bytes directly for the broken ones. One lazily created temporary folder holds them all,
 * and each function returns a path inside it. Encoded files go through a cache keyed by file name,
 * so ffmpeg runs once for each in a process. The broken files bypass that cache and are written
 * again on each call.
 */
#include "video_media.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "ffmpeg_media.h"

namespace video_media {
namespace {

using Words = std::vector<std::string>;

// Appends b after a, so shared inputs come first and the encoder options follow them. ffmpeg
// applies options to the next file named, which makes this order matter.
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Words kPattern = {"-f",       "lavfi",   "-i",  "testsrc=size=320x240:rate=25:duration=3",
                        "-f",       "lavfi",   "-i",  "sine=f=440:sample_rate=44100:duration=3",
                        "-pix_fmt", "yuv420p", "-ac", "2"};

// Cuts a video within its headers, before the first picture.
constexpr size_t kDamagedBytes = 1000;

// Owns the temporary directory and the record of what was made in it; the mutex guards that
// record, while the path stays fixed after construction.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvanel-video-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the path is only known after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

    // The file made by ffmpeg with these arguments, made once.
    std::string Make(const std::string& name, const Words& arguments) {
        // Held while ffmpeg runs, so a second caller waits for the finished file instead of seeing
        // half of it.
        std::lock_guard lock(mu_);
        const std::string file = path_ + "/" + name;
        // Only the name is compared: reusing a name with other arguments would return the first
        // file.
        if (made_.count(name)) return file;
        if (!test_media::Ffmpeg(arguments, file)) throw std::runtime_error("ffmpeg could not make " + name);
        // Recorded only after success, so a failed attempt is tried again on the next call.
        made_[name] = true;
        return file;
    }

private:
    std::string path_;
    std::mutex mu_;
    std::map<std::string, bool> made_;
};

Folder& Media() {
    static Folder folder;
    return folder;
}

}  // namespace

std::string Avi() {
    return Media().Make("pattern.avi",
                        kPattern + Words{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", "-b:a", "96k"});
}

std::string Wmv() {
    return Media().Make("pattern.wmv",
                        kPattern + Words{"-c:v", "wmv2", "-b:v", "500k", "-c:a", "wmav2", "-b:a", "64k", "-f", "asf"});
}

std::string Mpeg1() {
    return Media().Make("pattern1.mpeg", kPattern + Words{"-c:v", "mpeg1video", "-b:v", "800k", "-c:a", "mp2", "-b:a",
                                                          "128k", "-f", "mpeg"});
}

std::string Mpeg2() {
    // Both MPEG files end in .mpeg, so the container is named by -f and not left to the extension.
    return Media().Make("pattern2.mpeg", kPattern + Words{"-c:v", "mpeg2video", "-b:v", "800k", "-c:a", "mp2", "-b:a",
                                                          "128k", "-f", "vob"});
}

std::string Corners() {
    return Media().Make(
        "corners.avi",
        {"-f",
         "lavfi",
         "-i",
         "color=c=gray:size=640x480:rate=25:duration=2,"
         "drawbox=x=0:y=0:w=64:h=48:color=red:t=fill,drawbox=x=576:y=0:w=64:h=48:color=lime:t=fill,"
         "drawbox=x=0:y=432:w=64:h=48:color=blue:t=fill,drawbox=x=576:y=432:w=64:h=48:color=yellow:t=fill",
         "-f",
         "lavfi",
         "-i",
         "sine=f=440:sample_rate=44100:duration=2",
         "-pix_fmt",
         "yuv420p",
         "-ac",
         "2",
         "-c:v",
         "mpeg4",
         "-q:v",
         "2",
         "-c:a",
         "libmp3lame",
         "-b:a",
         "96k"});
}

std::string Silent() {
    return Media().Make("silent.avi", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-pix_fmt",
                                       "yuv420p", "-c:v", "mpeg4", "-q:v", "5"});
}

namespace {

const Words kFlashes = {"-f",
                        "lavfi",
                        "-i",
                        "color=c=black:size=320x240:rate=25:duration=4.2,"
                        "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='lt(mod(t+0.42,1),0.12)'",
                        "-f",
                        "lavfi",
                        "-i",
                        "aevalsrc='0.5*sin(2*PI*1000*t)*lt(mod(t+0.4,1),0.12)':s=44100:d=4.2",
                        "-pix_fmt",
                        "yuv420p",
                        "-ac",
                        "2"};

}  // namespace

std::string Flashes() {
    return Media().Make("flashes.avi", kFlashes + Words{"-c:v", "mpeg4", "-q:v", "2", "-c:a", "pcm_s16le"});
}

std::string FlashesMpeg() {
    return Media().Make("flashes.mpeg", kFlashes + Words{"-c:v", "mpeg1video", "-b:v", "800k", "-c:a", "mp2", "-b:a",
                                                         "192k", "-f", "mpeg"});
}

std::string Wav() {
    return Media().Make(
        "tone.wav", {"-f", "lavfi", "-i", "sine=f=440:sample_rate=44100:duration=1", "-ac", "2", "-c:a", "pcm_s16le"});
}

std::string Garbage() {
    const std::string file = Media().Path() + "/garbage.avi";
    std::ofstream out(file, std::ios::binary);
    // A fixed sequence (0, 138, ...), so each run tests the same bytes.
    for (int i = 0; i < 20000; ++i) out.put(static_cast<char>((i * 7919) % 251));
    return file;
}

std::string Damaged() {
    const std::string file = Media().Path() + "/damaged.avi";
    std::ifstream in(Avi(), std::ios::binary);
    std::string head(kDamagedBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Writes only what was read; the temporary stream closes at the end of this statement, before
    // the path is returned.
    std::ofstream(file, std::ios::binary).write(head.data(), in.gcount());
    return file;
}

std::string FolderNamedAvi() {
    const std::string folder = Media().Path() + "/folder.avi";
    // Succeeds too when the folder already exists, so repeated calls work.
    std::filesystem::create_directories(folder);
    return folder;
}

std::string Missing() { return Media().Path() + "/missing.avi"; }

}  // namespace video_media
