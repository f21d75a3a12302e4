/*
 * Checks pattern designs, a pattern together with its thread, as they pass through complete .vp3
 * files and through the record parser directly. Helpers build a design from four known stitch
 * bytes and a named thread, and the fixture's saved() and loaded() carry it through the file
 * manager and memory. Tests of single fields call the parser's serialize steps instead and compare
 * or cut the raw bytes. The colour effect tests depend on two pieces of shared state, the living
 * effect factory and the colour effect switch, so their order of steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ColourBlockTestSupport.h"
#include "MemoryFile.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/Qor3/SDF_QOR3ParserPatternDesign.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Already in the common encoding, so these bytes are expected back unchanged after a save and
// load.
const Bytes kCommon{0x01, 0x02, 0x03, 0xFE};

std::unique_ptr<ifcSDThread> thread(const char* nickname, unsigned colours)
{
    std::unique_ptr<ifcSDThread> t(ifcSDThreadFactory::Instance()->Create());
    // Clears whatever colours the factory supplied, so the count is exactly the one asked for and
    // colour i sits at index i.
    t->DeleteAllThreadColours();
    for (unsigned i = 0; i < colours; ++i) {
        t->AddThreadColour();
        RGB_T rgb;
        // Red carries the index, which lets a test recognise a colour by position. It wraps above
        // 255, so index 254 has red 254 while index 299 has 43.
        rgb.red = static_cast<unsigned char>(i);
        rgb.green = 7;
        rgb.blue = 9;
        t->GetThreadColour(static_cast<unsigned short>(i))->SetColour(rgb);
    }
    t->SetNickname(nickname);
    return t;
}

// A pattern design of a normal pattern of four stitch bytes, sewn with a thread.
std::unique_ptr<ifcSDDesignCreate> patternDesign(unsigned colours = 1, bool withPattern = true)
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDPatternDesignFactory::Instance()->Create());
    ifcSDPatternDesign* p = design->GetPatternDesignIfc();
    if (withPattern) {
        ifcSDNormalPatternCreate* pattern = ifcSDNormalPatternFactory::Instance()->Create();
        SD_STITCH_DATA d;
        d.containerType = SD_STITCH_DATA_COMMON;
        d.resolutionX = d.resolutionY = 100;
        d.size = static_cast<unsigned>(kCommon.size());
        // This buffer goes to the pattern, and the pattern to the design, as raw pointers; neither
        // is deleted here.
        d.data = new unsigned char[d.size];
        std::copy(kCommon.begin(), kCommon.end(), d.data);
        pattern->AddStitchdata(d);
        p->SetPattern(pattern);
    }
    // The thread is a temporary that dies at the end of this statement, so the design cannot go on
    // using this object.
    p->SetThread(thread("Sky", colours).get());
    return design;
}

// Gives an empty result for a null pattern, one that is not a normal pattern, or one without data,
// so callers can compare without checking first. The bytes are copied out and the data pointer is
// left to the pattern.
Bytes stitchesOf(ifcSDPattern* pattern)
{
    ifcSDNormalPattern* normal = pattern ? pattern->GetNormalPatternIfc() : nullptr;
    if (!normal) return {};
    const SD_STITCH_DATA d = normal->GetStitchdata();
    return d.data ? Bytes(d.data, d.data + d.size) : Bytes();
}

// Makes the thread "Effect" for any colour effect.
class ThreadForEffects : public ifcSDColourEffectFactory {
public:
    // Only CreateThread matters to these tests, so the other creators return null.
    ifcSDColourEffect* CreateDontCare() override { return nullptr; }
    ifcSDColourEffect* CreatePrintPattern() override { return nullptr; }
    ifcSDColourEffect* CreateRNDNoise(ColourScheme) override { return nullptr; }
    ifcSDColourEffect* CreateRNDSwapperChoice(ColourScheme, ColourScheme) override { return nullptr; }
    ifcSDColourEffect* CreateRNDSwapperLength(ColourScheme, ColourScheme) override { return nullptr; }
    ifcSDColourEffect* CreateSimple(ColourScheme) override { return nullptr; }
    ColourScheme CreateGradientScheme() override { return nullptr; }
    ColourScheme CreateSolidScheme() override { return nullptr; }
    ColourScheme CreateVariegatedScheme() override { return nullptr; }
    // The effect is ignored. Ownership of the new thread passes to the caller through release().
    ifcSDThread* CreateThread(ifcSDColourEffect const*) override { return thread("Effect", 2).release(); }
};

class Qor3PatternDesign : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitializeSDLibrary(), 0);
        // Fetched after initialisation has succeeded; the helpers below rely on it.
        manager = ifcSDFileManager::Instance();
    }
    void TearDown() override { TearDownSDLibrary(); }

    // A failed save is recorded but does not stop the test; the bytes written up to then are
    // returned.
    Bytes saved(ifcSDDesign* design)
    {
        MemoryFile file;
        EXPECT_EQ(manager->SaveDesign(&file, ".vp3", design), SD_STATUS_NOERR);
        return file.bytes();
    }
    // The file ends with this function, so the design returned has to stand on its own. Null means
    // that loading failed.
    std::unique_ptr<ifcSDDesign> loaded(const Bytes& bytes)
    {
        MemoryFile file(bytes);
        return std::unique_ptr<ifcSDDesign>(manager->LoadDesign(&file, ".vp3"));
    }
    // The clone belongs to the caller and is freed here. A design without a thread gives an empty
    // name.
    static OMString nicknameOf(ifcSDPatternDesign* design)
    {
        std::unique_ptr<ifcSDThread> t(design->CreateThreadClone());
        OMString name;
        if (t) t->GetNickname(name);
        return name;
    }

    ifcSDFileManager* manager = nullptr;
};
} // namespace

// The colour count is a single byte, so 300 colours are cut to the first 255. Index 254 is then
// the last one kept, and its red of 254 shows that the colours were neither shifted nor taken from
// the end.
TEST_F(Qor3PatternDesign, PatternDesignRoundTripsThroughVp3WithThreadAndPattern)
{
    // a thread of 300 colours keeps the 255 the record can count
    auto design = patternDesign(300);
    const Bytes bytes = saved(design.get());
    std::unique_ptr<ifcSDDesign> back = loaded(bytes);
    ASSERT_NE(back, nullptr);
    ifcSDPatternDesign* p = back->GetPatternDesignIfc();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(stitchesOf(p->GetPatternIfc()), kCommon);
    std::unique_ptr<ifcSDThread> t(p->CreateThreadClone());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNumberOfColours(), 255u);
    OMString name;
    t->GetNickname(name);
    EXPECT_EQ(name, OMString("Sky"));
    RGB_T rgb;
    t->GetThreadColour(254)->GetColour(rgb);
    EXPECT_EQ(rgb.red, 254);
}

// release() hands both children to the composite, which is then the only object to destroy.
TEST_F(Qor3PatternDesign, PatternDesignsInACompositeRoundTrip)
{
    std::unique_ptr<ifcSDDesignCreate> composite(ifcSDCompositeDesignFactory::Instance()->Create());
    composite->GetCompositeDesignIfc()->AddChildDesign(patternDesign().release());
    composite->GetCompositeDesignIfc()->AddChildDesign(patternDesign(2).release());
    std::unique_ptr<ifcSDDesign> back = loaded(saved(composite.get()));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(back->GetCompositeDesignIfc()->GetNumChildren(), 2u);
}

// After the seven-byte header a record holds the base, the thread and then the pattern. The first
// two are serialized separately to learn their length, and what follows them has to load by itself
// as an .spx pattern.
TEST_F(Qor3PatternDesign, PatternFieldIsAWholePatternStream)
{
    auto design = patternDesign();
    SDF_QOR3ParserC034 parser;
    MemoryFile record;
    ASSERT_TRUE(parser.Serialize(&record, design.get(), nullptr));
    // base and thread as the record holds them
    MemoryFile head;
    ASSERT_TRUE(parser.serializeBase(&head, design.get(), nullptr));
    ASSERT_TRUE(parser.serializeThreadOrEffect(&head, design->GetPatternDesignIfc()));
    const Bytes all = record.bytes();
    const Bytes front = head.bytes();
    // Makes sure that something follows the front part before the iterators below step past it.
    ASSERT_GT(all.size(), 7 + front.size());
    EXPECT_EQ(Bytes(all.begin() + 7, all.begin() + 7 + static_cast<long>(front.size())), front);
    MemoryFile stream(Bytes(all.begin() + 7 + static_cast<long>(front.size()), all.end()));
    std::unique_ptr<ifcSDPattern> pattern(manager->LoadPattern(&stream, ".spx"));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(stitchesOf(pattern.get()), kCommon);
}

// The lower-case serialize writes only the body and Serialize the whole record. The refusal has to
// come before the first byte, and it carries up through both callers to the file manager.
TEST_F(Qor3PatternDesign, DesignWithoutPatternWritesNothing)
{
    SDF_QOR3ParserC034 parser;
    auto empty = patternDesign(1, false);
    MemoryFile file;
    EXPECT_FALSE(parser.serialize(&file, empty.get(), nullptr));
    EXPECT_TRUE(file.bytes().empty());
    // the whole record then fails too, and a file save with it
    EXPECT_FALSE(parser.Serialize(&file, empty.get(), nullptr));
    MemoryFile vp3;
    EXPECT_NE(manager->SaveDesign(&vp3, ".vp3", empty.get()), SD_STATUS_NOERR);
}

// The order matters: the fallback to the design's own thread is checked while no factory exists,
// and creating the factory is enough to make the next write use it. Its thread differs in name and
// in colour count, 2 instead of 1, so the two sources cannot be confused.
TEST_F(Qor3PatternDesign, ColourEffectIsWrittenAsTheThreadAFactoryMakes)
{
    auto design = patternDesign();
    colourblocktest::TestColourEffect effect(3);
    design->GetPatternDesignIfc()->SetColourEffect(&effect);
    SDF_QOR3ParserC034 parser;
    {
        // no factory: the design's own thread
        MemoryFile file;
        ASSERT_TRUE(parser.serializeThreadOrEffect(&file, design->GetPatternDesignIfc()));
        SDF_QOR3_THREAD_INFO info;
        MemoryFile in(file.bytes());
        ASSERT_TRUE(SDF_QOR3Parser::readThread(&in, 0, info));
        EXPECT_EQ(info.nickname, OMString(nicknameOf(design->GetPatternDesignIfc())));
    }
    ThreadForEffects factory;
    MemoryFile file;
    ASSERT_TRUE(parser.serializeThreadOrEffect(&file, design->GetPatternDesignIfc()));
    SDF_QOR3_THREAD_INFO info;
    MemoryFile in(file.bytes());
    ASSERT_TRUE(SDF_QOR3Parser::readThread(&in, 0, info));
    EXPECT_EQ(info.nickname, OMString("Effect"));
    EXPECT_EQ(info.colours.size(), 2u);
}

// Starts from the switch being off, where CreateParser gives null for both class ids.
TEST_F(Qor3PatternDesign, ColourEffectClassesExistOnlyWhileTheSwitchIsOn)
{
    for (std::uint16_t id : {SD_TYPE_COLOUR_BLOCK_W_EFFECT, SD_TYPE_PATTERN_DESIGN_W_EFFECT})
        EXPECT_EQ(std::unique_ptr<SDF_QOR3Parser>(SDF_QOR3Parser::CreateParser(id)), nullptr) << id;
    // Sets the switch and returns its former value. The state outlives the test, so it is put back
    // at the end; other tests count on these classes being unknown.
    const bool before = SDF_QOR3Parser::UsesColourEffect(true);
    for (std::uint16_t id : {SD_TYPE_COLOUR_BLOCK_W_EFFECT, SD_TYPE_PATTERN_DESIGN_W_EFFECT})
        EXPECT_NE(std::unique_ptr<SDF_QOR3Parser>(SDF_QOR3Parser::CreateParser(id)), nullptr) << id;
    // without an effect there is nothing to write
    auto design = patternDesign();
    SDF_QOR3ParserC036 parser;
    MemoryFile file;
    EXPECT_FALSE(parser.serializeThreadOrEffect(&file, design->GetPatternDesignIfc()));
    SDF_QOR3Parser::UsesColourEffect(before);
}

// With the switch off there is no parser for class 36, so the loader has to jump over that record
// and still deliver the other child.
TEST_F(Qor3PatternDesign, ColourEffectRecordsAreSkippedByTheirSize)
{
    // a composite of a normal design and a pattern design, the pattern design's record relabelled class 36
    std::unique_ptr<ifcSDDesignCreate> composite(ifcSDCompositeDesignFactory::Instance()->Create());
    composite->GetCompositeDesignIfc()->AddChildDesign(patternDesign().release());
    composite->GetCompositeDesignIfc()->AddChildDesign(patternDesign(3).release());
    Bytes bytes = saved(composite.get());
    SDF_QOR3ParserC034 parser;
    MemoryFile record;
    // An equal design serializes to the same bytes as the second child, which gives the pattern to
    // search for. Three colours against one keep it from matching the first child.
    ASSERT_TRUE(parser.Serialize(&record, patternDesign(3).get(), nullptr));
    const Bytes second = record.bytes();
    // The record begins with its two-byte class id, high byte first, so the byte at offset 1 is
    // the one to change. The length stays the same, and the sizes around the record remain valid.
    auto at = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
    ASSERT_NE(at, bytes.end());
    *(at + 1) = SD_TYPE_PATTERN_DESIGN_W_EFFECT;
    std::unique_ptr<ifcSDDesign> back = loaded(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(back->GetCompositeDesignIfc()->GetNumChildren(), 1u);
}

// A failed read must leave the slot null, as there is nothing for the caller to delete. The last
// two reads use identical bytes and differ only in version, so the refusal at version 1 cannot
// come from the content.
TEST_F(Qor3PatternDesign, BadRecordsFail)
{
    auto design = patternDesign();
    SDF_QOR3ParserC034 parser;
    MemoryFile record;
    ASSERT_TRUE(parser.Serialize(&record, design.get(), nullptr));
    const Bytes all = record.bytes();
    const Bytes body(all.begin() + 7, all.end());
    // every cut of the body, and the body at version 1
    for (std::size_t n = 0; n < body.size(); n += 1) {
        MemoryFile in(Bytes(body.begin(), body.begin() + static_cast<long>(n)));
        ifcSDDesignCreate* slot = nullptr;
        EXPECT_FALSE(parser.Deserialize(&in, 0, slot, nullptr)) << n;
        EXPECT_EQ(slot, nullptr);
    }
    MemoryFile whole(body);
    ifcSDDesignCreate* slot = nullptr;
    EXPECT_FALSE(parser.Deserialize(&whole, 1, slot, nullptr));
    EXPECT_EQ(slot, nullptr);
    // The earlier read may have moved its file's position, so the successful read gets a file of
    // its own.
    MemoryFile again(body);
    ASSERT_TRUE(parser.Deserialize(&again, 0, slot, nullptr));
    delete slot;
}

// A buttonhole keeps its parts apart from its stitches. Part and chunk are linked by
// stitchDataNumber, 1 in both, and after loading there must be one of each with the part's three
// repetitions intact.
TEST_F(Qor3PatternDesign, ButtonholePatternDesignRoundTripsThroughVp3)
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDPatternDesignFactory::Instance()->Create());
    ifcSDButtonHolePatternCreate* buttonHole = ifcSDButtonHole6PatternFactory::Instance()->Create();
    SD_PART_DATA part;
    part.stitchDataNumber = 1;
    part.numberOfRepetitions = 3;
    ASSERT_TRUE(buttonHole->AddPartdata(part));
    SD_PART_STITCH_DATA chunk;
    chunk.stitchDataNumber = 1;
    chunk.stitchData.containerType = SD_STITCH_DATA_COMMON;
    chunk.stitchData.resolutionX = chunk.stitchData.resolutionY = 100;
    chunk.stitchData.size = static_cast<unsigned>(kCommon.size());
    chunk.stitchData.data = new unsigned char[kCommon.size()];
    std::copy(kCommon.begin(), kCommon.end(), chunk.stitchData.data);
    ASSERT_TRUE(buttonHole->AddPartStitchdata(chunk));
    // The design receives the pattern as a raw pointer, so the test does not delete buttonHole.
    design->GetPatternDesignIfc()->SetPattern(buttonHole);
    design->GetPatternDesignIfc()->SetThread(thread("Thread", 1).get());
    std::unique_ptr<ifcSDDesign> back = loaded(saved(design.get()));
    ASSERT_NE(back, nullptr);
    ifcSDPattern* pattern = back->GetPatternDesignIfc()->GetPatternIfc();
    ASSERT_NE(pattern, nullptr);
    // The exact class has to survive, not merely some part pattern, so the type is compared before
    // the parts.
    EXPECT_EQ(pattern->GetStaticParameters().sdType, SD_TYPE_BUTTONHOLE6);
    ASSERT_NE(pattern->GetPartPatternIfc(), nullptr);
    const std::list<SD_PART_DATA> parts = pattern->GetPartPatternIfc()->GetPartdata();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts.front().numberOfRepetitions, 3u);
    EXPECT_EQ(pattern->GetPartPatternIfc()->GetPartStitchdata().size(), 1u);
}
