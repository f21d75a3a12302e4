#include "Lettering/LetterLib/LetterShapes.h"

#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/Trackers/LLRectangleTracker.h"
#include "LetterFonts.h"
#include "Qh4/Emb/SubDesignTravel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LetterLib {
namespace {

using namespace LetterFonts;
using QorSoftware::Qh4::CEmbSubDesign;

constexpr double kDegree = 0.017453292;

// Trackers that hand out fixed envelopes.
struct FakeBridge : IEnvelopeTracker {
    std::vector<PointI> top, bottom;
    int freed = 0;
    bool IsTrackerDeprecatedForLp2() const override { return false; }
    RectF GetTrackerRect() override { return {}; }
    void GetTopBtmPoints(PointI** t, PointI** b, size_t* count, double) override
    {
        *t = top.empty() ? nullptr : top.data();
        *b = bottom.empty() ? nullptr : bottom.data();
        *count = top.size();
    }
    void Free(PointI*) override { ++freed; }
};

struct FakeCircle : ICircleTracker {
    uint8_t style = 0;
    PointF r1, r2, centre;
    bool IsTrackerDeprecatedForLp2() const override { return false; }
    uint8_t GetCircleStyle() override { return style; }
    PointF GetRadiusPoint1() override { return r1; }
    PointF GetRadiusPoint2() override { return r2; }
    PointF GetCentrePoint() override { return centre; }
};

struct FakeSlope : ISideSlopeTracker {
    PointI corners[4];
    bool IsTrackerDeprecatedForLp2() const override { return false; }
    void GetPointQuad(PointI quad[4]) override { std::copy(corners, corners + 4, quad); }
};

struct FakeWave : IWavyLineTracker {
    std::vector<PointI> points;
    bool stepped = false;
    bool IsTrackerDeprecatedForLp2() const override { return false; }
    int GetSplineControlPoints(PointI* out) override
    {
        if (out)
            std::copy(points.begin(), points.end(), out);
        return int(points.size());
    }
    bool IsSteppedTracker() const override { return stepped; }
    void GetStepVector(double* dx, double* dy) override
    {
        *dx = 0;
        *dy = 1;
    }
    int32_t GetStartIndex() const override { return 0; }
};

// Letters of the given glyph over a reference 'A' 200 high; letter size 20 makes one
// font unit one design unit, 40 two.
LetterParameters Params(const std::wstring& text, int32_t kind, const Glyph& glyph = Stroke(), int32_t size = 20)
{
    std::map<uint32_t, Glyph> glyphs{{65, Stroke()}};
    for (wchar_t c : std::wstring(L"abcd"))
        glyphs[uint32_t(c)] = glyph;
    LetterParameters p;
    p.font = MakeFont(glyphs);
    p.letters = text;
    p.shapeKind = kind;
    p.letterSize = size;
    return p;
}

std::vector<PointI> AllPoints(CLetterLib& lib, int i)
{
    std::vector<PointI> points;
    GetAllPoints(lib.LetterList(i), points, 0);
    return points;
}

TEST(LetterShapes, RectangleLettersMoveOntoTheTrackersBottomLeft)
{
    // fp (10, 0), letter box left 0 and bottom 40; scale 2.
    const Glyph glyph{{{10, 0}, {0, 40}, {40, -160}}};
    LetterParameters p = Params(L"a", kShapeStraightLine, glyph, 40);
    auto tracker = std::make_shared<LLRectangleTracker>();
    tracker->InitializeTrackerBounds(RectI{100, 200, 500, 350});
    p.tracker = tracker;
    CLetterLib lib;
    ShapeListObjects::CShapeList none;
    CEmbSubDesign design;
    ASSERT_TRUE(lib.CreateLetters(&p, PointI{0, 0}, design, none));
    EXPECT_EQ(lib.ScaleFactor(), 2.0);
    ASSERT_TRUE(lib.CreateLettersToShape(&p, PointI{0, 0}, false, design, none, {}));
    EXPECT_EQ(QorSoftware::Qh4::StitchAlgorithms::FirstStitch(design)->pt, (PointI{120, 270}));
    // Without an origin the design stays where the stitching put it.
    CLetterLib again;
    CEmbSubDesign stays;
    ASSERT_TRUE(again.CreateLetters(&p, PointI{0, 0}, stays, none));
    ASSERT_TRUE(again.CreateLettersToShape(&p, {}, false, stays, none, {}));
    EXPECT_EQ(QorSoftware::Qh4::StitchAlgorithms::FirstStitch(stays)->pt, (PointI{20, 0}));
    // Unknown kinds are refused with the design untouched.
    for (int32_t kind : {0, 5}) {
        p.shapeKind = kind;
        CEmbSubDesign untouched;
        untouched.AddStitch(QorSoftware::Qh4::CEmbStitch({7, 7}, QorSoftware::Qh4::EmbStitchType::Stitch, false, true));
        EXPECT_FALSE(again.CreateLettersToShape(&p, PointI{0, 0}, true, untouched, none, {}));
        EXPECT_EQ(untouched.GetStitchCount(), 1u);
    }
}

TEST(LetterShapes, BridgeColumnsFollowTheTrackersLists)
{
    // Letters 'ab': box left 0, columns 0 to 113, top 0 and bottom 200.
    const struct {
        const char* what;
        int lift; // the top list raised by this much over the middle of the columns
    } cases[] = {{"straight", 0}, {"arched", 60}};
    for (const auto& c : cases) {
        LetterParameters p = Params(L"ab", kShapeBridge);
        CLetterLib lib;
        lib.ProcessLineSplits(&p);
        ASSERT_TRUE(lib.CreateLettersCommon(&p));
        const RectI box = lib.GetCanBoundBox(false);
        auto bridge = std::make_shared<FakeBridge>();
        const int columns = box.right - box.left + 1;
        for (int k = 0; k < columns; ++k) {
            const int up = int(c.lift * std::sin(3.14159265 * k / (columns - 1)));
            bridge->top.push_back({box.left + k, box.top - up});
            bridge->bottom.push_back({box.left + k, box.bottom});
        }
        const auto before = AllPoints(lib, 1);
        QorSoftware::optional<PointI> origin;
        lib.HandleBridgeLetterShape(origin, bridge);
        EXPECT_EQ(bridge->freed, 2) << c.what;
        ASSERT_TRUE(origin) << c.what;
        const auto after = AllPoints(lib, 1);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].x, before[k].x) << c.what;
            if (c.lift == 0 || before[k].y >= 100) {
                EXPECT_NEAR(after[k].y, before[k].y, 1) << c.what << k;
            } else {
                EXPECT_LT(after[k].y, before[k].y - 10) << c.what << k;
            }
        }
        // The box's bottom-left corner goes onto the start of the bottom list.
        EXPECT_EQ(*origin, (PointI{0, 0})) << c.what;
    }
    // Points left of the box and right of the last column take the end columns.
    const PointI top[] = {{0, -10}, {1, -50}}, middle[] = {{0, 45}, {1, 25}}, bottom[] = {{0, 100}, {1, 100}};
    BridgeShapeTransform bend(2, top, middle, bottom, RectI{0, 0, 1, 100});
    PointI left{-7, 0}, right{9, 0};
    bend(left);
    bend(right);
    EXPECT_EQ(left, (PointI{-7, -10}));
    EXPECT_EQ(right, (PointI{9, -50}));
    // No columns: unbent, nothing read.
    LetterParameters p = Params(L"a", kShapeBridge);
    CLetterLib lib;
    lib.ProcessLineSplits(&p);
    ASSERT_TRUE(lib.CreateLettersCommon(&p));
    QorSoftware::optional<PointI> origin;
    lib.HandleBridgeLetterShape(origin, std::make_shared<FakeBridge>());
    EXPECT_FALSE(origin);
}

