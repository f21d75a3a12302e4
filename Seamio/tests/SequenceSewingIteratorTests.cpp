#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>

#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Sequences/SDS_PatternIterator.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPatternSequence.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPatternSequence.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
constexpr SD_DIRECTION kFwd = SD_DIRECTION_FORWARD;
constexpr SD_DIRECTION kBwd = SD_DIRECTION_BACKWARD;

class SequenceSewing : public ::testing::Test {
protected:
    SequenceSewing()
    {
        SDS_InstallIterators();
        gErrorLog = &errors;
        seq.reset(dynamic_cast<SDS_PatternSequence*>(factory.Create()));
    }
    ~SequenceSewing() override
    {
        seq.reset();
        gErrorLog = nullptr;
        SDS_UninstallIterators();
    }
    // Stitches given as relative (x, y) byte pairs.
    ifcSDNormalPatternCreate* pattern(const std::vector<unsigned char>& bytes)
    {
        ifcSDNormalPatternCreate* p = library.normal->Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, bytes));
        return p;
    }
    // Back where it started: no jump stitch to the next such item.
    ifcSDNormalPatternCreate* zigzag() { return pattern({10, 10, static_cast<unsigned char>(-10), 10, 0, 10}); }
    std::unique_ptr<SDS_SewingIteratorPatternSequence> sewing(unsigned int flags = 1)
    {
        return std::make_unique<SDS_SewingIteratorPatternSequence>(seq.get(), seq->CreateSDS_IfcPatternIterator(0),
            seq->getM_mutex(), flags);
    }
    // The SD type of every item visited, with J for each jump stitch.
    static std::string items(ifcSDSewingIterator& it, SD_DIRECTION direction)
    {
        std::string out;
        it.FirstItem(direction);
        int bound = 100;
        while (!it.IsDoneItem(direction) && bound-- > 0) {
            ifcSDStitchXyz jump;
            if (it.GetJumpStitch(jump)) out += "J";
            unsigned short t = it.GetCurrentType();
            out += t == SD_TYPE_FIX ? "F" : t == SD_TYPE_STOP ? "S" : t == SD_TYPE_CUT ? "C" : "P" + std::to_string(it.GetCurrentNodeId());
            out += " ";
            it.NextItem(direction);
        }
        return out;
    }
    struct Sewn {
        Stitch stitch;
        unsigned int index;
        Coordinate3D_T<int> position;
    };
    static std::vector<Sewn> sew(ifcSDSewingIterator& it, SD_DIRECTION direction)
    {
        std::vector<Sewn> out;
        it.FirstItem(direction);
        while (!it.IsDoneItem(direction) && out.size() < 10000) {
            SD_STITCH_UM s;
            it.GetCurrentStitch(s);
            out.push_back({{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.z), s.command},
                it.GetCurrentStitchInSewingIndex(), it.GetCurrentStitchInSewingPosition()});
            if (!it.NextStitch(direction)) it.NextItem(direction);
        }
        return out;
    }
    unsigned short nodeAt(unsigned int i) { return seq->GetItemAt(i)->GetNodeId(); }
    bool reported(const std::string& text) const
    {
        for (const std::string& l : errors.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    SeamioTestLibrary library {true};
    SDS_PatternSequenceFactory factory;
    RecordingErrorLog errors;
    std::unique_ptr<SDS_PatternSequence> seq;
};

TEST_F(SequenceSewing, EmptySequenceHasNoItems)
{
    auto it = sewing();
    EXPECT_EQ(it->cacheSize(), 0u);
    it->FirstItem(kFwd);
    EXPECT_EQ(it->getItsSDS_IfcStitchIterator(), nullptr);
    EXPECT_FALSE(it->NextItem(kFwd));
    EXPECT_TRUE(it->IsDoneItem(kFwd));
    EXPECT_EQ(it->GetCurrentStitchInSewingIndex(), 1u);
    EXPECT_EQ(it->GetCurrentStitchInItemIndex(), 0u);
    EXPECT_EQ(it->GetGeometricProperties(), SD_GEOMETRIC_PROPERTIES());
    EXPECT_EQ(it->getPendingChanges(), 0u);
}

TEST_F(SequenceSewing, WalksEveryItemsStitchesWithRunningIndexes)
{
    seq->PushBack(zigzag());
    seq->PushBack(SD_CMD_STOP);
    seq->PushBack(zigzag());
    auto it = sewing();
    EXPECT_EQ(it->cacheSize(), 3u);
    std::vector<Sewn> fwd = sew(*it, kFwd);
    // Three stitches, the stop's own stitch, three stitches: the stop adds no
    // stitch to the count, and without a jump the next item starts on its index.
    ASSERT_EQ(fwd.size(), 7u);
    std::vector<unsigned int> idx;
    for (const Sewn& s : fwd) idx.push_back(s.index);
    EXPECT_EQ(idx, (std::vector<unsigned int> {1, 2, 3, 4, 4, 5, 6}));
    EXPECT_EQ(fwd[3].stitch.command, 2);
    EXPECT_EQ(it->GetGeometricProperties().stitchCount, 6);
    // Backward gives the same stitches in reverse order with the same indexes.
    std::vector<Sewn> bwd = sew(*it, kBwd);
    ASSERT_EQ(bwd.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(bwd[6 - i].index, fwd[i].index) << i;
        EXPECT_EQ(bwd[6 - i].position, fwd[i].position) << i;
    }
}

TEST_F(SequenceSewing, JumpStitchBetweenItemsThatDoNotMeet)
{
    // The first ends 40 to the side of where the second starts.
    seq->PushBack(pattern({10, 10, 30, 10}));
    seq->PushBack(pattern({static_cast<unsigned char>(-20), 10, 0, 10}));
    auto it = sewing();
    it->FirstItem(kFwd);
    SD_GEOMETRIC_PROPERTIES a = it->getItsSDS_IfcStitchIterator()->GetGeometricProperties();
    ASSERT_TRUE(it->NextStitch(kFwd));
    EXPECT_FALSE(it->NextStitch(kFwd));
    EXPECT_EQ(it->GetCurrentNodeId(), nodeAt(0));
    ASSERT_TRUE(it->NextItem(kFwd));
    SD_GEOMETRIC_PROPERTIES b = it->getItsSDS_IfcStitchIterator()->GetGeometricProperties();
    // The first ends 7500 um to the side of its start, the second starts 4500 um to the
    // side of it: the jump goes 3 mm to the left.
    EXPECT_EQ(a.endX, 7500);
    EXPECT_EQ(b.startPosition - a.startPosition, 4500);
    const int expected = -3000;
    SD_STITCH_UM jump;
    ASSERT_TRUE(it->GetJumpStitch(jump));
    EXPECT_EQ(static_cast<int>(jump.x), expected);
    EXPECT_EQ(static_cast<int>(jump.y), 0);
    EXPECT_EQ(jump.command, 0);
    // The jump stitch counts in the index in sewing.
    EXPECT_EQ(it->GetCurrentStitchInSewingIndex(), 4u);
    it->ClearJumpStitch();
    jump.command = 77;
    EXPECT_FALSE(it->GetJumpStitch(jump));
    EXPECT_EQ(jump.command, 77);
    EXPECT_EQ(it->GetGeometricProperties().stitchCount, 5);

    // Backward over the same boundary: the same jump, the index base lowered by the
    // new item's stitches and the jump.
    it->FirstItem(kBwd);
    EXPECT_EQ(it->getStitchIndexBase(), 3u);
    ASSERT_TRUE(it->NextItem(kBwd));
    ifcSDStitchXyz back;
    ASSERT_TRUE(it->GetJumpStitch(back));
    EXPECT_EQ(static_cast<int>(back.GetX()), expected);
    EXPECT_EQ(it->getStitchIndexBase(), 0u);
    EXPECT_EQ(it->GetCurrentStitchInSewingIndex(), 2u);
}

// A connection pattern starts where the stitching before it ends: no jump stitch leads to
// it, while a plain pattern of the same stitches gets one.
TEST_F(SequenceSewing, AConnectionPatternStartsWhereTheStitchingBeforeEnds)
{
    const std::vector<unsigned char> second {static_cast<unsigned char>(-20), 10, 0, 10};
    struct Case {
        bool connection;
        const char* items;
    };
    for (const Case c : {Case {false, "P J P "}, Case {true, "P P "}}) {
        SCOPED_TRACE(c.connection ? "connection" : "plain");
        seq.reset(dynamic_cast<SDS_PatternSequence*>(factory.Create()));
        seq->PushBack(pattern({10, 10, 30, 10}));
        ifcSDNormalPatternCreate* next = c.connection ? library.divivirion->Create() : library.normal->Create();
        next->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, second));
        seq->PushBack(next);
        auto it = sewing();
        std::string shown = items(*it, kFwd);
        // Node ids differ between runs of the loop: keep only the kinds.
        std::string kinds;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == 'P') {
                kinds += "P ";
                while (i < shown.size() && shown[i] != ' ') ++i;
            } else if (shown[i] == 'J') {
                kinds += "J ";
            }
        }
        EXPECT_EQ(kinds, c.items);
        const std::vector<Sewn> sewn = sew(*it, kFwd);
        ASSERT_EQ(sewn.size(), 4u); // the jump stitch is not one of the items' stitches
        // The second item's first stitch, in sewing coordinates: the connection pattern at
        // x 7500 um, where the first item ended; the plain one at its own start, 4500 um,
        // which the jump stitch reached.
        EXPECT_EQ(sewn[2].position, (Coordinate3D_T<int>(c.connection ? 7500 : 4500, 15000, 0)));
    }
}

