// Character designs standing on their baseline along a shape, their factory;
// appliqué designs and their record; stitch blocks moved through transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "ColourBlockTestSupport.h"
#include "Seamio/DesignElements/SDE_AppliqueDesign.h"
#include "Seamio/DesignElements/SDE_CharacterDesign.h"
#include "Seamio/DesignElements/SDE_CharacterDesignFactory.h"
#include "Seamio/DesignElements/SDE_StitchBlock.h"

using namespace colourblocktest;

namespace {
using TestCharacter = designtest::DesignAccess<SDE_CharacterDesign>;

class CharacterDesign : public ::testing::Test {
protected:
    ~CharacterDesign() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }
    // One block of moves: 10 to the right, 10 up, 10 to the right, so the stitching
    // starts at (0, 0) and ends at (20, 10).
    void fill(SDE_NormalDesign& d)
    {
        ifcSDColourBlock* block = d.CreateColourBlock();
        block->AddStitchData(Chunk({{1000, 0}, {0, 500}, {1000, 0}}), SD_STITCH_DATA_DESIGN);
        d.AddColourBlock(block);
    }
    SeamioTestLibrary library;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
};
} // namespace

TEST_F(CharacterDesign, WithoutBaselineTheWindowRunsFromStartToEnd)
{
    TestCharacter c(mutex);
    fill(c);
    SD_DESIGN_PROPERTIES p = c.GetProperties();
    Window_T<float> w;
    c.GetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
    const float dx = float(EndPositionOf(p).x - StartPositionOf(p).x), dy = float(EndPositionOf(p).y - StartPositionOf(p).y);
    EXPECT_NEAR(w.Width, std::hypot(dx, dy), 0.01);
    EXPECT_EQ(w.Angle, 0);
    // standing on the start: the centre half the window on and up from it
    EXPECT_NEAR(w.CentreX, StartPositionOf(p).x + w.Width / 2, 0.01);
    EXPECT_NEAR(w.CentreY, StartPositionOf(p).y + w.Height / 2, 0.01);
}

TEST_F(CharacterDesign, AnglesBySideAndMirror)
{
    struct Case {
        int angle;
        bool mirrored;
        SD_ALIGNMENT_SIDE side;
        int expected;
    } cases[] = {
        {0, false, SD_ALIGNMENT_SIDE_180, 180},
        {90, false, SD_ALIGNMENT_SIDE_0, 90},
        {200, false, SD_ALIGNMENT_SIDE_180, 20},
        {180, false, SD_ALIGNMENT_SIDE_0, 180},
    };
    for (Case const& k : cases) {
        TestCharacter c(mutex);
        fill(c);
        c.Rotate(static_cast<short>(k.angle));
        if (k.mirrored) c.SetMirrorWidth(1);
        Window_T<float> w;
        c.GetAlignWindow(w, k.side);
        EXPECT_EQ(w.Angle, k.expected) << k.angle << " " << k.mirrored << " " << k.side;
    }
    // mirrored in width: 180 more than the set-up's angle, and 360 stays 360
    TestCharacter c(mutex);
    fill(c);
    c.SetMirrorWidth(1);
    const int angle = c.GetSettings().Angle;
    Window_T<float> w;
    c.GetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
    EXPECT_EQ(w.Angle, angle + 180 > 360 ? angle - 180 : angle + 180);
    c.Rotate(static_cast<short>(180 - angle));
    c.GetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
    EXPECT_EQ(w.Angle, 360);
}

TEST_F(CharacterDesign, SidesAcrossTheLineIgnoreTheBaseline)
{
    TestCharacter c(mutex);
    fill(c);
    SDE_NormalDesign plain(mutex);
    fill(plain);
    c.SetBaseLine({Coordinate_T<int>(300, 40), Coordinate_T<int>(500, 0)});
    Window_T<float> a, b;
    c.GetAlignWindow(a, SD_ALIGNMENT_SIDE_90);
    plain.GetAlignWindow(b, SD_ALIGNMENT_SIDE_90);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.CentreX, b.CentreX);
    EXPECT_EQ(a.Angle, b.Angle);
    // the baseline lengthens the window at side 0
    Window_T<float> along;
    c.GetAlignWindow(along, SD_ALIGNMENT_SIDE_0);
    SD_DESIGN_PROPERTIES p = c.GetProperties();
    EXPECT_NEAR(along.Width, std::hypot(float(EndPositionOf(p).x - StartPositionOf(p).x + 800), float(EndPositionOf(p).y - StartPositionOf(p).y + 40)), 0.01);
}

