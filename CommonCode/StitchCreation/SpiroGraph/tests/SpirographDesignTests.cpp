// One spirograph layer: curve sizing, needle points, ties, joins between lines, the
// settings text and the random settings.
#include "StitchCreation/SpiroGraph/SpirographDesign.h"

#include "SpirographTestSupport.h"
#include "Maths/FastPixelLookup.h"
#include "StitchCreation/SpiroGraph/SpirographRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;
using namespace QorSoftware::StitchCreation::Spirograph;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using Testing::DefaultLayerParam;
using Testing::SettingsText;
using Testing::Stitches;

namespace {

// With a single line the spacing of -8 has nothing to act on, so the needle points match those of
// an unchanged layer; it only shows in the settings text as "Curvature Spacing -8".
const SpriographMultiple kOneLine{1, -8, 0};
// Lengths and the gap are in tenths of a millimetre: 20 is written as "2 mm" in the settings text.
// Equal minimum and maximum select the fixed-length route through the running stitch slot.
const SpriographStitchOptions kFixed{StitchTypes::Running, 20, 20, 20};
// A minimum that differs from the maximum selects the variable route, which never calls the slot.
const SpriographStitchOptions kVariable{StitchTypes::Running, 10, 40, 20};

// Measures each record, the colour change and any trims included, and returns 0 for a design
// without stitches.
double FarthestFromOrigin(const Qh4::IEmbSubDesign& d)
{
    double far = 0;
    for (const auto& [p, type] : Stitches(d))
        far = std::max(far, std::hypot(p.x, p.y));
    return far;
}

class SpirographLayer : public testing::Test {
protected:
    Testing::InstalledRunningStitch running;
};

} // namespace