// A command item stands where the stitching before it ended, and counts no stitch.
TEST_F(SequenceSewing, ACommandItemStandsWhereThePatternBeforeItEnded)
{
    seq->PushBack(pattern({10, 10, 30, 10}));
    seq->PushBack(SD_CMD_STOP);
    seq->PushBack(pattern({0, 10, 0, 10}));
    auto it = sewing();
    EXPECT_EQ(items(*it, kFwd).find('S') != std::string::npos, true);
    const std::vector<Sewn> sewn = sew(*it, kFwd);
    std::vector<unsigned int> indexes;
    std::vector<Coordinate3D_T<int>> positions;
    for (const Sewn& s : sewn) {
        indexes.push_back(s.index);
        positions.push_back(s.position);
    }
    // Two stitches, the stop as one of its own at index 3, then the second pattern's two.
    EXPECT_EQ(indexes, (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    // The stop stands at (7500, 15000) um, where the first pattern's two stitches end.
    const std::vector<Coordinate3D_T<int>> expected {Coordinate3D_T<int>(0, 0, 0), Coordinate3D_T<int>(1875, 7500, 0),
        Coordinate3D_T<int>(7500, 15000, 0), Coordinate3D_T<int>(1750, 15000, 0), Coordinate3D_T<int>(1750, 22500, 0)};
    EXPECT_EQ(positions, expected);
}

struct MirrorCase {
    const char* shape;
    const char* forward;
};

class MirroredOrder : public SequenceSewing, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirroredOrder, PatternsReverseAndCommandsKeepTheirPlace)
{
    // Items named by letters: patterns a, b, c; F, S, C commands.
    std::string names;
    for (const char* c = GetParam().shape; *c; ++c) {
        switch (*c) {
        case 'F': seq->PushBack(SD_CMD_FIX); break;
        case 'S': seq->PushBack(SD_CMD_STOP); break;
        case 'C': seq->PushBack(SD_CMD_CUT); break;
        default: seq->PushBack(zigzag()); break;
        }
    }
    ASSERT_EQ(seq->LengthMirror(), 1);
    auto it = sewing();
    ASSERT_TRUE(it->isLengthMirrored());
    std::string order;
    it->FirstItem(kFwd);
    for (int bound = 0; !it->IsDoneItem(kFwd) && bound < 20; ++bound) {
        unsigned int pos = seq->GetPositionFor(it->GetCurrentNodeId());
        char c = GetParam().shape[pos];
        order += c;
        it->NextItem(kFwd);
    }
    EXPECT_EQ(order, GetParam().forward);
}

INSTANTIATE_TEST_SUITE_P(Table, MirroredOrder,
    ::testing::Values(MirrorCase {"aFSb", "bFSa"}, MirrorCase {"Sab", "Sba"}, MirrorCase {"abS", "baS"},
        MirrorCase {"abc", "cba"}, MirrorCase {"aFb", "bFa"}));

TEST_F(SequenceSewing, StopAndCutReachTheDynamicProperties)
{
    seq->PushBack(zigzag());
    seq->PushBack(SD_CMD_STOP);
    seq->PushBack(zigzag());
    auto stop = sewing();
    EXPECT_EQ(stop->GetDynamicProperties().hasCommand2, 1);
    EXPECT_EQ(stop->GetDynamicProperties().hasCommand4, 0);
    seq->PushBack(SD_CMD_CUT);
    auto cut = sewing();
    EXPECT_EQ(cut->GetDynamicProperties().hasCommand4, 1);
    EXPECT_EQ(cut->GetDynamicProperties().hasCommand8, 0);
}

TEST_F(SequenceSewing, GoToStitchInSewingAndInItem)
{
    seq->PushBack(pattern({10, 10, 20, 10, 30, 10, 40, 10, 50, 10}));
    seq->PushBack(pattern({50, 10, 40, 10}));
    auto it = sewing();
    struct Case {
        unsigned int ask, reached;
    };
    // Five stitches, a jump stitch (6), two stitches: the jump is never current.
    for (Case c : {Case {0, 1}, Case {1, 1}, Case {4, 4}, Case {6, 7}, Case {7, 7}, Case {99, 8}})
        EXPECT_EQ(it->GoToStitchInSewing(c.ask), static_cast<int>(c.reached)) << c.ask;
    it->FirstItem(kFwd);
    for (Case c : {Case {4, 4}, Case {0, 1}, Case {1, 1}, Case {9, 5}, Case {3, 3}})
        EXPECT_EQ(it->GoToStitchInItem(c.ask), static_cast<int>(c.reached)) << c.ask;
    EXPECT_EQ(it->GetCurrentNodeId(), nodeAt(0));
}

TEST_F(SequenceSewing, GoToNodeIdAndCopyTo)
{
    for (int i = 0; i < 3; ++i) seq->PushBack(zigzag());
    auto it = sewing();
    EXPECT_TRUE(it->GoToNodeId(nodeAt(2)));
    EXPECT_EQ(it->GetCurrentStitchInItemIndex(), 1u);
    EXPECT_EQ(it->GetCurrentStitchInSewingIndex(), 7u);
    EXPECT_FALSE(it->GoToNodeId(0xFFFF));
    it->NextStitch(kFwd);
    auto other = sewing();
    other->FirstItem(kFwd);
    EXPECT_EQ(other->GoToStitch(it.get()), 8);
    EXPECT_EQ(other->GetCurrentNodeId(), nodeAt(2));
    // A clone has the index base but no position until it is placed.
    std::unique_ptr<SDS_IfcSewingIterator> clone(it->Clone());
    EXPECT_EQ(clone->GetCurrentStitchInItemIndex(), 0u);
    EXPECT_EQ(clone->GetCurrentStitchInSewingIndex(), 7u);
    EXPECT_EQ(clone->GoToStitch(it.get()), 8);
}

TEST_F(SequenceSewing, RefreshAfterDeletingTheCurrentItemLeavesNoDanglingIterator)
{
    seq->PushBack(zigzag());
    seq->PushBack(zigzag());
    auto it = sewing();
    it->GoToNodeId(nodeAt(1));
    ASSERT_NE(it->getItsSDS_IfcStitchIterator(), nullptr);
    std::unique_ptr<ifcSDPatternIterator> at(seq->CreatePatternIterator(0));
    at->First(kFwd);
    at->Next(kFwd);
    ASSERT_EQ(seq->Delete(at.get()), 0);
    EXPECT_NE(it->getPendingChanges() & 0x1000, 0u);
    it->Refresh();
    EXPECT_EQ(it->cacheSize(), 1u);
    // The stitch calls find no item instead of the freed iterator (ASan watches).
    EXPECT_FALSE(it->NextStitch(kFwd));
    SD_STITCH_UM s;
    it->GetCurrentStitch(s);
    EXPECT_EQ(it->GetCurrentStitchInItemIndex(), 0u);
    EXPECT_EQ(sew(*it, kFwd).size(), 3u);
}

TEST_F(SequenceSewing, RefreshAfterInsertAddsTheNewItem)
{
    seq->PushBack(zigzag());
    auto it = sewing();
    seq->PushBack(zigzag());
    EXPECT_EQ(it->cacheSize(), 1u);
    it->Refresh();
    EXPECT_EQ(it->cacheSize(), 2u);
    EXPECT_EQ(it->getPendingChanges(), 0u);
    EXPECT_EQ(sew(*it, kFwd).size(), 6u);
    // Nothing pending: nothing done.
    it->Refresh();
    EXPECT_EQ(it->getPendingChanges(), 0u);
}

TEST_F(SequenceSewing, AnItemWithoutStitchIteratorIsSkippedAndTheRestSewn)
{
    seq->PushBack(zigzag());
    SDS_FontCharacterPatternFactory characters;
    ifcSDFontCharacterPatternCreate* c = characters.Create();
    c->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {10, 10, 20, 10}, 1, 1, 1));
    seq->PushBack(c);
    seq->PushBack(zigzag());
    SDS_InstallFontCharacterStitchIteratorMaker(nullptr);
    auto it = sewing();
    EXPECT_TRUE(reported("Failed creating stitch iterator"));
    EXPECT_EQ(it->cacheSize(), 2u);
    EXPECT_EQ(items(*it, kFwd), "P" + std::to_string(nodeAt(0)) + " P" + std::to_string(nodeAt(2)) + " ");
}

