// A sewing font of 200 characters of 100 stitches each, in memory: one character
// asked for right after the font was loaded, so it is read from the file then
// (target < 0.5 ms), and one asked for again, handed out as a copy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDSewFontFactory.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_Storage.h"
#include "Seamio/tests/MemoryFile.h"
#include "Seamio/tests/StitchDataTestSupport.h"

namespace {
// Builds a font in memory, saves it through the ".sfx" handler and times GetFontChar on fonts
// loaded back from the saved bytes. Library does this set-up in its constructor and keeps the
// bytes and the storage pointer for the benchmark that owns it. One benchmark loads a new font in
// each iteration, so that every ask is a first one; the other loads once and asks once before the
// clock runs. The file has to outlive the font, which still reads from it after the load.
constexpr unsigned short kCharacters = 200;
constexpr int kStitches = 100;
constexpr unsigned short kFirstCode = 0x20;

// The bytes go in pairs, sideways move and feed. 0x10 is +16 and 0xF0 is -16 as a signed byte, so
// at 100 um per unit the 100 stitches end at the needle position they began at, 50 mm further on.
ifcSDPattern* character(unsigned short code)
{
    std::vector<unsigned char> stitches;
    for (int i = 0; i < kStitches; ++i) {
        stitches.push_back(i % 2 ? 0xF0 : 0x10); // needle left and right by 1.6 mm
        stitches.push_back(0x05);                // feed 0.5 mm
    }
    ifcSDPatternCreate* p = ifcSDFontCharacterPatternFactory::Instance()->Create();
    p->GetFontCharacterPatternCreateIfc()->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, stitches, 100, 100, 0));
    SD_FONT_CHARACTER_PARAMETERS parameters;
    parameters.uniqueFontId = ifcSDFontUniqueVal(4, 3, 2, 1);
    parameters.unicode = code;
    p->GetFontCharacterPatternCreateIfc()->SetFontCharParameters(parameters);
    return p;
}

class Library {
public:
    Library()
    {
        if (InitializeSDLibrary() != 0) std::abort();
        storage = dynamic_cast<SDF_Storage*>(ifcSDFileManager::Instance());
        std::unique_ptr<ifcSDFontCreate> font(ifcSDSewFontFactory::Instance()->Create());
        // The codes run from 0x20 to 0x20 + 199 = 0xE7 without a gap, so kAskedFor is sure to be
        // among them.
        for (unsigned short i = 0; i < kCharacters; ++i)
            if (!font->AddToFont(character(static_cast<unsigned short>(kFirstCode + i)))) std::abort();
        MemoryFile file;
        if (!storage->getExtensionHandlerSave(".sfx")->Save(&file, font.get())) std::abort();
        bytes = file.bytes();
    }
    // The benchmarks declare their Library first, so their fonts and files are destroyed before
    // the library is torn down.
    ~Library() { TearDownSDLibrary(); }
    ifcSDFont* load(MemoryFile& file) const
    {
        ifcSDFont* font = nullptr;
        if (!storage->getExtensionHandlerLoad(".sfx")->Load(&file, font)) std::abort();
        return font;
    }

    SDF_Storage* storage = nullptr;
    std::vector<unsigned char> bytes;
};

// 0x20 + 100 = 0x84, from the middle of the font.
const unsigned short kAskedFor = kFirstCode + kCharacters / 2;

void GetFontCharReadFromTheFile(benchmark::State& state)
{
    Library library;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryFile file(library.bytes);
        std::unique_ptr<ifcSDFont> font(library.load(file));
        state.ResumeTiming();
        ifcSDPattern* p = nullptr;
        if (!font->GetFontChar(kAskedFor, p)) state.SkipWithError("no character");
        // Deleting the pattern and the font is not part of the measured ask. The clock has to run
        // again by the end of the body, since the next iteration starts by pausing it.
        state.PauseTiming();
        delete p;
        font.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetFontCharReadFromTheFile)->Unit(benchmark::kMicrosecond);

void GetFontCharHeld(benchmark::State& state)
{
    Library library;
    MemoryFile file(library.bytes);
    std::unique_ptr<ifcSDFont> font(library.load(file));
    ifcSDPattern* first = nullptr;
    if (!font->GetFontChar(kAskedFor, first)) std::abort();
    delete first;
    for (auto _ : state) {
        ifcSDPattern* p = nullptr;
        // SkipWithError does not leave the loop body, so the delete below runs after a failed ask
        // too; p starts as null for that case.
        if (!font->GetFontChar(kAskedFor, p)) state.SkipWithError("no character");
        delete p;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetFontCharHeld)->Unit(benchmark::kMicrosecond);
} // namespace
