#include "CanFileManager/BorderMaker+Simplify.h"
#include "CanFileManager/BorderMakerImpl.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Maths/LinePrimitives.h"
#include "Platform/Foundation/tests/PythonCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

using QorSoftware::CBorderMaker;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Maths::DistanceBetween2Points;
using Maker = CBorderMaker::Maker;
using Side = CBorderMaker::Side;
using Mitre = ShapeListObjects::MiteredEndParams;
using Handling = MotifRun::EQorCurveHandling;
using ShapeListObjects::LineEndMiterTypeImpl;

namespace {

using Points = std::vector<PointI>;

struct Curve {
    Points points;
    std::vector<int32_t> types; // corners unless given
};

Curve Corners(Points points) { return {points, std::vector<int32_t>(points.size(), 1)}; }

std::unique_ptr<Maker> MakerFor(const Curve& c, int32_t width = 40, int32_t density = 4, uint32_t underlay = 0,
                             Handling handling = Handling::CornerFlagCurve)
{
    auto m = std::make_unique<Maker>();
    m->SetupPoints(c.points.data(), c.types.data(), int32_t(c.points.size()), width, density, handling, underlay);
    return m;
}

Points Border(const Curve& c, int32_t width = 40, int32_t density = 4, uint32_t underlay = 0,
              QorSoftware::optional<Mitre> front = {}, QorSoftware::optional<Mitre> back = {},
              Handling handling = Handling::CornerFlagCurve)
{
    return MakerFor(c, width, density, underlay, handling)->MakeBorder(front, back);
}

// Distance from p to the polyline.
double ToLine(const Points& line, PointI p)
{
    double best = DistanceBetween2Points(p, line[0]);
    for (size_t i = 1; i < line.size(); ++i) {
        const double x1 = line[i - 1].x, y1 = line[i - 1].y, dx = line[i].x - x1, dy = line[i].y - y1;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - x1) * dx + (p.y - y1) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - x1 - t * dx, p.y - y1 - t * dy));
    }
    return best;
}

} // namespace

// Curve thinning.

TEST(SimplifyCurve, ThinsClosePairsKeepingTheLastAndTheSharperPoint)
{
    struct Case {
        const char* what;
        Points in;
        std::vector<int32_t> types;
        int32_t tolerance;
        Points out;
    } cases[] = {
        {"empty", {}, {}, 40, {}},
        {"one point", {{5, 5}}, {1}, 40, {{5, 5}}},
        {"two close points keep the second", {{0, 0}, {1, 0}}, {1, 1}, 40, {{1, 0}}},
        {"exactly a quarter apart is close", {{0, 0}, {10, 0}}, {1, 1}, 40, {{10, 0}}},
        {"just beyond a quarter is kept", {{0, 0}, {10, 1}}, {1, 1}, 40, {{0, 0}, {10, 1}}},
        {"the point before the last goes, whatever its type", {{0, 0}, {100, 0}, {103, 0}}, {1, 1, 1}, 40,
         {{0, 0}, {103, 0}}},
        {"the sharper of a close pair survives", {{0, 0}, {100, 0}, {105, 0}, {105, 100}}, {1, 0, 0, 1}, 40,
         {{0, 0}, {105, 0}, {105, 100}}},
        {"the sharper of a close pair survives, the earlier", {{0, 0}, {100, 0}, {105, 5}, {200, 100}},
         {1, 0, 0, 1}, 40, {{0, 0}, {100, 0}, {200, 100}}},
        {"on equal angles the earlier survives", {{0, 0}, {100, 0}, {105, 0}, {200, 0}}, {1, 0, 0, 1}, 40,
         {{0, 0}, {100, 0}, {200, 0}}},
        {"a close second point goes, the first stays", {{0, 0}, {3, 0}, {100, 0}, {200, 0}}, {1, 0, 0, 1}, 40,
         {{0, 0}, {100, 0}, {200, 0}}},
        {"close runs thin from the end", {{0, 0}, {3, 0}, {6, 0}, {100, 0}, {103, 0}}, {1, 0, 0, 0, 1}, 40,
         {{0, 0}, {103, 0}}},
    };
    for (const auto& c : cases) {
        Points p = c.in;
        std::vector<int32_t> t = c.types;
        int32_t n = int32_t(p.size());
        QorSoftware::CanFileManager::SimplifyCurveOld(n, p, t, c.tolerance);
        EXPECT_EQ(p, c.out) << c.what;
        EXPECT_EQ(n, int32_t(c.out.size())) << c.what;
        EXPECT_EQ(t.size(), p.size()) << c.what;
    }
}

