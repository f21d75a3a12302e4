/*
 * Checks the list type in which one entry holds both ends of a cut and a tag. Several searches and
 * filters exist in two forms, one on this list and one on two parallel lists, and the tests pin
 * where they differ, mainly in the length limits. Look-ups and trimming come first on hand-made
 * cuts, then the searches that add cuts, and last the filter that decides whether a set is usable.
 * The pairing's wideWidth sets the longest cut allowed, so it has to be set before a
 * length-dependent call.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"
#include "PairingBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace BaseMathFns {
namespace {

// A wideWidth of 10 limits cuts to 16 and one of 5 to 8, so the value passed here decides which
// cuts can be found. Holes are numbered as contours from 1 in the order given.
CContourPairing Square(double size, const std::vector<CContour>& holes = {}, double wideWidth = 20)
{
    CContourPairing p = Region(MakePolygon({{0, 0}, {size, 0}, {size, size}, {0, size}}), holes);
    p.wideWidth = wideWidth;
    return p;
}

CContourPairing Ring(double wideWidth = 20)
{
    return Square(40, {MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}})}, wideWidth);
}

std::vector<CPositionDef> WideCorners(const CContourPairing& p)
{
    std::vector<CPositionDef> out(size_t(std::max(1, p.GetTotalSectionCount())));
    out.resize(size_t(p.GetSpecificCornerTypes(out.data(), CContourPairing::WideCornerCriteria)));
    return out;
}

std::vector<double> EndsA(const CSimplificationPairList& list)
{
    std::vector<double> t;
    for (const CSimplificationPair& c : list.items)
        t.push_back(c.endA.t);
    return t;
}

double CutLength(const CContourPairing& p, const CSimplificationPair& c)
{
    const CBaseMathPoint a = p.GetPoint(c.endA, false), b = p.GetPoint(c.endB, false);
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(ContourPairingPairList, LookUpsGoTheShorterWayRound)
{
    CSimplificationPairList list;
    EXPECT_EQ(list.GetDistanceToClosest(CPositionDef(0, 0.1), 4, nullptr, 0), -1);
    // On a contour of 4 sections, 0.1 and 3.9 are 0.2 apart across the start joint, not 3.8. The
    // last argument picks the end to compare, 0 for endA and 1 for endB. With 1, the end on
    // contour 1 is passed over and t = 1.0 gives 0.9. If no such end lies on the asked contour,
    // the result is -1.
    list.items = {Cut(0, 3.9, 1, 0.5, 7), Cut(0, 2.0, 0, 1.0)};
    CPositionDef closest;
    EXPECT_NEAR(list.GetDistanceToClosest(CPositionDef(0, 0.1), 4, &closest, 0), 0.2, 1e-12);
    EXPECT_EQ(closest, CPositionDef(0, 3.9));
    EXPECT_NEAR(list.GetDistanceToClosest(CPositionDef(0, 0.1), 4, nullptr, 1), 0.9, 1e-12);
    EXPECT_EQ(list.GetDistanceToClosest(CPositionDef(2, 0.1), 4, nullptr, 1), -1);

    CPositionDefList ends;
    ends.items = {CPositionDef(0, 3.9), CPositionDef(1, 0.1)};
    EXPECT_NEAR(ends.GetDistanceToClosest(CPositionDef(0, 0.1), 4, nullptr), 0.2, 1e-12);

    int end = -1;
    auto found = list.Find(CPositionDef(0, 1.0), &end);
    ASSERT_NE(found, list.items.end());
    EXPECT_EQ(found->endA, CPositionDef(0, 2.0));
    EXPECT_EQ(end, 1);
    EXPECT_EQ(list.Find(CPositionDef(0, 1.5), nullptr), list.items.end());

    std::unique_ptr<CSimplificationPair[]> pairs;
    ASSERT_EQ(CContourPairing::FormPairsFromList(pairs, &list), 2);
    EXPECT_EQ(pairs[0].joinTag, 7);
    CSimplificationPairList empty;
    // The pointer still holds the earlier array of two, so this shows that an empty list also
    // resets it to null. With no pairs, the direction -1 comes back as it went in.
    EXPECT_EQ(CContourPairing::FormPairsFromList(pairs, &empty), 0);
    EXPECT_EQ(pairs, nullptr);
    EXPECT_EQ(CContourPairing::GetDirectionAfterTraversal(pairs.get(), 0, -1), -1);
}

TEST(ContourPairingPairList, CutsBetweenHolesAreTrimmed)
{
    CPositionDefList first, second;
    // Read by index, the cuts run from outline to hole 1, hole 1 to itself, hole 1 to hole 2, and
    // hole 2 to outline. The first trim drops the second cut and the next one the third. Run alone
    // on the copies, GetRidOfHoleHoleCuts keeps the cut within one hole, so three remain.
    first.items = {CPositionDef(0, 1), CPositionDef(1, 1), CPositionDef(1, 1), CPositionDef(2, 1)};
    second.items = {CPositionDef(1, 2), CPositionDef(1, 2), CPositionDef(2, 2), CPositionDef(0, 2)};
    CPositionDefList f2 = first, s2 = second;
    CContourPairing::TrimOutSameHoleCuts(&first, &second);
    EXPECT_EQ(first.GetCount(), 3);
    CContourPairing::GetRidOfHoleHoleCuts(&first, &second);
    ASSERT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.items.back(), CPositionDef(2, 1));
    CContourPairing::GetRidOfHoleHoleCuts(&f2, &s2);
    EXPECT_EQ(f2.GetCount(), 3);

    CSimplificationPairList list;
    list.items = {Cut(0, 1, 1, 2), Cut(1, 1, 1, 2), Cut(1, 1, 2, 2), Cut(2, 1, 0, 2)};
    CContourPairing::TrimHoleHoleOrSameHoleCuts(&list);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(ContourPairingPairList, FarthestEndAndAnglesAtAJoin)
{
    const CContourPairing square = Region(MakePolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
    // From 0.5, the end at 3.5 lies 3 sections ahead and the one at 2.5 only 2, although 2.5 is
    // farther in a straight line, 40 against about 28. Distance therefore counts forward along the
    // contour.
    const CSimplificationPair cuts[] = {Cut(0, 0.5, 0, 2.5), Cut(0, 1.5, 0, 3.5)};
    int line = -1, end = -1;
    square.GetFarthestPair(CPositionDef(0, 0.5), cuts, 2, &line, &end);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(end, 1);
    // The other end lies on contour 1, so the start itself is the only candidate. Both outputs
    // still hold 1 from the call above, so the zeros show that they were written.
    const CSimplificationPair lone[] = {Cut(0, 0.5, 1, 0.5)};
    square.GetFarthestPair(CPositionDef(0, 0.5), lone, 1, &line, &end);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(end, 0);

    // A cut from a corner to the far corner halves its right angle; straight across a
    // side splits the half turn there into two right angles.
    double angles[4];
    const CPositionDef corner(0, 0), far(0, 2), side(0, 0.5), across(0, 2.5);
    square.MeasureAnglesAtJoin(&corner, &far, angles);
    for (const double a : angles)
        EXPECT_NEAR(a * CBaseMathClass::TO_DEGREES, 45, 0.01);
    square.MeasureAnglesAtJoin(&side, &across, angles);
    for (const double a : angles)
        EXPECT_NEAR(a * CBaseMathClass::TO_DEGREES, 90, 0.01);
}

TEST(ContourPairingPairList, JoinAnglesInWholeDegreesFrom31To199)
{
    const double k = 1 / CBaseMathClass::TO_DEGREES;
    struct Case {
        double degrees[4];
        bool ok;
    };
    // Angles are cut down to whole degrees before the comparison: 199.9999 counts as 199 and
    // passes, while rounding to the nearest would make it 200. The values sit just off the limits
    // because exactly 31 or 200 could land on either side after the conversion to radians and
    // back.
    const Case cases[] = {
        {{90, 90, 90, 90}, true},     {{31.0001, 90, 90, 90}, true},  {{30.9999, 90, 90, 90}, false},
        {{90, 90, 199.9999, 90}, true}, {{90, 90, 90, 200.0001}, false}, {{31.5, 199.5, 31.5, 199.5}, true},
    };
    for (const Case& c : cases) {
        const double radians[4] = {c.degrees[0] * k, c.degrees[1] * k, c.degrees[2] * k, c.degrees[3] * k};
        EXPECT_EQ(CContourPairing::JoinAnglesOK(radians), c.ok) << c.degrees[0] << " " << c.degrees[3];
    }
}

TEST(ContourPairingPairList, LengthFilterKeepsCutsStrictlyBetweenTheLimits)
{
    // Cuts up to 16 long by the width, at least 1.0 by the default stroke width.
    CContourPairing square = Square(16, {}, 10);
    CSimplificationPairList list;
    // On a side of 16 these cuts are 16, 15.84 and 0.48 long. The first equals the upper limit and
    // the last is under 1, so both go, and tag 6 shows that the middle one stayed. The result
    // tells whether anything was removed, so a second run gives false.
    list.items = {Cut(0, 0, 0, 1, 7), Cut(0, 0, 0, 0.99, 6), Cut(0, 0, 0, 0.03, 2)};
    EXPECT_TRUE(square.CheckJoinPairLengths(&list));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.items.front().joinTag, 6);
    EXPECT_FALSE(square.CheckJoinPairLengths(&list));
    // The two-list filter keeps a cut exactly as long as the limit.
    CPositionDefList first, second;
    first.items = {CPositionDef(0, 0)};
    second.items = {CPositionDef(0, 1)};
    EXPECT_FALSE(square.CheckJoinPairLengths(&first, &second));
}

TEST(ContourPairingPairList, EveryWideCornerGetsACutTaggedSeven)
{
    // The reflex corners are (20, 10) and (10, 10), so the first cut joins them across the stem
    // and is 10 long, within the limit of 16.
    CContourPairing t = Region(MakePolygon({{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 40}, {10, 40}, {10, 10}, {0, 10}}));
    t.wideWidth = 10;
    const std::vector<CPositionDef> wide = WideCorners(t);
    ASSERT_EQ(wide.size(), 2u);
    CSimplificationPairList list;
    ASSERT_TRUE(t.MatchRemainingWideCorners(wide.data(), int(wide.size()), &list));
    ASSERT_EQ(list.GetCount(), 2);
    for (const CSimplificationPair& c : list.items) {
        EXPECT_EQ(c.joinTag, CContourPairing::kWideCornerJoinTag);
        EXPECT_TRUE(t.JoinLengthOK(c.endA, c.endB));
        EXPECT_TRUE(t.IsCornerJoinInPairing(c.endA, c.endB));
    }
    // The second corner's way across is the first corner itself, already an end: it goes up.
    EXPECT_EQ(list.items.front().endA, wide[0]);
    EXPECT_EQ(list.items.front().endB, wide[1]);
    // Section 0 is the long side from (0, 0) to (30, 0), so t below 1 means the second cut crosses
    // the bar instead of the stem.
    EXPECT_EQ(list.items.back().endB.contourIndex, 0);
    EXPECT_LT(list.items.back().endB.t, 1);
    // The two-list search tries the first corner only.
    CPositionDefList first, second;
    ASSERT_TRUE(t.MatchRemainingWideCorners(wide.data(), int(wide.size()), &first, &second));
    EXPECT_EQ(first.GetCount(), 1);
    CSimplificationPairList none;
    EXPECT_FALSE(t.MatchRemainingWideCorners(nullptr, 0, &none));
}

TEST(ContourPairingPairList, BestCutFromACornerMustFitTheCutLengths)
{
    const std::vector<CBaseMathPoint> corners = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
    for (const double width : {20.0, 5.0}) {
        CContourPairing l = Region(MakePolygon(corners));
        l.wideWidth = width;
        const std::vector<CPositionDef> wide = WideCorners(l);
        ASSERT_EQ(wide.size(), 1u);
        CSimplificationPairList list;
        CPositionDef far;
        const bool found = l.GetBestCutLine(far, wide[0], &list, false);
        // The stroke is 10 wide: too long for cuts below 8.
        EXPECT_EQ(found, width > 10) << width;
        if (found) {
            const CBaseMathPoint a = l.GetPoint(wide[0], false), b = l.GetPoint(far, false);
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 10, 1.0);
            list.items.push_back({wide[0], far, 7});
            CPositionDef again;
            ASSERT_TRUE(l.GetBestCutLine(again, wide[0], &list, false));
            EXPECT_NE(again, far);
        }
        CPositionDefList first, second;
        // The two-list form does not apply the length limit, so it finds a cut for both widths.
        EXPECT_TRUE(l.GetBestCutLine(far, wide[0], &first, &second, false)) << width;
    }
}

TEST(ContourPairingPairList, HoleCutMustFitTheCutLengths)
{
    for (const double width : {20.0, 5.0}) {
        CContourPairing ring = Ring(width);
        ring.SetupTempPolygons();
        CSimplificationPairList list;
        CPositionDef holeEnd, outlineEnd;
        const bool found = ring.GetArbitraryHoleCutLine(1, holeEnd, outlineEnd, &list);
        // The ring is 15 wide: too wide for cuts below 8.
        ASSERT_EQ(found, width > 10) << width;
        CPositionDefList first, second;
        CPositionDef h2, o2;
        ASSERT_TRUE(ring.GetArbitraryHoleCutLine(1, h2, o2, &first, &second));
        if (found) {
            // Same samples and score as the two-list search.
            EXPECT_EQ(holeEnd, h2);
            EXPECT_EQ(outlineEnd, o2);
            list.items.push_back({outlineEnd, holeEnd, 6});
            ASSERT_TRUE(ring.GetArbitraryHoleCutLine(1, h2, o2, &list));
            EXPECT_NE(h2, holeEnd);
            EXPECT_FALSE(ring.DoesCornerJoinIntersect(h2, o2, &list));
        }
        ring.FreeTempPolygons();
    }
    const CContourPairing square = Square(40);
    CSimplificationPairList across;
    // The stored cut is the line x = 20. The join from (40, 20) to (0, 20) crosses it, while the
    // one from (10, 0) to (0, 10) clips a corner and stays left of it.
    across.items = {Cut(0, 0.5, 0, 2.5)};
    EXPECT_TRUE(square.DoesCornerJoinIntersect(CPositionDef(0, 1.5), CPositionDef(0, 3.5), &across));
    EXPECT_FALSE(square.DoesCornerJoinIntersect(CPositionDef(0, 0.25), CPositionDef(0, 3.75), &across));
}

TEST(ContourPairingPairList, CrossingAndHoleChecksKeepTheTags)
{
    const CContourPairing square = Square(40);
    CSimplificationPairList list;
    // All three cuts pass through the centre (20, 20). The earlier one wins, so only the first
    // stays, and the second run has nothing left to remove.
    list.items = {Cut(0, 0, 0, 2, 7), Cut(0, 1, 0, 3, 6), Cut(0, 0.5, 0, 2.5)};
    EXPECT_TRUE(square.VerifyNotCrossing(&list));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.items.front().joinTag, 7);
    EXPECT_FALSE(square.VerifyNotCrossing(&list));

    CContourPairing ring = Ring();
    ring.SetupTempPolygons();
    // A single cut does not divide a ring, so a second must be added. The result is 2 when the
    // list was changed, 1 when it was already enough and 0 when the set cannot be completed.
    list.items = {Cut(0, 0.5, 1, 3.5)};
    EXPECT_EQ(ring.VerifyCornerJoinsForHoles(&list), 2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.items.back().endA.contourIndex, 0);
    EXPECT_EQ(list.items.back().endB.contourIndex, 1);
    EXPECT_EQ(list.items.back().joinTag, CContourPairing::kHoleCutJoinTag);
    EXPECT_EQ(ring.VerifyCornerJoinsForHoles(&list), 1);
    // No second cut fits under the length limits: the set fails.
    CContourPairing narrow = Ring(5);
    narrow.SetupTempPolygons();
    list.items = {Cut(0, 0.5, 1, 3.5)};
    EXPECT_EQ(narrow.VerifyCornerJoinsForHoles(&list), 0);
    narrow.FreeTempPolygons();
    ring.FreeTempPolygons();

    CContourPairing two = Square(60, {MakePolygon({{10, 10}, {10, 20}, {20, 20}, {20, 10}}),
                                      MakePolygon({{40, 40}, {40, 50}, {50, 50}, {50, 40}})}, 40);
    two.SetupTempPolygons();
    // Both cuts link hole 1 to hole 2, cross at (30, 30) and leave the outline untouched. The
    // repaired set may keep just one of them.
    list.items = {Cut(1, 1.5, 2, 3.5), Cut(1, 2.5, 2, 0.5)};
    EXPECT_EQ(two.VerifyCornerJoinsForHoles(&list), 2);
    int holeToHole = 0;
    for (const CSimplificationPair& c : list.items)
        holeToHole += c.endA.contourIndex > 0 && c.endB.contourIndex > 0;
    EXPECT_EQ(holeToHole, 1);
    two.FreeTempPolygons();
}

TEST(ContourPairingPairList, FinalFilter)
{
    const CContourPairing bar = Region(MakePolygon({{0, 0}, {100, 0}, {100, 10}, {0, 10}}));
    struct Case {
        const char* name;
        CContourPairing region;
        std::vector<CSimplificationPair> cuts;
        bool ok;
        int left;
        // The first ends of the cut lines given that are left, in order.
        std::vector<double> kept;
        int lastTag;
    };
    // In the last row, the first cut sits 5 from the end of the bar and slices off a 5 by 10
    // piece. It is dropped despite its tag 7, and the middle cut with tag 0 stays. An empty set is
    // refused, while dropping a crossing cut still leaves a usable one.
    const Case cases[] = {
        {"none", Square(40), {}, false, 0, {}, 0},
        // Not checked further: the ring's hole gets no second cut.
        {"ends 10 apart", Ring(), {Cut(0, 0.5, 0, 0.75)}, false, 1, {0.5}, 0},
        {"across", Square(40), {Cut(0, 0.5, 0, 2.5, 7)}, true, 1, {0.5}, 7},
        {"to a hole", Ring(), {Cut(0, 0.5, 1, 3.5)}, true, 2, {0.5}, 6},
        {"crossing", Square(40), {Cut(0, 0.5, 0, 2.5, 7), Cut(0, 1.5, 0, 3.5)}, true, 1, {0.5}, 7},
        {"a thin end piece", bar, {Cut(0, 0.05, 0, 2.95, 7), Cut(0, 0.5, 0, 2.5)}, true, 1, {0.5}, 0},
    };
    for (const Case& c : cases) {
        CContourPairing region = c.region;
        region.wideWidth = 20;
        region.SetupTempPolygons();
        CSimplificationPairList list;
        list.items.assign(c.cuts.begin(), c.cuts.end());
        EXPECT_EQ(region.ApplyFinalPairFilter(&list), c.ok) << c.name;
        ASSERT_EQ(list.GetCount(), c.left) << c.name;
        std::vector<double> kept = EndsA(list);
        // Resizing to the expected length leaves out cuts that the filter added behind the given
        // ones, such as the second cut of the ring.
        kept.resize(c.kept.size());
        EXPECT_EQ(kept, c.kept) << c.name;
        if (!list.items.empty()) {
            EXPECT_EQ(list.items.back().joinTag, c.lastTag) << c.name;
        }
        for (const CSimplificationPair& cut : list.items)
            EXPECT_GT(CutLength(region, cut), 0) << c.name;
        region.FreeTempPolygons();
    }
}

} // namespace
} // namespace BaseMathFns
