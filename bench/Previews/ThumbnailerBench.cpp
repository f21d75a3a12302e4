// The thumbnailer as a file manager runs it: one process per picture, from start to exit,
// on generated machine files of half a million and a million stitches.
#include "Fundamentals/FileSystem.h"
#include "Qh4/Drawing/tests/PinnedDesigns.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {

using QorTest::ZigzagDesign;

// Made before the benchmarks run and removed at exit (see Cleanup below).
const std::string& Folder()
{
    static const std::string* folder = [] {
        char name[] = "/tmp/qor-bench-thumbs-XXXXXX";
        const char* made = mkdtemp(name);
        return new std::string(made ? made : "");
    }();
    return *folder;
}

// The DST of that many stitches, written once a run.
std::string DesignFile(int stitches)
{
    static std::map<int, std::string> files;
    auto& path = files[stitches];
    if (path.empty() && !Folder().empty()) {
        path = Folder() + "/zigzag" + std::to_string(stitches) + ".dst";
        if (!StitchFormats::Save(Utf8PathToWide(path), {ZigzagDesign(stitches)}, nullptr).Succeeded())
            path.clear();
    }
    return path;
}

int Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The built program, or another build's for a comparison.
std::string Program()
{
    const char* other = std::getenv("QOR_THUMBNAILER_PROGRAM");
    return other && *other ? other : QOR_THUMBNAILER_PROGRAM;
}

void BM_ThumbnailerProcess256(benchmark::State& state)
{
    const std::string design = DesignFile(int(state.range(0)));
    if (design.empty()) {
        state.SkipWithError("the design could not be written");
        return;
    }
    const std::string out = Folder() + "/thumb.png";
    for (auto _ : state)
        if (Run({Program(), "-s", "256", design, out}) != 0) {
            state.SkipWithError("the thumbnailer failed");
            break;
        }
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThumbnailerProcess256)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Cleanup {
    ~Cleanup()
    {
        std::error_code ignored;
        if (!Folder().empty())
            std::filesystem::remove_all(Folder(), ignored);
    }
} cleanup;

} // namespace
