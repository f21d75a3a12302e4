#include "Maths/CardinalSpline.h"
#include "Maths/CurvePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware::Maths;
using QorPlatform::Graphics::PathElementKind;
using QorPlatform::Graphics::PointD;

namespace {

// One letter per element: M move, L line, C curve, Z close.
std::string Shape(const QorPlatform::Graphics::BezierPath& p)
{
    std::string s;
    for (const auto& e : p.Elements())
        s += "MLCZ"[int(e.kind)];
    return s;
}

std::string Draw(const std::vector<PointI>& pts, const std::vector<int32_t>& types, bool closed, bool three)
{
    return Shape(drawCurveToPath(pts.data(), types.data(), int32_t(pts.size()), closed, three));
}

} // namespace

TEST(CurvePath, RunsBecomeLinesOrSplineCurves)
{
    EXPECT_EQ(Draw({}, {}, false, false), "");
    EXPECT_EQ(Draw({{1, 1}}, {0}, false, false), "M");
    EXPECT_EQ(Draw({{1, 1}}, {0}, true, false), "MZ");
    EXPECT_EQ(Draw({{0, 0}, {10, 5}, {20, 0}, {30, 5}}, {0, 0, 0, 0}, false, false), "MCCC");
    EXPECT_EQ(Draw({{0, 0}, {10, 5}, {20, 0}}, {0, 0, 0}, false, false), "MLL");
    EXPECT_EQ(Draw({{0, 0}, {10, 5}, {20, 0}}, {0, 0, 0}, false, true), "MCC");
    const std::vector<PointI> five{{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}};
    EXPECT_EQ(Draw(five, {0, 0, 1, 0, 0}, false, false), "MLLLL");
    EXPECT_EQ(Draw(five, {0, 0, 1, 0, 0}, false, true), "MCCCC");
}

TEST(CurvePath, ClosedCurves)
{
    const std::vector<PointI> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto path = drawCurveToPath(square.data(), std::vector<int32_t>{1, 1, 1, 1}.data(), 4, true, false);
    EXPECT_EQ(Shape(path), "MLLLLZ");
    EXPECT_EQ(path.Elements()[4].points[0], (PointD{0, 0}));

    const std::vector<PointI> loop{{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const auto p2 = drawCurveToPath(loop.data(), std::vector<int32_t>{1, 1, 1, 1}.data(), 4, true, false);
    EXPECT_EQ(Shape(p2), "MLLLZ");
    EXPECT_EQ(p2.Elements()[3].points[0], (PointD{0, 0}));
}

TEST(CurvePath, CurveControlPointsComeFromTheCardinalChain)
{
    const std::vector<PointI> pts{{0, 0}, {10, 20}, {30, 25}, {50, 0}};
    CCardinalSpline s;
    s.m_points = pts.data();
    s.m_count = 4;
    std::vector<PointF> chain(10);
    s.GetCardinalSplinePoints(chain.data());
    const auto path = drawCurveToPath(pts.data(), std::vector<int32_t>(4, 0).data(), 4, false, false);
    const auto& c = path.Elements()[2];
    EXPECT_EQ(c.points[0], (PointD{chain[4].x, chain[4].y}));
    EXPECT_EQ(c.points[1], (PointD{chain[5].x, chain[5].y}));
    EXPECT_EQ(c.points[2], (PointD{chain[6].x, chain[6].y}));

    // Platform points are rounded half away from zero first.
    const std::vector<PointD> dpts{{-0.5, 0.5}, {10.4, 2.5}};
    const auto pd = drawCurveToPath(dpts.data(), std::vector<int32_t>{0, 0}.data(), 2, false, false);
    EXPECT_EQ(pd.Elements()[0].points[0], (PointD{-1, 1}));
    EXPECT_EQ(pd.Elements()[1].points[0], (PointD{10, 3}));
    EXPECT_TRUE(drawCurveToPath(dpts.data(), nullptr, 0, true, false).IsEmpty());
}
