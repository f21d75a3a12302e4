/*
 * Checks how a frame glyph is scaled and placed around a design or into an area. FillFrame builds
 * a frame whose jumps trace the inner outline, and FrameFont stores it in an in-memory font, so
 * the tests can go through the letter library or call the scaling functions directly. The inner
 * outline decides the scale and is then dropped, while the remaining objects become the frame.
 * Where the frame holds an appliqué area, its early pieces go into a separate preparation design
 * that sews first.
 */
#include "Lettering/LetterLib/DesignFramer.h"
#include "Lettering/LetterLib/LetterLibZorv.h"

#include "CanFileManager/DesignObjects1.h"
#include "LetterFonts.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/SubDesignTravel.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"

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
    // The corners are centred on the origin, so a placed frame has its centre exactly where the
    // placing code moved it. Reversing them changes only the direction of the outline, not its
    // shape.
    std::vector<PointI> q{{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    if (positive)
        std::reverse(q.begin(), q.end());
    list.clear();
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(q[0])));
    PointI from = q[0];
    // Runs one step past the four corners to close the outline. The first jump goes from the first
    // corner to itself, so there are five jumps: one of no length and four sides.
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
    // The same frame is stored under codes 65 and 70, the letters A and F, with only the first of
    // the four shape lists filled. The quad merely points at the local lists, which therefore have
    // to live until SaveGlyph has returned.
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
        // The signed area must be positive for both directions of the input, so the outline is
        // turned round where needed.
        EXPECT_GT(QorSoftware::Maths::AreaOfPolygon(inner.data(), unsigned(inner.size()), false), 0);
        // Neighbouring points may be at most 8 apart, which means that the 200 long side has been
        // divided. The small addition only absorbs rounding in the distance.
        for (std::size_t i = 1; i < inner.size(); ++i)
            EXPECT_LE(std::hypot(double(inner[i].x) - inner[i - 1].x, double(inner[i].y) - inner[i - 1].y), 8.0 + 1e-9);
    }
    CShapeList few;
    few.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{0, 0}, PointI{10, 0})));
    few.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{10, 0}, PointI{0, 0})));
    // Two jumps are too few for an outline. The point list is then emptied, even though it held a
    // point before, while the first point keeps the caller's value.
    std::vector<PointI> inner{{1, 1}};
    PointI first{9, 9};
    GetShapeInnerBound(few, inner, first);
    EXPECT_TRUE(inner.empty());
    EXPECT_EQ(first, (PointI{9, 9}));
    CEmbSubDesign design;
    design.AddStitch(CEmbStitch({0, 0}, EmbStitchType::Stitch, false, true));
    // Both forms of the scale calculation report the missing outline through kNoFrame, whether
    // they are given a design or just a size.
    EXPECT_EQ(CalculateShapeScale(few, design, 10), kNoFrame);
    std::vector<PointI> bound;
    EXPECT_EQ(CalculateShapeScale(few, QorSoftware::CommonTypes::SizeI{100, 100}, true, bound), kNoFrame);
}

TEST(DesignFramer, RatioScaleOfABoxAndFlatOutlinesGiveNoFrame)
{
    CShapeList frame;
    FillFrame(frame, 100, 50);
    std::vector<PointI> bound;
    // The inner outline is 200 by 100 and the box 100 by 100, so the side ratios are 0.5 and 1.
    // With true the smaller one is taken, and the scaled outline stays within the box. With false
    // the scale is close to 1, where the outline still surrounds the box.
    EXPECT_DOUBLE_EQ(CalculateShapeScale(frame, QorSoftware::CommonTypes::SizeI{100, 100}, true, bound), 0.5);
    const double fitted = CalculateShapeScale(frame, QorSoftware::CommonTypes::SizeI{100, 100}, false, bound);
    EXPECT_GT(fitted, 0.99);
    EXPECT_LT(fitted, 1.1);
    // The four points lie on one line and enclose nothing, so no scale can make room for the box
    // and the second bound becomes kNoFrame.
    const PointI flat[4] = {{0, 0}, {100, 0}, {200, 0}, {50, 0}};
    std::pair<double, double> bounds{3, 3};
    ImproveScale1(bounds, flat, 4, RectI{-5, -5, 5, 5}, 0, 0);
    EXPECT_EQ(bounds.second, kNoFrame);
}