TEST(LetterShapes, SideSlopeOverTheBoxKeepsTheLetters)
{
    LetterParameters p = Params(L"ab", kShapeSideSlope, Stroke(), 40);
    CLetterLib lib;
    lib.ProcessLineSplits(&p);
    ASSERT_TRUE(lib.CreateLettersCommon(&p));
    const RectI box = lib.GetCanBoundBox(true);
    auto slope = std::make_shared<FakeSlope>();
    slope->corners[0] = {box.left, box.top};
    slope->corners[1] = {box.right, box.top};
    slope->corners[2] = {box.left, box.bottom};
    slope->corners[3] = {box.right, box.bottom};
    const auto before = AllPoints(lib, 1);
    QorSoftware::optional<PointI> origin;
    lib.HandleSideSlopeLetterShape(origin, slope);
    const auto after = AllPoints(lib, 1);
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_NEAR(after[k].x, before[k].x, 1);
        EXPECT_NEAR(after[k].y, before[k].y, 1);
    }
    ASSERT_TRUE(origin);
    EXPECT_EQ(*origin, (PointI{box.left, box.top})); // fp (0, 0) is the box's top-left

    // A slanted quad shifts the top with corner 0 and keeps the levels.
    slope->corners[0].x += 100;
    slope->corners[1].x += 100;
    CLetterLib slanted;
    slanted.ProcessLineSplits(&p);
    ASSERT_TRUE(slanted.CreateLettersCommon(&p));
    slanted.HandleSideSlopeLetterShape(origin, slope);
    const auto moved = AllPoints(slanted, 0);
    EXPECT_EQ(moved[0], (PointI{50, 0}));   // the top follows the shifted corners
    EXPECT_EQ(moved[1], (PointI{40, 200})); // the foot stays with corner 2
}

