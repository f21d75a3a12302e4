// An embroidery font of 500 letters of three colour blocks of 100 stitches each,
// in memory: opening the ".zk3" file, which reads its header and table only
// (target < 5 ms), and one letter asked for right after, read from the file then
// (target < 1 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"
#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_Storage.h"
#include "Seamio/tests/MemoryFile.h"
#include "Seamio/tests/Qor3DesignTestSupport.h"

namespace {
// Builds an embroidery font in memory, saves it through the ".zk3" handler and times two steps on
// the saved bytes: opening the font, and the first ask for one letter. Library makes the bytes in
// its constructor, and each iteration then starts from a new file and a new font, so nothing read
// earlier can shorten the measured step. The font goes on using the file after the load, so it is
// released before the file.
constexpr unsigned short kLetters = 500;
constexpr int kStitches = 100;
constexpr unsigned short kFirstCode = 0x20;
// The font and its letters carry this same id.
const ifcSDFontUniqueVal kFontId(4, 3, 2, 1);

std::unique_ptr<ifcSDDesignCreate> letter(unsigned short code)
{
    qor3test::Bytes moves;
    for (int i = 0; i < kStitches; ++i) {
        moves.push_back(i % 2 ? 0x14 : 0xEC); // 2 mm left and right
        moves.push_back(0x03);                // on by 0.3 mm
    }
    auto design = qor3test::letterDesign(code, kFontId);
    // The three blocks share one list of moves and differ in origin, colour and name, so a letter
    // has 300 stitches and the font 150,000.
    qor3test::fillDesign(design.get(), {0, 0},
                         {{{0, 0}, moves, {200, 0, 0}, "Red"},
                          {{500, 0}, moves, {0, 200, 0}, "Green"},
                          {{1000, 0}, moves, {0, 0, 200}, "Blue"}});
    return design;
}

class Library {
public:
    Library()
    {
        if (InitializeSDLibrary() != 0) std::abort();
        storage = dynamic_cast<SDF_Storage*>(ifcSDFileManager::Instance());
        std::unique_ptr<ifcSDFontCreate> font(ifcSDEmbFontFactory::Instance()->Create());
        font->SetFontUniqueValue(kFontId);
        // The codes run from 0x20 to 0x20 + 499 = 0x213, which is more than one byte can hold.
        // Each letter is a temporary that is deleted once AddToFont has returned.
        for (unsigned short i = 0; i < kLetters; ++i)
            if (!font->AddToFont(letter(static_cast<unsigned short>(kFirstCode + i)).get())) std::abort();
        MemoryFile file;
        if (!storage->getExtensionHandlerSave(".zk3")->Save(&file, font.get())) std::abort();
        bytes = file.bytes();
    }
    ~Library() { TearDownSDLibrary(); }
    // The caller owns the returned font and must keep the file alive for as long as the font is
    // used.
    ifcSDFont* load(MemoryFile& file) const
    {
        ifcSDFont* font = nullptr;
        if (!storage->getExtensionHandlerLoad(".zk3")->Load(&file, font)) std::abort();
        return font;
    }

    SDF_Storage* storage = nullptr;
    std::vector<unsigned char> bytes;
};

// 0x20 + 250 = 0x11A, from the middle of the table.
const unsigned short kAskedFor = kFirstCode + kLetters / 2;

void OpenZk3FontOf500Letters(benchmark::State& state)
{
    Library library;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be freed while the clock is paused; a plain local would
        // be destroyed at the end of the body, after timing has resumed.
        auto file = std::make_unique<MemoryFile>(library.bytes);
        state.ResumeTiming();
        std::unique_ptr<ifcSDFont> font(library.load(*file));
        benchmark::DoNotOptimize(font.get());
        state.PauseTiming();
        font.reset();
        file.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the size of the whole file for each opening, not the part that was read, so the byte
    // rate shows how large a font is opened per second.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(library.bytes.size()));
}
BENCHMARK(OpenZk3FontOf500Letters)->Unit(benchmark::kMicrosecond);

void GetFontCharReadFromTheZk3File(benchmark::State& state)
{
    Library library;
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<MemoryFile>(library.bytes);
        std::unique_ptr<ifcSDFont> font(library.load(*file));
        // The clock starts after the load, so the opening is left out and the reading of one
        // letter remains.
        state.ResumeTiming();
        ifcSDDesign* d = nullptr;
        if (!font->GetFontChar(kAskedFor, d)) state.SkipWithError("no letter");
        state.PauseTiming();
        // The letter belongs to the caller, and its deletion is kept out of the measured time.
        delete d;
        font.reset();
        file.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetFontCharReadFromTheZk3File)->Unit(benchmark::kMicrosecond);
} // namespace
