// Designs go between the engine's VP3 reader and writer and the stitch-pattern
// library's ".vp3" handlers in both directions with the same stitches and threads.
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/tests/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Vp3Lib;

namespace {
using Bytes = std::vector<std::uint8_t>;

// A block as both sides see it: the absolute stitch points in micrometres and the thread.
struct Block {
    std::vector<PointI> points;
    // Red sits in the low byte, so pure red is 0x0000FF and pure blue 0xFF0000, the order the
    // engine's colours use.
    std::uint32_t rgb = 0;
    std::string code, name, manufacturer;
};

// The library is started before and torn down after each test. Designs, iterators and files are
// locals of the test body, so they are destroyed before TearDown takes the library away.
class Vp3LibraryRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitializeSDLibrary(), 0); }
    void TearDown() override { TearDownSDLibrary(); }
};

// The library's blocks: its design position plus each block's offset and moves.
std::vector<Block> libraryBlocks(ifcSDDesign* design)
{
    std::vector<Block> out;
    // The caller owns the iterator. It is put on a design first and on a block second, because a
    // block's place is found only together with the design that owns it.
    std::unique_ptr<ifcSDEmbroideryIterator> it(design->CreateEmbroideryIterator(SD_ITERATOR_MODE_DEEP));
    it->FirstDesign(SD_DIRECTION_FORWARD);
    for (it->FirstColourBlock(SD_DIRECTION_FORWARD); !it->IsDoneColourBlock(SD_DIRECTION_FORWARD);
         it->NextColourBlock(SD_DIRECTION_FORWARD)) {
        ifcSDColourBlock* block = it->GetCurrentColourBlock();
        ifcSDDesign* owner = it->GetCurrentDesign();
        Block b;
        // The needle starts at the design position plus the block offset, and each move adds to
        // it. For the first block of libraryDesign that is (1500 + 100, -700 + 200) = (1600,
        // -500); its move of 10, 20 at 100 micrometres a step then gives the first point, (2600,
        // 1500).
        PointI at{owner->GetSettings().Position.x + block->GetOffset().x, owner->GetSettings().Position.y + block->GetOffset().y};
        const SD_STITCH_DATA d = block->GetStitchdata(SD_STITCH_DATA_COMMON);
        // Testing i + 1 keeps each pair inside the data for an empty or odd size. The bytes are
        // taken as plain signed steps, so 0xFD is -3. The escape byte 0x80 is not decoded, so
        // designs compared here must keep their moves within 127 steps.
        for (unsigned i = 0; i + 1 < d.size; i += 2) {
            at.x += static_cast<signed char>(d.data[i]) * d.resolutionX;
            at.y += static_cast<signed char>(d.data[i + 1]) * d.resolutionY;
            b.points.push_back(at);
        }
        ifcSDThread* thread = block->GetThread();
        RGB_T rgb;
        thread->GetThreadColour(0)->GetColour(rgb);
        b.rgb = rgb.red | (rgb.green << 8) | (rgb.blue << 16);
        OMString text;
        thread->GetSerialNr(text);
        b.code = text.GetBuffer();
        thread->GetNickname(text);
        b.name = text.GetBuffer();
        thread->GetManufacturer(text);
        b.manufacturer = text.GetBuffer();
        out.push_back(b);
    }
    return out;
}

// The engine's blocks, split at its colour changes: its stitches are tenths of a
// millimetre with y pointing the other way.
std::vector<Block> engineBlocks(const IDesign& design)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(design, stitches);
    std::vector<Block> out;
    unsigned colour = 0;
    for (const CAbsStitch& s : stitches) {
        // A colour change opens a block and takes the next thread but adds no point, just as
        // libraryBlocks leaves a block's start out of its points. A stitch met before any colour
        // change also opens a block and is kept as its first point.
        if (s.command == 2 || out.empty()) {
            Block b;
            const ColourData& c = design.GetColour(colour++);
            b.rgb = c.colours[0];
            b.code = c.code;
            b.name = c.name;
            b.manufacturer = c.manufacturer;
            out.push_back(b);
            if (s.command == 2) continue;
        }
        // Tenths of a millimetre become micrometres and y changes sign: (60, -30) becomes (6000,
        // 3000).
        out.back().points.push_back(PointI{s.position.x * 100, -s.position.y * 100});
    }
    return out;
}

// Builds two blocks whose points can be worked out by hand. The first runs (2600, 1500), (3100,
// 2000), (3400, 1700); the second starts at (1100, -400) and runs (1200, -200), (200, 200). Each
// value is a multiple of 100 micrometres, so the engine's whole tenths of a millimetre hold it
// without rounding. The container version only labels the data; the move bytes are the same for
// each version.
std::unique_ptr<ifcSDDesignCreate> libraryDesign(unsigned char containerVersion = 0)
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDNormalDesignFactory::Instance()->Create());
    SD_DESIGN_SETTING s = design->GetSettings();
    s.Position = Coordinate_T<int>(1500, -700);
    design->SetSetUp(s, AffineTransform());
    const struct {
        Coordinate_T<int> offset;
        Bytes moves;
        RGB_T rgb;
        const char* code;
        const char* name;
    } blocks[] = {{{100, 200}, {10, 20, 5, 5, 3, 0xFD}, {255, 0, 0}, "1801", "Red"},
                  {{-400, 300}, {1, 2, 0xF6, 4}, {0, 0, 255}, "1802", "Blue"}};
    ifcSDNormalDesignCreate* normal = design->GetNormalDesignCreateIfc();
    for (const auto& b : blocks) {
        auto* block = dynamic_cast<ifcSDColourBlockCreate*>(normal->CreateColourBlock());
        std::unique_ptr<ifcSDThread> thread(ifcSDThreadFactory::Instance()->Create());
        // Clearing first makes colour 0 the one added here, whatever a new thread starts with.
        thread->DeleteAllThreadColours();
        thread->AddThreadColour();
        thread->GetThreadColour(0)->SetColour(b.rgb);
        thread->SetSerialNr(b.code);
        thread->SetNickname(b.name);
        thread->SetManufacturer("Maker");
        block->SetThread(thread.get());
        SD_STITCH_DATA d;
        d.containerType = SD_STITCH_DATA_DESIGN;
        d.version = containerVersion;
        d.resolutionX = d.resolutionY = 100;
        d.size = static_cast<unsigned>(b.moves.size());
        d.data = new unsigned char[d.size];
        std::memcpy(d.data, b.moves.data(), d.size);
        block->AddStitchData(d, SD_STITCH_DATA_COMMON);
        block->SetOffset(b.offset);
        normal->AddColourBlock(block);
    }
    return design;
}
} // namespace

