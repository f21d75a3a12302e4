#include "MotifManager/MotifMiteredEnds.h"

#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace MotifRun::MiteredEnds;
using ShapeListObjects::MakeMiteredEndParamsImpl;
using ShapeListObjects::MiteredEndParams;

namespace {

std::vector<PointI> Line(int from, int to)
{
    std::vector<PointI> line;
    for (int x = from; x <= to; ++x)
        line.push_back({x, 0});
    return line;
}

// tan(45°) in double is a hair below 1.
constexpr double kOne = 1.0;

} // namespace

TEST(MiteredEnds, SettingsBecomeKindsAndFactors)
{
    struct Case {
        QorSoftware::optional<MiteredEndParams> setting;
        int kind;
        double factor;
    };
    const double f45 = 1.0 / std::tan(45 * M_PI / 180);
    const Case cases[] = {
        {QorSoftware::nullopt, 0, 1.0},
        {MiteredEndParams{0, 45}, 0, 1.0},
        {MiteredEndParams{1, 45}, 3, f45},
        {MiteredEndParams{2, 45}, 2, 0.5 * f45},
        {MiteredEndParams{3, 20}, 1, 1.0},  // outside 30 to 89
        {MiteredEndParams{2, 90}, 2, 1.0},  // the pointed end's factor is then 1, not 0.5
        {MiteredEndParams{7, 45}, 0, 1.0},
    };
    for (const Case& c : cases) {
        const auto impl = MakeMiteredEndParamsImpl(c.setting);
        EXPECT_EQ(impl.kind, c.kind);
        if (impl.kind) {
            EXPECT_DOUBLE_EQ(impl.factor, c.factor);
        }
    }
    EXPECT_GT(f45, kOne);
}

TEST(MiteredEnds, EndLengthsFollowTheMotifsShares)
{
    const MotifWidthInfo symmetric = MakeMotifWidthInfo(80, -10, 10, false);
    EXPECT_EQ(symmetric.shareA, 0.5);
    const auto slanted = MakeMiteredEndParamsImpl(MiteredEndParams{1, 45});
    EXPECT_EQ(getMiteredEndLengths(slanted, 45, symmetric).extension, 41); // 40.000... rounded up
    EXPECT_EQ(getMiteredEndLengths(slanted, 45, symmetric).baseOffset, 41);
    const auto square = MakeMiteredEndParamsImpl(MiteredEndParams{1, 90});
    EXPECT_EQ(getMiteredEndLengths(square, 90, symmetric).extension, 40);
    const auto pointed = MakeMiteredEndParamsImpl(MiteredEndParams{2, 45});
    EXPECT_EQ(getMiteredEndLengths(pointed, 45, symmetric).extension, 0);
    EXPECT_EQ(getMiteredEndLengths(pointed, 45, symmetric).baseOffset, 40);
    EXPECT_EQ(getMiteredEndLengths({}, 45, symmetric).baseOffset, 0);

    // Three quarters of the motif below its base line.
    const MotifWidthInfo low = MakeMotifWidthInfo(80, -10, 30, false);
    EXPECT_EQ(low.shareA, 0.25);
    EXPECT_EQ(low.shareB, 0.75);
    const auto toA = MakeMiteredEndParamsImpl(MiteredEndParams{3, 90});
    EXPECT_EQ(getMiteredEndLengths(toA, 90, low).extension, 20);
    EXPECT_EQ(getMiteredEndLengths(toA, 90, low).baseOffset, 60);
    EXPECT_EQ(getMiteredEndLengths(square, 90, low).extension, 60);
    const MotifWidthInfo mirrored = MakeMotifWidthInfo(80, -10, 30, true);
    EXPECT_EQ(mirrored.shareA, 0.75);
}

