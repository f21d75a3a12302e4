/*
 * Checks how an envelope, made of a kind, a block style flag and a style number, is turned into a
 * name, a layout code and a tracker. Two tables fix the names entry by entry. The other tests set
 * envelopes on a lettering: an accepted one replaces the tracker and hands on position and
 * rotation, and a refused one leaves envelope, tracker and layout as they were.
 */
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using LetterLib::EnvelopeValue;

namespace {

// The angle is taken from the first two matrix entries. atan2 answers between -180 and 180, so a
// negative result gets a full turn added: -90 becomes 270. A rest just below zero would therefore
// read as almost 360.
double Degrees(const CLettering& l)
{
    const Maths::AffineTransform r = l.GetRotate();
    double d = std::atan2(double(r.m1), double(r.m0)) * 180 / 3.141592654;
    return d < 0 ? d + 360 : d;
}

} // namespace

TEST(LetteringEnvelope, KindTableEntryByEntry)
{
    struct Row {
        const wchar_t* name;
        int32_t layout;
        uint32_t tracker;
        int32_t style; // circle, bridge, slope or wavy-line style; -1 none
    };
    // The row number is the envelope kind. Several kinds share one tracker class and differ by
    // style: 2 to 4 are circles, 5 to 16 bridges, 17 and 18 slopes, 19 and 20 lines, 21 and 22
    // blocks. Circle styles do not follow the row order, as the full circle comes last but has
    // style 0. Names are not unique either: kinds 0 and 22 are both called Horizontal, and 21 has
    // no name.
    const Row rows[LetteringEnvelope::kEnvelopeKindCount] = {
        {L"Horizontal", 0x10000, 0, -1},
        {L"Vertical", 0x20000, 0, -1},
        {L"Circle Clockwise", 1, 1, 1},
        {L"Circle Counter Clockwise", 1, 1, 2},
        {L"Full Circle", 1, 1, 0},
        {L"Double Arch", 0x40000, 2, 0},
        {L"Diamond", 0x40000, 2, 1},
        {L"Bridge Convex Down", 0x40000, 2, 2},
        {L"Bridge Concave Down", 0x40000, 2, 3},
        {L"Bridge Convex Up", 0x40000, 2, 4},
        {L"Bridge Concave Up", 0x40000, 2, 5},
        {L"Arch Over", 0x40000, 2, 6},
        {L"Arch Under", 0x40000, 2, 7},
        {L"Fit To Shape", 0x40000, 2, 8},
        {L"Pennant Right", 0x40000, 2, 9},
        {L"Pennant Left", 0x40000, 2, 10},
        {L"Fish", 0x40000, 2, 11},
        {L"Perspective", 2, 3, 0},
        {L"Italic", 2, 3, 1},
        {L"Fit To Straight Line", 3, 4, 0},
        {L"Fit To Wavy Line", 3, 4, 1},
        {L"", 4, 5, -1},
        {L"Horizontal", 4, 5, -1},
    };
    for (uint32_t kind = 0; kind < LetteringEnvelope::kEnvelopeKindCount; ++kind) {
        const Row& row = rows[kind];
        EXPECT_EQ(LetteringEnvelope::EnvelopeName({kind, false, 0}), row.name) << kind;
        // A new lettering for each kind keeps the tracker of the previous row out of the result.
        auto l = CLettering::CreateElement();
        EXPECT_TRUE(l->SetLetterEnvelope({kind, false, 0}));
        EXPECT_EQ(l->GetLetterParameters().shapeKind, row.layout) << kind;
        EXPECT_EQ(uint32_t(l->GetTrackerKind()), row.tracker) << kind;
        // The kind the lettering reports and the class of the tracker it holds are checked apart,
        // since the two must agree.
        EXPECT_EQ(Trackers::KindOf(l->GetTracker().get()), row.tracker) << kind;
        const auto& t = l->GetTracker();
        if (auto* circle = dynamic_cast<CCircleTracker*>(t.get())) {
            EXPECT_EQ(circle->GetCircleStyle(), row.style) << kind;
        }
        if (auto* bridge = dynamic_cast<CBridgeTracker*>(t.get())) {
            EXPECT_EQ(bridge->GetBridgeStyle(), row.style) << kind;
        }
        if (auto* wavy = dynamic_cast<CWavyLineTracker*>(t.get())) {
            // Called with null, the function only gives the number of control points: 2 for the
            // straight line and 5 for the wavy one.
            EXPECT_EQ(wavy->GetSplineControlPoints(nullptr), row.style == 0 ? 2 : 5) << kind;
        }
    }
    EXPECT_EQ(LetteringEnvelope::EnvelopeName({23, false, 0}), L"");
}

TEST(LetteringEnvelope, BlockStyleNamesEntryByEntry)
{
    // The position is the style number, 0 to 28, and both ways of asking for a name must agree on
    // it.
    const wchar_t* const names[LetteringEnvelope::kBlockStyleCount] = {
        L"Horizontal",          L"Rounded",           L"Double Arch",     L"Diamond",    L"Italic",
        L"Freeform",            L"Flag",              L"Free Sculpt",     L"Arch Over",  L"Arch Under",
        L"Fan",                 L"Bowl",              L"Pennant Right",   L"Pennant Left", L"Perspective",
        L"Bridge Convex Down",  L"Bridge Concave Down", L"Bridge Convex Up", L"Bridge Concave Up", L"Octagon",
        L"Zigzag",              L"Chevron",           L"Slope",           L"Butte",      L"Gem",
        L"Slide",               L"Pentagon",          L"Ramp",            L"Rocket",
    };
    for (int32_t style = 0; style < LetteringEnvelope::kBlockStyleCount; ++style) {
        EXPECT_EQ(LetteringEnvelope::EnvelopeName({22, true, style}), names[style]) << style;
        EXPECT_EQ(LetteringEnvelope::BlockStyleName(style), names[style]) << style;
    }
    // -1 and 29 lie just outside the two ends of the table. They give an empty name, not an error.
    for (int32_t style : {-1, 29, 1000})
        EXPECT_EQ(LetteringEnvelope::EnvelopeName({22, true, style}), L"") << style;
    // Without the flag the style number is ignored: style 7 would be Free Sculpt, but the name is
    // that of kind 22 itself.
    EXPECT_EQ(LetteringEnvelope::EnvelopeName({22, false, 7}), L"Horizontal");
    // A block style on another kind does not rename it.
    EXPECT_EQ(LetteringEnvelope::EnvelopeName({5, true, 7}), L"Double Arch");
}