TEST_F(CharacterDesign, TakingItsOwnWindowMovesNothingAndStillTells)
{
    TestCharacter c(mutex);
    fill(c);
    Window_T<float> w;
    c.GetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    c.Attach(&heard);
    const Coordinate_T<int> before = c.GetPosition();
    c.SetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
    c.Detach(&heard);
    EXPECT_EQ(c.GetPosition(), before);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().flags, kEverythingChanged);
}

TEST_F(CharacterDesign, TakingAWindowTurnsThenMovesRounded)
{
    TestCharacter c(mutex);
    fill(c);
    Window_T<float> target;
    c.GetAlignWindow(target, SD_ALIGNMENT_SIDE_0);
    target.Angle = 90;
    target.CentreX = 5000.6f;
    target.CentreY = -300.4f;
    c.SetAlignWindow(target, SD_ALIGNMENT_SIDE_0);
    Window_T<float> now;
    c.GetAlignWindow(now, SD_ALIGNMENT_SIDE_0);
    EXPECT_EQ(now.Angle, 90);
    EXPECT_NEAR(now.CentreX, 5000.6f, 1.0f);
    EXPECT_NEAR(now.CentreY, -300.4f, 1.0f);
    EXPECT_EQ(c.GetSettings().ScaleX, 1.0f);
}

TEST_F(CharacterDesign, ParametersAndBaselineAreKeptByClonesNotByTheFactoryCopy)
{
    TestCharacter c(mutex);
    fill(c);
    SD_FONT_CHARACTER_PARAMETERS fp;
    fp.uniqueFontId = ifcSDFontUniqueVal(1, 2, 3, 4);
    fp.unicode = 'A';
    fp.kerningBefore = -20;
    fp.kerningAfter = 35;
    EXPECT_EQ(c.SetFontCharParameters(fp), 1);
    c.SetBaseLine({Coordinate_T<int>(1, 2), Coordinate_T<int>(3, 4)});
    std::unique_ptr<ifcSDDesign> clone(c.Clone());
    ifcSDCharacterDesign* face = clone->GetNormalDesignIfc()->GetCharacterDesignIfc();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetFontCharParameters().kerningAfter, 35);
    EXPECT_EQ(face->GetFontCharParameters().uniqueFontId.getUnique4(), 1u);
    SD_FONT_CHARACTER_BASELINE line;
    face->GetBaseLine(line);
    EXPECT_EQ(line.end, Coordinate_T<int>(3, 4));

    SDE_CharacterDesignFactory factory;
    EXPECT_EQ(ifcSDCharacterDesignFactory::Instance(), &factory);
    EXPECT_EQ(factory.Create(nullptr), nullptr);
    std::unique_ptr<ifcSDDesign> copy(factory.Create(&c));
    ASSERT_NE(copy, nullptr);
    ifcSDCharacterDesign* made = copy->GetNormalDesignIfc()->GetCharacterDesignIfc();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetFontCharParameters().unicode, 0);
    made->GetBaseLine(line);
    EXPECT_EQ(line.start, Coordinate_T<int>(0, 0));
    EXPECT_EQ(copy->GetProperties().NumberOfStitches, c.GetProperties().NumberOfStitches);
    // a plain normal design is no character
    SDE_NormalDesign plain(mutex);
    EXPECT_EQ(plain.GetCharacterDesignIfc(), nullptr);
}