// The design is saved to memory by the library, read by the engine and compared in micrometres.
// The expected blocks are taken from the library's own design, not from a table, so a change to
// its data needs no change here.
TEST_F(Vp3LibraryRoundTrip, AFileTheLibraryWroteReadsInTheEngineWithTheSameStitchesAndThreads)
{
    // The library writes its blocks' stitch data in the container version they hold.
    for (const unsigned char version : {0, 1}) {
    SCOPED_TRACE(int(version));
    // A new design, file and engine design for each version keep the stitches of one round out of
    // the next.
    auto design = libraryDesign(version);
    MemoryFile file;
    ASSERT_EQ(ifcSDFileManager::Instance()->SaveDesign(&file, ".vp3", design.get()), 0);
    const Bytes bytes = file.bytes();

    CSimpleDesign engine;
    CVP3ReadWrite reader;
    ASSERT_EQ(reader.ReadFromMemory(CDesignHolder(static_cast<IDesign&>(engine)), bytes.data(), bytes.size(), PointI{0, 0}, false),
              Vp3Ok);
    const auto expected = libraryBlocks(design.get());
    const auto got = engineBlocks(engine);
    // The loop indexes both lists with the same k, so unequal sizes must end the test here.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].rgb, expected[k].rgb) << k;
        EXPECT_EQ(got[k].code, expected[k].code) << k;
        EXPECT_EQ(got[k].name, expected[k].name) << k;
        EXPECT_EQ(got[k].manufacturer, expected[k].manufacturer) << k;
        ASSERT_EQ(got[k].points.size(), expected[k].points.size()) << k;
        for (std::size_t i = 0; i < got[k].points.size(); ++i) EXPECT_EQ(got[k].points[i], expected[k].points[i]) << k << ":" << i;
    }
    }
}

TEST_F(Vp3LibraryRoundTrip, AFileTheEngineWroteLoadsInTheLibraryWithTheSameStitchesAndThreads)
{
    CSimpleDesign engine;
    ColourData red;
    red.colours[0] = 0x0000FF;
    std::strncpy(red.code, "1000", sizeof red.code - 1);
    std::strncpy(red.name, "Name", sizeof red.name - 1);
    std::strncpy(red.manufacturer, "Maker", sizeof red.manufacturer - 1);
    ColourData green = red;
    green.colours[0] = 0x00FF00;
    // strncpy fills the rest of its range with zeros, so nothing of the "1000" copied from red is
    // left behind.
    std::strncpy(green.code, "2000", sizeof green.code - 1);
    auto stitch = [](int x, int y) {
        CAbsStitch s;
        s.position = PointI{x, y};
        return s;
    };
    // In micrometres the first block is (1000, -2000), (4000, -2500), (6000, 3000). The steps
    // between stitches stay far below 128 tenths, as libraryBlocks needs, because it reads
    // one-byte moves only.
    engine.AddColourStitch(red, PointI{10, 20}, false);
    engine.AddStitch(stitch(10, 20));
    engine.AddStitch(stitch(40, 25));
    engine.AddStitch(stitch(60, -30));
    engine.AddColourStitch(green, PointI{60, -30}, false);
    engine.AddStitch(stitch(65, -20));
    engine.AddStitch(stitch(30, 10));
    // The list holds a copy, so engine stays as it was built for the comparison.
    DesignList designs{std::make_shared<CSimpleDesign>(engine)};
    CVP3ReadWrite writer;
    Bytes bytes;
    ASSERT_EQ(writer.WriteToBytes(CDesignHolder(designs), bytes, PointI{0, 0}, false), Vp3Ok);

    MemoryFile file(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    std::unique_ptr<ifcSDDesign> design(ifcSDFileManager::Instance()->LoadDesign(&file, ".vp3"));
    // Stops the test before libraryBlocks would use a null design.
    ASSERT_NE(design, nullptr);
    const auto got = libraryBlocks(design.get());
    const auto expected = engineBlocks(engine);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].rgb, expected[k].rgb) << k;
        EXPECT_EQ(got[k].code, expected[k].code) << k;
        EXPECT_EQ(got[k].name, expected[k].name) << k;
        ASSERT_EQ(got[k].points.size(), expected[k].points.size()) << k;
        for (std::size_t i = 0; i < got[k].points.size(); ++i) EXPECT_EQ(got[k].points[i], expected[k].points[i]) << k << ":" << i;
    }
}
