#include "Lettering/LetterLib/DesignFramer.h"

#include "CanFileManager/DesignObjects1.h"
#include "LetterFonts.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace LetterLib {
namespace {

using namespace LetterFonts;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using ShapeListObjects::CShapeList;

// A frame: a colour change, the inner outline as a run of jumps through the corners
// (clockwise unless asked otherwise), then a running border 20 outside it.
void FillFrame(CShapeList& list, int32_t halfW, int32_t halfH, bool positive = false)
{
    std::vector<PointI> q{{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    if (positive)
        std::reverse(q.begin(), q.end());
    list.clear();
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(q[0])));
    PointI from = q[0];
    for (std::size_t i = 0; i <= q.size(); ++i) {
        const PointI to = q[i % q.size()];
        list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(from, to)));
        from = to;
    }
    const int32_t w = halfW + 20, h = halfH + 20;
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(RunThrough({{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}})));
}

std::shared_ptr<QorSoftware::CFontDatabase> FrameFont()
{
    auto db = std::make_shared<QorSoftware::CFontDatabase>();
    db->CreateFontDatabaseInMemory();
    for (uint32_t code : {65u, 70u}) {
        CShapeList lists[4];
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        FillFrame(lists[0], 100, 50);
        db->SaveGlyph(quad, code);
    }
    return db;
}

TEST(DesignFramer, InnerBoundIsPositiveResampledAndNeedsFivePoints)
{
    for (bool positive : {false, true}) {
        CShapeList frame;
        FillFrame(frame, 100, 50, positive);
        std::vector<PointI> inner;
        PointI first{9, 9};
        GetShapeInnerBound(frame, inner, first);
        ASSERT_FALSE(inner.empty());
        EXPECT_GT(QorSoftware::Maths::AreaOfPolygon(inner.data(), unsigned(inner.size()), false), 0);
        for (std::size_t i = 1; i < inner.size(); ++i)
            EXPECT_LE(std::hypot(double(inner[i].x) - inner[i - 1].x, double(inner[i].y) - inner[i - 1].y), 8.0 + 1e-9);
    }
    CShapeList few;
    few.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{0, 0}, PointI{10, 0})));
    few.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{10, 0}, PointI{0, 0})));
    std::vector<PointI> inner{{1, 1}};
    PointI first{9, 9};
    GetShapeInnerBound(few, inner, first);
    EXPECT_TRUE(inner.empty());
    EXPECT_EQ(first, (PointI{9, 9}));
    CEmbSubDesign design;
    design.AddStitch(CEmbStitch({0, 0}, EmbStitchType::Stitch, false, true));
    EXPECT_EQ(CalculateShapeScale(few, design, 10), kNoFrame);
    std::vector<PointI> bound;
    EXPECT_EQ(CalculateShapeScale(few, QorSoftware::CommonTypes::SizeI{100, 100}, true, bound), kNoFrame);
}

TEST(DesignFramer, RatioScaleOfABoxAndFlatOutlinesGiveNoFrame)
{
    CShapeList frame;
    FillFrame(frame, 100, 50);
    std::vector<PointI> bound;
    EXPECT_DOUBLE_EQ(CalculateShapeScale(frame, QorSoftware::CommonTypes::SizeI{100, 100}, true, bound), 0.5);
    const double fitted = CalculateShapeScale(frame, QorSoftware::CommonTypes::SizeI{100, 100}, false, bound);
    EXPECT_GT(fitted, 0.99);
    EXPECT_LT(fitted, 1.1);
    const PointI flat[4] = {{0, 0}, {100, 0}, {200, 0}, {50, 0}};
    std::pair<double, double> bounds{3, 3};
    ImproveScale1(bounds, flat, 4, RectI{-5, -5, 5, 5}, 0, 0);
    EXPECT_EQ(bounds.second, kNoFrame);
}

TEST(DesignFramer, FrameFitsAroundADesignCentredWhereItIs)
{
    CEmbSubDesign design;
    design.AddColourStitch(QorSoftware::Qh4::CEmbThread{}, {950, 480});
    for (int x = 950; x <= 1050; x += 10)
        design.AddStitch(CEmbStitch({x, x % 20 ? 480 : 520}, EmbStitchType::Stitch, false, true));
    CLetterLib lib;
    LetterParameters p;
    p.font = FrameFont();
    p.letters = L"F";
    CEmbSubDesign frame, prep;
    CShapeList none;
    ASSERT_TRUE(lib.FitFrameAroundDesign(&p, design, frame, prep, 10, none, nullptr));
    ASSERT_GT(frame.GetStitchCount(), 0u);
    const RectI box = QorSoftware::Qh4::GetBounds(frame, QorSoftware::Qh4::EGetBounds::Stitches);
    EXPECT_NEAR((box.left + box.right) / 2, 1000, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, 500, 2);
    EXPECT_LT(box.left, 950);
    EXPECT_GT(box.right, 1050);
    EXPECT_EQ(prep.GetStitchCount(), 0u);

    // Two characters are no frame, and the outputs stay.
    p.letters = L"FF";
    CEmbSubDesign untouched;
    untouched.AddStitch(CEmbStitch({1, 1}, EmbStitchType::Stitch, false, true));
    EXPECT_FALSE(lib.FitFrameAroundDesign(&p, design, untouched, prep, 10, none, nullptr));
    EXPECT_EQ(untouched.GetStitchCount(), 1u);
}

TEST(DesignFramer, FrameFillsAnAreaAndPlacesItsInnerBound)
{
    CLetterLib lib;
    LetterParameters p;
    p.font = FrameFont();
    p.letters = L"F";
    std::vector<PointI> inner;
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> prep;
    CShapeList none;
    const auto frame = lib.FitFrameAroundArea(&p, RectI{0, 0, 400, 200}, true, none, inner, prep);
    ASSERT_TRUE(frame);
    ASSERT_FALSE(inner.empty());
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (const PointI& q : inner) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.x);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 400);
}

} // namespace
} // namespace LetterLib
