/*
 * Checks how a lettering element translates handle numbers, answers hit tests and carries its
 * transforms. The first tests need no font: they run the anchor conversions in both directions and
 * ask an element without a tracker for its fallbacks. The others build on a font folder fixture
 * whose Make sets font, envelope and letters before it makes the stitches, since the rectangles
 * and drags they examine come from a built lettering. Each test creates its own elements, so no
 * state passes between them.
 */
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;

TEST(LetteringAnchors, TranslationTableBothWays)
{
    struct Case {
        uint32_t tool, letterLib;
    };
    const Case cases[] = {{1, 2},   {2, 11},  {3, 12},  {4, 9},   {5, 10},  {6, 43},  {28, 3},  {29, 4},
                          {30, 5},  {31, 6},  {32, 8},  {33, 7},  {34, 13}, {35, 14}, {36, 37}, {37, 39},
                          {38, 40}, {39, 41}, {41, 38}, {42, 35}, {43, 36}, {44, 15}, {50, 21}, {63, 34}};
    // Running each pair in both directions also proves the table one-to-one: tool 2 must give 11,
    // and 11 must give 2 again.
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertAnchor(ExtendedEnum(c.tool)).Value(), c.letterLib) << c.tool;
        EXPECT_EQ(ConvertAnchorToTool(ExtendedEnum(c.letterLib)).Value(), c.tool) << c.letterLib;
    }
    // Outside the table.
    for (uint32_t tool : {0u, 7u, 27u, 40u, 65u})
        EXPECT_EQ(ConvertAnchor(ExtendedEnum(tool, 5)), ExtendedEnum(1u)) << tool;
    // The fallbacks differ by direction: an unknown tool becomes 1, an unknown letter library
    // value becomes 0. The extra value 5 is lost in both.
    for (uint32_t letterLib : {0u, 1u, 44u, 100u})
        EXPECT_EQ(ConvertAnchorToTool(ExtendedEnum(letterLib, 5)), ExtendedEnum(0u)) << letterLib;
    // The point handle keeps its extra value; the others drop it.
    EXPECT_EQ(ConvertAnchor(ExtendedEnum(64u, 7)), ExtendedEnum(42u, 7));
    EXPECT_EQ(ConvertAnchorToTool(ExtendedEnum(42u, 7)), ExtendedEnum(64u, 7));
    EXPECT_EQ(ConvertAnchor(ExtendedEnum(2u, 7)), ExtendedEnum(11u));
}

TEST(LetteringAnchors, WithoutATrackerTheFallbacksHold)
{
    auto bare = CLettering::CreateElement();
    ASSERT_EQ(bare->GetTracker(), nullptr);
    EXPECT_EQ(bare->GetRotatePoint(), (PointF{1000001, 1000001}));
    const Maths::AffineTransform t = bare->GetTransform();
    EXPECT_EQ(t.m0, 1);
    EXPECT_EQ(t.m3, 1);
    EXPECT_EQ(bare->GetScale().m0, 1);
    EXPECT_EQ(bare->GetTrackerPoints({5, 5}, 1, true), ExtendedEnum(0u));
    EXPECT_EQ(bare->GetUnderlyingDesignRectangle(), (CommonTypes::RectI{}));
    EXPECT_EQ(bare->AdjustTrackerForCursorDisplay(ExtendedEnum(3u), false, false), ExtendedEnum(3u));
    EXPECT_FALSE(bare->GetTrackerRectangleForAlignment().has_value());
}

class LetteringTransforms : public LetteringFonts::LetteringFolder {
protected:
    // Expectations here are EXPECT, not ASSERT, because GoogleTest's fatal assertions return
    // without a value and this helper must return the element.
    std::unique_ptr<CLettering> Make(LetterLib::EnvelopeValue envelope = {0, false, 0})
    {
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
        l->SetLetterEnvelope(envelope);
        l->SetLetters(L"Abc");
        EXPECT_TRUE(l->MakeStitches());
        return l;
    }
};

