// Feeds every file of the folders named on the command line to the fuzz
// target once, for replaying committed corpora without libFuzzer. A crash
// or an abort in the target fails the run; the file being fed is printed
// first so that the failure names it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        std::filesystem::directory_iterator it(argv[i], error);
        if (error) {
            std::fprintf(stderr, "cannot read folder %s: %s\n", argv[i], error.message().c_str());
            return 2;
        }
        for (const auto& entry : it) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", entry.path().c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::fprintf(stderr, "replayed %zu inputs\n", count);
    // An empty corpus would make the replay prove nothing.
    return count > 0 ? 0 : 1;
}