TEST(SimplifyCurve, CheckedFormCommitsOnlyWhatStillFollowsTheLine)
{
    using QorSoftware::CanFileManager::SimplifyCurveNew;
    // A close pair on a straight line: thinning moves nothing, so it is committed.
    Points p{{0, 0}, {100, 0}, {103, 0}, {200, 0}};
    std::vector<int32_t> t{1, 1, 1, 1};
    int32_t n = 4;
    SimplifyCurveNew(n, p, t, 40);
    EXPECT_EQ(p, (Points{{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_EQ(n, 3);

    // A spike that thinning would cut off strays far from the input: kept.
    Points spike{{0, 0}, {100, 0}, {102, 60}, {104, 0}, {200, 0}};
    std::vector<int32_t> st{1, 1, 1, 1, 1};
    int32_t sn = 5;
    SimplifyCurveNew(sn, spike, st, 400);
    EXPECT_EQ(sn, 5);
    EXPECT_EQ(spike, (Points{{0, 0}, {100, 0}, {102, 60}, {104, 0}, {200, 0}}));

    // Nothing to remove: unchanged.
    Points far{{0, 0}, {100, 0}};
    std::vector<int32_t> ft{1, 1};
    int32_t fn = 2;
    SimplifyCurveNew(fn, far, ft, 40);
    EXPECT_EQ(fn, 2);
}

// Set-up and the whole run.

TEST(BorderMaker, SetUpGuardsWidthDensityAndUnderlay)
{
    const Curve line = Corners({{0, 0}, {200, 0}});
    EXPECT_EQ(MakerFor(line, 19, 4, 1)->Underlay(), 0u);
    EXPECT_EQ(MakerFor(line, 20, 4, 1)->Underlay(), 1u);
    EXPECT_TRUE(Border(line, 0, 4, 1).empty());
    EXPECT_TRUE(Border(line, -40, 4, 1).empty());
    EXPECT_TRUE(Border(Corners({{5, 5}})).empty());
    EXPECT_TRUE(Border(Corners({{0, 0}, {10, 0}})).empty());
    EXPECT_TRUE(Border(line, 40, 4, 0, {}, {}, Handling(7)).empty());
    // A spacing below one unit is sewn at one unit.
    for (int32_t density : {0, -5})
        EXPECT_EQ(Border(line, 40, density, 1), Border(line, 40, 1, 1)) << density;
}

TEST(BorderMaker, StraightLineIsOneSimpleSectionSewnBThenA)
{
    auto m = MakerFor(Corners({{0, 0}, {100, 0}}));
    const Points border = m->MakeBorder({}, {});
    ASSERT_EQ(m->Sections().size(), 1u);
    const auto& s = m->Sections()[0];
    EXPECT_EQ(s.type, 1);
    EXPECT_FALSE(s.startJoint || s.endJoint);
    EXPECT_EQ(s.pixelCount, 101);
    ASSERT_GE(border.size(), 5u);
    EXPECT_EQ(border[0], (PointI{0, 0}));
    EXPECT_EQ(border[1], (PointI{0, 20}));
    EXPECT_EQ(border[2], (PointI{0, -20}));
    for (size_t i = 1; i + 1 < border.size(); i += 2) {
        EXPECT_EQ(border[i].y, 20) << i;
        EXPECT_EQ(border[i + 1].y, -20) << i;
        EXPECT_EQ(border[i].x, border[i + 1].x) << i;
        if (i > 1) {
            EXPECT_EQ(border[i].x - border[i - 2].x, 4) << i;
        }
    }
    EXPECT_EQ(border.back().x, 100);

    // A last pixel within half the density of the last pair on both rails adds nothing.
    const Points shortEnd = MakerFor(Corners({{0, 0}, {102, 0}}))->MakeBorder({}, {});
    EXPECT_EQ(shortEnd.back(), (PointI{100, -20}));
    const Points longEnd = MakerFor(Corners({{0, 0}, {103, 0}}))->MakeBorder({}, {});
    EXPECT_EQ(longEnd.back(), (PointI{103, -20}));
}

TEST(BorderMaker, NeedlePointsStayWithinHalfWidthAndDensityApart)
{
    struct Case {
        const char* what;
        Curve curve;
        int32_t width, density;
        double reach = 1.0; // in half widths: stitches lengthened towards a joint reach further
        Handling handling = Handling::CornerFlagCurve;
    } cases[] = {
        {"open sections", {{{0, 0}, {150, 40}, {300, 60}, {450, 40}, {600, 0}}, {1, 0, 0, 0, 1}}, 30, 5, 1.0,
         Handling::OpenSections},
        {"straight slope", Corners({{0, 0}, {300, 170}}), 40, 4},
        {"gentle arc", {{{0, 0}, {150, 40}, {300, 60}, {450, 40}, {600, 0}}, {1, 0, 0, 0, 1}}, 30, 5},
        {"narrow dense", Corners({{0, 0}, {0, 250}}), 20, 2},
        {"corner into a short curve", {{{0, 0}, {200, 0}, {215, 20}, {235, 30}, {260, 30}}, {1, 1, 0, 0, 1}}, 30, 4,
         3.0},
    };
    for (const auto& c : cases) {
        auto m = MakerFor(c.curve, c.width, c.density, 0, c.handling);
        const Points border = m->MakeBorder({}, {});
        ASSERT_GT(border.size(), 10u) << c.what;
        const Points line = m->Sections().empty() ? Points{} : Points(m->Sections()[0].owner->pixels);
        ASSERT_FALSE(line.empty());
        const double h = c.width * 0.5 * c.reach;
        for (const PointI& p : border)
            EXPECT_LE(ToLine(line, p), h + 1.5) << c.what << " " << p.x << "," << p.y;
        // Consecutive stitch lines lie about a density apart on each rail.
        for (size_t i = 3; i < border.size(); ++i) {
            const double d = DistanceBetween2Points(border[i], border[i - 2]);
            EXPECT_LE(d, 2.0 * c.density + 1.5) << c.what << " at " << i;
        }
    }
}

TEST(BorderMaker, MitreZonesFollowTheKindAndAngle)
{
    const Curve line = Corners({{0, 0}, {300, 0}});
    struct Case {
        uint8_t type;
        uint32_t angle;
        int32_t extension;
    } cases[] = {
        {1, 45, 20}, {1, 90, 20}, {1, 25, 20}, {3, 30, 35}, {1, 60, 12}, {2, 45, 0}, {2, 90, 0}, {0, 45, 0}, {7, 45, 0},
    };
    for (const auto& c : cases) {
        auto m = MakerFor(line);
        m->MakeBorder(Mitre{c.type, c.angle}, Mitre{c.type, c.angle});
        EXPECT_EQ(m->ControlPoints().front(), (PointI{-c.extension, 0})) << int(c.type) << " " << c.angle;
        EXPECT_EQ(m->ControlPoints().back(), (PointI{300 + c.extension, 0})) << int(c.type) << " " << c.angle;
    }
    // A closed line is sewn the same with and without mitred ends.
    const Curve ring = Corners({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}});
    EXPECT_EQ(Border(ring, 40, 4, 1, Mitre{1, 45}, Mitre{2, 60}, Handling::ClosedSections),
              Border(ring, 40, 4, 1, {}, {}, Handling::ClosedSections));
}

TEST(BorderMaker, PointedFrontStartsAtTheCentreOfTheFirstStitch)
{
    const Curve line = Corners({{0, 0}, {300, 0}});
    const Points plain = Border(line);
    const Points pointed = Border(line, 40, 4, 0, Mitre{2, 45}, {});
    ASSERT_GT(plain.size(), 10u);
    // L = 20: the zone ends at the first stitch whose centre lies 20 units in.
    EXPECT_EQ(pointed[0], (PointI{(plain[1].x + plain[2].x) / 2, (plain[1].y + plain[2].y) / 2}));
    EXPECT_EQ(pointed.size(), plain.size() - 1);
    // Inside the zone both rails close in; beyond it nothing moves.
    for (size_t i = 0; i + 1 < pointed.size(); ++i) {
        if (plain[i + 1].x >= 20) {
            EXPECT_EQ(pointed[i], plain[i + 1]) << i;
        } else {
            EXPECT_LE(std::abs(pointed[i].y), 20) << i;
        }
    }
    EXPECT_LT(std::abs(pointed[1].y), 20);

    // At 90 degrees the factor is 1.0: the zone is 40 units, twice the 45-degree one.
    const Points steep = Border(line, 40, 4, 0, Mitre{2, 90}, {});
    size_t k = 1;
    while (DistanceBetween2Points(QorSoftware::BorderGeometry::Mid(plain[k], plain[k + 1]), {0, 0}) < 40)
        ++k;
    EXPECT_EQ(steep[0], QorSoftware::BorderGeometry::Mid(plain[1], plain[2]));
    EXPECT_EQ(steep[k], plain[k + 1]);
    EXPECT_NE(steep[k - 2], plain[k - 1]);
}

TEST(BorderMaker, SlantedEndsCutOneRail)
{
    const Curve line = Corners({{0, 0}, {300, 0}});
    // Front type 1 cuts the A rail (y = -20) along a slant; the B rail stays whole.
    auto front = MakerFor(line);
    const Points f = front->MakeBorder(Mitre{1, 45}, {});
    auto plainMaker = MakerFor(Corners({{-20, 0}, {300, 0}}));
    const Points plain = plainMaker->MakeBorder({}, {});
    ASSERT_EQ(f.size(), plain.size() - 1); // the centre start point is gone
    bool moved = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const PointI p = plain[i + 1];
        if (p.y > 0 || p.x >= 20)
            EXPECT_EQ(f[i], p) << i;
        else if (!(f[i] == p))
            moved = true;
    }
    EXPECT_TRUE(moved);
    // The cut rises from the B rail at the tip to the A rail at the zone's end.
    EXPECT_GT(f[1].y, -20);

    // Back type 3 cuts the B rail; the last needle point is gone.
    const Points b = MakerFor(line)->MakeBorder({}, Mitre{3, 45});
    const Points plainBack = MakerFor(Corners({{0, 0}, {320, 0}}))->MakeBorder({}, {});
    ASSERT_EQ(b.size(), plainBack.size() - 1);
    bool slid = false;
    for (size_t i = 0; i < b.size(); ++i) {
        const PointI p = plainBack[i];
        if (p.y < 0 || p.x <= 280)
            EXPECT_EQ(b[i], p) << i;
        else if (!(b[i] == p))
            slid = b[i].y < p.y || slid;
    }
    EXPECT_TRUE(slid);
}

TEST(BorderMaker, CornersAreSewnInTwoHalves)
{
    // A right-angle turn: the line is cut into a straight run, two corner halves and a run.
    auto m = MakerFor(Corners({{0, 0}, {200, 0}, {200, 200}}));
    const Points border = m->MakeBorder({}, {});
    std::vector<int32_t> types;
    for (const auto& s : m->Sections())
        types.push_back(s.type);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 3, 3, 1}));
    const auto& first = m->Sections()[1];
    EXPECT_EQ(first.pixelCount, 31); // W + 1 with W = 30
    EXPECT_DOUBLE_EQ(first.startAngle, 0.0);
    EXPECT_NEAR(first.endAngle, 90.0, 1.0);
    EXPECT_DOUBLE_EQ(m->Sections()[2].startAngle, first.endAngle);
    // The outer corner stitch reaches out by the miter factor of a right angle, to the
    // corner of the two outer rails.
    double outer = 0;
    for (const PointI& p : border)
        outer = std::max(outer, ToLine({{0, 0}, {200, 0}, {200, 200}}, p));
    EXPECT_NEAR(outer, 20 * std::sqrt(2.0), 1.5);
    EXPECT_NE(std::find(border.begin(), border.end(), PointI{220, -20}), border.end());
}