TEST(DesignFramer, FrameFitsAroundADesignCentredWhereItIs)
{
    CEmbSubDesign design;
    design.AddColourStitch(QorSoftware::Qh4::CEmbThread{}, {950, 480});
    // The stitches zigzag between y = 480 and y = 520, as x = 950 leaves 10 when divided by 20 and
    // x = 960 leaves 0. Their box runs from 950 to 1050 across, with its centre at (1000, 500),
    // far from the origin the glyph was drawn around.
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
    // The glyph has no appliqué area, so the call succeeds with an empty preparation.
    EXPECT_EQ(prep.GetStitchCount(), 0u);

    // Two characters are no frame, and the outputs stay.
    p.letters = L"FF";
    CEmbSubDesign untouched;
    untouched.AddStitch(CEmbStitch({1, 1}, EmbStitchType::Stitch, false, true));
    EXPECT_FALSE(lib.FitFrameAroundDesign(&p, design, untouched, prep, 10, none, nullptr));
    EXPECT_EQ(untouched.GetStitchCount(), 1u);
}

// Repeats the fit with the same stitch positions through the adapter, which wraps the letter
// library and takes and returns the older design type. The limits are the same as for the direct
// call, but there is no separate preparation output.
TEST(DesignFramer, OlderStitchListFramesTheSameWay)
{
    QorSoftware::CSimpleDesign design;
    design.AddColourStitch(QorSoftware::ColourData{}, {950, 480}, false);
    for (int x = 950; x <= 1050; x += 10)
        design.AddStitch(QorSoftware::CAbsStitch{{x, x % 20 ? 480 : 520}});
    CLetterLib lib;
    CLetterLib_Zorv adapter(&lib);
    LetterParameters p;
    p.font = FrameFont();
    p.letters = L"F";
    QorSoftware::CSimpleDesign frame;
    CShapeList none;
    ASSERT_TRUE(adapter.FitFrameAroundDesign(&p, design, frame, 10, none, nullptr));
    ASSERT_GT(frame.GetStitchCount(), 0u);
    const RectI box = frame.GetDesignRectangle();
    EXPECT_NEAR((box.left + box.right) / 2, 1000, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, 500, 2);
    EXPECT_LT(box.left, 950);
    EXPECT_GT(box.right, 1050);
}

// Type numbers of the objects the split moves about.
std::vector<uint32_t> TypesOf(const CShapeList& list)
{
    std::vector<uint32_t> out;
    for (const auto& e : list.entries())
        if (e && e->object)
            out.push_back(uint32_t(e->object->ObjectName()));
    return out;
}

