#include <gtest/gtest.h>

#include <memory>

#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Sequences/SDS_SequenceItem.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorCommon.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorCommand.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
class CommonSewing : public ::testing::Test {
protected:
    CommonSewing()
    {
        SDS_InstallIterators();
        gErrorLog = &errors;
    }
    ~CommonSewing() override
    {
        gErrorLog = nullptr;
        SDS_UninstallIterators();
    }
    std::unique_ptr<ifcSDNormalPatternCreate> pattern()
    {
        std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        return p;
    }
    std::unique_ptr<SDS_IfcSewingIterator> sewing(ifcSDPattern& p)
    {
        // Mode 0: no tapering decorator.
        return std::unique_ptr<SDS_IfcSewingIterator>(SDS_SewingIteratorOf(p.CreateSewingIterator(0)));
    }
    static std::vector<Stitch> sew(ifcSDSewingIterator& it, SD_DIRECTION direction)
    {
        std::vector<Stitch> out;
        it.FirstItem(direction);
        while (!it.IsDoneItem(direction) && out.size() < 1000) {
            SD_STITCH_UM s;
            it.GetCurrentStitch(s);
            out.push_back({static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.z), s.command});
            if (!it.NextStitch(direction)) it.NextItem(direction);
        }
        return out;
    }
    bool reported(const std::string& text) const
    {
        for (const std::string& l : errors.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    SeamioTestLibrary library;
    SDS_NormalPatternFactory factory;
    RecordingErrorLog errors;
};
} // namespace

