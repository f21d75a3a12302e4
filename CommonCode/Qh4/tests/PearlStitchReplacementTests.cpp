/*
 * Checks how a sub-design's stitches are replaced by those of a pearl string, and what is drawn
 * when the string cannot be placed. In that case a red symbol, a circle with a slash, takes the
 * place of the old contents, sized from the failed stitches or around the origin if there are
 * none. The last test covers the calculator that collects groups of strings between
 * BeginCalculating and EndCalculating.
 */
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/PearlStitchReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using CommonTypes::PointI;

namespace {
CommonTypes::RectI StitchBox(const CEmbSubDesign& sub)
{
    // Starts inside out so that the first stitch sets all four sides; a design without stitches
    // would leave it that way.
    CommonTypes::RectI r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& s : sub.stitches) {
        r.left = std::min(r.left, s.pt.x);
        r.top = std::min(r.top, s.pt.y);
        r.right = std::max(r.right, s.pt.x);
        r.bottom = std::max(r.bottom, s.pt.y);
    }
    return r;
}

void ExpectOneRedBlockWithoutRepeats(const CEmbSubDesign& sub)
{
    ASSERT_EQ(sub.GetColourCount(), 1u);
    EXPECT_EQ(sub.GetColour(0).nickName, "Red");
    EXPECT_EQ(sub.GetColour(0).serialNumber, "2378");
    EXPECT_EQ(sub.stitches.front().stitchType, EmbStitchType::ColourChange);
    for (size_t i = 1; i < sub.stitches.size(); ++i) {
        EXPECT_EQ(sub.stitches[i].stitchType, EmbStitchType::Stitch);
        EXPECT_FALSE(sub.stitches[i].pt == sub.stitches[i - 1].pt) << i;
    }
}
} // namespace

TEST(PearlFailureSymbol, WithoutPearlStitchesItFillsTenMillimetresAroundTheOrigin)
{
    CEmbSubDesign sub;
    // The blue block at (500, 500) must be gone afterwards: the helper accepts just one block, and
    // that one is red.
    sub.AddColourStitch(MakeSoldierBlue(), PointI{500, 500});
    PearlStitchesResult failed;
    ReplaceEmbSubDesignStitchesFromPearlForFailCase(failed, sub);
    ExpectOneRedBlockWithoutRepeats(sub);
    // Slash from its upper end; the circle (radius about 56.7 of 57) reaches close to the box.
    EXPECT_EQ(sub.stitches.front().pt, (PointI{35, 35}));
    const auto box = StitchBox(sub);
    // Together with the check against -48 this puts the left edge between -50 and -48, inside a
    // box 100 units wide but almost touching it.
    EXPECT_GE(box.left, -50);
    EXPECT_LE(box.right, 50);
    EXPECT_LE(box.left, -48);
    EXPECT_GE(box.bottom, 48);
    EXPECT_GT(sub.GetStitchCount(), 10u);
}

TEST(PearlFailureSymbol, FlatExtentIsOpenedThenSquared)
{
    // Box (0, -1, 200, 1) squared to (99, -1, 101, 1): the symbol is tiny.
    PearlStitchesResult failed;
    // All five points lie on y = 0, so the extent has no height. Opened by 1 each way it is 2
    // high, and the square around its centre x = 100 runs from 99 to 101.
    for (int x = 0; x <= 200; x += 50)
        failed.pearlStitches.emplace_back(PointI{x, 0}, EmbStitchType::Stitch, true, true);
    CEmbSubDesign sub;
    ReplaceEmbSubDesignStitchesFromPearlForFailCase(failed, sub);
    ExpectOneRedBlockWithoutRepeats(sub);
    const auto box = StitchBox(sub);
    EXPECT_GE(box.left, 99);
    EXPECT_LE(box.right, 101);
    EXPECT_GE(box.top, -1);
    EXPECT_LE(box.bottom, 1);
}

TEST(PearlReplacement, ThreadFollowsThePearlSize)
{
    // Size 30 is neither of the two named sizes and gets the 4mm thread.
    for (auto [size, name] : {std::pair<uint16_t, const char*>{20, "Beads 2mm"}, {40, "Beads 4mm"}, {30, "Beads 4mm"}}) {
        YarnOrPearlObject o;
        o.size = size;
        o.points = {{0, 0, 0}, {300, 0, 0}};
        CEmbSubDesign sub;
        ReplaceEmbSubDesignStitchesFromPearl(o, sub);
        ASSERT_EQ(sub.GetColourCount(), 1u);
        EXPECT_EQ(sub.GetColour(0).nickName, name);
        EXPECT_EQ(sub.GetStitchCount(), PearlStitches(o, EPearlStitchesErrorCalculation::NoErrorCheck).pearlStitches.size());
    }
}

TEST(PearlReplacement, StringThatCannotBePlacedGetsTheSymbol)
{
    YarnOrPearlObject o;
    o.size = 20;
    // The string turns by 90 degrees at (200, 0), which is too sharp to place.
    o.points = {{0, 0, 1}, {200, 0, 1}, {200, 200, 1}};
    CEmbSubDesign sub;
    ReplaceEmbSubDesignStitchesFromPearl(o, sub);
    ExpectOneRedBlockWithoutRepeats(sub);
}

TEST(PearlReplacement, CalculatorKeysIndexTheGroupsInOrder)
{
    PearlLinesCollisionBetweenSubdesignsCalculator calc;
    calc.BeginCalculating();
    EXPECT_FALSE(calc.EndCalculating().has_value());
    YarnOrPearlObject a, b, far;
    a.size = b.size = far.size = 20;
    a.points = {{0, 0, 0}, {300, 0, 0}};
    b.points = {{0, 10, 0}, {300, 10, 0}};
    far.points = {{0, 900, 0}, {300, 900, 0}};
    calc.AddPearlLinesGroup({far, a});
    calc.AddPearlLinesGroup({b});
    const auto r = calc.EndCalculating();
    ASSERT_TRUE(r.has_value());
    std::vector<uint64_t> keys;
    for (const auto& [k, v] : *r)
        keys.push_back(k);
    // Keys count the strings across all groups in the order they were added: far is 0, a is 1, b
    // is 2. Only a and b, 10 units apart, collide, so 0 is missing.
    EXPECT_EQ(keys, (std::vector<uint64_t>{1, 2}));
    EXPECT_TRUE(calc.EndCalculating().has_value()); // the groups stay
    calc.BeginCalculating();
    EXPECT_FALSE(calc.EndCalculating().has_value());
}