TEST_F(CharacterDesign, AppliqueRecordIsStoredAndCloned)
{
    SDE_AppliqueDesign a(mutex);
    bool placement = true, cover = true;
    SD_APPLIQUE_ATTACHEMENT_TYPE kind = SD_APPLIQUE_ATTACHEMENT_RUNNING;
    a.GetType(placement, kind, cover);
    EXPECT_FALSE(placement);
    EXPECT_EQ(kind, SD_APPLIQUE_ATTACHEMENT_NONE);
    EXPECT_FALSE(cover);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_NE(a.GetAppliqueDesignIfc(), nullptr);
    SDE_NormalDesign plain(mutex);
    EXPECT_EQ(plain.GetAppliqueDesignIfc(), nullptr);
    a.SetType(true, static_cast<SD_APPLIQUE_ATTACHEMENT_TYPE>(7), false);
    a.GetType(placement, kind, cover);
    EXPECT_TRUE(placement);
    EXPECT_EQ(kind, 7);
    a.SetType(true, SD_APPLIQUE_ATTACHEMENT_ZIGZAG, true);
    fill(a);
    fill(a);
    fill(a);
    std::unique_ptr<ifcSDDesign> clone(a.Clone());
    ifcSDAppliqueDesign* face = clone->GetNormalDesignIfc()->GetAppliqueDesignIfc();
    ASSERT_NE(face, nullptr);
    face->GetType(placement, kind, cover);
    EXPECT_TRUE(placement);
    EXPECT_EQ(kind, SD_APPLIQUE_ATTACHEMENT_ZIGZAG);
    EXPECT_TRUE(cover);
    auto* copy = static_cast<SDE_AppliqueDesign*>(SDE_Design::FromInterface(clone.get()));
    ASSERT_EQ(copy->GetNumColourBlocks(), 3);
    EXPECT_NE(copy->getItsColourBlockAt(0)->GetNodeId(), a.getItsColourBlockAt(0)->GetNodeId());
}

namespace {
SD_STITCH_UM UmMove(float x, float y, SD_COMMAND command = 0)
{
    SD_STITCH_UM s;
    s.x = VFIXED(x);
    s.y = VFIXED(y);
    s.z = VFIXED(7);
    s.command = command;
    return s;
}
} // namespace

TEST(StitchBlock, EndIsTheStartPlusTheRoundedMoves)
{
    SDE_StitchBlock<> block;
    Coordinate_T<int> end;
    block.GetEndPosition(end);
    EXPECT_EQ(end, Coordinate_T<int>(0, 0));
    block.SetStartPosition(Coordinate_T<int>(100, 200));
    block.SetStitches({UmMove(10, 0), UmMove(0, -30), UmMove(5.5f, 0), UmMove(-1.5f, 0)});
    block.GetEndPosition(end);
    // 5.5 rounds to 6, -1.5 to -1
    EXPECT_EQ(end, Coordinate_T<int>(115, 170));
}

TEST(StitchBlock, TransformsMoveTheStartAndTurnTheMoves)
{
    SDE_StitchBlock<> block;
    block.SetStartPosition(Coordinate_T<int>(100, 200));
    block.SetStitches({UmMove(10, 0), UmMove(0, -30, 3)});
    AffineTransform shift;
    shift.Translate(1000.0f, 0.0f);
    block.ApplyTransform(shift);
    Coordinate_T<int> start;
    block.GetStartPosition(start);
    EXPECT_EQ(start, Coordinate_T<int>(1100, 200));
    std::deque<SD_STITCH_UM> moves;
    block.GetStitches(moves);
    EXPECT_EQ(moves[0].x, VFIXED(10));
    EXPECT_EQ(moves[0].z, VFIXED(0));
    EXPECT_EQ(moves[1].command, 3);
    AffineTransform turn;
    turn.Rotate(180);
    block.ApplyTransform(turn);
    block.GetStitches(moves);
    EXPECT_EQ(moves[0].x, VFIXED(-10));
    EXPECT_EQ(moves[1].y, VFIXED(30));
    block.GetStartPosition(start);
    EXPECT_EQ(start, Coordinate_T<int>(-1100, -200));
    // the copy handed out is the caller's
    moves[0].x = VFIXED(99);
    std::deque<SD_STITCH_UM> again;
    block.GetStitches(again);
    EXPECT_EQ(again[0].x, VFIXED(-10));
}