TEST(LetterShapes, LargestAngleAndRotationAboutTheCentre)
{
    LetterParameters p = Params(L"a", kShapeCircle);
    CLetterLib lib;
    lib.ProcessLineSplits(&p);
    ASSERT_TRUE(lib.CreateLettersCommon(&p));
    // The radius point above the centre; the letter's far point 30 degrees clockwise.
    const double r = 1000;
    std::vector<PointI> points{{0, -1000},
                               {int32_t(std::lround(r * std::sin(30 * kDegree))), int32_t(std::lround(-r * std::cos(30 * kDegree)))}};
    SetAllPoints(lib.LetterList(0), points, 0);
    EXPECT_NEAR(lib.GetLargestAngleClockwise(PointI{0, 0}, PointI{0, -1000}, 0, 1), -30, 0.1);
    EXPECT_NEAR(lib.GetLargestAngleAntiClockwise(PointI{0, 0}, PointI{0, -1000}, 0, 1), 330, 0.1);
    EXPECT_EQ(lib.GetLargestAngleClockwise(PointI{0, 0}, PointI{0, -1000}, 0, 0), 0);
    lib.RotateAllLetters(PointI{0, 0}, -15, 0, 1);
    const auto turned = AllPoints(lib, 0);
    EXPECT_NEAR(std::atan2(double(turned[1].x), -double(turned[1].y)) / kDegree, 15, 0.1);
    EXPECT_NEAR(std::atan2(double(turned[0].x), -double(turned[0].y)) / kDegree, -15, 0.1);

    PointI q{10, 0};
    CLetterLib::RotatePoint(q, PointI{0, 0}, 1.0, 0.0);
    EXPECT_EQ(q, (PointI{0, 10}));
}

TEST(LetterShapes, CircleArcsCarryTheLinesAroundTheirRadiusPoints)
{
    auto circle = std::make_shared<FakeCircle>();
    circle->centre = {0, 0};
    circle->r1 = {0, -1000};
    circle->r2 = {0, 1000};
    // The direction of the letters' points seen from the centre: 0 straight up,
    // clockwise positive.
    auto angleOf = [](CLetterLib& lib, int first, int count = 1) {
        double sx = 0, sy = 0;
        for (int i = first; i < first + count; ++i)
            for (const PointI& q : AllPoints(lib, i)) {
                sx += q.x;
                sy += q.y;
            }
        return std::atan2(sx, -sy) / kDegree;
    };
    {
        // One line: every letter on the lower, anticlockwise arc, hanging from it.
        LetterParameters p = Params(L"ab", kShapeCircle);
        p.tracker = circle;
        CLetterLib lib;
        ShapeListObjects::CShapeList none;
        CEmbSubDesign design;
        ASSERT_TRUE(lib.CreateLetters(&p, PointI{0, 0}, design, none));
        ASSERT_TRUE(lib.CreateLettersToShape(&p, PointI{0, 0}, false, design, none, {}));
        for (int i = 0; i < 2; ++i)
            for (const PointI& q : AllPoints(lib, i)) {
                const double r = std::hypot(double(q.x), double(q.y));
                EXPECT_GE(r, 1000 - 3);
                EXPECT_LE(r, 1200 + 3);
            }
        EXPECT_NEAR(std::fabs(angleOf(lib, 0, 2)), 180, 3);
        EXPECT_GT(design.GetStitchCount(), 0u);
    }
    {
        // Two lines of two: the first clockwise about the top, the second anticlockwise
        // about the bottom, each centred on its radius point.
        LetterParameters p = Params(L"ab\ncd", kShapeCircle);
        p.tracker = circle;
        CLetterLib lib;
        lib.ProcessLineSplits(&p);
        ASSERT_TRUE(lib.CreateLettersCommon(&p));
        QorSoftware::optional<PointI> origin;
        lib.HandleCircleShape(&p, origin, circle);
        EXPECT_LT(angleOf(lib, 0), 0);
        EXPECT_GT(angleOf(lib, 1), 0);
        EXPECT_NEAR(angleOf(lib, 0) + angleOf(lib, 1), 0, 3);
        EXPECT_GT(std::fabs(angleOf(lib, 2)), 150);
        EXPECT_GT(std::fabs(angleOf(lib, 3)), 150);
        EXPECT_NEAR(std::fabs(angleOf(lib, 2, 2)), 180, 3);
        // Anticlockwise from the bottom runs to the right.
        EXPECT_LT(AllPoints(lib, 2)[0].x, AllPoints(lib, 3)[0].x);
    }
    // A one-arc circle without letters is a no-op.
    CLetterLib empty;
    QorSoftware::optional<PointI> origin;
    circle->style = 1;
    LetterParameters p = Params(L"", kShapeCircle);
    empty.HandleCircleShape(&p, origin, circle);
    EXPECT_FALSE(origin);
}