TEST_F(SequenceSewing, BalanceAndRefreshModesReachEveryItemIterator)
{
    seq->PushBack(zigzag());
    seq->PushBack(zigzag());
    auto it = sewing();
    it->SetLengthBalanceMode(SD_BALANCE_MODE_2);
    it->SetAutoRefreshMode(0x3);
    seq->PushBack(zigzag());
    it->Refresh();
    EXPECT_EQ(it->cacheSize(), 3u);
    // Plain instances drop the pattern link and hear nothing.
    auto plain = sewing(0);
    EXPECT_EQ(plain->getItsSDS_IfcPattern(), nullptr);
    EXPECT_EQ(plain->getOwnMutex(), nullptr);
    EXPECT_EQ(plain->getPendingChanges(), 0u);
}

TEST_F(SequenceSewing, LengthMirrorNotificationTurnsTheIndexBase)
{
    seq->PushBack(zigzag());
    seq->PushBack(zigzag());
    auto it = sewing();
    it->FirstItem(kFwd);
    it->NextItem(kFwd);
    EXPECT_EQ(it->getStitchIndexBase(), 3u);
    it->SetAutoRefreshMode(0x8);
    ASSERT_EQ(seq->LengthMirror(), 1);
    EXPECT_TRUE(it->isLengthMirrored());
    EXPECT_EQ(it->getStitchIndexBase(), 3u);
    EXPECT_EQ(it->getPendingChanges() & 0x2, 0u);
}