TEST(BorderMaker, MediumCornerHoldsTheInnerRail)
{
    // 135 degrees towards the A side: the halves' lines cross, so the corner's A point
    // stays where the half's start line has it, pulled within 1.5 widths of the B point.
    auto m = MakerFor(Corners({{0, 0}, {200, 0}, {60, -140}}));
    m->MakeBorder({}, {});
    const auto& sections = m->Sections();
    const auto half = std::find_if(sections.begin(), sections.end(),
                                   [](const CBorderMaker::Section& s) { return s.type == 3 && s.startAngle == 0; });
    ASSERT_NE(half, sections.end());
    ASSERT_LT(half->endAngle, 0.0);
    EXPECT_NEAR(half->endAngle, -135.0, 2.0);
    m->NeedlePoints().clear();
    EXPECT_EQ(m->StitchFirstHalfCorner(*half, Side::Fresh), Side::OnA);
    const Points& n = m->NeedlePoints();
    ASSERT_GE(n.size(), 4u);
    const PointI A0 = n[1], A1 = n.back(), B1 = n[n.size() - 2];
    EXPECT_LE(DistanceBetween2Points(A1, B1), 60.0 + 1.0);
    if (DistanceBetween2Points(A0, B1) <= 60.0) {
        EXPECT_EQ(A1, A0);
    } else {
        EXPECT_NEAR(DistanceBetween2Points(A1, A0) + DistanceBetween2Points(A1, B1), DistanceBetween2Points(A0, B1),
                    1.5);
    }
    // Every A point of the half lies on the start's A rail point or between it and B1: the
    // inner rail does not advance.
    for (size_t i = 1; i < n.size(); i += 2)
        EXPECT_LE(DistanceBetween2Points(n[i], A0), DistanceBetween2Points(A0, B1) + 1.0) << i;
}