TEST(LetterShapes, WavyLettersTurnAlongTheCurveUnlessStepped)
{
    auto wave = std::make_shared<FakeWave>();
    wave->points = {{0, 0}, {400, -400}, {800, -800}};
    for (bool stepped : {false, true}) {
        wave->stepped = stepped;
        LetterParameters p = Params(L"ab", kShapeWavyLine);
        p.tracker = wave;
        CLetterLib lib;
        lib.ProcessLineSplits(&p);
        ASSERT_TRUE(lib.CreateLettersCommon(&p));
        QorSoftware::optional<PointI> origin = PointI{0, 0};
        lib.HandleWavyLineShape(&p, origin, wave);
        ASSERT_TRUE(origin);
        // The stroke (0, 0) -> (40, 200): turned along the curve it runs the other way
        // from the plain stroke; stepped with (0, 1) it is turned a quarter.
        const auto points = AllPoints(lib, 1);
        const double dx = double(points[1].x) - points[0].x, dy = double(points[1].y) - points[0].y;
        if (stepped) {
            EXPECT_NEAR(dx, -200, 2);
            EXPECT_NEAR(dy, 40, 2);
        } else {
            EXPECT_NEAR(std::hypot(dx, dy), std::hypot(40.0, 200.0), 2);
            EXPECT_GT(dx, 100);
        }
    }
}

// The text's stitches do not depend on how the merge of its letters grows the design:
// a design with room for every stitch from the start (nothing ever moves) gets the same
// stitches, for short and long texts, letters apart or joined, straight or on a circle.
TEST(LetterShapes, LongTextsGetTheSameStitchesWhateverRoomTheDesignHad)
{
    auto circle = std::make_shared<FakeCircle>();
    circle->style = 1;
    circle->centre = {0, 0};
    circle->r1 = {0, -3000};
    std::wstring longText;
    for (int i = 0; i < 300; ++i)
        longText.push_back(L"abcd"[i % 4]);
    auto dump = [](const CEmbSubDesign& d) {
        std::string out;
        for (const auto& s : d.stitches)
            out += std::to_string(int(s.stitchType)) + ':' + std::to_string(s.pt.x) + ',' + std::to_string(s.pt.y) +
                   (s.visible ? "v " : " ");
        return out + std::to_string(d.GetColourCount());
    };
    const Glyph twoLines{{{0, 0}, {20, 200}, {40, 0}}, {{0, 100}, {40, 100}}};
    for (const std::wstring& text : {std::wstring(L"abcd"), longText})
        for (int32_t connection : {0, 1})
            for (int32_t kind : {kShapeStraightLine, kShapeCircle}) {
                LetterParameters p = Params(text, kind, twoLines);
                p.connection = connection;
                if (kind == kShapeCircle)
                    p.tracker = circle;
                ShapeListObjects::CShapeList none;
                CLetterLib grown, roomy;
                CEmbSubDesign grownDesign, roomyDesign;
                roomyDesign.stitches.reserve(1 << 16); // kept through the engine's clearing
                ASSERT_TRUE(grown.CreateLetters(&p, PointI{0, 0}, grownDesign, none));
                ASSERT_TRUE(grown.CreateLettersToShape(&p, PointI{0, 0}, false, grownDesign, none, {}));
                ASSERT_TRUE(roomy.CreateLetters(&p, PointI{0, 0}, roomyDesign, none));
                ASSERT_TRUE(roomy.CreateLettersToShape(&p, PointI{0, 0}, false, roomyDesign, none, {}));
                ASSERT_EQ(roomyDesign.stitches.capacity(), std::size_t(1 << 16)); // nothing moved
                EXPECT_GT(grownDesign.GetStitchCount(), text.size() * 2);
                EXPECT_EQ(dump(grownDesign), dump(roomyDesign))
                    << text.size() << " letters, connection " << connection << ", shape " << kind;
            }
}

} // namespace
} // namespace LetterLib