// The sequence stitch iterator

TEST_F(SequenceSewing, StitchIteratorServesTheJumpStitchAsAStitch)
{
    seq->PushBack(pattern({10, 10, 30, 10}));
    seq->PushBack(pattern({static_cast<unsigned char>(-20), 10, 0, 10}));
    std::unique_ptr<ifcSDStitchIterator> st(seq->CreateStitchIterator(1));
    ASSERT_NE(st, nullptr);
    std::vector<Stitch> fwd = Walk(*st, kFwd);
    ASSERT_EQ(fwd.size(), 5u);
    EXPECT_EQ(fwd[2].y, 0);
    EXPECT_EQ(fwd[2].command, 0);
    EXPECT_NE(fwd[2].x, 0);
    std::vector<unsigned int> idx;
    st->First(kFwd);
    while (!st->IsDone(kFwd)) {
        idx.push_back(st->GetCurrentStitchIndex());
        st->NextStitch(kFwd);
    }
    EXPECT_EQ(idx, (std::vector<unsigned int> {1, 2, 3, 4, 5}));
    std::vector<Stitch> bwd = Walk(*st, kBwd);
    EXPECT_EQ(bwd, Reversed(fwd));
    // Going to the jump's index stands on the jump stitch.
    EXPECT_EQ(st->GoToStitch(3u), 3u);
    EXPECT_EQ(Current(*st), fwd[2]);
    EXPECT_EQ(st->GoToStitch(0u), 1u);
    EXPECT_EQ(Current(*st), fwd[0]);
}