TEST(BorderMaker, HairpinEndsItsFirstHalfOnTheTipCentre)
{
    auto m = MakerFor(Corners({{0, 0}, {300, 0}, {0, 40}}));
    const Points border = m->MakeBorder({}, {});
    ASSERT_FALSE(border.empty());
    const auto& sections = m->Sections();
    const auto half = std::find_if(sections.begin(), sections.end(),
                                   [](const CBorderMaker::Section& s) { return s.type == 3 && s.startAngle == 0; });
    ASSERT_NE(half, sections.end());
    EXPECT_GE(std::fabs(half->endAngle), 150.0);
    // Every needle point stays near the turn (within one width of the corner on the tip rails).
    for (const PointI& p : border)
        EXPECT_LE(ToLine({{0, 0}, {300, 0}, {0, 40}}, p), 3 * 20 + 1.5);

    // The first half ends on the centre of its tip line; the second starts afresh with
    // its corner line, B then A, whatever side it is given.
    m->NeedlePoints().clear();
    EXPECT_EQ(m->StitchFirstHalfCorner(*half, Side::Fresh), Side::Fresh);
    const Points& n = m->NeedlePoints();
    ASSERT_GE(n.size(), 3u);
    const PointI tip = n.back();
    EXPECT_EQ(tip, QorSoftware::BorderGeometry::Mid(n[n.size() - 2], n[n.size() - 3]));
    EXPECT_LE(DistanceBetween2Points(tip, {300, 0}), 20.0);
    const size_t before = n.size();
    m->StitchSecondHalfCorner(*(half + 1), Side::Fresh);
    ASSERT_GE(n.size(), before + 2);
    // Its own tip line, built on the same tangent, lies across the same tip.
    EXPECT_LE(DistanceBetween2Points(QorSoftware::BorderGeometry::Mid(n[before], n[before + 1]), tip), 5.0);
}