TEST(DesignFramer, AppliqueFrameSplitsItsPiecesIntoThePreparation)
{
    CShapeList shape;
    FillFrame(shape, 100, 50);
    // Frame: colour, five jumps, border run; then a running tack before the appliqué
    // area and a running outline after it.
    shape.pop_back();
    // With the border run popped, the list holds the colour change and the five jumps, which makes
    // this tack the only run ahead of the area.
    shape.push_back(std::unique_ptr<ShapeListObjects::MyObject>(RunThrough({{-150, -100}, {150, -100}})));
    const std::vector<PointI> corners{{-140, -90}, {140, -90}, {140, 90}, {-140, 90}};
    const std::vector<ShapeListObjects::ECurvePointType> types(4, ShapeListObjects::ECurvePointType::CornerPoint);
    auto area = std::make_unique<ShapeListObjects::SArea>(
        std::make_unique<ShapeListObjects::SFillStitch>(corners.data(), types.data(), 4), true, nullptr, false);
    area->appliqueMethod = ShapeListObjects::SArea::CutHole;
    // The area is broken apart here, before it is moved into the shape, so that the expected order
    // can be built from the real pieces. At least two are needed: one for the preparation and the
    // last one for the frame.
    const auto pieces = area->BreakApart(QorSoftware::Qh4::CEmbThread{}, false, false, 1);
    ASSERT_GE(pieces.size(), 2u);
    const uint32_t lastPiece = uint32_t(pieces.back()->ObjectName());
    shape.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(area)));
    shape.push_back(std::unique_ptr<ShapeListObjects::MyObject>(RunThrough({{-150, 100}, {150, 100}})));

    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> prep;
    // A scale of 1 and a box centred on the origin leave the coordinates unchanged, which is why
    // the tack can later be recognised by its original start point.
    const auto frame = FitShapeAroundDesignScaled(shape, RectI{0, 0, 0, 0}, true, 1.0, prep);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(prep);
    EXPECT_GT(prep->GetStitchCount(), 0u);
    EXPECT_GT(frame->GetStitchCount(), 0u);

    // The shape holds the whole frame in sewing order: the preparation (colour, the
    // tack, every piece but the last), then the frame (its colour, the last piece, the
    // outline); the inner outline's jumps are gone.
    std::vector<uint32_t> expected{kTypeColourChange, 3};
    // Comparing k + 1 with the size leaves out the last piece. With three pieces the full order is
    // colour, tack, piece 0, piece 1, colour, piece 2, outline.
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k)
        expected.push_back(uint32_t(pieces[k]->ObjectName()));
    expected.insert(expected.end(), {kTypeColourChange, lastPiece, 3});
    EXPECT_EQ(TypesOf(shape), expected);

    // The frame design starts after the preparation: its first stitch is not the tack's.
    const auto prepStart = QorSoftware::Qh4::StitchAlgorithms::FirstStitch(*prep);
    const auto frameStart = QorSoftware::Qh4::StitchAlgorithms::FirstStitch(*frame);
    // Both designs must have a first stitch before either result is dereferenced below.
    ASSERT_TRUE(prepStart && frameStart);
    EXPECT_EQ(prepStart->pt, (PointI{-150, -100}));
    EXPECT_NE(frameStart->pt, (PointI{-150, -100}));
}

TEST(DesignFramer, FrameWithoutAppliqueHasNoPreparation)
{
    CShapeList shape;
    FillFrame(shape, 100, 50);
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> prep;
    // The box centre is (100, 50), so at scale 1 the border, 240 by 140 with its margin of 20,
    // runs from -20 to 220 across and from -20 to 120 down. Both centres are whole numbers and can
    // be compared exactly.
    const auto frame = FitShapeAroundDesignScaled(shape, RectI{0, 0, 200, 100}, true, 1.0, prep);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(prep);
    // Placed on the box centre; the jumps are left out.
    EXPECT_EQ(TypesOf(shape), (std::vector<uint32_t>{kTypeColourChange, 3}));
    const RectI box = QorSoftware::Qh4::GetBounds(*frame, QorSoftware::Qh4::EGetBounds::Stitches);
    EXPECT_EQ((box.left + box.right) / 2, 100);
    EXPECT_EQ((box.top + box.bottom) / 2, 50);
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
    // The area is 400 by 200 and the inner outline 200 by 100, so both sides ask for a scale of 2
    // and the outline fills the area.
    const auto frame = lib.FitFrameAroundArea(&p, RectI{0, 0, 400, 200}, true, none, inner, prep);
    ASSERT_TRUE(frame);
    ASSERT_FALSE(inner.empty());
    // The extremes start at the opposite ends of the integer range, so the first point replaces
    // both. The returned outline must already be scaled and moved, reaching from exactly 0 to 400.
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
