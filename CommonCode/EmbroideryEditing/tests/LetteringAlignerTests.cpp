/*
 * Checks that a lettering stays on its alignment point when its rectangle changes size. The order
 * matters throughout: the aligner is built first and reads the old state, then the element is
 * changed, then CorrectAlignment compares old and new and moves the element. A fake element with a
 * plain rectangle gives exact numbers for the moves, and the last test repeats the idea with a
 * real lettering and the test font.
 */
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/NameChanger/LetteringAligner.h"
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/NameChangerDesigns.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::RectI;

namespace {

// A stand-in element: a rectangle that moves and records its moves.
struct FakeProperties {
    // Tests that leave this untouched still expect moves, so the default value has to be a kind
    // the aligner acts on.
    LetterLib::EnvelopeValue envelope;
    int alignment = 0;
};

struct FakeElement {
    optional<RectI> rect;
    FakeProperties properties;
    // Holds the moves as asked for, before any shortfall is applied, so a test sees the aligner's
    // own numbers.
    std::vector<std::pair<float, float>> moves;
    // Moves land one unit off on x, as a rounding tracker may.
    int shortOnce = 0;
    void Offset(float dx, float dy, bool)
    {
        moves.emplace_back(dx, dy);
        int ix = int(dx);
        // Despite the name this is a count: each move with a horizontal part uses up one, and a
        // purely vertical move uses none. One is subtracted whatever the direction, so -10 lands
        // as -11 and 1 lands as 0.
        if (shortOnce > 0 && ix != 0) {
            ix -= 1;
            --shortOnce;
        }
        if (rect)
            *rect = RectI{rect->left + ix, rect->top + int(dy), rect->right + ix, rect->bottom + int(dy)};
    }
};

using FakeAligner = CLetteringAligner<FakeElement, FakeProperties>;

// Both functions return by value. What the aligner reads while it is built is therefore a snapshot
// that later changes to the element do not reach.
FakeAligner MakeAligner(const std::shared_ptr<FakeElement>& e)
{
    return FakeAligner(
        e, [](FakeElement& f) { return f.properties; }, [](FakeElement& f) { return f.rect; });
}

} // namespace

TEST(LetteringAligner, KeepsTheAnchorOfEachAlignment)
{
    // The element starts as {100, 100, 300, 200}. In the first row the left edge goes from 100 to
    // 50, so the move is 50, and the vertical middle from 150 to (120 + 240) / 2 = 180, so it is
    // -30. For value 7 the middle goes from 200 to (50 + 450) / 2 = 250, which gives -50.
    const struct {
        int alignment;
        RectI after;
        std::pair<float, float> move;
    } cases[] = {
        // Left keeps the left edge, right the right edge, centre (and any other value) the middle;
        // every case keeps the vertical middle (100 + 200) / 2 = 150.
        {0, {50, 120, 250, 240}, {50, -30}},
        {2, {50, 120, 250, 240}, {50, -30}},
        {1, {50, 120, 251, 240}, {50, -30}}, // (100 + 300) / 2 - (50 + 251) / 2 = 200 - 150
        {7, {50, 100, 450, 200}, {-50, 0}},
        {1, {-301, 100, -1, 201}, {351, 0}}, // halves truncate toward zero: (-301 - 1) / 2 = -151
    };
    for (const auto& c : cases) {
        auto e = std::make_shared<FakeElement>();
        e->rect = RectI{100, 100, 300, 200};
        e->properties.alignment = c.alignment;
        FakeAligner aligner = MakeAligner(e);
        e->rect = c.after;
        aligner.CorrectAlignment();
        ASSERT_EQ(e->moves.size(), 1u) << c.alignment;
        EXPECT_EQ(e->moves[0], c.move) << c.alignment;
    }
}