TEST(BorderMaker, ShortSectionsAndSeamJoints)
{
    // A piece of W pixels or fewer between two corners is a short section.
    auto m = MakerFor(Corners({{0, 0}, {200, 0}, {220, 60}, {420, 60}}));
    m->MakeBorder({}, {});
    bool shortOne = false;
    for (const auto& s : m->Sections())
        shortOne = shortOne || s.type == 4;
    EXPECT_TRUE(shortOne);

    // A pixel line that ends where it starts has a joint at its seam, even drawn directly.
    auto ring = MakerFor(Corners({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}}));
    ring->MakeBorder({}, {});
    ASSERT_FALSE(ring->Sections().empty());
    EXPECT_TRUE(ring->Sections().front().startJoint);
    EXPECT_NEAR(std::fabs(ring->Sections().front().startAngle), 90.0, 1.0);

    // The sectioned form starts its index list at the first pixel: that is no joint and
    // no reversal, so an open straight line is sewn as by the direct form.
    const Curve line = Corners({{0, 0}, {200, 0}});
    auto open = MakerFor(line, 40, 4, 0, Handling::OpenSections);
    EXPECT_EQ(open->MakeBorder({}, {}), Border(line));
    ASSERT_EQ(open->Sections().size(), 1u);
    EXPECT_FALSE(open->Sections()[0].startJoint);
    // A closed one keeps the seam's joint on the section after that first index.
    auto closed = MakerFor(Corners({{0, 0}, {200, 0}, {100, 150}, {0, 0}}), 40, 4, 0, Handling::ClosedSections);
    closed->MakeBorder({}, {});
    ASSERT_FALSE(closed->Sections().empty());
    EXPECT_EQ(closed->Sections()[0].type, 3);
    EXPECT_NEAR(closed->Sections()[0].startAngle, 121.0, 1.0);
}

// The stitchers.