TEST(SpirographVariations, CoprimeNumbersBelowThePetalCount)
{
    // PetalType is an index into this list, so its length sets the valid range. 12 petals give {1,
    // 5, 7, 11}, so types 0 to 3 exist and type 1 means 5. One petal gives an empty list and
    // therefore no valid type.
    const std::pair<int, std::vector<int>> cases[] = {
        {-3, {}}, {0, {}}, {1, {}}, {2, {1}}, {12, {1, 5, 7, 11}},
        {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {50, {1, 3, 7, 9, 11, 13, 17, 19, 21, 23, 27, 29, 31, 33, 37, 39, 41, 43, 47, 49}},
    };
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(FindSpriographVariationNumbers(n), expected) << n;

    // A zero argument yields the other number, two zeros yield 0, and a negative argument still
    // yields a positive divisor.
    const std::array<int, 3> gcds[] = {{0, 7, 7}, {7, 0, 7}, {0, 0, 0}, {12, 18, 6}, {17, 5, 1}, {50, 25, 25}, {-12, 18, 6}};
    for (const auto& [a, b, g] : gcds)
        EXPECT_EQ(GetGreatestCommonDivisor(a, b), g) << a << " " << b;
}

TEST(SpirographLayerCurve, ReachesHalfTheDiameterWithThePenAtTheCurvatureFactor)
{
    struct Case {
        int petals, type, diameter;
        float factor;
    };
    // The types pick 5 of 12, 4 of 7, 1 of 2 and 49 of 50, the last being the highest valid index.
    // Factor 1.8 puts the pen outside the rolling circle and 0 puts it at the centre.
    for (const Case c : {Case{12, 1, 100, 0.5f}, Case{7, 3, 60, 1.8f}, Case{2, 0, 250, 0.2f}, Case{50, 19, 100, 0.0f}}) {
        SpriographParam p = DefaultLayerParam();
        p.NumberOfPetals = c.petals;
        p.PetalType = c.type;
        p.Diameter = c.diameter;
        p.CurvatureFactor = c.factor;
        const auto curve = CalculateSpirographParametres(p);
        ASSERT_TRUE(curve) << c.petals;
        const int m = FindSpriographVariationNumbers(c.petals)[size_t(c.type)];
        EXPECT_EQ(curve->VariationNumber, uint32_t(m));
        EXPECT_EQ(curve->NumberOfPetals, uint32_t(c.petals));
        // The rolling circle's radius is the variation number over the petal count, times the
        // fixed radius. For 12 petals, variation 5 and factor 0.5 at 100 mm: radius 631.6, r 263.2
        // and pen distance 131.6, so the reach is 631.6 - 263.2 + 131.6 = 500.
        const float r = float(m) * curve->Radius / float(c.petals);
        // Half the diameter in tenths of a millimetre is 5 times the millimetres. The tolerance
        // grows with the diameter because the values are floats.
        EXPECT_NEAR(curve->Radius - r + curve->PenDistance, 5.0f * float(c.diameter), 1e-3f * float(c.diameter));
        EXPECT_NEAR(curve->PenDistance, c.factor * r, 1e-3f * r);
    }
    SpriographParam p = DefaultLayerParam();
    // Twelve petals have types 0 to 3, so these are the nearest invalid indices on either side.
    for (const int type : {-1, 4}) {
        p.PetalType = type;
        EXPECT_FALSE(CalculateSpirographParametres(p)) << type;
    }
    // Type 0 is the lowest index, so the refusal below can only come from the single petal having
    // no variations.
    p.PetalType = 0;
    p.NumberOfPetals = 1;
    EXPECT_FALSE(CalculateSpirographParametres(p));
}

TEST_F(SpirographLayer, DefaultLayerIsOneClosedLineInOneThreadWithinTheDiameter)
{
    const Qh4::CEmbThread thread = Qh4::MakeEmbThread(10, 200, 30, 40, Qh4::MaterialType::Poly, "M", "77", "Green");
    const auto design = GenerateSpirographDesign(DefaultLayerParam(), kOneLine, thread, kFixed, {});
    ASSERT_TRUE(design);
    ASSERT_EQ(design->GetColourCount(), 1u);
    EXPECT_TRUE(Qh4::Equal_Simple(design->GetColour(0), thread, true));
    const auto stitches = Stitches(*design);
    ASSERT_GT(stitches.size(), 100u);
    // The first needle point carries the thread as a colour change; the records after it must all
    // be plain stitches, which is why the loop starts at 1.
    EXPECT_EQ(stitches.front().second, EmbStitchType::ColourChange);
    for (size_t i = 1; i < stitches.size(); ++i)
        ASSERT_EQ(stitches[i].second, EmbStitchType::Stitch) << i;
    for (unsigned i = 0; i < design->GetStitchCount(); ++i) {
        const CEmbStitch s = design->GetStitchAt(i);
        ASSERT_TRUE(s.selected && s.visible && !s.GetEmbStitchData()) << i;
    }
    // 5 units per millimetre of diameter from the centre, reached by the petal tips.
    const double far = FarthestFromOrigin(*design);
    // The upper limit leaves one unit for rounding to whole coordinates. The lower one leaves
    // five, since a needle point need not fall exactly on a petal tip.
    EXPECT_LE(far, 501.0);
    EXPECT_GE(far, 495.0);
    // Closed: the line ends where it began (the tie-off returns to the end point).
    EXPECT_EQ(stitches.front().first, stitches.back().first);
    EXPECT_GT(running.stitcher->calls.load(), 0);
}

TEST_F(SpirographLayer, LineStartsAtTheNeedlePointNearestTheGivenPoint)
{
    const auto curve = CalculateSpirographParametres(DefaultLayerParam());
    ASSERT_TRUE(curve);
    // Both option sets are tried because fixed and variable lengths place their needle points by
    // different routes, and both must then be turned to the start point.
    for (const SpriographStitchOptions& options : {kFixed, kVariable})
        for (const PointI start : {PointI{0, 0}, PointI{380, -90}, PointI{-20, 470}}) {
            const auto points = GenerateSpirographStitchPoints(*curve, 0.0f, options, start);
            ASSERT_GT(points.size(), 10u);
            EXPECT_EQ(points.front(), points.back());
            // The check uses the library's approximate distance on both sides of the comparison.
            // An exact distance could rank two nearly equal points the other way round and fail a
            // correct start.
            const int first = Maths::CFastPixelLookup::ApproxDistance(points[0].x - start.x, points[0].y - start.y);
            for (const PointI& p : points)
                ASSERT_LE(first, Maths::CFastPixelLookup::ApproxDistance(p.x - start.x, p.y - start.y));
            // Equal neighbours would be stitches of no length. The closing point may still equal
            // the first, because only adjacent points are compared.
            for (size_t i = 0; i + 1 < points.size(); ++i)
                ASSERT_NE(points[i], points[i + 1]);
        }
}

TEST_F(SpirographLayer, EqualLengthsRunAlongThePixelLineOtherLengthsFollowThePolyline)
{
    const auto curve = CalculateSpirographParametres(DefaultLayerParam());
    ASSERT_TRUE(curve);
    // The counter is compared as a difference, so the checks do not depend on earlier calls.
    const int before = running.stitcher->calls.load();
    const auto variable = GenerateSpirographStitchPoints(*curve, 0.0f, kVariable, PointI{0, 0});
    EXPECT_EQ(running.stitcher->calls.load(), before);
    // The longest allowed stitch is 40 units. Rounding both ends to whole coordinates can lengthen
    // it by up to about 1.41, hence the 1.5.
    for (size_t i = 0; i + 1 < variable.size(); ++i)
        ASSERT_LE(std::hypot(variable[i].x - variable[i + 1].x, variable[i].y - variable[i + 1].y), 40 + 1.5);
    const auto fixed = GenerateSpirographStitchPoints(*curve, 0.0f, kFixed, PointI{0, 0});
    // The whole curve is handed over in one call, not petal by petal.
    EXPECT_EQ(running.stitcher->calls.load(), before + 1);
    // Steps of 20 units need more needle points than steps that may grow to 40.
    EXPECT_GT(fixed.size(), variable.size());

    // Cleared, the slot answers the stitch manager's running stitch: stitches of the
    // fixed length along the pixel line.
    SetRunningStitchFromPixelLine(nullptr);
    const auto real = GenerateSpirographStitchPoints(*curve, 0.0f, kFixed, PointI{0, 0});
    ASSERT_GT(real.size(), 2u);
    // Writing i + 1 on the left avoids the unsigned wrap that size() - 1 gives for an empty list.
    // The limit of 40 is twice the fixed length of 20, so it only catches clearly overlong
    // stitches.
    for (size_t i = 0; i + 1 < real.size(); ++i)
        ASSERT_LE(std::hypot(real[i].x - real[i + 1].x, real[i].y - real[i + 1].y), 40 + 1.5);
    // Whole designs must also come out with the slot cleared, for fixed and for variable lengths.
    EXPECT_TRUE(GenerateSpirographDesign(DefaultLayerParam(), kOneLine, Qh4::MakeCrimson(), kFixed, {}));
    EXPECT_TRUE(GenerateSpirographDesign(DefaultLayerParam(), kOneLine, Qh4::MakeCrimson(), kVariable, {}));
}

TEST(SpirographNeedlePoints, DoubleGoesOutAndBackTripleSewsEachSegmentThrice)
{
    const PointI a{0, 0}, b{10, 0}, c{20, 5}, d{30, 0};
    struct Case {
        std::vector<PointI> in;
        StitchTypes type;
        std::vector<PointI> out;
    };
    // Double appends the way back without repeating the turning point, so n points become 2n - 1.
    // Triple writes p, q, p for each segment, so n points become 3(n - 1) and the list ends one
    // point before the last. A single point has no segment, so Triple empties the list while
    // Double keeps it. An unknown type changes nothing.
    const Case cases[] = {
        {{a, b, c, d}, StitchTypes::Double, {a, b, c, d, c, b, a}},
        {{a, b, c, d}, StitchTypes::Triple, {a, b, a, b, c, b, c, d, c}},
        {{a, b, c, d}, StitchTypes::Running, {a, b, c, d}},
        {{a, b, c, d}, StitchTypes(7), {a, b, c, d}},
        {{a}, StitchTypes::Double, {a}},
        {{a}, StitchTypes::Triple, {}},
        {{}, StitchTypes::Double, {}},
    };
    for (const Case& k : cases) {
        // The function edits the list in place, so each case works on a copy.
        std::vector<PointI> points = k.in;
        FormNeedlePointsForDoubleOrTripleStitchType(points, k.type);
        EXPECT_EQ(points, k.out) << int(k.type) << " of " << k.in.size();
    }
}

TEST(SpirographNeedlePoints, ClosedListTurnsToStartNearAPoint)
{
    const PointI a{0, 0}, b{100, 0}, c{100, 100}, d{0, 100};
    struct Case {
        std::vector<PointI> in;
        PointI near;
        std::vector<PointI> out;
    };
    // The repeated closing point must not survive the turn as an inner duplicate. For {90, 110}
    // the nearest corner is c, so the result holds a once and c at both ends, and the length stays
    // 5. The open list of 4 grows to 5.
    const Case cases[] = {
        {{a, b, c, d, a}, {90, 110}, {c, d, a, b, c}},
        {{a, b, c, d, a}, {-5, 3}, {a, b, c, d, a}},  // already first
        {{a, b, c, d}, {110, -10}, {b, c, d, a, b}},  // open list: closed on the way
    };
    for (const Case& k : cases) {
        std::vector<PointI> points = k.in;
        MoveStartEndPositionCloserToAPoint(points, k.near);
        EXPECT_EQ(points, k.out);
    }
}

TEST(SpirographTieOff, LocksAlongTheSegmentUnlessItIsTooShort)
{
    struct Case {
        PointI towards;
        std::vector<PointI> stitches;
    };
    // A long segment gets stitches 8, 2, 6 and 0 units from the anchor. Towards {300, 400} the
    // direction is (0.6, 0.8), so 8 units give (4.8, 6.4), rounded to (5, 6). A short segment uses
    // fractions of its length instead: of 15 units they are 6, 1.5 and 4.5, giving 6, 2 and 5. The
    // last stitch returns to the anchor.
    const Case cases[] = {
        {{10, 0}, {}},                                       // 10 units or less: none
        {{6, 8}, {}},
        {{15, 0}, {{6, 0}, {2, 0}, {5, 0}, {0, 0}}},         // 0.4, 0.1, 0.3 of 15, rounded
        {{-15, 0}, {{-6, 0}, {-2, 0}, {-5, 0}, {0, 0}}},     // halves away from zero
        {{30, 0}, {{8, 0}, {2, 0}, {6, 0}, {0, 0}}},         // 8, 2, 6 units
        {{300, 400}, {{5, 6}, {1, 2}, {4, 5}, {0, 0}}},      // 0.8 mm along a diagonal
    };
    for (const Case& k : cases) {
        Qh4::CEmbSubDesign d;
        // The return value tells the caller whether anything was added; a refused tie-off must
        // leave the design empty.
        const bool added = InsertTieOff(d, PointI{0, 0}, k.towards);
        EXPECT_EQ(added, !k.stitches.empty());
        std::vector<PointI> got;
        for (const auto& [p, type] : Stitches(d)) {
            got.push_back(p);
            EXPECT_EQ(type, EmbStitchType::Stitch);
        }
        EXPECT_EQ(got, k.stitches) << k.towards.x << "," << k.towards.y;
    }
}

TEST(SpirographJoin, TrimsLongGapsLinksMiddleOnesAndLeavesShortOnes)
{
    struct Case {
        PointI next;
        unsigned gap, minimum, maximum;
        std::vector<std::pair<PointI, EmbStitchType>> added;
    };
    const PointI s{100, 50};
    // Links are equal steps, as few as keep each within the maximum. A distance of 25 with maximum
    // 10 needs three steps of 8.33, which land on 108, 116 and 125 after truncation. A trim stays
    // at the last stitch and does not move to the next point.
    const Case cases[] = {
        {{140, 50}, 30, 10, 10, {{s, EmbStitchType::Trim}}},
        {{125, 50}, 30, 10, 10,
         {{{108, 50}, EmbStitchType::Stitch}, {{116, 50}, EmbStitchType::Stitch}, {{125, 50}, EmbStitchType::Stitch}}},
        {{130, 50}, 30, 10, 10, // exactly the gap: not trimmed
         {{{110, 50}, EmbStitchType::Stitch}, {{120, 50}, EmbStitchType::Stitch}, {{130, 50}, EmbStitchType::Stitch}}},
        {{90, 43}, 30, 10, 40, {{{90, 43}, EmbStitchType::Stitch}}}, // one link, truncating towards zero
        {{110, 50}, 30, 10, 10, {}}, // not longer than the minimum
        {{125, 50}, 30, 10, 0, {}},  // no maximum: nothing
    };
    for (const Case& k : cases) {
        Qh4::CEmbSubDesign d;
        // The first stitch has both flags set and the second has them cleared, so the flag check
        // below shows that joins copy from the last stitch and not from the first.
        d.AddColourStitch(Qh4::MakeCrimson(), {0, 0}, true, true);
        d.AddStitch(CEmbStitch(s, EmbStitchType::Stitch, false, false));
        AddTrimOrLinkStitches(d, k.next, k.gap, k.minimum, k.maximum);
        auto got = Stitches(d);
        // Drops the two stitches set up above, leaving what the join added.
        got.erase(got.begin(), got.begin() + 2);
        EXPECT_EQ(got, k.added) << k.next.x << "," << k.next.y;
        // Joins copy the flags of the stitch they follow.
        for (unsigned i = 2; i < d.GetStitchCount(); ++i)
            EXPECT_FALSE(d.GetStitchAt(i).visible || d.GetStitchAt(i).selected);
    }
    // After a line of one point the links are plain stitches, not further colour changes.
    Qh4::CEmbSubDesign single;
    // Here the last stitch is itself a colour change, so copying its type along with its flags
    // would add colours. One stitch plus three links makes the four expected below.
    single.AddColourStitch(Qh4::MakeCrimson(), s, true, true);
    AddTrimOrLinkStitches(single, PointI{125, 50}, 30, 10, 10);
    EXPECT_EQ(single.GetStitchCount(), 4u);
    EXPECT_EQ(single.GetStitchAt(3).stitchType, EmbStitchType::Stitch);
    EXPECT_EQ(single.GetColourCount(), 1u);
    // With no last stitch there is no point to join from, so the design must stay empty.
    Qh4::CEmbSubDesign empty;
    AddTrimOrLinkStitches(empty, PointI{125, 50}, 30, 10, 10);
    EXPECT_EQ(empty.GetStitchCount(), 0u);
}

TEST_F(SpirographLayer, NothingToStitchGivesNoDesign)
{
    struct Case {
        const char* what;
        void (*change)(SpriographParam&, SpriographMultiple&);
    };
    // Each case spoils one setting of a valid layer. The single petal also sets type 0, so that
    // its refusal is not merely an index out of range.
    const Case cases[] = {
        {"diameter 0", [](SpriographParam& p, SpriographMultiple&) { p.Diameter = 0; }},
        {"no lines", [](SpriographParam&, SpriographMultiple& l) { l.NumberOfLines = 0; }},
        {"petal type -1", [](SpriographParam& p, SpriographMultiple&) { p.PetalType = -1; }},
        {"petal type past the variations", [](SpriographParam& p, SpriographMultiple&) { p.PetalType = 4; }},
        {"one petal", [](SpriographParam& p, SpriographMultiple&) { p.NumberOfPetals = 1, p.PetalType = 0; }},
    };
    for (const Case& c : cases) {
        // Fresh copies keep one case's change from leaking into the next.
        SpriographParam p = DefaultLayerParam();
        SpriographMultiple lines = kOneLine;
        c.change(p, lines);
        EXPECT_FALSE(GenerateSpirographDesign(p, lines, Qh4::MakeCrimson(), kFixed, {})) << c.what;
    }
}

TEST_F(SpirographLayer, FurtherLinesTurnAndChangeTheirPenDistance)
{
    const auto one = GenerateSpirographDesign(DefaultLayerParam(), kOneLine, Qh4::MakeCrimson(), kVariable, {});
    ASSERT_TRUE(one);
    // Three lines that neither turn nor change are one line, although the text says 3.
    const auto still = GenerateSpirographDesign(DefaultLayerParam(), {3, 0, 0}, Qh4::MakeCrimson(), kVariable, {});
    ASSERT_TRUE(still);
    EXPECT_EQ(Stitches(*still), Stitches(*one));
    // The text reports the number of lines asked for, not the number sewn.
    EXPECT_NE(SettingsText(*still).find("Number of Lines 3\n"), std::string::npos);
    // Shrinking by 0.6 from 0.5 makes the second pen distance negative: the first line only.
    const auto shrunk = GenerateSpirographDesign(DefaultLayerParam(), {3, -60, 0}, Qh4::MakeCrimson(), kVariable, {});
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(Stitches(*shrunk), Stitches(*one));

    // Growing lines: the outermost fills the diameter, the first stays inside it.
    SpriographStitchOptions trimEvery = kVariable;
    // With a gap of 0, any distance between two lines is cut, so three lines give exactly two
    // trims, and these mark where each line ends.
    trimEvery.MaximumGapToTrim = 0;
    // A spacing of 20 adds 0.2 per line, so the factors are 0.5, 0.7 and 0.9. The last line
    // reaches farthest and must set the size, or the design would outgrow its diameter.
    const auto grown = GenerateSpirographDesign(DefaultLayerParam(), {3, 20, 0}, Qh4::MakeCrimson(), trimEvery, {});
    ASSERT_TRUE(grown);
    EXPECT_NEAR(FarthestFromOrigin(*grown), 500.0, 5.0);
    // Only the first line opens with a colour change; the others continue in the same thread.
    EXPECT_EQ(grown->GetColourCount(), 1u);
    const auto stitches = Stitches(*grown);
    std::vector<size_t> trims;
    for (size_t i = 0; i < stitches.size(); ++i)
        if (stitches[i].second == EmbStitchType::Trim)
            trims.push_back(i);
    ASSERT_EQ(trims.size(), 2u);
    double firstLine = 0;
    // The records before the first trim are exactly the first line.
    for (size_t i = 0; i < trims[0]; ++i)
        firstLine = std::max(firstLine, std::hypot(stitches[i].first.x, stitches[i].first.y));
    EXPECT_LT(firstLine, 480.0);
    // Each further line starts near where the one before ended, right after its trim.
    for (const size_t t : trims) {
        const PointI end = stitches[t].first, start = stitches[t + 1].first;
        EXPECT_EQ(stitches[t - 1].first, end);
        EXPECT_LT(std::hypot(start.x - end.x, start.y - end.y), 60.0);
    }

    // Turning lines joined by link stitches: no trims, more stitches.
    SpriographStitchOptions linkAll = kVariable;
    // No distance inside the design comes near this gap, so a trim is never chosen.
    linkAll.MaximumGapToTrim = 100000;
    const auto turned = GenerateSpirographDesign(DefaultLayerParam(), {4, 0, 16}, Qh4::MakeCrimson(), linkAll, {});
    ASSERT_TRUE(turned);
    for (const auto& [p, type] : Stitches(*turned))
        ASSERT_NE(type, EmbStitchType::Trim);
    // Four lines plus links are compared with three times one line, which leaves room for turned
    // lines whose needle point counts differ.
    EXPECT_GT(turned->GetStitchCount(), 3 * one->GetStitchCount());
    EXPECT_LE(FarthestFromOrigin(*turned), 501.0);
}

TEST_F(SpirographLayer, DoubleLineEndsAtItsStartTripleOnePointBeforeItsEnd)
{
    const auto curve = CalculateSpirographParametres(DefaultLayerParam());
    ASSERT_TRUE(curve);
    SpriographStitchOptions options = kVariable;
    const auto running = GenerateSpirographStitchPoints(*curve, 0.0f, options, PointI{0, 0});
    options.StitchType = StitchTypes::Double;
    const auto twice = GenerateSpirographStitchPoints(*curve, 0.0f, options, PointI{0, 0});
    options.StitchType = StitchTypes::Triple;
    const auto thrice = GenerateSpirographStitchPoints(*curve, 0.0f, options, PointI{0, 0});
    // The running line is closed, so the double line runs round and back to its start.
    EXPECT_EQ(twice.size(), 2 * running.size() - 1);
    EXPECT_EQ(twice.back(), running.front());
    EXPECT_EQ(thrice.size(), 3 * (running.size() - 1));
    EXPECT_EQ(thrice.back(), running[running.size() - 2]);
}

TEST(SpirographSettingsText, ListsTheLayerInWordsWithDefaultTexts)
{
    Qh4::CEmbSubDesign d;
    SetSpirographDesignSettings(d, DefaultLayerParam(), kOneLine, kFixed, {});
    // The petal type is written counting from 1, so index 1 reads as 2. Equal lengths make the
    // variable row say "No". As the only layer, this one carries both the heading and the stitch
    // rows.
    EXPECT_EQ(SettingsText(d), "Spiro: Design Diameter 100 mm\n"
                               "Color 1:\n"
                               " Percent Of Diameter 100\n"
                               " Number of Petals 12\n"
                               " Petal Type 2\n"
                               " Curvature 50\n"
                               " Rotation 0\n"
                               " Number of Lines 1\n"
                               " Curvature Spacing -8\n"
                               " Rotation Offset 0\n"
                               "Stitch Type Running\n"
                               "Variable Stitch Length No\n"
                               "Stitch Length Minimum 2 mm\n"
                               "Stitch Length Maximum 2 mm\n"
                               "Maximum Gap to Trim 2 mm\n");
}

TEST(SpirographSettingsText, HeadingOnTheFirstLayerStitchSettingsOnTheLast)
{
    struct Case {
        int index, count;
        bool heading, stitches;
    };
    // ColourIndex counts from 1, and a middle layer carries neither the heading nor the stitch
    // rows, so the texts of all layers joined in order show each of them once.
    for (const Case c : {Case{1, 3, true, false}, Case{2, 3, false, false}, Case{3, 3, false, true}}) {
        SpriographParam p = DefaultLayerParam();
        p.ColourIndex = c.index;
        p.ColourCount = c.count;
        Qh4::CEmbSubDesign d;
        SetSpirographDesignSettings(d, p, kOneLine, kFixed, {});
        const std::string text = SettingsText(d);
        EXPECT_EQ(text.find("Spiro: ") == 0, c.heading) << c.index;
        EXPECT_EQ(text.find("Stitch Type") != std::string::npos, c.stitches) << c.index;
        EXPECT_NE(text.find("Color " + std::to_string(c.index) + ":\n"), std::string::npos);
    }
}

TEST(SpirographSettingsText, GivenTextsLengthsAndTypesAreUsed)
{
    struct Case {
        StitchTypes type;
        unsigned minimum, maximum, gap;
        const char* tail;
    };
    // A given text replaces the whole row, not just the value: "Doppelstich" stands in place of
    // "Stitch Type Double". Tags without a given text keep the default. Tenths become millimetres
    // without needless decimals, so 15 reads 1.5 and 120 reads 12. An unknown type is written as
    // Running.
    const Case cases[] = {
        {StitchTypes::Double, 15, 45, 120,
         "Doppelstich\nVariable Stitch Length Yes\nStitch Length Minimum 1.5 mm\nStitch Length Maximum 4.5 mm\n"
         "Maximum Gap to Trim 12 mm\n"},
        {StitchTypes::Triple, 25, 25, 3, "Stitch Type Triple\nFest\nStitch Length Minimum 2.5 mm\n"
                                         "Stitch Length Maximum 2.5 mm\nMaximum Gap to Trim 0.3 mm\n"},
        {StitchTypes(9), 20, 20, 20, "Stitch Type Running\nFest\n"},
    };
    const SpiroTexts texts{{ESpiroLocalizationTag::StitchTypeDouble, L"Doppelstich"},
                           {ESpiroLocalizationTag::VariableStitchLengthNo, L"Fest"},
                           {ESpiroLocalizationTag::Color, L"Farbe \u00e4"}};
    // Lengths read the same whatever the user's locale.
    const char* previous = std::getenv("LC_ALL");
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = previous ? previous : "";
    // German writes a decimal comma, so formatting that followed this locale would give "1,5 mm"
    // and fail the match.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    for (const Case& c : cases) {
        Qh4::CEmbSubDesign d;
        SpriographParam p = DefaultLayerParam();
        // Differs from Diameter, which stays 100, to show which of the two fields the heading
        // prints.
        p.DesignDiameter = 125;
        SetSpirographDesignSettings(d, p, {2, -15, 7}, {c.type, c.minimum, c.maximum, c.gap}, texts);
        const std::string text = SettingsText(d);
        // Searching backwards from position 0 can only match at the very start. The two escaped
        // bytes are the UTF-8 form of the wide character given above.
        EXPECT_EQ(text.rfind("Spiro: Design Diameter 125 mm\nFarbe \xc3\xa4 1:\n", 0), 0u) << text;
        EXPECT_NE(text.find(" Curvature Spacing -15\n Rotation Offset 7\n"), std::string::npos);
        EXPECT_NE(text.find(c.tail), std::string::npos) << text;
    }
    // The loop uses only EXPECT checks, which do not return early, so this point is reached after
    // a failure too. A variable that was unset is removed, since set to empty is not the same as
    // unset.
    if (previous)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(SpirographRandomSettings, DrawsInTheFixedOrder)
{
    struct Case {
        std::vector<int> draws;
        int petals, type;
        float factor, rotation;
    };
    // Each list is drawn as petals, type, factor, rotation. In the first, 10 + 2 gives 12 petals,
    // 3 is within their four types, and 150 hundredths give 1.5. The rotation draw 0 to 200 spans
    // minus half to plus half a petal angle, so 0 gives 30 * -0.5 = -15. A factor draw of 201
    // wraps round to 0.
    const Case cases[] = {
        {{10, 3, 150, 0}, 12, 3, 1.5f, -15.0f},     // 12 petals: types 0..3
        {{25, 7, 0, 200}, 28, 7, 0.0f, 360.0f / 28 * 0.5f}, // 27 is odd above 26: 28
        {{48, 19 + 20, 201, 100}, 50, 19, 0.0f, 0.0f},   // 49 -> 50; 39 % 20 types
        {{0, 5, 37, 50}, 2, 0, 0.37f, 180.0f * -0.5f * 0.5f},
    };
    for (const Case& c : cases) {
        std::deque<int> draws(c.draws.begin(), c.draws.end());
        // The source refers to the local queue, so it must be removed before this pass of the loop
        // ends. Taking from an empty queue is undefined, so Random may draw at most the four
        // numbers listed.
        SetSpirographRandomSource([&draws] {
            const int v = draws.front();
            draws.pop_front();
            return v;
        });
        SpriographParam p;
        p.Random();
        SetSpirographRandomSource({});
        // Together with the four listed draws this shows that none was skipped, which would shift
        // the meaning of every later number.
        EXPECT_TRUE(draws.empty());
        EXPECT_EQ(p.Diameter, 100);
        EXPECT_EQ(p.NumberOfPetals, c.petals);
        EXPECT_EQ(p.PetalType, c.type);
        EXPECT_FLOAT_EQ(p.CurvatureFactor, c.factor);
        EXPECT_FLOAT_EQ(p.RotationDegrees, c.rotation);
    }
    // The C library's own sequence: seeded alike, drawn alike.
    std::srand(7);
    SpriographParam a;
    a.Random();
    std::srand(7);
    SpriographParam b;
    b.Random();
    EXPECT_EQ(a.NumberOfPetals, b.NumberOfPetals);
    EXPECT_EQ(a.RotationDegrees, b.RotationDegrees);
    EXPECT_GE(a.NumberOfPetals, 2);
    EXPECT_LE(a.NumberOfPetals, 50);
}
