/*
 * Saves and loads whole .vp3 files through the file manager, and calls single parsers where a file
 * would hide the detail. Designs come from the normalDesign helper, from seed files or from bytes
 * put together by hand; blocksOf then flattens a loaded design so that offsets, stitches and
 * threads can be compared. The edited files rest on one fixed layout: 6 header bytes, 80 for the
 * produced-by text, a root frame of 7, then the root body. The library must be up for each load,
 * and one test takes it down halfway to show what a design read then does.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "Qor3DesignTestSupport.h"
#include "TempHome.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3ParserC004.h"
#include "Seamio/Qor3/SDF_QOR3ParserC005.h"
#include "Seamio/Qor3/SDF_QORVP3Load.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
using namespace qor3test;

class Vp3Files : public TempHome {
protected:
    void SetUp() override
    {
        // The home directory comes first and the library second; TearDown goes the other way
        // round, so the library is gone before the directory is.
        TempHome::SetUp();
        ASSERT_EQ(InitializeSDLibrary(), 0);
        manager = ifcSDFileManager::Instance();
    }
    void TearDown() override
    {
        TearDownSDLibrary();
        TempHome::TearDown();
    }
    Bytes saved(ifcSDDesign* design)
    {
        MemoryFile file;
        EXPECT_EQ(manager->SaveDesign(&file, ".vp3", design), SD_STATUS_NOERR);
        return file.bytes();
    }
public:
    // Public because the worker thread in the nesting test calls it through a Vp3Files pointer,
    // which protected access from a derived test class would not allow. A refused file gives null.
    std::unique_ptr<ifcSDDesign> loaded(const Bytes& bytes)
    {
        MemoryFile file(bytes);
        return std::unique_ptr<ifcSDDesign>(manager->LoadDesign(&file, ".vp3"));
    }

protected:
    ifcSDFileManager* manager = nullptr;
};
} // namespace

TEST_F(Vp3Files, NormalDesignRoundTripsWithOffsetsStitchesAndThreads)
{
    // Stitches are pairs of signed bytes, so the last pair 3, 0xFD is a move of 3, -3. The blocks
    // have different lengths, offsets and signs, so that a mix-up between them shows.
    auto design = normalDesign({5000, -3000}, {{{100, 200}, {10, 20, 5, 5, 3, 0xFD}, {255, 0, 0}, "Red"},
                                               {{-400, 0}, {1, 2, 3, 4}, {0, 0, 255}, "Blue"}});
    const Bytes bytes = saved(design.get());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{'%', 'q', 'o', 'r', '%', 0}));

    auto back = loaded(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetNormalDesignIfc(), nullptr);
    EXPECT_EQ(back->GetSettings().Position.x, 5000);
    EXPECT_EQ(back->GetSettings().Position.y, -3000);
    const auto blocks = blocksOf(back.get());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].offset.x, 100);
    EXPECT_EQ(blocks[0].offset.y, 200);
    EXPECT_EQ(blocks[1].offset.x, -400);
    EXPECT_EQ(blocks[0].chunk, (Bytes{10, 20, 5, 5, 3, 0xFD}));
    EXPECT_EQ(blocks[1].chunk, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(blocks[1].resolutionX, 100);
    EXPECT_TRUE(blocks[1].nickname == "Blue");
    EXPECT_EQ(blocks[0].colour.red, 255);
    EXPECT_FALSE(blocks[0].cutwork);

    SD_DESIGN_PROPERTIES summary;
    MemoryFile file(bytes);
    // The same bytes go through the summary overload, which fills in the properties without
    // handing out a design.
    SDF_QORVP3Load load;
    ASSERT_TRUE(load.Load(&file, summary));
    EXPECT_EQ(summary.NumberOfColourBlocks, 2u);
}

TEST_F(Vp3Files, CutworkBlocksCarryTheirNeedleAngleAsAMarkerThread)
{
    auto design = normalDesign({0, 0}, {{{0, 0}, {1, 1}, {9, 9, 9}, "Own", true, SD_CUTTING_NEEDLE_90}});
    // The file stores a marker thread in place of the block's own, so after loading the nickname
    // "Own" and the colour 9, 9, 9 are gone, and the 90 degree technique is carried by serial "4".
    auto back = loaded(saved(design.get()));
    ASSERT_NE(back, nullptr);
    const BlockSeen block = blocksOf(back.get()).at(0);
    ASSERT_TRUE(block.cutwork);
    EXPECT_EQ(block.technique, SD_CUTTING_NEEDLE_90);
    EXPECT_TRUE(block.serial == "4");
    EXPECT_TRUE(block.manufacturer == "Quendra Cutwork Needle");
    EXPECT_TRUE(block.nickname == "Cutwork Needle");
    EXPECT_EQ(block.colour.blue, 255);
    EXPECT_EQ(block.colour.red, 0);
    // the block's own thread was not changed by the save
    EXPECT_TRUE(blocksOf(design.get()).at(0).nickname == "Own");
}

TEST_F(Vp3Files, MarkerThreadsAreRecognisedByTheirSerialNumber)
{
    // Manufacturer and nickname are matched without regard to case, and both must match before the
    // serial counts. "0000" and "0" give different angles, so the serial isn't simply taken as a
    // number. The serial "7" resets the technique to none.
    const struct {
        const char* manufacturer;
        const char* nickname;
        const char* serial;
        SD_CUTTING_NEEDLE_TECHNIQUE_TYPE expected;
    } cases[] = {
        {"quendra cutwork needle", "CUTWORK NEEDLE", "135", SD_CUTTING_NEEDLE_135},
        {"Quendra Cutwork Needle", "Cutwork Needle", "0000", SD_CUTTING_NEEDLE_90},
        {"Quendra Cutwork Needle", "Cutwork Needle", "0", SD_CUTTING_NEEDLE_0},
        {"Quendra Cutwork Needle", "Cutwork Needle", "7", SD_CUTTING_NEEDLE_NONE},
        {"Quendra Cutwork Needle", "Cutwork", "2", SD_CUTTING_NEEDLE_45}, // unchanged
    };
    SDF_QOR3ParserC005 parser;
    for (const auto& c : cases) {
        auto design = normalDesign({0, 0}, {});
        auto* block = dynamic_cast<ifcSDColourBlockCreate*>(design->GetNormalDesignCreateIfc()->CreateColourBlock());
        // The new block is not part of the design until it is added, which doesn't happen here, so
        // the test owns it.
        std::unique_ptr<ifcSDColourBlock> owned(block);
        // Starting from 45 tells an untouched block apart from one that was reset: the case with
        // the nickname "Cutwork" keeps 45, while serial "7" must end at none.
        block->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_45);
        std::unique_ptr<ifcSDThread> thread(ifcSDThreadFactory::Instance()->Create());
        thread->SetManufacturer(c.manufacturer);
        thread->SetNickname(c.nickname);
        thread->SetSerialNr(c.serial);
        parser.deserializeSpecialHandlingOfCuttingNeedleTechnique(block, thread.get());
        SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
        // A block without the technique interface leaves type at none, so both ways of having no
        // technique compare equal.
        if (block->GetCuttingNeedleTechniqueColourBlockIfc()) block->GetCuttingNeedleTechniqueColourBlockIfc()->GetType(type);
        EXPECT_EQ(type, c.expected) << c.serial;
    }
}

TEST_F(Vp3Files, ABlockWithoutThreadFailsTheSaveAndKeepsTheOldFile)
{
    // The host file and the path "/x/keep.vp3" are the same file. A failed save must leave its
    // bytes as they were, so a half-written result may never remain under the target name.
    writeHostFile("keep.vp3", "old bytes");
    auto design = normalDesign({0, 0}, {{{0, 0}, {1, 1}, {0, 0, 0}, "", false}});
    EXPECT_NE(manager->SaveDesign("/x/keep.vp3", design.get()), SD_STATUS_NOERR);
    EXPECT_EQ(readHostFile("keep.vp3"), "old bytes");

    // The same path is then saved with a valid design, which shows that the earlier failure
    // doesn't block a later save.
    auto good = normalDesign({0, 0}, {{{0, 0}, {1, 1}, {1, 2, 3}, "Fine"}});
    ASSERT_EQ(manager->SaveDesign("/x/keep.vp3", good.get()), SD_STATUS_NOERR);
    std::unique_ptr<ifcSDDesign> back(manager->LoadDesign("/x/keep.vp3"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(blocksOf(back.get()).size(), 1u);
}

TEST_F(Vp3Files, CompositeWithTwoDesignsRoundTrips)
{
    std::unique_ptr<ifcSDDesignCreate> composite(ifcSDCompositeDesignFactory::Instance()->Create());
    // release() hands each child to the composite. The two come back as direct children of the
    // loaded composite, hence the count of 2.
    composite->GetCompositeDesignIfc()->AddChildDesign(normalDesign({1000, 0}, {{{0, 0}, {1, 1}, {1, 1, 1}, "A"}}).release());
    composite->GetCompositeDesignIfc()->AddChildDesign(normalDesign({-2000, 700}, {{{0, 0}, {2, 2}, {2, 2, 2}, "B"}}).release());
    auto back = loaded(saved(composite.get()));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(back->GetCompositeDesignIfc()->GetNumChildren(), 2u);
}

TEST_F(Vp3Files, RootRecordsTheReadersRefuseOrSkip)
{
    auto design = normalDesign({0, 0}, {{{0, 0}, {1, 1}, {1, 1, 1}, "A"}});
    const Bytes good = saved(design.get());
    // header 6, produced-by 2 + 78, root frame 7; then note 2, summary 22, bits, count
    const size_t root = 6 + 2 + 78;
    // The sum is 86 + 31 = 117. The check that this byte is 12 guards the edits below, which would
    // hit other fields if the layout moved.
    const size_t bits = root + 7 + 2 + 22;
    ASSERT_EQ(good[bits], 12);

    Bytes sixteen = good;
    // Only a full load refuses this value; the summary overload further down accepts the same
    // bytes.
    sixteen[bits] = 16;
    EXPECT_EQ(loaded(sixteen), nullptr);
    SD_DESIGN_PROPERTIES summary;
    MemoryFile file(sixteen);
    SDF_QORVP3Load load;
    EXPECT_TRUE(load.Load(&file, summary));

    Bytes bare = good;
    // The root frame is class in two bytes, version in one, size in four, so root + 1 is the low
    // class byte and root + 2 the version.
    bare[root + 1] = 3; // a normal design as the root
    EXPECT_EQ(loaded(bare), nullptr);
    Bytes newer = good;
    newer[root + 2] = 1;
    EXPECT_EQ(loaded(newer), nullptr);

    // an unknown child before the design is passed over by its size
    Bytes skipped(good.begin(), good.begin() + static_cast<long>(bits + 1));
    skipped.insert(skipped.end(), {0, 2, 0, 7, 0, 0, 0, 0, 3, 0xAA, 0xBB, 0xCC}); // count 2, class 7 of 3 bytes
    // The copy resumes behind the old count of 1, at bits + 3. The root's size field keeps its old
    // value although the file grew by ten bytes, and the load must still succeed.
    skipped.insert(skipped.end(), good.begin() + static_cast<long>(bits + 3), good.end());
    auto back = loaded(skipped);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCompositeDesignIfc(), nullptr);
    // The passed-over record leaves no empty place. The count of 2 still makes the result a
    // composite, whereas a file whose count is 1 gives the normal design itself.
    EXPECT_EQ(back->GetCompositeDesignIfc()->GetNumChildren(), 1u);

    // A count of zero is valid and ends the file here; it gives an empty composite, not null.
    Bytes none(good.begin(), good.begin() + static_cast<long>(bits + 1));
    none.insert(none.end(), {0, 0});
    auto empty = loaded(none);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(empty->GetCompositeDesignIfc()->GetNumChildren(), 0u);

    // Each shorter length must be refused, from no bytes up to one byte short of the file; n is
    // printed to show where a cut was accepted.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_EQ(loaded(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;
}

TEST_F(Vp3Files, HandlesTheExtensionInAnyCase)
{
    SDF_QORVP3Load load;
    EXPECT_TRUE(load.Handles(".VP3"));
    EXPECT_TRUE(load.Handles(".vp3"));
    // The whole extension has to match, including its leading dot.
    EXPECT_FALSE(load.Handles(".vp3x"));
    EXPECT_FALSE(load.Handles("vp3"));
    // Halves round away from zero, in both directions.
    EXPECT_EQ(SDF_Round(2.5f), 3);
    EXPECT_EQ(SDF_Round(-2.5f), -3);
    EXPECT_EQ(SDF_Round(-0.4f), 0);
}

TEST_F(Vp3Files, PCSoftwareDesignsHaveTheirFirstStitchFoldedIntoTheBlock)
{
    // What decides is the design position plus the first block's offset. Both cases give x = 1000
    // - 1000 = 0; y is 2000 - 2040 = -40 in the first, which is folded, and 2000 - 2051 = -51 in
    // the second, which is left alone.
    const struct {
        Coordinate_T<int> blockOffset;
        bool fixed;
    } cases[] = {{{-1000, -2040}, true}, {{-1000, -2051}, false}};
    for (const auto& c : cases) {
        auto design = normalDesign({1000, 2000}, {{c.blockOffset, {10, 20, 5, 5}, {1, 1, 1}, "A"},
                                                  {{300, 300}, {7, 8, 1, 1}, {2, 2, 2}, "B"}});
        auto back = loaded(saved(design.get()));
        ASSERT_NE(back, nullptr);
        const auto blocks = blocksOf(back.get());
        ASSERT_EQ(blocks.size(), 2u);
        if (c.fixed) {
            // the first stitch became the block's start, and a zero move
            EXPECT_EQ(blocks[0].chunk, (Bytes{0, 0, 5, 5}));
            EXPECT_EQ(blocks[1].chunk, (Bytes{0, 0, 1, 1}));
        } else {
            EXPECT_EQ(blocks[0].chunk, (Bytes{10, 20, 5, 5}));
            // An untouched design must also keep its position and offsets, not just its stitches.
            EXPECT_EQ(back->GetSettings().Position.x, 1000);
            EXPECT_EQ(blocks[0].offset.y, -2051);
        }
    }
}

namespace {
// A seed that can't be opened gives no bytes, for which loaded() returns null, so the ASSERT_NE
// checks stop there. Binary mode keeps the bytes unchanged on platforms that translate line ends.
Bytes seedFile(const char* name)
{
    std::ifstream in(std::string(SEAMIO_VP3_SEEDS) + "/" + name + ".vp3", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// The seeds are laid out field by field by the seed script, apart from the library's writer.
TEST_F(Vp3Files, SeedFilesFromTheFieldLayouts)
{
    auto lone = loaded(seedFile("lone_design_fixed"));
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(blocksOf(lone.get()).at(0).chunk, (Bytes{0, 0, 5, 5}));
    auto notFixed = loaded(seedFile("lone_design_not_fixed"));
    ASSERT_NE(notFixed, nullptr);
    EXPECT_EQ(blocksOf(notFixed.get()).at(0).chunk, (Bytes{10, 20, 5, 5}));

    // Both designs of a pair share one outcome: either the first stitch of each becomes a zero
    // move, or neither does.
    const struct {
        const char* name;
        bool fixed;
    } pairs[] = {{"two_designs_first_y_zero", true}, {"two_designs_x_sum_zero", true}, {"two_designs_not_fixed", false}};
    for (const auto& p : pairs) {
        auto design = loaded(seedFile(p.name));
        ASSERT_NE(design, nullptr) << p.name;
        ASSERT_EQ(design->GetCompositeDesignIfc()->GetNumChildren(), 2u);
        // The flat iterator steps over the composite and gives its designs in file order.
        // FirstDesign has to be called before the current design is asked for.
        std::unique_ptr<ifcSDEmbroideryIterator> it(design->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
        it->FirstDesign(SD_DIRECTION_FORWARD);
        const auto first = blocksOf(it->GetCurrentDesign());
        it->NextDesign(SD_DIRECTION_FORWARD);
        const auto second = blocksOf(it->GetCurrentDesign());
        EXPECT_EQ(first.at(0).chunk, p.fixed ? Bytes({0, 0, 2, 2}) : Bytes({1, 1, 2, 2})) << p.name;
        EXPECT_EQ(second.at(0).chunk, p.fixed ? Bytes({0, 0, 4, 4}) : Bytes({3, 3, 4, 4})) << p.name;
    }

    // parts 6, 14, 6: a pattern design of a sequence in place of the composite
    auto sequence = loaded(seedFile("composite_sequence"));
    ASSERT_NE(sequence, nullptr);
    ASSERT_NE(sequence->GetPatternDesignIfc(), nullptr);
    ifcSDPattern* pattern = sequence->GetPatternDesignIfc()->GetPatternIfc();
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(pattern->GetPatternSequenceIfc(), nullptr);
    // All three parts count as items here, the command between the two patterns included.
    EXPECT_EQ(pattern->GetPatternSequenceIfc()->GetNumberOfItems(), 3u);

    auto wrapped = loaded(seedFile("pattern_child"));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_NE(wrapped->GetPatternDesignIfc(), nullptr);
    // a composite read at the top ends up inside a further composite
    auto composite = loaded(seedFile("composite_of_two"));
    ASSERT_NE(composite, nullptr);
    // One child, not two: the count is that of the added outer composite, and the two designs sit
    // one level further down.
    ASSERT_EQ(composite->GetCompositeDesignIfc()->GetNumChildren(), 1u);
    EXPECT_EQ(loaded(seedFile("root_vfixed_16")), nullptr);
    EXPECT_NE(loaded(seedFile("three_designs")), nullptr);
    EXPECT_NE(loaded(seedFile("unknown_child")), nullptr);
}

TEST_F(Vp3Files, FileSizeSwitchesAndTheDesignSlot)
{
    auto design = normalDesign({0, 0}, {{{0, 0}, {1, 1, 2, 2}, {1, 1, 1}, "A"}});
    const Bytes bytes = saved(design.get());
    unsigned int size = 0;
    // The size is worked out for a path at which the test has stored no file, and must equal the
    // saved bytes exactly.
    ASSERT_EQ(manager->GetFileSize("/x/any.vp3", design.get(), size), SD_STATUS_NOERR);
    EXPECT_EQ(size, bytes.size());

    // the brand lock and the embedded-shape switch are as they were, also after a failure
    const bool locked = manager->SetBrandLock(true);
    // Forty bytes end inside the produced-by text, so the load fails before it reaches the root.
    EXPECT_EQ(loaded(Bytes(bytes.begin(), bytes.begin() + 40)), nullptr);
    EXPECT_TRUE(manager->SetBrandLock(true));
    EXPECT_FALSE(SDF_QOR3Parser::MayUseEmbeddedShape());
    manager->SetBrandLock(locked);

    SDF_QORVP3Load load;
    MemoryFile file(bytes);
    ifcSDDesign* slot = design.get();
    // A design may only be loaded into an empty slot. An occupied one is refused and its pointer
    // left as it was, so the caller's design is neither replaced nor freed.
    EXPECT_FALSE(load.Load(&file, slot));
    EXPECT_EQ(slot, design.get());
    MemoryFile none;
    EXPECT_NE(manager->SaveDesign(&none, ".vp3", nullptr), SD_STATUS_NOERR);
    // A null design must fail before anything is written.
    EXPECT_TRUE(none.bytes().empty());
}

namespace {
// The root body of a file: after the header, the produced-by text and the root frame.
std::unique_ptr<MemoryFile> rootBody(const Bytes& file)
{
    auto body = std::make_unique<MemoryFile>(file);
    // Skips 93 bytes. This holds for files whose produced-by text is 78 bytes long, which the
    // seeds used with it therefore share.
    body->Seek(6 + 2 + 78 + 7, 1);
    return body;
}
} // namespace

TEST_F(Vp3Files, RootPatternReadsAndTheFixerItNeeds)
{
    // One root parser serves all reads below; the type of the third argument picks between
    // patterns, summary and design.
    std::unique_ptr<SDF_QOR3Parser> root(SDF_QOR3Parser::CreateParser(SD_TYPE_ROOT));
    SDF_QOR3Parser::PatternList patterns;
    // one pattern child gives its pattern; two children are refused; a child without parser gives none
    EXPECT_TRUE(root->Deserialize(rootBody(seedFile("pattern_child")).get(), 0, patterns));
    ASSERT_EQ(patterns.size(), 1u);
    // The list holds plain pointers that belong to the caller. It is cleared after the deletes
    // because the next reads append to the same list.
    delete patterns.front();
    patterns.clear();
    // The refused reads must add nothing: the list isn't cleared again before it is expected to be
    // empty below.
    EXPECT_FALSE(root->Deserialize(rootBody(seedFile("two_designs_not_fixed")).get(), 0, patterns));
    EXPECT_FALSE(root->Deserialize(rootBody(seedFile("root_vfixed_16")).get(), 0, patterns));
    // a composite's pattern collection passes nested composites over
    EXPECT_TRUE(root->Deserialize(rootBody(seedFile("nested_composites")).get(), 0, patterns));
    EXPECT_TRUE(patterns.empty());
    // the sequence parts are collected as patterns, the commands add none
    EXPECT_TRUE(root->Deserialize(rootBody(seedFile("composite_sequence")).get(), 0, patterns));
    // The seed has three parts, but the command in the middle yields no pattern, which leaves two.
    EXPECT_EQ(patterns.size(), 2u);
    for (ifcSDPattern* p : patterns) delete p;
    patterns.clear();
    // a normal design with colour blocks holds no patterns
    EXPECT_FALSE(root->Deserialize(rootBody(seedFile("lone_design_fixed")).get(), 0, patterns));

    // the summary alone does not look at the precision
    SD_DESIGN_PROPERTIES summary;
    EXPECT_TRUE(root->Deserialize(rootBody(seedFile("root_vfixed_16")).get(), 0, summary));
    EXPECT_EQ(summary.StaticWindow.x2, 5000);
    EXPECT_EQ(summary.StaticWindow.x1, -5000);
    EXPECT_EQ(summary.NumberOfStitches, 100u);
    // Taking the library down removes the fixer. The root parser made earlier is still used, and
    // now refuses to build a design from a seed that loads while the library is up.
    TearDownSDLibrary();
    ASSERT_EQ(thePCSoftwareFileFixer(), nullptr);
    ifcSDDesignCreate* design = nullptr;
    EXPECT_FALSE(root->Deserialize(rootBody(seedFile("lone_design_fixed")).get(), 0, design, nullptr));
    EXPECT_EQ(design, nullptr);
    // The library is started again because the fixture's TearDown takes it down once more.
    ASSERT_EQ(InitializeSDLibrary(), 0);
    ASSERT_NE(thePCSoftwareFileFixer(), nullptr);
}

TEST_F(Vp3Files, CommandClassesAndTheFirstPartDecideTheComposite)
{
    EXPECT_EQ(SDF_QOR3ParserC004::convert(SD_TYPE_STOP), SD_CMD_STOP);
    EXPECT_EQ(SDF_QOR3ParserC004::convert(SD_TYPE_CUT), SD_CMD_CUT);
    EXPECT_EQ(SDF_QOR3ParserC004::convert(SD_TYPE_FIX), SD_CMD_FIX);
    // A class that is no command falls back to the fix command, so convert has no way to report an
    // error; callers must sort out the classes first.
    EXPECT_EQ(SDF_QOR3ParserC004::convert(SD_TYPE_PATTERN), SD_CMD_FIX);

    // a colour block is no part of a composite
    std::unique_ptr<SDF_QOR3Parser> composite(SDF_QOR3Parser::CreateParser(SD_TYPE_SEQUENCE));
    // A count of 1, then a frame with class 5, version 0 and size 0: nine bytes with no body. The
    // refusal can thus only come from the class.
    const Bytes parts{0, 1, 0, 5, 0, 0, 0, 0, 0};
    MemoryFile file(parts);
    ifcSDDesignCreate* slot = ifcSDCompositeDesignFactory::Instance()->Create();
    // The cast is unchecked, so the sequence class must still be served by SDF_QOR3ParserC004
    // here. The test passes in a composite of its own and deletes whatever the slot holds
    // afterwards.
    EXPECT_FALSE(static_cast<SDF_QOR3ParserC004*>(composite.get())->deserializeParts(&file, 0, slot, nullptr));
    delete slot;
}

namespace {
// Each cast keeps the low eight bits of the shifted value, and without it the braces would reject
// the narrowing. 4096 becomes 0, 0, 16, 0.
Bytes be32(std::uint32_t v) { return {Bytes::value_type(v >> 24), Bytes::value_type(v >> 16), Bytes::value_type(v >> 8), Bytes::value_type(v)}; }

// Composites nested depth deep around an empty normal design, as a whole file.
Bytes nestedFile(const Bytes& good, int depth)
{
    // a composite's BASE record: offset, mirror, angle, windows, empty note, scales, matrix, limits, flags
    Bytes base(4 + 4 + 1 + 2 + 24, 0);
    base.insert(base.end(), {0, 0, 100, 100});
    // Values 0 and 3 are the diagonal, set to 4096, which is 1.0; the result is an identity
    // matrix.
    for (int i = 0; i < 4; ++i) {
        const Bytes m = be32(i == 0 || i == 3 ? 4096 : 0);
        base.insert(base.end(), m.begin(), m.end());
    }
    base.insert(base.end(), {120, 120, 80, 80, 1});
    Bytes normalBody = base;
    normalBody.insert(normalBody.end(), {0, 0, 0, 0, 0}); // the trailing byte, empty produced-by text, no blocks
    // outermost first: each record's size covers the ones inside it
    Bytes inner;
    const std::uint32_t innermost = static_cast<std::uint32_t>(normalBody.size());
    // One level adds a 7 byte frame, 60 bytes of BASE and a 2 byte count, 69 in all.
    const std::uint32_t perLevel = 7 + static_cast<std::uint32_t>(base.size()) + 2;
    for (int i = depth; i > 0; --i) {
        // Level i counts its own BASE and count, the i - 1 levels inside it and the innermost
        // record with its frame. At i = 1 that is 60 + 2 + 0 + 7 + 65 = 134, at i = 2 it is 203.
        const Bytes size = be32(static_cast<std::uint32_t>(base.size()) + 2 + static_cast<std::uint32_t>(i - 1) * perLevel + 7 + innermost);
        inner.insert(inner.end(), {0, 4, 0});
        inner.insert(inner.end(), size.begin(), size.end());
        inner.insert(inner.end(), base.begin(), base.end());
        inner.insert(inner.end(), {0, 1});
    }
    const Bytes size = be32(innermost);
    inner.insert(inner.end(), {0, 3, 0});
    inner.insert(inner.end(), size.begin(), size.end());
    inner.insert(inner.end(), normalBody.begin(), normalBody.end());
    // the header and root of a good file up to its child count, then one child
    const size_t count = 6 + 2 + 78 + 7 + 2 + 22 + 1;
    Bytes file(good.begin(), good.begin() + static_cast<long>(count));
    file.insert(file.end(), {0, 1});
    file.insert(file.end(), inner.begin(), inner.end());
    const Bytes rootSize = be32(static_cast<std::uint32_t>(file.size() - (6 + 2 + 78 + 7)));
    // The root's size is known only once the file is complete, so it is patched in at the end,
    // three bytes into the frame behind class and version.
    std::copy(rootSize.begin(), rootSize.end(), file.begin() + 6 + 2 + 78 + 3);
    return file;
}
} // namespace

TEST_F(Vp3Files, DeepNestingIsRefusedOnASmallStack)
{
    auto design = normalDesign({0, 0}, {});
    const Bytes good = saved(design.get());
    EXPECT_NE(loaded(nestedFile(good, 4)), nullptr);
    // The limit counts the normal design too: one composite less than the limit plus that design
    // just fits, and one more composite is refused.
    EXPECT_NE(loaded(nestedFile(good, SDF_QOR3_MAX_DESIGN_NESTING - 1)), nullptr);
    EXPECT_EQ(loaded(nestedFile(good, SDF_QOR3_MAX_DESIGN_NESTING)), nullptr);

    struct Job {
        Vp3Files* test;
        Bytes file;
        // Starts as true so that a worker which never stores its result fails the test.
        bool loaded = true;
    } job{this, nestedFile(good, 5000)};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB spread over 5000 levels leaves about 52 bytes for each, so a reader that recursed to
    // the bottom before refusing would overrun this stack.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        j->loaded = j->test->loaded(j->file) != nullptr;
        return nullptr;
    }, &job), 0);
    // job lives on this function's stack and is written by the worker, so the join has to come
    // before its result is read and before it goes out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_FALSE(job.loaded);
}