TEST(BorderStitchers, StraightSectionAndInterpolatedLines)
{
    auto m = MakerFor(Corners({{0, 0}, {100, 0}}));
    m->GetSplitSections();
    ASSERT_EQ(m->Sections().size(), 1u);
    CBorderMaker::Section one = m->Sections()[0];
    one.pixelCount = 1;
    EXPECT_EQ(m->StitchSimpleSection(one, Side::Fresh), Side::OnA);
    EXPECT_EQ(m->NeedlePoints(), (Points{{0, 20}, {0, -20}}));

    // Between two equal lines: the start line for a fresh start, then the end line.
    m->NeedlePoints().clear();
    EXPECT_EQ(m->StitchSimpleSection({0, -20}, {0, 20}, {0, -20}, {0, 20}, Side::Fresh), Side::OnA);
    EXPECT_EQ(m->NeedlePoints(), (Points{{0, 20}, {0, -20}, {0, 20}, {0, -20}}));
    // From the B rail the lines are sewn A first and the start line is not repeated.
    m->NeedlePoints().clear();
    EXPECT_EQ(m->StitchSimpleSection({0, -20}, {0, 20}, {12, -20}, {12, 20}, Side::OnB), Side::OnB);
    EXPECT_EQ(m->NeedlePoints(), (Points{{4, -20}, {4, 20}, {8, -20}, {8, 20}, {12, -20}, {12, 20}}));
}

TEST(BorderStitchers, HairpinStartLiesAlongTheTangent)
{
    auto m = MakerFor(Corners({{0, 0}, {100, 0}}));
    m->GetSplitSections();
    CBorderMaker::Section s = m->Sections()[0];
    s.type = 4;
    s.startAngle = 160.0;
    s.startJoint = true;
    s.startTangent = -QorSoftware::BorderGeometry::kPi / 2;
    m->StitchAngularSection(s, Side::Fresh);
    const Points& n = m->NeedlePoints();
    ASSERT_GE(n.size(), 2u);
    // B0 then A0 along the tangent: A a half width ahead of P0, B half of that behind.
    EXPECT_EQ(n[0], (PointI{0, 10}));
    EXPECT_EQ(n[1], (PointI{0, -20}));
}

TEST(BorderStitchers, FixedStepRunsAndTheTramlineUnderlay)
{
    struct Case {
        PointI from, to;
        Points out;
    } cases[] = {
        {{0, 0}, {0, 37}, {{0, 0}, {0, 15}, {0, 37}}},
        {{0, 0}, {0, 15}, {{0, 0}, {0, 15}}},
        {{0, 0}, {0, 0}, {}},
        {{0, 0}, {0, 54}, {{0, 0}, {0, 15}, {0, 30}, {0, 45}, {0, 54}}},
        {{0, 0}, {30, 40}, {{0, 0}, {9, 12}, {18, 24}, {30, 40}}},
    };
    for (const auto& c : cases) {
        Points out;
        Maker::StitchOutAtFixedSteps(out, c.from, c.to, Maker::kUnderlayStep);
        EXPECT_EQ(out, c.out) << c.to.x << "," << c.to.y;
    }
    Points joined{{0, 0}};
    Maker::StitchOutAtFixedSteps(joined, {0, 0}, {0, 10}, Maker::kUnderlayStep);
    EXPECT_EQ(joined, (Points{{0, 0}, {0, 10}}));

    // One underlay pair: the start, its A point, its B point, the border's first point.
    auto m = MakerFor(Corners({{0, 0}, {100, 0}}), 40, 4, 1);
    m->NeedlePoints() = {{3, 3}};
    m->AddPointPairForUnderlay({0, -20}, {0, 0}, {0, 20}, true);
    ASSERT_EQ(m->UnderlayPairs().size(), 1u);
    EXPECT_EQ(m->UnderlayPairs()[0], (Maker::PointPair{{0, -15}, {0, 15}}));
    EXPECT_EQ(m->MakeTramlineUnderlay({-40, 0}),
              (Points{{-40, 0}, {-26, -5}, {-12, -11}, {0, -15}, {0, 0}, {0, 15}, {3, 3}}));
    // An equal pair is recorded once.
    m->AddPointPairForUnderlay({0, -20}, {0, 0}, {0, 20}, false);
    EXPECT_EQ(m->UnderlayPairs().size(), 1u);
}