TEST(LetteringAligner, MovesNothingOffTheHorizontalBlockOrWithoutRectangle)
{
    // The aligner acts only if the kind is 22 both before and after and a rectangle exists at both
    // times. Each row breaks one of these conditions, while the rectangle would otherwise call for
    // a move.
    const struct {
        uint32_t before, after;
        bool rectBefore, rectAfter;
    } cases[] = {
        {3, 3, true, true},   // another envelope
        {22, 3, true, true},  // envelope changed away from the block
        {3, 22, true, true},  // and back to it
        {22, 22, false, true},
        {22, 22, true, false},
    };
    for (const auto& c : cases) {
        auto e = std::make_shared<FakeElement>();
        e->properties.envelope.kind = c.before;
        if (c.rectBefore)
            e->rect = RectI{0, 0, 100, 100};
        FakeAligner aligner = MakeAligner(e);
        e->properties.envelope.kind = c.after;
        e->rect = c.rectAfter ? optional<RectI>(RectI{40, 40, 300, 300}) : optional<RectI>();
        aligner.CorrectAlignment();
        EXPECT_TRUE(e->moves.empty()) << c.before << " " << c.after;
    }
}

TEST(LetteringAligner, SameSizeDoesNotMoveAndASecondPassMendsAShortMove)
{
    auto same = std::make_shared<FakeElement>();
    same->rect = RectI{0, 0, 100, 100};
    FakeAligner a = MakeAligner(same);
    // The difference is zero both ways, and then Offset is not called at all, rather than called
    // with (0, 0).
    a.CorrectAlignment();
    EXPECT_TRUE(same->moves.empty());

    auto e = std::make_shared<FakeElement>();
    e->rect = RectI{0, 0, 100, 100};
    e->shortOnce = 2; // both passes land off: there is no third
    FakeAligner b = MakeAligner(e);
    // The left edge is now 10, so the first pass asks for -10. It lands as -11 and leaves the edge
    // at -1. The second asks for 1, which lands as 0, and the edge stays at -1 because no further
    // pass follows.
    e->rect = RectI{10, 0, 110, 100};
    b.CorrectAlignment();
    ASSERT_EQ(e->moves.size(), 2u);
    EXPECT_EQ(e->moves[0], (std::pair<float, float>{-10, 0}));
    EXPECT_EQ(e->moves[1], (std::pair<float, float>{1, 0}));
}

// Both functions are called in the constructor, so an empty one throws there and not later in
// CorrectAlignment. Each is left out in turn.
TEST(LetteringAligner, EmptyFunctionsAreAProgrammingError)
{
    auto e = std::make_shared<FakeElement>();
    EXPECT_THROW(FakeAligner(e, {}, [](FakeElement& f) { return f.rect; }), std::bad_function_call);
    EXPECT_THROW(FakeAligner(e, [](FakeElement& f) { return f.properties; }, {}), std::bad_function_call);
}

using RealLetteringAligner = LetteringFonts::LetteringFolder;

TEST_F(RealLetteringAligner, LongerTextKeepsItsAlignmentPoint)
{
    for (const int alignment : {0, 1, 2}) {
        auto l = NameChangerDesigns::BlockLettering(L"A", alignment);
        const auto before = l->GetTrackerRectangleForAlignment();
        ASSERT_TRUE(before) << alignment;
        auto aligner = MakeLetteringAligner(l);
        // The properties are read in full before the letters are replaced, so that writing them
        // back changes nothing but the text.
        LetteringProperties p;
        l->GetLetterProperties(p);
        p.letters = L"Abcbcb";
        l->SetLetterProperties(p);
        aligner.CorrectAlignment();
        const auto after = l->GetTrackerRectangleForAlignment();
        ASSERT_TRUE(after);
        // Without a wider rectangle the alignment checks below would pass even if nothing had been
        // corrected.
        EXPECT_GT(after->right - after->left, before->right - before->left) << alignment;
        const int x0 = alignment == 0 ? before->left : alignment == 2 ? before->right : (before->left + before->right) / 2;
        const int x1 = alignment == 0 ? after->left : alignment == 2 ? after->right : (after->left + after->right) / 2;
        // Halving whole coordinates drops the fraction, so a difference of one unit is accepted.
        EXPECT_NEAR(x1, x0, 1) << alignment;
        EXPECT_NEAR((after->top + after->bottom) / 2, (before->top + before->bottom) / 2, 1) << alignment;
    }
}
