/*
 * Checks the quilt-block creator from its settings up to the finished stitches. The first tests
 * compare data directly: the default fill settings, the area and holes chosen for a style, and the
 * placing of inner designs. The fixture-based tests run Create and judge the result by geometry,
 * measuring how far sewn points lie from the block, the inner shape, the holes and the expected
 * cut line. Helpers build blocks from the real shape classes and zigzag designs with a known box.
 * Coordinates are in 0.1 mm units, and tolerances of a few units absorb rounding.
 */
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "Maths/PolygonMeasures.h"
#include "Databases/BorderDatabase.h"
#include "MotifManager/MotifManager.h"
#include "MotifManager/tests/MotifDatabaseFixture.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <cmath>
#include <cstdio>
#include <limits>

namespace QorSoftware::QuiltBlock {
namespace {

using namespace ShapeListObjects;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using Points = std::vector<PointI>;

// A square block of side mm from the shapes, its box starting at (100, 100).
Points SquareBlock(int sideMm)
{
    // The sub-type is chosen before SetShape, which reads it, and sub-type 0 makes the length the
    // side. A side of 100 mm becomes 1000 units, giving a box from 100 to 1100 and a perimeter of
    // 4000, the figure behind the stitch counts below.
    QuiltBlockCreator::CSquare square;
    square.SetType(0);
    square.SetShape(sideMm * 10, 0);
    Points outline;
    square.GetRotatedPoints(0, outline, nullptr);
    return outline;
}

// A small design: a colour change and a zigzag filling the rectangle.
std::shared_ptr<Qh4::IEmbSubDesign> ZigzagDesign(CommonTypes::RectI r)
{
    // The colour change sits at the top-left corner and does not count as sewn. Rows are 10 units
    // apart and alternate between the right and left edges, starting on the right. The heights
    // used in these tests are multiples of 10, so the last row falls on the bottom edge and the
    // stitches span the whole rectangle.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeSoldierBlue(), {r.left, r.top});
    bool right = true;
    for (int y = r.top; y <= r.bottom; y += 10, right = !right)
        d->AddStitch(CEmbStitch({right ? r.right : r.left, y}, EmbStitchType::Stitch, false, true));
    return d;
}

// Takes copies, so the result can serve as a snapshot to compare a design with after a call that
// must not change it.
std::vector<CEmbStitch> Stitches(const Qh4::IEmbSubDesign& d)
{
    std::vector<CEmbStitch> out;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i)
        out.push_back(d.GetStitchAt(i));
    return out;
}

double DistanceToSegment(PointI p, PointI a, PointI b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The projection onto the line is limited to the segment's ends. For the segment (0, 0)-(10,
    // 0), the point (13, 4) projects to t = 1.3, is pulled back to 1 and lies 5 away. Two equal
    // end points have no length to divide by, so t stays 0 and the distance is the one to that
    // point.
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Walks consecutive pairs of points, so the polygon has to repeat its first point at the end, or
// its last side is missed. With fewer than two points the result is the largest double, which
// reads as far away.
double DistanceToPolygon(PointI p, const Points& polygon)
{
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
        best = std::min(best, DistanceToSegment(p, polygon[i], polygon[i + 1]));
    return best;
}

// Rounding can put a stitch on either side of a border, so tests that allow stitches on the
// outline also accept a small distance to it.
bool Inside(PointI p, const Points& polygon)
{
    return Maths::CheckPointInPolygon(polygon.data(), int(polygon.size()), p);
}

// The stitches of a design that sew (no colour change, trim or stop), as points.
Points SewnPoints(const Qh4::IEmbSubDesign& d)
{
    Points out;
    for (const CEmbStitch& s : Stitches(d))
        if (s.stitchType == EmbStitchType::Stitch)
            out.push_back(s.pt);
    return out;
}

// A stitch counts once however many sides it is near, so corners are not counted twice.
std::size_t CountNear(const Points& stitches, const Points& polygon, double within)
{
    return std::size_t(std::count_if(stitches.begin(), stitches.end(),
                                     [&](PointI p) { return DistanceToPolygon(p, polygon) <= within; }));
}

CommonTypes::RectI Box(const Points& points) { return Maths::GetBoundingRectangle(points.data(), int(points.size())); }

PointI Centre(const CommonTypes::RectI& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The sides are 300 units and the perimeter is 1200, the source of the 1200 / 20 and 1200 / 15
// counts further down. Each point needs a type, the closing one included.
const Points kInnerSquare = {{400, 400}, {700, 400}, {700, 700}, {400, 700}, {400, 400}};
const std::vector<int> kInnerSquareTypes(kInnerSquare.size(), kCornerType);

// The cut line of a block: a colour change of the default thread, then stitches that
// all lie outside the block at the margin.
void ExpectCutLineAtMargin(const Qh4::IEmbSubDesign& cut, const Points& block, int margin)
{
    // A failed ASSERT leaves just this helper, and the calling test goes on. The checks fit
    // margins that put the line outside the block; a line on or inside the outline is tested
    // separately.
    ASSERT_GT(cut.GetStitchCount(), 2u);
    EXPECT_EQ(cut.GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    ASSERT_EQ(cut.GetColourCount(), 1u);
    EXPECT_TRUE(Qh4::Equal_Simple(cut.GetColour(0), Qh4::MakeSoldierBlue(), false));
    for (const PointI& p : SewnPoints(cut)) {
        EXPECT_FALSE(Inside(p, block)) << p.x << "," << p.y;
        EXPECT_NEAR(DistanceToPolygon(p, block), margin, 3.0) << p.x << "," << p.y;
    }
}

// ---------------------------------------------------------------------------

TEST(QuiltBlockDefaultFills, EachFillTypeMakesItsObjectWithItsSettings)
{
    // Numbers without a fill must give null, and that is what the refusal test for Create relies
    // on.
    for (const int type : {-1, kFillNone, kLastFillType + 1})
        EXPECT_EQ(GetDefaultFillProp(type), nullptr) << type;

    // Both angle slots are compared for each fill type. Types 2 to 5 expect -1 in the second slot,
    // while types 6 to 8 expect a real second angle.
    const std::pair<int, std::array<int32_t, 2>> lines[] = {{2, {90, -1}},  {3, {0, -1}},   {4, {45, -1}},
                                                            {5, {135, -1}}, {6, {45, 135}}, {7, {60, 120}},
                                                            {8, {0, 90}}};
    for (const auto& [type, angles] : lines) {
        // The settings come back as a base pointer, so the cast also checks the concrete class.
        // The ASSERT has to come before the fields are read, since a wrong class gives null.
        const auto fill = std::dynamic_pointer_cast<SCrosshatchFill>(GetDefaultFillProp(type));
        ASSERT_TRUE(fill) << type;
        EXPECT_EQ(fill->angles[0], angles[0]) << type;
        EXPECT_EQ(fill->angles[1], angles[1]) << type;
        EXPECT_EQ(fill->gap, 100u);
        EXPECT_EQ(fill->stitchLengthInner, 20u);
        EXPECT_EQ(fill->stitchType, 0u);
    }

    const auto stipple = std::dynamic_pointer_cast<SSpecialityFill>(GetDefaultFillProp(kFillStipple));
    ASSERT_TRUE(stipple);
    EXPECT_EQ(stipple->subType, SSpecialityFill::Stipple);
    EXPECT_EQ(stipple->stitchLength, 15u);
    EXPECT_EQ(stipple->spacing, 50u);
    EXPECT_TRUE(stipple->curveLine);

    const auto motif = std::dynamic_pointer_cast<SMotifFill>(GetDefaultFillProp(9));
    ASSERT_TRUE(motif);
    // This id must exist in the motif catalogue before the fill can be stitched, which is why the
    // QuiltBlockFillTypes fixture adds a row with id 575.
    EXPECT_EQ(motif->motifs[0].motifId, 575u);
    EXPECT_EQ(motif->motifs[0].height, 5u);
    EXPECT_EQ(motif->motifs[0].width, 80u);
    EXPECT_EQ(motif->stitchLength, 30u);
    EXPECT_FALSE(motif->usingMotif2);

    const auto echo = std::dynamic_pointer_cast<SEchoFill>(GetDefaultFillProp(10));
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->gap, 50u);
    EXPECT_EQ(echo->stitchType, 0u);
    EXPECT_EQ(echo->stitchLength, 15u);

    const auto contour = std::dynamic_pointer_cast<SSpecialityFill>(GetDefaultFillProp(11));
    ASSERT_TRUE(contour);
    EXPECT_EQ(contour->subType, SSpecialityFill::Contour);
    EXPECT_EQ(contour->stitchLength, 15u);
    EXPECT_EQ(contour->stitchType, 1u);

    const auto shape = std::dynamic_pointer_cast<SSpecialityFill>(GetDefaultFillProp(12));
    const auto shapeMotif = std::dynamic_pointer_cast<SSpecialityFill>(GetDefaultFillProp(13));
    ASSERT_TRUE(shape && shapeMotif);
    EXPECT_EQ(shape->subType, SSpecialityFill::ShapeFill);
    // The same fixture fills the border-shape catalogue until it holds more than ten shapes, so
    // that this number can be found.
    EXPECT_EQ(shape->shapeNumber, 10u);
    EXPECT_EQ(shape->singleDensity, 20u);
    EXPECT_FALSE(shape->useMotif);
    EXPECT_EQ(shapeMotif->subType, SSpecialityFill::ShapeFill);
    EXPECT_TRUE(shapeMotif->useMotif);
    EXPECT_EQ(shapeMotif->stitchLength, 12u);
    EXPECT_EQ(shapeMotif->patternNumber, 575u);
    EXPECT_EQ(shapeMotif->width, 80u);
    EXPECT_EQ(shapeMotif->height, 80u);

    const auto curved = std::dynamic_pointer_cast<SCurvedCrosshatchFill>(GetDefaultFillProp(14));
    ASSERT_TRUE(curved);
    EXPECT_EQ(curved->GetSpacing(), 50u);
    // Exact comparison is fine here, because 0.5 has an exact float value.
    EXPECT_EQ(curved->GetCurveRadius1(), -0.5f);
    EXPECT_EQ(curved->GetCurveRadius2(), 0.5f);
    EXPECT_EQ(curved->GetCurveRadius3(), -0.5f);
    EXPECT_EQ(curved->GetCurveRadius4(), 0.5f);
    EXPECT_EQ(curved->GetAngle1(), 135);
    EXPECT_EQ(curved->GetAngle2(), 45);
    EXPECT_EQ(curved->GetInnerStitchLength(), 20u);
}

TEST(QuiltBlockAreas, FillAreaAndHolesFollowTheStyle)
{
    const Points block = SquareBlock(100);
    const SubDesigns inner = {ZigzagDesign({0, 0, 100, 60})};
    struct Case {
        QuiltBlockStyle style;
        bool shape;        // an inner shape is set (valid)
        bool fills;        // GetShapeToFill answers true
        bool fillsInner;   // with the inner shape
        bool holes;        // GetShapeHoles answers true
        bool holesInner;   // with the inner shape as the one hole
    };
    // Styles 2 and 3 appear with and without a valid inner shape, because their answers depend on
    // it: style 2 then has nothing to fill, while style 3 still fills the block but has no hole.
    // Style 1 fills the block around the inner designs, style 4 fills all of it, and 0 and 5 fill
    // nothing. Style 6 lies past the last style and must behave like one that fills nothing.
    const Case cases[] = {
        {0, true, false, false, false, false}, {1, false, true, false, true, false},
        {2, true, true, true, false, false},   {2, false, false, false, false, false},
        {3, true, true, false, true, true},    {3, false, true, false, false, false},
        {4, true, true, false, false, false},  {5, true, false, false, false, false},
        {6, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        CQuiltBlockCreator creator(c.style, block);
        // Inner designs are set for every case, so the result shows that the style decides whether
        // they are used, not their presence.
        creator.SetInnerDesigns(inner, {600, 600}, 0, false, false, 50);
        if (c.shape)
            creator.SetInnerShape(kInnerSquare, kInnerSquareTypes, 30);
        else // one type too few: not a valid shape
            creator.SetInnerShape(kInnerSquare, std::vector<int>(kInnerSquare.size() - 1, 1), 0);
        // The outputs start with junk, so the empty lists expected below for a refusal prove that
        // the call clears them.
        Points points{{-1, -1}};
        std::vector<int> types{-1};
        EXPECT_EQ(creator.GetShapeToFill(points, types), c.fills) << c.style;
        if (c.fillsInner) {
            EXPECT_EQ(points, kInnerSquare);
            EXPECT_EQ(types, kInnerSquareTypes);
        } else if (c.fills) {
            EXPECT_EQ(points, block);
            EXPECT_EQ(types, std::vector<int>(block.size(), kCornerType));
        } else {
            EXPECT_TRUE(points.empty() && types.empty()) << c.style;
        }

        // Points and types still hold the fill area from the call above, which makes the emptiness
        // check meaningful for the holes as well.
        std::vector<int> counts{-1};
        SubDesigns designs;
        EXPECT_EQ(creator.GetShapeHoles(points, types, counts, designs), c.holes) << c.style;
        if (c.holesInner) {
            EXPECT_EQ(points, kInnerSquare);
            EXPECT_EQ(counts, std::vector<int>{int(kInnerSquare.size())});
        } else if (c.style == kStyleFillAroundInnerDesigns) {
            // In this style the call also hands back the placed inner designs along with the holes
            // around them. The counts cut the flat point list into holes, so their sum must equal
            // the number of points; a leftover -1 would break that.
            ASSERT_EQ(designs.size(), 1u);
            ASSERT_FALSE(counts.empty());
            EXPECT_EQ(points.size(), std::size_t(std::accumulate(counts.begin(), counts.end(), 0)));
            EXPECT_EQ(types, std::vector<int>(points.size(), kCornerType));
        } else {
            EXPECT_TRUE(points.empty() && types.empty() && counts.empty()) << c.style;
        }
    }

    // Style 1 without inner designs has no holes.
    CQuiltBlockCreator bare(kStyleFillAroundInnerDesigns, block);
    Points points;
    std::vector<int> types, counts;
    SubDesigns designs;
    // Nothing to place means no holes and no designs, even though the style asks for them.
    EXPECT_FALSE(bare.GetShapeHoles(points, types, counts, designs));
    EXPECT_TRUE(designs.empty());
}

TEST(QuiltBlockTransform, CentresClonesOnTheInsertionPointWithCutLinesAroundThem)
{
    // The two boxes overlap neither in x nor in their centres, so centring each design on its own
    // instead of the pair would show up at once.
    const auto a = ZigzagDesign({1000, 2000, 1300, 2200});
    const auto b = ZigzagDesign({1500, 2100, 1600, 2400});
    const auto before = Stitches(*a);
    const PointI at{500, 700};
    // The -7 entries mark what was there before the call and show which lists are appended to and
    // which are replaced.
    Points holePoints{{-7, -7}};
    std::vector<int> holeTypes{-7}, holeCounts{-7};
    const SubDesigns placed = TransformDesigns({a, b}, at, 0, 50, false, false, holePoints, holeTypes, holeCounts);

    ASSERT_EQ(placed.size(), 2u);
    // The result must be a new object, since the loop below also checks that the input keeps its
    // stitches.
    EXPECT_NE(placed[0].get(), a.get());
    EXPECT_EQ(Stitches(*a).size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(a->GetStitchAt(unsigned(i)).pt, before[i].pt); // the input stays
    // The common box (1000, 2000)-(1600, 2400) moves its centre (1300, 2200) onto the point.
    const PointI shift{at.x - 1300, at.y - 2200};
    for (std::size_t d = 0; d < 2; ++d) {
        const auto& source = d == 0 ? a : b;
        ASSERT_EQ(placed[d]->GetStitchCount(), source->GetStitchCount());
        for (unsigned i = 0; i < source->GetStitchCount(); ++i) {
            const PointI p = source->GetStitchAt(i).pt;
            // Covers every stitch, the colour change included; one left behind would make the
            // design start in the wrong place.
            EXPECT_EQ(placed[d]->GetStitchAt(i).pt, (PointI{p.x + shift.x, p.y + shift.y}));
        }
    }

    // The hole points are appended and the counts replaced; the cut lines keep the
    // margin from every placed stitch and enclose them all.
    ASSERT_GE(holePoints.size(), 2u);
    EXPECT_EQ(holePoints.front(), (PointI{-7, -7}));
    EXPECT_EQ(holeTypes.front(), -7);
    ASSERT_FALSE(holeCounts.empty());
    // The extra one is the marker point, which stays in the list but belongs to no hole. Had the
    // marker count stayed too, the sum would be 7 too low.
    EXPECT_EQ(std::accumulate(holeCounts.begin(), holeCounts.end(), 0) + 1, int(holePoints.size()));
    EXPECT_EQ(holeTypes.size(), holePoints.size());
    EXPECT_EQ(std::count(holeTypes.begin() + 1, holeTypes.end(), kCornerType), int(holeTypes.size()) - 1);
    Points sewn;
    for (const auto& d : placed)
        for (const PointI& p : SewnPoints(*d))
            sewn.push_back(p);
    // The distance is taken to the needle points, not to the thread between them, so a hole point
    // above a long stitch may lie farther away than the margin. Hence none may be closer than 47
    // units, but just over half have to be within 53.
    std::size_t atMargin = 0;
    for (std::size_t i = 1; i < holePoints.size(); ++i) {
        double nearest = std::numeric_limits<double>::max();
        for (const PointI& s : sewn)
            nearest = std::min(nearest, std::hypot(holePoints[i].x - s.x, holePoints[i].y - s.y));
        EXPECT_GE(nearest, 50 - 3) << i;
        atMargin += nearest <= 50 + 3 ? 1 : 0;
    }
    EXPECT_GT(atMargin, holePoints.size() / 2);
    const auto sewnBox = Box(sewn);
    const auto holeBox = Box(Points(holePoints.begin() + 1, holePoints.end()));
    // Compares the boxes side by side, which catches a hole that keeps its distance on one side
    // but misses stitches on another.
    EXPECT_NEAR(sewnBox.left - holeBox.left, 50, 6);
    EXPECT_NEAR(holeBox.right - sewnBox.right, 50, 6);
    EXPECT_NEAR(sewnBox.top - holeBox.top, 50, 6);
    EXPECT_NEAR(holeBox.bottom - sewnBox.bottom, 50, 6);

    // Without designs nothing changes.
    const auto keptPoints = holePoints;
    const auto keptCounts = holeCounts;
    // The angle and both mirrors are set, yet with no designs the call must leave the hole lists
    // as they are. GetShapeHoles differs in this, as it empties its lists.
    EXPECT_TRUE(TransformDesigns({}, at, 30, 50, true, true, holePoints, holeTypes, holeCounts).empty());
    EXPECT_EQ(holePoints, keptPoints);
    EXPECT_EQ(holeCounts, keptCounts);
}

TEST(QuiltBlockTransform, MirrorsAboutTheBoxCentreThenTurns)
{
    // Box (100, 200)-(400, 300), centre (250, 250); placing it back at its centre shows
    // the transform alone.
    const auto d = ZigzagDesign({100, 200, 400, 300});
    const PointI c{250, 250};
    // The lambdas capture nothing, so they convert to the plain function pointer held here.
    struct Case {
        int angle;
        bool h, v;
        PointI (*map)(PointI, PointI);
    };
    // The last case pins down the order. The stitch (400, 200) mirrors to (100, 200) and then
    // turns to (300, 100); turning first and mirroring afterwards would give (200, 400).
    const Case cases[] = {
        {0, true, false, [](PointI p, PointI c) { return PointI{2 * c.x - p.x, p.y}; }},
        {0, false, true, [](PointI p, PointI c) { return PointI{p.x, 2 * c.y - p.y}; }},
        {0, true, true, [](PointI p, PointI c) { return PointI{2 * c.x - p.x, 2 * c.y - p.y}; }},
        {90, false, false, [](PointI p, PointI c) { return PointI{c.x - (p.y - c.y), c.y + (p.x - c.x)}; }},
        {180, false, false, [](PointI p, PointI c) { return PointI{2 * c.x - p.x, 2 * c.y - p.y}; }},
        // Mirrored first: (x, y) -> (2cx - x, y), then a quarter turn.
        {90, true, false, [](PointI p, PointI c) { return PointI{c.x - (p.y - c.y), c.y + (c.x - p.x)}; }},
    };
    for (const Case& k : cases) {
        Points holes;
        std::vector<int> types, counts;
        const auto placed = TransformDesigns({d}, c, k.angle, 50, k.h, k.v, holes, types, counts);
        ASSERT_EQ(placed.size(), 1u);
        for (unsigned i = 0; i < d->GetStitchCount(); ++i) {
            const PointI want = k.map(d->GetStitchAt(i).pt, c);
            const PointI got = placed[0]->GetStitchAt(i).pt;
            // One unit of slack allows for rounding in the turn.
            EXPECT_LE(std::abs(got.x - want.x), 1) << k.angle << " " << k.h << k.v << " " << i;
            EXPECT_LE(std::abs(got.y - want.y), 1) << k.angle << " " << k.h << k.v << " " << i;
        }
        // The centre has no such slack: it must land on the insertion point exactly.
        EXPECT_EQ(Centre(Qh4::GetBounds(placed, Qh4::EGetBounds::Stitches)), c);
    }
}

TEST(QuiltBlockCreate, RefusesMissingSettingsOrOutlineAndAppendsNothing)
{
    // The list already holds a design, so the final checks show that a refused call neither adds
    // to it nor clears it. Two calls pass a type without settings, and the third has valid
    // settings but an empty outline.
    const auto kept = ZigzagDesign({0, 0, 10, 10});
    SubDesigns out{kept};
    auto creator = MakeQuiltBlockCreator(kStyleFillNoInner, SquareBlock(50));
    EXPECT_FALSE(creator->Create(kFillNone, GetDefaultFillProp(kFillNone), out));
    EXPECT_FALSE(creator->Create(15, GetDefaultFillProp(15), out));
    EXPECT_FALSE(MakeQuiltBlockCreator(kStyleFillNoInner, {})->Create(6, GetDefaultFillProp(6), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], kept);
}

class QuiltBlockStitching : public testing::Test {
protected:
    // Runs once before the first test of the suite, so its tests share one installed motif
    // manager.
    static void SetUpTestSuite() { MotifRun::InstallMotifManager(); }
};

TEST_F(QuiltBlockStitching, CrosshatchBlockWithItsCutLineOutsideTheMargin)
{
    const Points block = SquareBlock(100);
    auto creator = MakeQuiltBlockCreator(kStyleFillNoInner, block);
    SubDesigns out;
    ASSERT_TRUE(creator->Create(6, GetDefaultFillProp(6), out));
    // The block design comes before its cut line. Later checks depend on this order when they
    // index the list.
    ASSERT_EQ(out.size(), 2u);

    const auto& design = *out[0];
    ASSERT_GT(design.GetStitchCount(), 0u);
    EXPECT_EQ(design.GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    // The thread change is placed at the outline's first point, so the design starts on the block
    // and not at the origin.
    EXPECT_EQ(design.GetStitchAt(0).pt, block.front());
    ASSERT_EQ(design.GetColourCount(), 1u);
    EXPECT_TRUE(Qh4::Equal_Simple(design.GetColour(0), Qh4::MakeSoldierBlue(), false));
    const Points sewn = SewnPoints(design);
    // Lines at 45 and 135 degrees reach the middle, the outline is sewn, and nothing
    // lies outside the block.
    std::size_t inside = 0;
    for (const PointI& p : sewn) {
        EXPECT_TRUE(Inside(p, block) || DistanceToPolygon(p, block) <= 2) << p.x << "," << p.y;
        // More than 50 units from the outline means the stitch belongs to the fill, not to the
        // border. Without this count a block with just its outline would pass.
        inside += DistanceToPolygon(p, block) > 50 ? 1 : 0;
    }
    EXPECT_GT(inside, 200u);
    // The outline is 4000 long and sewn with 2 mm stitches, which makes at least 200 stitches on
    // it.
    EXPECT_GE(CountNear(sewn, block, 1), 4000u / 20);

    ExpectCutLineAtMargin(*out[1], block, CQuiltBlockCreator::kDefaultCutLineMargin);

    // Create leaves the creator as it was: a second call gives the same designs.
    SubDesigns again;
    ASSERT_TRUE(creator->Create(6, GetDefaultFillProp(6), again));
    ASSERT_EQ(again.size(), 2u);
    // Exact equality is wanted here, because the same input must give the same stitches.
    EXPECT_EQ(SewnPoints(*again[0]), sewn);
    EXPECT_EQ(SewnPoints(*again[1]), SewnPoints(*out[1]));

    // Without the cut line the block is last.
    creator->SetCutLine(false, 120, 30);
    SubDesigns plain;
    ASSERT_TRUE(creator->Create(6, GetDefaultFillProp(6), plain));
    ASSERT_EQ(plain.size(), 1u);
    // Turning the cut line off must not alter the block design itself.
    EXPECT_EQ(SewnPoints(*plain[0]), sewn);

    // Another margin and length move and refine the cut line.
    creator->SetCutLine(true, 200, 15);
    SubDesigns wide;
    ASSERT_TRUE(creator->Create(6, GetDefaultFillProp(6), wide));
    ASSERT_EQ(wide.size(), 2u);
    ExpectCutLineAtMargin(*wide[1], block, 200);
    // The shorter stitch length of 15 and the longer way round at margin 200 both add stitches, so
    // the count has to grow by more than half.
    EXPECT_GT(wide[1]->GetStitchCount(), out[1]->GetStitchCount() * 3 / 2);
}

TEST_F(QuiltBlockStitching, OutlineStylesSewOnlyTheOutlineWhateverTheFill)
{
    const Points block = SquareBlock(80);
    for (const QuiltBlockStyle style : {kStyleOutlineOnly, kStyleOutlineNoInner}) {
        for (const int type : {1, 6, 10}) {
            auto creator = MakeQuiltBlockCreator(style, block);
            // An inner shape is set although these styles must ignore it. It lies 200 units or
            // more from the outline, so any stitch on it would fail the count below.
            creator->SetInnerShape(kInnerSquare, kInnerSquareTypes, 0);
            SubDesigns out;
            ASSERT_TRUE(creator->Create(type, GetDefaultFillProp(type), out));
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(out[0]->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
            EXPECT_EQ(out[0]->GetStitchAt(0).pt, block.front());
            const Points sewn = SewnPoints(*out[0]);
            EXPECT_EQ(CountNear(sewn, block, 1), sewn.size()) << style << " " << type;
            // The perimeter of an 80 mm block is 3200, so 2 mm stitches make at least 160.
            EXPECT_GE(sewn.size(), 3200u / 20);
            ExpectCutLineAtMargin(*out[1], block, CQuiltBlockCreator::kDefaultCutLineMargin);
        }
    }
}

TEST_F(QuiltBlockStitching, InnerDesignsComeFirstCentredAndTheFillLeavesTheirHoles)
{
    const Points block = SquareBlock(150);
    const SubDesigns inner = {ZigzagDesign({0, 0, 200, 150}), ZigzagDesign({300, 100, 400, 300})};
    // The middle of the block, whose box runs from 100 to 1600.
    const PointI at{850, 850};
    const auto innerBefore = Stitches(*inner[0]);

    auto creator = MakeQuiltBlockCreator(kStyleFillAroundInnerDesigns, block);
    creator->SetInnerDesigns(inner, at, 0, false, false, 50);
    SubDesigns out;
    ASSERT_TRUE(creator->Create(2, GetDefaultFillProp(2), out));
    // Two placed designs, then the block, then the cut line.
    ASSERT_EQ(out.size(), 4u);
    // Centring applies to the pair as a whole, so its common box is checked and not each design's
    // own.
    EXPECT_EQ(Centre(Qh4::GetBounds(SubDesigns{out[0], out[1]}, Qh4::EGetBounds::Stitches)), at);
    EXPECT_EQ(out[0]->GetStitchCount(), inner[0]->GetStitchCount());
    EXPECT_EQ(out[1]->GetStitchCount(), inner[1]->GetStitchCount());
    ASSERT_EQ(Stitches(*inner[0]).size(), innerBefore.size());
    EXPECT_EQ(inner[0]->GetStitchAt(1).pt, innerBefore[1].pt);
    ExpectCutLineAtMargin(*out[3], block, CQuiltBlockCreator::kDefaultCutLineMargin);

    // No block stitch lies inside the holes around the placed designs (their outlines
    // run on the hole borders); without holes (style 4) many do.
    CQuiltBlockCreator same(kStyleFillAroundInnerDesigns, block);
    same.SetInnerDesigns(inner, at, 0, false, false, 50);
    Points holePoints;
    std::vector<int> holeTypes, holeCounts;
    SubDesigns placed;
    ASSERT_TRUE(same.GetShapeHoles(holePoints, holeTypes, holeCounts, placed));
    std::vector<Points> holes;
    std::size_t from = 0;
    // The holes lie one after another in a flat list, and the counts tell where each one ends.
    for (const int n : holeCounts) {
        holes.emplace_back(holePoints.begin() + std::ptrdiff_t(from), holePoints.begin() + std::ptrdiff_t(from + n));
        from += std::size_t(n);
    }
    // Stitches within 2 units of a hole's border are left out, since the outline sewn along it may
    // round to the inner side.
    auto inHoles = [&](const Qh4::IEmbSubDesign& d) {
        const Points sewn = SewnPoints(d);
        return std::count_if(sewn.begin(), sewn.end(), [&](PointI p) {
            return std::any_of(holes.begin(), holes.end(),
                               [&](const Points& h) { return Inside(p, h) && DistanceToPolygon(p, h) > 2; });
        });
    };
    EXPECT_EQ(inHoles(*out[2]), 0);
    // The empty interior alone could come from a missing outline, so each hole must also have
    // stitches along its border.
    for (const Points& h : holes)
        EXPECT_GT(CountNear(SewnPoints(*out[2]), h, 1.5), 10u);
    SubDesigns filled;
    ASSERT_TRUE(MakeQuiltBlockCreator(kStyleFillNoInner, block)->Create(2, GetDefaultFillProp(2), filled));
    // The control case: a full fill does put stitches into these regions, so the zero above is a
    // real result.
    EXPECT_GT(inHoles(*filled[0]), 20);
}

TEST_F(QuiltBlockStitching, HoleOutlinesAreLeftOutForStippleAndFollowTheEchoLine)
{
    const Points block = SquareBlock(110);
    auto creator = MakeQuiltBlockCreator(kStyleFillAroundInnerShape, block);
    creator->SetInnerShape(kInnerSquare, kInnerSquareTypes, 0);
    // Returns the number of stitches along the inner square. A lambda that returns a value cannot
    // use ASSERT, so a failure is recorded with EXPECT, and at() throws if no design came back.
    auto nearHole = [&](QuiltBlockFillType type, std::shared_ptr<const MyObject> settings) {
        SubDesigns out;
        EXPECT_TRUE(creator->Create(type, settings, out));
        return CountNear(SewnPoints(*out.at(0)), kInnerSquare, 1.5);
    };
    // The same stipple settings with fill type 1 and with another type: only the
    // outline around the hole (1200 long, stitches of 2 mm) differs.
    const auto stipple = GetDefaultFillProp(kFillStipple);
    const std::size_t without = nearHole(kFillStipple, stipple);
    const std::size_t with = nearHole(4, stipple);
    // With equal settings the fill passes the hole in the same way in both runs, so the difference
    // is the outline alone: at least 60 stitches.
    EXPECT_GE(with, without + 1200 / 20);

    // Echo settings: a running line of the echo's length, or a triple line.
    auto echo = std::static_pointer_cast<SEchoFill>(GetDefaultFillProp(10));
    const std::size_t running = nearHole(10, echo);
    EXPECT_GE(running, 1200u / 15);
    // A separate object takes over the echo's properties, so that changing the line type doesn't
    // touch the settings used for the first count.
    auto triple = std::make_shared<SEchoFill>();
    triple->CopyProperties(echo.get());
    triple->stitchType = 2;
    const std::size_t tripled = nearHole(10, triple);
    // Three passes should give about three times as many stitches; 2.5 leaves room for ends and
    // corners.
    EXPECT_GE(tripled, running * 5 / 2);
}

TEST_F(QuiltBlockStitching, EveryStyleStitchesOnARotatedHexagonWithItsCutLine)
{
    QuiltBlockCreator::CHexagon hexagon;
    int a = 0, b = 0;
    hexagon.GetDefaults(a, b);
    hexagon.SetShape(a, b);
    Points block;
    // A turn of 30 degrees makes the block's sides differ from those of its box, so code that used
    // the box instead of the outline would fail here.
    hexagon.GetRotatedPoints(30, block, nullptr);
    const auto box = Box(block);
    const PointI centre = Centre(box);
    // An inner shape: a diamond about the centre.
    const Points diamond = {{centre.x, centre.y - 200}, {centre.x + 200, centre.y}, {centre.x, centre.y + 200},
                            {centre.x - 200, centre.y}, {centre.x, centre.y - 200}};
    const std::vector<int> diamondTypes(diamond.size(), kCornerType);
    const SubDesigns inner = {ZigzagDesign({0, 0, 250, 180})};

    // Indexed by style. Style 1 gives one more because the placed inner design comes ahead of the
    // block and the cut line.
    const std::size_t designsOut[] = {2, 3, 2, 2, 2, 2};
    for (QuiltBlockStyle style = kStyleOutlineOnly; style <= kStyleOutlineNoInner; ++style) {
        auto creator = MakeQuiltBlockCreator(style, block);
        if (style == kStyleFillAroundInnerDesigns)
            creator->SetInnerDesigns(inner, centre, 20, true, false, 50);
        else
            creator->SetInnerShape(diamond, diamondTypes, 0);
        SubDesigns out;
        ASSERT_TRUE(creator->Create(3, GetDefaultFillProp(3), out)) << style;
        ASSERT_EQ(out.size(), designsOut[style]) << style;
        // Counted from the end, since the cut line is last and the block stands right before it,
        // whether or not an inner design comes first.
        const auto& design = *out[out.size() - 2];
        const Points sewn = SewnPoints(design);
        ASSERT_FALSE(sewn.empty()) << style;
        for (const PointI& p : sewn)
            EXPECT_TRUE(Inside(p, block) || DistanceToPolygon(p, block) <= 2) << style;
        // Style 2 fills the diamond only; styles 3 leaves it empty but for its outline.
        const std::size_t inDiamond =
            std::size_t(std::count_if(sewn.begin(), sewn.end(), [&](PointI p) {
                return Inside(p, diamond) && DistanceToPolygon(p, diamond) > 2;
            }));
        if (style == kStyleFilledInnerShape) {
            EXPECT_GT(inDiamond, 20u);
            // The diamond lies far from the block's outline, so the three groups don't overlap.
            // Their sum equals the total just when nothing is sewn between the diamond and the
            // outline.
            EXPECT_EQ(CountNear(sewn, block, 1) + CountNear(sewn, diamond, 2) + inDiamond, sewn.size());
        }
        if (style == kStyleFillAroundInnerShape) {
            EXPECT_EQ(inDiamond, 0u);
        }
        ExpectCutLineAtMargin(*out.back(), block, CQuiltBlockCreator::kDefaultCutLineMargin);
    }
}

TEST_F(QuiltBlockStitching, SettingsOfAnotherClassLeaveTheBlockUnfilledButOutlined)
{
    const Points block = SquareBlock(100);
    auto creator = MakeQuiltBlockCreator(kStyleFillAroundInnerShape, block);
    creator->SetInnerShape(kInnerSquare, kInnerSquareTypes, 0);
    SubDesigns out;
    // The settings are valid objects but not of a class that fill type 6 can use. The call is
    // still expected to succeed, with the block and hole outlines and no fill.
    ASSERT_TRUE(creator->Create(6, std::make_shared<SRunningStitch>(), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->GetStitchAt(0).pt, block.front());
    const Points sewn = SewnPoints(*out[0]);
    // Both outlines together account for every stitch, which shows that no fill was made.
    EXPECT_EQ(CountNear(sewn, block, 1) + CountNear(sewn, kInnerSquare, 1), sewn.size());
    EXPECT_GE(CountNear(sewn, kInnerSquare, 1), 1200u / 20);
}

TEST_F(QuiltBlockStitching, AHoleOutsideTheBlockIsDroppedFromTheFillButOutlined)
{
    const Points block = SquareBlock(60);
    // The block's box ends at 700, so this square lies wholly outside it.
    const Points away = {{2000, 2000}, {2300, 2000}, {2300, 2300}, {2000, 2300}, {2000, 2000}};
    auto creator = MakeQuiltBlockCreator(kStyleFillAroundInnerShape, block);
    creator->SetInnerShape(away, std::vector<int>(away.size(), kCornerType), 0);
    creator->SetCutLine(false, 0, 0);
    SubDesigns holed, plain;
    ASSERT_TRUE(creator->Create(2, GetDefaultFillProp(2), holed));
    ASSERT_TRUE(MakeQuiltBlockCreator(kStyleFillNoInner, block)->Create(2, GetDefaultFillProp(2), plain));
    const Points withHole = SewnPoints(*holed[0]);
    const Points without = SewnPoints(*plain[0]);
    std::size_t inBlock = 0;
    for (const PointI& p : withHole)
        inBlock += Inside(p, block) || DistanceToPolygon(p, block) <= 2 ? 1 : 0;
    // The same number of stitches as without a hole means the stray shape has not changed the
    // fill. The next check places all the others on the shape's own outline.
    EXPECT_EQ(inBlock, without.size());
    EXPECT_EQ(CountNear(withHole, away, 1), withHole.size() - inBlock);
    EXPECT_GE(withHole.size() - inBlock, 1200u / 20);
}

TEST_F(QuiltBlockStitching, CutLineOnOrInsideTheOutlineAndNoneWhenTheMarginSwallowsTheBlock)
{
    const Points block = SquareBlock(100);
    auto creator = MakeQuiltBlockCreator(kStyleFillNoInner, block);
    // Zero puts the line on the outline and a negative margin moves it inwards, so the expected
    // distance is -margin. The side is tested just for -50, as a point on the border may fall
    // either way.
    for (const int margin : {0, -50}) {
        creator->SetCutLine(true, margin, 30);
        SubDesigns out;
        ASSERT_TRUE(creator->Create(3, GetDefaultFillProp(3), out));
        ASSERT_EQ(out.size(), 2u);
        for (const PointI& p : SewnPoints(*out[1])) {
            EXPECT_NEAR(DistanceToPolygon(p, block), -margin, 3.0) << margin;
            EXPECT_TRUE(margin == 0 || Inside(p, block));
        }
    }
    // Shrunk by more than half its side the block has no cut line left.
    creator->SetCutLine(true, -600, 30);
    SubDesigns out;
    ASSERT_TRUE(creator->Create(3, GetDefaultFillProp(3), out));
    EXPECT_EQ(out.size(), 1u);
}

// The system motif and border-shape catalogues the motif and shape fills read.
class QuiltBlockFillTypes : public MotifTest::MotifDatabases {
protected:
    void SetUp() override
    {
        // The row has to be in the system database before the refresh below, so that the refreshed
        // catalogue can contain it.
        MotifTest::Row motif;
        motif.id = 575;
        MotifTest::AddRows(systemPath(), "System", {motif});
        // The braces end the motif lock's life before the manager is installed and the
        // border-shape lock is taken.
        UsePaths(true, false);
        {
            MotifRun::CMultiMotifDbLock lock;
            lock.get()->ForceRefresh();
        }
        MotifRun::InstallMotifManager();
        Databases::CBorderDatabase::Lock lock;
        // Adds plain closed diamonds until number 10 exists, the shape used by fill types 12 and
        // 13. Testing the count first means a catalogue that is already full enough stays as it
        // is.
        while (lock.get().GetCount() <= 10) {
            auto shape = std::make_shared<Databases::CBorderShape>();
            shape->m_points = {{0, -100}, {100, 0}, {0, 100}, {-100, 0}, {0, -100}};
            // One corner entry per point, the closing one included.
            shape->m_corners.assign(shape->m_points.size(), 1);
            shape->m_stepFactor = 1.0;
            lock.get().AddShape(shape);
        }
    }
};

TEST_F(QuiltBlockFillTypes, EveryFillTypeFillsTheBlockInsideItsOutline)
{
    const Points block = SquareBlock(100);
    // The 200 stitches that the outline takes by itself; a filled block has to have more than
    // twice as many.
    const std::size_t outlineOnly = 4000 / 20;
    for (int type = 1; type <= kLastFillType; ++type) {
        auto creator = MakeQuiltBlockCreator(kStyleFillNoInner, block);
        creator->SetCutLine(false, 0, 0);
        SubDesigns out;
        ASSERT_TRUE(creator->Create(type, GetDefaultFillProp(type), out)) << type;
        ASSERT_EQ(out.size(), 1u);
        const Points sewn = SewnPoints(*out[0]);
        EXPECT_GT(sewn.size(), outlineOnly * 2) << type;
        std::size_t deep = 0;
        for (const PointI& p : sewn) {
            EXPECT_TRUE(Inside(p, block) || DistanceToPolygon(p, block) <= 3) << type << ": " << p.x << "," << p.y;
            // A count of stitches more than 100 units from the outline shows that the fill reaches
            // the inside and doesn't just thicken the border.
            deep += DistanceToPolygon(p, block) > 100 ? 1 : 0;
        }
        EXPECT_GT(deep, 50u) << type;
    }
}

} // namespace
} // namespace QorSoftware::QuiltBlock