TEST(BorderStitchers, UnderlayGoesUpOneSideAndDownTheOther)
{
    const Curve line = Corners({{0, 0}, {300, 0}});
    const Points border = Border(line, 40, 4, 1);
    const Points plain = Border(line, 40, 4, 0);
    ASSERT_GT(border.size(), plain.size());
    const size_t u = border.size() - plain.size();
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), border.begin() + std::ptrdiff_t(u)));
    // 0.5 mm inside the A rail out to the end, back inside the B rail, stitches of 1.5 mm.
    EXPECT_EQ(border[0], (PointI{0, 0}));
    bool turned = false;
    for (size_t i = 1; i + 1 < u; ++i) {
        // Only the turns at the two ends cross the centre line.
        EXPECT_TRUE(std::abs(border[i].y) == 15 || std::abs(border[i].y) == 0) << i;
        turned = turned || border[i].y > 0;
        EXPECT_LE(DistanceBetween2Points(border[i], border[i - 1]), 15.0 + 8.0) << i;
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(border[u - 1], plain[0]);
}

TEST(BorderEnds, UnderlayTrimNarrowsTheZoneAndDropsTheTip)
{
    using QorSoftware::BorderEnds::TrimUnderlay;
    std::vector<Maker::PointPair> pairs{{{0, -15}, {0, 15}}, {{10, -15}, {10, 15}}, {{20, -15}, {20, 15}},
                                        {{30, -15}, {30, 15}}, {{40, -15}, {40, 15}}, {{50, -15}, {50, 15}}};
    std::deque<bool> flags{true, false, false, false, false, true};
    const auto lengths = QorSoftware::BorderEnds::MeasureUnderlay(pairs, flags, 40);
    EXPECT_EQ(lengths, (std::vector<double>{0, 10, 20, 30, 40, 50})); // 10 beyond L: no pair put in
    TrimUnderlay(lengths, pairs, flags, 40, LineEndMiterTypeImpl::Pointed, 4.0);
    // The tip goes; at L/2 a pair 30 long becomes (8 + 30) / 2 - 8 = 11 long.
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(flags.size(), 5u);
    EXPECT_EQ(pairs[1], (Maker::PointPair{{20, -6}, {20, 6}}));
    EXPECT_EQ(pairs[3], (Maker::PointPair{{40, -15}, {40, 15}}));
    // A slanted end moves only its own rail.
    std::vector<Maker::PointPair> cut{{{0, -15}, {0, 15}}, {{20, -15}, {20, 15}}, {{60, -15}, {60, 15}}};
    std::deque<bool> cutFlags{true, false, true};
    const auto cutLengths = QorSoftware::BorderEnds::MeasureUnderlay(cut, cutFlags, 40);
    // The pair beyond L by more than 10 units gets one put in at L.
    EXPECT_EQ(cutLengths, (std::vector<double>{0, 20, 40}));
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_EQ(cut[2], (Maker::PointPair{{40, -15}, {40, 15}}));
    EXPECT_TRUE(cutFlags[2]);
    TrimUnderlay(cutLengths, cut, cutFlags, 40, LineEndMiterTypeImpl::CutA, 4.0);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0], (Maker::PointPair{{20, 4}, {20, 15}}));
}

// The sharp-turn draws follow the generator x' = 1664525 x + 1013904223 (mod 2^32) from
// 1000, its top four bits, never the same value twice in a row.
TEST(BorderStitchers, SharpTurnDrawsFollowTheGenerator)
{
    constexpr int kDraws = 48;
    const auto run = QorTest::Python::RunText("s, last, out = 1000, 8, []\n"
                                              "for _ in range(48):\n"
                                              "    s = (s * 1664525 + 1013904223) & 0xffffffff\n"
                                              "    r = s >> 28\n"
                                              "    if r == last: r = (last + 5) & 15\n"
                                              "    last = r\n"
                                              "    out.append(r)\n"
                                              "print(' '.join(map(str, out)))\n",
                                              {}, QorTest::Python::Errors::Shown);
    ASSERT_EQ(run.status, 0);
    std::istringstream in(run.output);
    std::vector<int> expected;
    for (int v; in >> v;)
        expected.push_back(v);
    ASSERT_EQ(expected.size(), size_t(kDraws));

    Maker m;
    int previous = -1;
    for (int i = 0; i < kDraws; ++i) {
        // The A rail moves 100 units, the B rail almost none: B pivots, shortened by the factor.
        PointI newA{0, 0}, newB{0, 32000}, prevA{0, 0}, prevB{0, 0};
        m.ShortenStitchesOnSharpTurn(100.0, 1.0, newA, newB, prevA, prevB);
        const int r = (newB.y - 16000) / 1000; // factor r / 32 + 0.5
        EXPECT_EQ(r, expected[size_t(i)]) << i;
        EXPECT_NE(r, previous);
        previous = r;
        EXPECT_EQ(prevA, newA);
        EXPECT_EQ(prevB, (PointI{0, 0}));
    }
    // No sharp turn: both rails follow, nothing is drawn.
    PointI newA{1, 1}, newB{2, 2}, prevA, prevB;
    m.ShortenStitchesOnSharpTurn(10.0, 10.0, newA, newB, prevA, prevB);
    EXPECT_EQ(prevA, (PointI{1, 1}));
    EXPECT_EQ(prevB, (PointI{2, 2}));
}

