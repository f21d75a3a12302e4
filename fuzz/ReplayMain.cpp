// Feeds every file below the given folders (or the given files) through the fuzz
// entry point once, so the committed seeds run inside the ordinary test build. A
// folder that is missing or holds no file fails the run: libFuzzer would stop at
// once on an empty corpus and the target would never be fuzzed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void runFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv)
{
    size_t count = 0;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            size_t here = 0;
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) { runFile(e.path()); ++here; }
            if (here == 0) {
                std::fprintf(stderr, "%s holds no seed\n", argv[i]);
                status = 1;
            }
            count += here;
        } else if (std::filesystem::is_regular_file(p)) {
            runFile(p);
            ++count;
        } else {
            std::fprintf(stderr, "%s: no such seed folder\n", argv[i]);
            status = 1;
        }
    }
    // An empty input must be survivable too.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %zu inputs\n", count);
    return status;
}