TEST_F(CommonSewing, ANewIteratorStandsBeforeItsItem)
{
    auto p = pattern();
    auto it = sewing(*p);
    ASSERT_NE(it, nullptr);
    EXPECT_NE(dynamic_cast<SDS_SewingIteratorCommon*>(it.get()), nullptr);
    EXPECT_EQ(it->GetCurrentItemIndex(), 0u);
    EXPECT_EQ(it->IsDoneItem(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(it->IsDoneItem(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(it->IsDoneStitch(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->GetCurrentPattern(), nullptr);
    EXPECT_EQ(it->GetCurrentCommand(), nullptr);
    EXPECT_EQ(it->GetCurrentType(), SD_TYPE_INVALID);
    EXPECT_EQ(it->GetCurrentNodeId(), 0u);
}

TEST_F(CommonSewing, WalksItsOneItemAndItsStitches)
{
    auto p = pattern();
    auto it = sewing(*p);
    std::unique_ptr<ifcSDStitchIterator> stitches(p->CreateStitchIterator());
    std::vector<Stitch> expected = Walk(*stitches, SD_DIRECTION_FORWARD);
    std::vector<Stitch> forward = sew(*it, SD_DIRECTION_FORWARD);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(it->GetCurrentItemIndex(), 2u);
    EXPECT_EQ(it->IsDoneItem(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->NextItem(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(it->GetCurrentItemIndex(), 2u);
    EXPECT_EQ(it->NextItem(static_cast<SD_DIRECTION>(2)), 0);
    EXPECT_EQ(it->GetCurrentItemIndex(), 2u);
    // Back onto the item: its last stitch.
    EXPECT_EQ(it->NextItem(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(it->GetCurrentItemIndex(), 1u);
    EXPECT_EQ(it->GetCurrentStitchInItemIndex(), 3u);
    EXPECT_EQ(sew(*it, SD_DIRECTION_BACKWARD), Reversed(forward));
    EXPECT_EQ(it->GetCurrentStitchInSewingIndex(), 0u);
    // Summed moves are the reported end.
    SD_GEOMETRIC_PROPERTIES g = it->GetGeometricProperties();
    int y = 0;
    for (const Stitch& s : forward) y += s.y;
    EXPECT_EQ(y, g.endY);
    // On the item the faces answer for the pattern, with the iterator's properties.
    it->FirstItem(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentType(), SD_TYPE_PATTERN);
    EXPECT_EQ(it->GetCurrentNodeId(), p->GetNodeId());
    ASSERT_NE(it->GetCurrentPattern(), nullptr);
    EXPECT_EQ(it->GetCurrentPattern()->GetGeometricProperties(), g);
    EXPECT_EQ(it->GetCurrentPattern()->GetScaleCenter(), it->GetScaleCenter());
    EXPECT_EQ(it->GoToNodeId(static_cast<unsigned short>(p->GetNodeId() + 1)), 0);
    EXPECT_EQ(it->GoToNodeId(p->GetNodeId()), 1);
    EXPECT_EQ(it->GoToStitchInSewing(2), 2);
    EXPECT_EQ(it->GoToStitchInItem(9), 3);
}

TEST_F(CommonSewing, BackwardSewingTurnsTheFeed)
{
    auto p = pattern();
    auto it = sewing(*p);
    std::vector<Stitch> forward = sew(*it, SD_DIRECTION_FORWARD);
    it->SetSewingDirection(SD_DIRECTION_BACKWARD);
    std::vector<Stitch> turned = sew(*it, SD_DIRECTION_FORWARD);
    ASSERT_EQ(turned.size(), forward.size());
    for (std::size_t i = 0; i < forward.size(); ++i) {
        EXPECT_EQ(turned[i].x, forward[i].x);
        EXPECT_EQ(turned[i].y, -forward[i].y);
    }
}

TEST_F(CommonSewing, ClonesAndGoToStitchContinueAlike)
{
    auto p = pattern();
    auto it = sewing(*p);
    it->GoToStitchInSewing(2);
    std::unique_ptr<SDS_IfcSewingIterator> clone(it->Clone());
    auto other = sewing(*p);
    EXPECT_EQ(other->GoToStitch(it.get()), 2);
    EXPECT_EQ(other->GetCurrentItemIndex(), 1u);
    auto rest = [](ifcSDSewingIterator& i) {
        std::vector<Stitch> out;
        while (!i.IsDoneStitch(SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM s;
            i.GetCurrentStitch(s);
            out.push_back({static_cast<int>(s.x), static_cast<int>(s.y), 0, s.command});
            i.NextStitch(SD_DIRECTION_FORWARD);
        }
        return out;
    };
    std::vector<Stitch> expected = rest(*it);
    it.reset();
    EXPECT_EQ(rest(*clone), expected);
    EXPECT_EQ(rest(*other), expected);
    EXPECT_EQ(expected.size(), 2u);
}

TEST_F(CommonSewing, ACommandItemSewsOneStitchOfItsCommand)
{
    struct Case {
        SD_CMD_PATTERN kind;
        unsigned short type;
        SD_COMMAND command;
    };
    for (Case c : std::vector<Case> {{SD_CMD_FIX, SD_TYPE_FIX, 1}, {SD_CMD_STOP, SD_TYPE_STOP, 2}, {SD_CMD_CUT, SD_TYPE_CUT, 4}}) {
        SDS_SequenceItem item(c.kind);
        std::unique_ptr<ifcSDSewingIterator> it(item.CreateSewingIterator());
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(sew(*it, SD_DIRECTION_FORWARD), (std::vector<Stitch> {{0, 0, 0, c.command}}));
        EXPECT_EQ(sew(*it, SD_DIRECTION_BACKWARD), (std::vector<Stitch> {{0, 0, 0, c.command}}));
        it->FirstItem(SD_DIRECTION_FORWARD);
        EXPECT_EQ(it->GetCurrentType(), c.type);
        EXPECT_EQ(it->GetCurrentNodeId(), item.GetNodeId());
        ASSERT_NE(it->GetCurrentPattern(), nullptr);
        EXPECT_EQ(it->GetCurrentPattern()->WidthInc(), 0);
        EXPECT_EQ(it->GetCurrentCommand()->GetCommandType(), c.kind);
        EXPECT_EQ(item.observerCount(), 1u);
    }
    // A command item deleted first leaves the iterator answering neutrally.
    auto* item = new SDS_SequenceItem(SD_CMD_STOP);
    std::unique_ptr<ifcSDSewingIterator> it(item->CreateSewingIterator());
    delete item;
    it->FirstItem(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentType(), SD_TYPE_INVALID);
    EXPECT_EQ(it->GoToNodeId(1), 0);
}

TEST_F(CommonSewing, TheProxyAnswersNeutrallyWithoutAnItem)
{
    SDS_SewingIteratorCommon it(nullptr, nullptr, new SDS_StitchIteratorCommand(SD_CMD_FIX));
    it.FirstItem(SD_DIRECTION_FORWARD);
    ifcSDPattern* face = it.GetCurrentPattern();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->WidthInc(), 0);
    EXPECT_EQ(face->LengthMirror(), 0);
    EXPECT_EQ(face->ThreadPortionSet(40), 0);
    using Limit = void (ifcSDPattern::*)(int&, int&) const;
    for (Limit limit : {&ifcSDPattern::WidthLimit, &ifcSDPattern::LengthLimit, &ifcSDPattern::DensityLimit,
             &ifcSDPattern::NeedleStartPosLimit, &ifcSDPattern::ThreadTensionLimit, &ifcSDPattern::WidthBalanceLimit}) {
        int low = 0, high = 0;
        (face->*limit)(low, high);
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 1);
    }
    EXPECT_EQ(face->GetCurrentFabric(), -1);
    EXPECT_EQ(face->GetNormalPatternIfc(), nullptr);
    EXPECT_EQ(face->GetTaperingPatternIfc(), nullptr);
    EXPECT_EQ(face->Clone(), nullptr);
    EXPECT_EQ(face->GetNodeId(), 0u);
    EXPECT_EQ(face->CreateStitchIterator(), nullptr);
    EXPECT_EQ(face->CreateSewingIterator(0x8), nullptr);
    EXPECT_EQ(face->GetUserSettings().width, SD_SETTING().width);
    EXPECT_EQ(it.GetCurrentCommand()->GetCommandType(), 0);
    EXPECT_EQ(it.GetCurrentType(), SD_TYPE_INVALID);
    // With a command the mode of a creating call is dropped.
    SDS_SequenceItem cut(SD_CMD_CUT);
    SDS_SewingIteratorCommon onCut(nullptr, &cut, new SDS_StitchIteratorCommand(SD_CMD_CUT));
    onCut.FirstItem(SD_DIRECTION_FORWARD);
    std::unique_ptr<ifcSDSewingIterator> made(onCut.GetCurrentPattern()->CreateSewingIterator(0x8));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(onCut.GetCurrentPattern()->GetNodeId(), cut.GetNodeId());
}

TEST_F(CommonSewing, WithoutAStitchIteratorNothingIsSewn)
{
    SDS_SewingIteratorCommon it(nullptr, nullptr, nullptr);
    it.Lock();
    EXPECT_TRUE(reported("iterator NULL"));
    it.FirstItem(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it.GetCurrentItemIndex(), 0u);
    EXPECT_EQ(it.GoToStitchInSewing(3), 0);
    std::unique_ptr<SDS_IfcSewingIterator> copy(static_cast<SDS_IfcSewingIterator const&>(it).Clone());
    EXPECT_TRUE(reported("src stitch iterator == NULL"));
    EXPECT_EQ(copy->IsDoneStitch(SD_DIRECTION_FORWARD), 1);
}

TEST(CommandStitchIterator, OneStitchEachWayAndBackOntoIt)
{
    SDS_StitchIteratorCommand it(SD_CMD_STOP);
    EXPECT_EQ(it.GetCurrentStitchIndex(), 1u);
    EXPECT_EQ(it.NextStitch(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(it.GetCurrentStitchIndex(), 2u);
    it.FastNextStitch(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it.GetCurrentStitchIndex(), 2u);
    EXPECT_EQ(it.NextStitch(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(it.NextStitch(SD_DIRECTION_BACKWARD), 0);
    it.FastNextStitch(SD_DIRECTION_BACKWARD);
    EXPECT_EQ(it.GetCurrentStitchIndex(), 0u);
    for (unsigned int index : {0u, 1u, 1000u}) EXPECT_EQ(it.GoToStitch(index), 1u);
    struct Case {
        SD_CMD_PATTERN kind;
        int stop, cut;
    };
    for (Case c : std::vector<Case> {{SD_CMD_FIX, 0, 0}, {SD_CMD_STOP, 1, 0}, {SD_CMD_CUT, 0, 1}}) {
        SD_DYNAMIC_PROPERTIES d = SDS_StitchIteratorCommand(c.kind).GetDynamicProperties();
        SD_DYNAMIC_PROPERTIES expected;
        expected.hasCommand2 = c.stop;
        expected.hasCommand4 = c.cut;
        EXPECT_EQ(d, expected);
    }
    for (auto [command, skip] : std::vector<std::pair<SD_COMMAND, bool>> {{0, false}, {1, true}, {2, true}, {3, true},
             {4, true}, {5, false}, {6, false}, {7, false}, {8, true}, {9, false}, {10, false}, {11, true}, {12, true},
             {128, true}}) {
        EXPECT_EQ(IsACommandToSkipInGoTo(command), skip) << command;
    }
}

TEST(CommandStitchIterator, HandsPositionsOnlyToItsKind)
{
    RecordingErrorLog errors;
    gErrorLog = &errors;
    FakePattern p(Chunk({10, 0, 10, 0, 10, 0}));
    SDS_StitchIteratorNormalPattern normal(&p, p.mutex, 0, 0);
    normal.GoToStitch(3);
    SDS_StitchIteratorCommand command(SD_CMD_FIX);
    command.FastNextStitch(SD_DIRECTION_FORWARD);
    // The command iterator moves to the other's index, so onto its stitch.
    EXPECT_EQ(command.GoToStitch(static_cast<ifcSDStitchIterator*>(&normal)), 1u);
    EXPECT_EQ(command.GoToStitch(static_cast<ifcSDStitchIterator*>(nullptr)), 0u);
    // The normal iterator asks the other to copy itself in, which a command cannot.
    EXPECT_EQ(normal.GoToStitch(static_cast<ifcSDStitchIterator*>(&command)), 3u);
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines.back().find("copyTo() not supported for these iterators"), std::string::npos);
    SDS_StitchIteratorCommand other(SD_CMD_CUT);
    other.FastNextStitch(SD_DIRECTION_BACKWARD);
    other.copyTo(&command);
    EXPECT_EQ(command.GetCurrentStitchIndex(), 0u);
    std::unique_ptr<SDS_IfcStitchIterator> clone(other.Clone());
    EXPECT_EQ(clone->GetCurrentStitchIndex(), 0u);
    gErrorLog = nullptr;
}