TEST_F(LetteringTransforms, HitTestOfTheDisplayRectangleEdges)
{
    auto l = Make();
    const CommonTypes::RectI r = l->GetDisplayStitchesRectangle();
    ASSERT_LT(r.left, r.right);
    // Unselected: never an envelope handle.
    EXPECT_EQ(l->GetTrackerPoints({r.left, r.top}, 1, true), ExtendedEnum(1u));
    // The rectangle is half open: left and top belong to it, right and bottom do not. The last
    // point that still hits is therefore (right - 1, bottom - 1).
    EXPECT_EQ(l->GetTrackerPoints({r.right, r.top + 1}, 1, true), ExtendedEnum(0u));
    EXPECT_EQ(l->GetTrackerPoints({r.left + 1, r.bottom}, 1, true), ExtendedEnum(0u));
    EXPECT_EQ(l->GetTrackerPoints({r.right - 1, r.bottom - 1}, 1, true), ExtendedEnum(1u));
}

TEST_F(LetteringTransforms, RectangleDragScalesThePictureUntilItEnds)
{
    auto l = Make();
    l->SetSelected(true);
    auto& tracker = dynamic_cast<LetterLib::LLBaseTracker&>(*l->GetTracker());
    const CommonTypes::RectF r = tracker.GetTrackerRect();
    // Drag the bottom-right corner out to double the width.
    const PointI handle = l->GetHitPoint(ExtendedEnum(30u)); // bottom-right corner
    // Moving the right handle out by the full width aims at a factor near 2, but the checks below
    // only need it to differ from 1.
    l->ScaleOperation(int(handle.x + r.width), handle.y, ExtendedEnum(30u), false, false);
    float sx = 1, sy = 1;
    tracker.GetScale(&sx, &sy);
    if (sx != 1) {
        // During the drag the element's transform is the tracker's own with the drag scale on top,
        // so dividing the two m0 values gives sx back. EndScaleOp moves that factor into
        // letterWidth, after which both transforms must agree again.
        EXPECT_NEAR(l->GetTransform().m0 / tracker.GetTransform().m0, sx, 1e-4);
        l->EndScaleOp();
        EXPECT_FLOAT_EQ(float(l->GetLetterParameters().letterWidth), sx);
        const Maths::AffineTransform after = l->GetTransform();
        const Maths::AffineTransform own = tracker.GetTransform();
        EXPECT_FLOAT_EQ(after.m0, own.m0);
        EXPECT_FLOAT_EQ(after.m4, own.m4);
    } else {
        ADD_FAILURE() << "the handle drag did not scale the envelope";
    }
}

TEST_F(LetteringTransforms, MovedRotationCentreSurvivesMovesUntilForced)
{
    auto l = Make();
    const PointF centre = l->GetRotatePoint();
    l->OffsetRotatePoint(30, 40);
    l->Offset(5, 5, false);
    l->SetPosition(10, 10);
    const PointF moved = l->GetRotatePoint();
    EXPECT_NE(moved, centre);
    l->ResetRotationPoint(true);
    EXPECT_NE(l->GetRotatePoint(), moved);

    // Not-a-number moves are ignored.
    const PointF before = l->GetPosition();
    // One bad coordinate rejects the whole move: the other one is a valid 1 in both calls, yet the
    // position must stay exactly as it was.
    l->Offset(std::numeric_limits<float>::quiet_NaN(), 1, false);
    l->SetPosition(std::numeric_limits<float>::infinity(), 1);
    EXPECT_EQ(l->GetPosition(), before);

    // Two flips cancel each other, so the flag must toggle and not merely be set.
    l->FlipLeftToRight(true);
    l->FlipLeftToRight(true);
    EXPECT_FALSE(l->IsFlipLeftRight());
}

TEST_F(LetteringTransforms, AlignmentRectangleOfABlockEnvelopeOnly)
{
    EXPECT_FALSE(Make()->GetTrackerRectangleForAlignment().has_value());
    auto block = Make({22, true, 0});
    const auto r = block->GetTrackerRectangleForAlignment();
    ASSERT_TRUE(r.has_value());
    EXPECT_LT(r->left, r->right);
    EXPECT_LT(r->top, r->bottom);
    block->Offset(100, 0, false);
    const auto moved = block->GetTrackerRectangleForAlignment();
    ASSERT_TRUE(moved.has_value());
    // Compared exactly: the rectangle has to follow the element's offset of 100 without rounding
    // drift.
    EXPECT_EQ(moved->left, r->left + 100);
}