TEST_F(SequenceSewing, StitchIteratorCloneWalksOnItsOwn)
{
    seq->PushBack(zigzag());
    seq->PushBack(zigzag());
    std::unique_ptr<ifcSDStitchIterator> st(seq->CreateStitchIterator(1));
    ASSERT_NE(st, nullptr);
    st->GoToStitch(4u);
    std::unique_ptr<SDS_IfcStitchIterator> clone(SDS_StitchIteratorOf(st.get())->Clone());
    clone->GoToStitch(static_cast<ifcSDStitchIterator*>(st.get()));
    EXPECT_EQ(clone->GetCurrentStitchIndex(), 4u);
    clone->NextStitch(kFwd);
    EXPECT_EQ(clone->GetCurrentStitchIndex(), 5u);
    EXPECT_EQ(st->GetCurrentStitchIndex(), 4u);
    // Another kind hands over no position.
    EXPECT_EQ(st->GoToStitch(nullptr), 0u);
}
} // namespace

namespace {
struct Geometry {
    SD_GEOMETRIC_PROPERTIES g;
    int offset;
    bool operator==(const Geometry& o) const { return g == o.g && offset == o.offset; }
};
Geometry geometryOf(SDS_IfcStitchIterator* it)
{
    Geometry r {};
    r.g = it->GetGeometricProperties(r.offset);
    return r;
}
} // namespace