TEST(MiteredEnds, CrossSectionsAndExtensionsAlongTheLine)
{
    const MotifWidthInfo info = MakeMotifWidthInfo(80, -10, 10, false);
    const auto line = Line(0, 100);
    // Side A lies on the side of (dy, -dx): above a line running in +x.
    const auto front = getBaseLineForFrontMiteredEnd(info, line, 30);
    EXPECT_EQ(front.first, (PointI{30, -40}));
    EXPECT_EQ(front.second, (PointI{30, 40}));
    const auto atStart = getBaseLineForFrontMiteredEnd(info, line, 0);
    EXPECT_EQ(atStart.first, (PointI{0, -40}));
    const auto back = getBaseLineForBackMiteredEnd(info, line, 30);
    EXPECT_EQ(back.first, (PointI{70, -40}));
    EXPECT_EQ(getFrontEndCorners(info, line, 50).second, (PointI{0, 40}));
    EXPECT_EQ(getBackEndCorners(info, line, 50).first, (PointI{100, -40}));
    EXPECT_EQ(getCrossSection(info, {5, 5}, 0, 0).first, (PointI{5, 5}));

    const auto ahead = getExtendPixelsAtLineFront(line, 20);
    ASSERT_EQ(ahead.size(), 20u);
    EXPECT_EQ(ahead.front(), (PointI{-20, 0}));
    EXPECT_EQ(ahead.back(), (PointI{-1, 0}));
    const auto behind = getExtendPixelsAtLineBack(line, 20);
    ASSERT_EQ(behind.size(), 20u);
    EXPECT_EQ(behind.front(), (PointI{101, 0}));
    EXPECT_EQ(behind.back(), (PointI{120, 0}));
    EXPECT_TRUE(getExtendPixelsAtLineFront(line, 0).empty());
    EXPECT_TRUE(getExtendPixelsAtLineFront({{3, 3}}, 5).empty());
}

TEST(MiteredEnds, SqueezingDrawsTheFarEdgeInTowardsTheKeptCorner)
{
    // End line at x = 0, base line at x = 40, the band 80 wide.
    const PointI qa{0, -40}, qb{0, 40}, pa{40, -40}, pb{40, 40};
    EXPECT_EQ(getSqueezedPointToSide(qb, qa, pa, qb, pb), qa);           // the far corner lands on the kept one
    EXPECT_EQ(getSqueezedPointToSide({20, -40}, qa, pa, qb, pb), (PointI{20, -40})); // on the kept edge
    EXPECT_EQ(getSqueezedPointToSide({40, 0}, qa, pa, qb, pb), (PointI{40, 0}));     // on the base line
    EXPECT_EQ(getSqueezedPointToSide({20, 40}, qa, pa, qb, pb), (PointI{20, 0}));    // halfway: half across
    // Pointed: every point goes to the base line's position, fully at the end line.
    EXPECT_EQ(getSqueezedPointToMotifCentre(0.5, qb, qa, qb, pa, pb), (PointI{0, 0}));
    EXPECT_EQ(getSqueezedPointToMotifCentre(0.5, qa, qa, qb, pa, pb), (PointI{0, 0}));
    EXPECT_EQ(getSqueezedPointToMotifCentre(0.5, {40, 40}, qa, qb, pa, pb), (PointI{40, 40}));
    // A point on both lines of a ratio does not move.
    EXPECT_EQ(getSqueezedPointToSide(qa, qa, qa, qa, qa), qa);

    const auto area = getTestAreaForMiteredEnds({pa, pb}, {qa, qb});
    EXPECT_TRUE(QorSoftware::Maths::CheckPointInPolygon(area.data(), int(area.size()), {-3, 0}));
    EXPECT_TRUE(QorSoftware::Maths::CheckPointInPolygon(area.data(), int(area.size()), {20, 41}));
    EXPECT_FALSE(QorSoftware::Maths::CheckPointInPolygon(area.data(), int(area.size()), {60, 0}));

    // A zigzag over the extended front: the points inside are squeezed, the line's
    // unextended first point leads.
    MiteredEnd front;
    front.params = MakeMiteredEndParamsImpl(MiteredEndParams{3, 90});
    front.base = {pa, pb};
    front.corners = {qa, qb};
    front.unextended = {40, 0};
    std::vector<PointI> out{{0, 40}, {20, -40}, {30, 40}, {200, 0}};
    squeezeMiteredEnds(out, front, MiteredEnd{}, MakeMotifWidthInfo(80, -10, 10, false));
    EXPECT_EQ(out, (std::vector<PointI>{{40, 0}, {0, -40}, {20, -40}, {30, 20}, {200, 0}}));
}