// Satin lines through the object.

namespace {

ShapeListObjects::SSatinLine SharpLine()
{
    const Points pts{{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 600}};
    const std::vector<ShapeListObjects::ECurvePointType> types(pts.size(), ShapeListObjects::ECurvePointType(1));
    return ShapeListObjects::SSatinLine(pts.data(), types.data(), int32_t(pts.size()), 40, 4);
}

Points Stitched(const ShapeListObjects::SSatinLine& line, int64_t* lastRandom = nullptr)
{
    auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    line.CreateStitches(*ctx);
    if (lastRandom)
        *lastRandom = *ctx->GetSatinBorderLastRandom();
    auto buffer = line.GetStitchBuffer();
    Points out;
    for (auto it = buffer->BeginStitch(); it != buffer->EndStitch(); ++it)
        out.push_back(it->pt);
    return out;
}

} // namespace

TEST(SatinLineBorder, SameDesignStitchesTheSameOnAnyThread)
{
    auto line = SharpLine();
    int64_t last = 0;
    const Points once = Stitched(line, &last);
    ASSERT_GT(once.size(), 100u);
    EXPECT_NE(last, ShapeListObjects::kSatinBorderFirstRandom); // the sharp turns drew
    EXPECT_EQ(once.back(), (PointI{0, 600}));
    EXPECT_EQ(Stitched(line), once);

    Points a, b;
    auto l1 = SharpLine(), l2 = SharpLine();
    std::thread t1([&] { a = Stitched(l1); });
    std::thread t2([&] { b = Stitched(l2); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, once);
    EXPECT_EQ(b, once);
}

// A trip-wire for refactoring: whole borders of a few lines, as a count and an FNV-1a
// hash of their coordinates.
TEST(BorderMaker, WholeBordersStayAsTheyWere)
{
    auto hash = [](const Points& points) {
        uint64_t h = 14695981039346656037ull;
        for (const PointI& p : points)
            for (int32_t v : {p.x, p.y})
                for (int byte = 0; byte < 4; ++byte) {
                    h ^= uint8_t(uint32_t(v) >> (8 * byte));
                    h *= 1099511628211ull;
                }
        return h;
    };
    struct Case {
        const char* what;
        Points border;
        size_t count;
        uint64_t hash;
    } cases[] = {
        {"straight with underlay", Border(Corners({{0, 0}, {300, 0}}), 40, 4, 1), 196,
         2853935111774833689ull},
        {"staircase, slanted and pointed ends",
         Border(Corners({{0, 0}, {200, 0}, {200, 200}, {400, 200}, {400, 400}}), 40, 4, 1, Mitre{1, 45}, Mitre{2, 60}),
         586, 16393602642858072352ull},
        {"curve into a hairpin", Border({{{0, 0}, {150, 60}, {300, 0}, {0, 40}}, {1, 0, 1, 1}}, 30, 3, 1, Mitre{3, 30}),
         498, 10264526566860843430ull},
        {"closed sections", Border(Corners({{0, 0}, {200, 0}, {100, 150}, {0, 0}}), 40, 4, 1, {}, {},
                                   Handling::ClosedSections),
         455, 9512369607513357788ull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.border.size(), c.count) << c.what;
        EXPECT_EQ(hash(c.border), c.hash) << c.what;
    }
}
TEST(BorderDebug, Closed)
{
    auto m = MakerFor(Corners({{0, 0}, {200, 0}, {100, 150}, {0, 0}}), 40, 4, 0, Handling::ClosedSections);
    const Points b = m->MakeBorder({}, {});
    for (size_t i = 0; i < 24; ++i) std::printf("(%d,%d) ", b[i].x, b[i].y);
    std::printf("\n");
    for (auto& s : m->Sections()) std::printf("[%d t%d %g %g j%d%d at %d]", s.pixelCount, s.type, s.startAngle, s.endAngle, s.startJoint, s.endJoint, int(s.pixels - m->Sections()[0].pixels));
    std::printf("\n");
}
