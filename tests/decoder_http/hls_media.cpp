/*
 * Runs ffmpeg to cut a generated tone into an HLS list and its segments, then reads the results
 * into memory. Encryption takes one of two paths: with an IV given, ffmpeg encrypts as it writes;
 * without one, ffmpeg writes plain segments, which are sorted, encrypted one by one with openssl,
 * and announced by a key tag put into the list text. That second path relies on the sort, since a
 * segment's index gives its IV.
 */
#include "hls_media.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ffmpeg_media.h"

namespace hls_test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The bytes are read as unsigned, so 0x8f gives "8f"; a negative char would widen to ffffff8f and
// be cut to "ff".
std::string Hex(const std::string& bytes) {
    std::string hex;
    char digits[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

// The -start_number option, the search for the list's tag and the IVs must all agree on this
// number.
constexpr int kFirstSequence = 41;

}  // namespace

std::optional<HlsMedia> MakeHls(const std::string& folder, int seconds,
                                const std::optional<HlsEncryption>& encryption) {
    // Parts left by an earlier run would otherwise be picked up by the directory scan below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<std::string> options{"-ac",
                                     "2",
                                     "-c:a",
                                     "aac",
                                     "-b:a",
                                     "128k",
                                     "-f",
                                     "hls",
                                     "-hls_time",
                                     "2",
                                     "-hls_list_size",
                                     "0",
                                     "-hls_segment_filename",
                                     folder + "/part%d.ts"};
    const bool by_sequence = encryption && encryption->iv_hex.empty();
    if (by_sequence) options.insert(options.end(), {"-start_number", std::to_string(kFirstSequence)});
    if (encryption && !by_sequence) {
        // Both streams are temporaries, closed at the end of their statements, so the files are
        // complete before ffmpeg reads them.
        const std::string key_file = folder + "/made.key";
        std::ofstream(key_file, std::ios::binary) << encryption->key;
        std::ofstream(folder + "/key_info") << encryption->key_uri << "\n"
                                            << key_file << "\n"
                                            << encryption->iv_hex << "\n";
        options.insert(options.end(), {"-hls_key_info_file", folder + "/key_info"});
    }
    if (!test_media::Generate(test_media::Sine(660, 44100, seconds), options, folder + "/index.m3u8"))
        return std::nullopt;
    HlsMedia media{.list = ReadAll(folder + "/index.m3u8"), .segments = {}};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".ts")) media.segments.emplace_back(name, ReadAll(entry.path().string()));
    }
    // part2.ts before part10.ts
    std::sort(media.segments.begin(), media.segments.end(), [](const auto& a, const auto& b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    if (by_sequence) {
        const std::string sequence_tag = "#EXT-X-MEDIA-SEQUENCE:" + std::to_string(kFirstSequence) + "\n";
        const size_t at = media.list.find(sequence_tag);
        if (at == std::string::npos) return std::nullopt;
        // Placed ahead of the first segment, the tag covers all of them.
        media.list.insert(at + sequence_tag.size(), "#EXT-X-KEY:METHOD=AES-128,URI=\"" + encryption->key_uri + "\"\n");
        for (size_t i = 0; i < media.segments.size(); ++i) {
            const std::string plain = folder + "/" + media.segments[i].first;
            char iv[33];
            // Segment 0 gets 41, which is thirty zeros and "29"; segment 1 ends in "2a".
            std::snprintf(iv, sizeof iv, "%032x", kFirstSequence + static_cast<int>(i));
            if (!test_media::RunTool({"openssl", "enc", "-aes-128-cbc", "-K", Hex(encryption->key), "-iv", iv, "-in",
                                      plain, "-out", plain + ".aes"}))
                return std::nullopt;
            // Only the bytes are replaced: the name stays the one the list refers to.
            media.segments[i].second = ReadAll(plain + ".aes");
        }
    }
    return media;
}

}  // namespace hls_test
