#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"
#include "PairingBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace BaseMathFns {
namespace {

TEST(ContourPairingPairList, LookUpsGoTheShorterWayRound)
{
    CSimplificationPairList list;
    EXPECT_EQ(list.GetDistanceToClosest(CPositionDef(0, 0.1), 4, nullptr, 0), -1);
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
    EXPECT_EQ(CContourPairing::FormPairsFromList(pairs, &empty), 0);
    EXPECT_EQ(pairs, nullptr);
}

TEST(ContourPairingPairList, CutsBetweenHolesAreTrimmed)
{
    CPositionDefList first, second;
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
    const CSimplificationPair cuts[] = {Cut(0, 0.5, 0, 2.5), Cut(0, 1.5, 0, 3.5)};
    int line = -1, end = -1;
    square.GetFarthestPair(CPositionDef(0, 0.5), cuts, 2, &line, &end);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(end, 1);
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

} // namespace
} // namespace BaseMathFns