TEST_F(SequenceSewing, KerningJoinsOnlyNeighbouringFontCharacters)
{
    SDS_FontCharacterPatternFactory characters;
    auto character = [&](int before, int after) {
        ifcSDFontCharacterPatternCreate* c = characters.Create();
        // Two stitches, then the closing feed that kerning replaces (command 7).
        c->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {10, 20, 0, 30, 0x80, 0x31, 0x02, 0x00, 0x28, 0x80, 0x11}));
        SD_FONT_CHARACTER_PARAMETERS fc;
        fc.kerningBefore = before;
        fc.kerningAfter = after;
        c->SetFontCharParameters(fc);
        return c;
    };
    // c1 c2 P c3 FIX c4.
    for (ifcSDPattern* p : std::initializer_list<ifcSDPattern*> {character(0, 40), character(30, 0), zigzag(),
             character(0, 50)})
        seq->PushBack(p);
    seq->PushBack(SD_CMD_FIX);
    seq->PushBack(character(70, 0));
    auto it = sewing();
    auto plain = [&](unsigned int i) {
        std::unique_ptr<ifcSDStitchIterator> own(seq->GetItemAt(i)->GetPatternIfc()->CreateStitchIterator(1));
        return geometryOf(SDS_StitchIteratorOf(own.get()));
    };
    auto cached = [&](unsigned int i) {
        return geometryOf(it->getItsSDS_PatternStitchIterator(nodeAt(i))->getItsSDS_IfcStitchIterator());
    };
    // The first gets its kerning after plus the second's before; the rest none.
    EXPECT_FALSE(cached(0) == plain(0));
    for (unsigned int i : {1u, 3u, 5u}) EXPECT_TRUE(cached(i) == plain(i)) << i;
}

TEST_F(SequenceSewing, ASequenceHandsOutTheseIterators)
{
    seq->PushBack(zigzag());
    seq->PushBack(zigzag());
    std::unique_ptr<ifcSDSewingIterator> it(seq->CreateSewingIterator(0));
    ASSERT_NE(dynamic_cast<SDS_SewingIteratorPatternSequence*>(it.get()), nullptr);
    EXPECT_EQ(sew(*it, kFwd).size(), 6u);
    std::unique_ptr<ifcSDStitchIterator> st(seq->CreateStitchIterator(0));
    ASSERT_NE(dynamic_cast<SDS_StitchIteratorPatternSequence*>(st.get()), nullptr);
    EXPECT_EQ(Walk(*st, kFwd).size(), 6u);
}

TEST_F(SequenceSewing, SewingWhileAnotherThreadEditsTheItems)
{
    for (int i = 0; i < 4; ++i) seq->PushBack(zigzag());
    auto it = sewing();
    std::atomic<bool> stop {false};
    std::thread editor([&] {
        // Changes that keep the item order; the iterator takes them over at once.
        for (int i = 0; i < 50; ++i) {
            seq->WidthInc();
            seq->WidthDec();
        }
        stop = true;
    });
    int walks = 0;
    while (!stop || walks < 3) {
        EXPECT_EQ(sew(*it, kFwd).size(), 12u);
        ++walks;
    }
    editor.join();
    seq->LengthMirror();
    it->Refresh();
    EXPECT_EQ(sew(*it, kBwd).size(), 12u);
}