TEST(LetteringEnvelope, BlockStyleFlagMakesABlockEnvelope)
{
    auto l = CLettering::CreateElement();
    // The flag outranks the kind. Envelope kind 5 alone gives a bridge, tracker kind 2, but with
    // the flag it becomes a block. The 5 expected below is the tracker kind of a block and only by
    // coincidence equals the envelope kind passed in.
    EXPECT_TRUE(l->SetLetterEnvelope({5, true, 0}));
    EXPECT_EQ(l->GetLetterParameters().shapeKind, LetterLib::kShapeBlock);
    EXPECT_EQ(l->GetTrackerKind(), 5);

    EXPECT_TRUE(l->SetLetterEnvelope({22, true, 4}));
    const auto* block = dynamic_cast<CBlockTracker*>(l->GetTracker().get());
    ASSERT_NE(block, nullptr);
    // The expected tracker is built by hand. Shape and constraints are set by two separate calls,
    // and an envelope with a block style has to have the effect of both.
    CBlockTracker preset;
    preset.SetBlockTrackerStyle(LetterLib::EBlockTrackerStyle(4));
    preset.SetConstraintsByStyle(LetterLib::EBlockTrackerStyle(4));
    EXPECT_EQ(block->GetConstraints().kind, preset.GetConstraints().kind);
    EXPECT_EQ(block->GetSideInfo(LetterLib::EBlockSide::top).type, preset.GetSideInfo(LetterLib::EBlockSide::top).type);

    // With the flag off, style 4 must have no effect, so the top side matches that of a tracker
    // fresh from its constructor.
    EXPECT_TRUE(l->SetLetterEnvelope({22, false, 4}));
    CBlockTracker plain;
    EXPECT_EQ(dynamic_cast<CBlockTracker&>(*l->GetTracker()).GetSideInfo(LetterLib::EBlockSide::top).type,
              plain.GetSideInfo(LetterLib::EBlockSide::top).type);
}

TEST(LetteringEnvelope, OutOfTableEnvelopesAreRefused)
{
    auto l = CLettering::CreateElement();
    ASSERT_TRUE(l->SetLetterEnvelope({3, false, 0}));
    // Held so that the test can show the very same object stays in place after each refusal, not
    // an equal new one.
    const auto tracker = l->GetTracker();
    // One past the last kind, the largest kind, one past the last style, and a negative style. The
    // last one sits on kind 0, so the style range is checked for other kinds too once the flag is
    // set.
    for (const EnvelopeValue bad : {EnvelopeValue{23, false, 0}, EnvelopeValue{0xFFFFFFFF, false, 0},
                                    EnvelopeValue{22, true, 29}, EnvelopeValue{0, true, -1}}) {
        EXPECT_FALSE(l->SetLetterEnvelope(bad));
        EXPECT_EQ(l->GetLetterEnvelope(), (EnvelopeValue{3, false, 0}));
        EXPECT_EQ(l->GetTracker(), tracker);
        EXPECT_EQ(l->GetLetterParameters().shapeKind, LetterLib::kShapeCircle);
    }
}

TEST(LetteringEnvelope, NewEnvelopeKeepsPositionAndRotation)
{
    auto l = CLettering::CreateElement();
    ASSERT_TRUE(l->SetLetterEnvelope({0, false, 0}));
    l->SetPosition(120, -45);
    dynamic_cast<LetterLib::LLRotateTracker&>(*l->GetTracker()).SetRotation(30);
    const auto old = l->GetTracker();
    // Kinds 0 and 1 share a tracker class, so this covers the case where keeping the old object
    // would be possible; a new one is still made.
    ASSERT_TRUE(l->SetLetterEnvelope({1, false, 0}));
    EXPECT_NE(l->GetTracker(), old); // the same class, a new object
    const auto t = dynamic_cast<LetterLib::LLBaseTracker&>(*l->GetTracker()).GetTranslate();
    EXPECT_FLOAT_EQ(t.m4, 120);
    EXPECT_FLOAT_EQ(t.m5, -45);
    EXPECT_NEAR(Degrees(*l), 30, 1e-3);
    // The rotation is handed from one tracker to the next through a bridge, a slope and a block,
    // so a class that dropped it would spoil the later steps too.
    for (uint32_t kind : {5u, 17u, 22u}) {
        ASSERT_TRUE(l->SetLetterEnvelope({kind, kind == 22, 0}));
        EXPECT_NEAR(Degrees(*l), 30, 1e-3) << kind;
    }
    // An angle this close to a full turn arrives as 0. The tight limit also rules out a tiny
    // negative rest, which Degrees would show as nearly 360.
    dynamic_cast<LetterLib::LLRotateTracker&>(*l->GetTracker()).SetRotation(359.5);
    ASSERT_TRUE(l->SetLetterEnvelope({0, false, 0}));
    EXPECT_NEAR(Degrees(*l), 0, 1e-6);
}
