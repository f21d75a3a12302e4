// The outline-to-satin facade: the whole chain from outlines or a picture to objects.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/tests/GlyphBitmap.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatinImpl.h"
#include "QuickDesign/tests/OutlineShapes.h"

#include <gtest/gtest.h>

#include <string>

using namespace OutlineShapes;
using QorSoftware::COutlineToSatin;
using ShapeListObjects::ObjectTypes;

namespace {

// Records the sampling steps asked for.
class RecordingSource : public FixedSource {
public:
    using FixedSource::FixedSource;
    void GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const override
    {
        steps.push_back(step);
        FixedSource::GetOutlinePixels(outline, step, out);
    }
    // Mutable because the override is const. One entry per call, in call order.
    mutable std::vector<size_t> steps;
};

// Every point that defines an object: outlines, holes, line points, jump ends.
std::vector<PointI> ObjectPoints(const ShapeListObjects::MyObject& o)
{
    std::vector<PointI> out;
    // The kinds are told apart by dynamic_cast; an object of another kind gives an empty list.
    if (auto* satin = dynamic_cast<const ShapeListObjects::SSatinArea*>(&o)) {
        out = satin->GetOutline()->points;
    } else if (auto* fill = dynamic_cast<const ShapeListObjects::SFillStitch*>(&o)) {
        out = fill->Shape()->outline->points;
        for (const auto& h : fill->Shape()->holes)
            out.insert(out.end(), h.points.begin(), h.points.end());
    } else if (auto* run = dynamic_cast<const ShapeListObjects::SRunningStitch*>(&o)) {
        out = run->Store().points;
    } else if (auto* jump = dynamic_cast<const ShapeListObjects::SJumpStitch*>(&o)) {
        out = {jump->start, jump->end};
    }
    return out;
}

// Needle positions from the object's stitch buffer, or an empty list when it has none. The local b
// holds the buffer while the raw stitch pointers walk through it.
std::vector<PointI> Needles(const ShapeListObjects::MyObject& o)
{
    std::vector<PointI> out;
    auto b = o.GetStitchBuffer();
    if (b.get())
        for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
            out.push_back(s->pt);
    return out;
}

// A test picture with the seed handed to CreateFromImage, chosen on an inked pixel. The shape
// stays empty for the letters, which come as bitmaps.
struct Picture {
    std::string name;
    std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> image;
    std::vector<Outline> shape; // in picture pixels
    PointI seed;
};

// Painted and DistanceFromInk recognise ink by exact equality with this value, so a picture has to
// use it unblended.
constexpr uint32_t kInk = 0xFF224466u;

// Paints the shape and takes its first inked pixel in row order as the seed, (10, 10) for the bar.
Picture Painted(std::string name, int w, int h, std::vector<Outline> shape)
{
    Picture p{std::move(name), Paint(w, h, shape, kInk), shape, {}};
    // A default point means that no ink was found yet: the break below leaves just the row, and
    // this condition then ends the outer loop. Shapes therefore have to keep clear of pixel (0,
    // 0).
    for (int y = 0; y < h && p.seed == PointI{}; ++y)
        for (int x = 0; x < w; ++x)
            if (p.image->GetData()[size_t(y) * size_t(w) + size_t(x)] == kInk) {
                p.seed = {x, y};
                break;
            }
    return p;
}

// The shapes make different demands: a plain bar, a ring with a hole, a U with concave corners, an
// outline that touches itself, and letters.
std::vector<Picture> Pictures()
{
    std::vector<Picture> out;
    out.push_back(Painted("bar", 140, 40, {Rectangle(10, 10, 130, 24)}));
    out.push_back(Painted("ring", 170, 170, {Circle(85, 85, 70), Circle(85, 85, 45)}));
    out.push_back(Painted("U", 100, 120,
                          {Densify({{10, 10}, {30, 10}, {30, 90}, {70, 90}, {70, 10}, {90, 10}, {90, 110}, {10, 110}})}));
    // Two squares that meet at one pixel corner: the traced outline touches itself.
    Picture touching{"touching squares", Paint(90, 90, {Rectangle(5, 5, 40, 40)}, kInk), {}, {10, 10}};
    // Paint takes every outline after the first as a hole, so the second square gets a picture of
    // its own, whose ink is then copied over.
    auto second = Paint(90, 90, {Rectangle(41, 41, 80, 80)}, kInk);
    for (size_t i = 0; i < 90 * 90; ++i)
        if (second->GetData()[i] == kInk)
            touching.image->GetData()[i] = kInk;
    // One closed ring runs round both squares, passing (40, 40) and (41, 41) on the way out and
    // again on the way back.
    touching.shape = {Densify({{5, 5}, {40, 5}, {40, 40}, {41, 41}, {80, 41}, {80, 80}, {41, 80}, {41, 41}, {40, 40}, {5, 40}})};
    out.push_back(std::move(touching));
    for (const char* letter : {"A", "e"}) {
        const auto glyph = GlyphBitmap::DrawGlyph(letter);
        // A glyph without width has nothing to trace, so its letter is left out.
        if (glyph.width == 0)
            continue;
        Picture p{std::string("letter ") + letter,
                  std::make_unique<QorSoftware::Graphics::CColourMap32bit>(uint32_t(glyph.width), uint32_t(glyph.height)),
                  {},
                  glyph.FirstInk()};
        // The ground is opaque white here, whereas Paint leaves it 0, so tracing has to cope with
        // both.
        for (size_t i = 0; i < glyph.pixels.size(); ++i)
            p.image->GetData()[i] = glyph.pixels[i] ? kInk : 0xFFFFFFFFu;
        out.push_back(std::move(p));
    }
    return out;
}

// Distance of a picture point from the inked pixels.
double DistanceFromInk(const QorSoftware::Graphics::CColourMap32bit& image, PointI p, int reach)
{
    const auto size = image.GetSize();
    // Just a square of reach pixels around p is searched, and anything farther counts as reach +
    // 1. With reach 7 the corners of the square are 9.9 away, yet the result never exceeds 8.
    double best = reach + 1.0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = p.x + dx, y = p.y + dy;
            // Both p and its neighbours may lie outside the picture; such places count as not
            // inked.
            if (x >= 0 && y >= 0 && x < size.width && y < size.height &&
                image.GetData()[size_t(y) * size_t(size.width) + size_t(x)] == kInk)
                best = std::min(best, std::hypot(dx, dy));
        }
    return best;
}

} // namespace

// Object points and needles come back shifted by the picture offset, so it is subtracted again
// before they are measured against the ink.
TEST(OutlineToSatin, PicturesBecomeObjectsInsideTheShapeInCallerCoordinates)
{
    // Satin compensation 0: objects follow the traced border, within a pixel or two;
    // the satin's curves through the control points may stray by the fitting's
    // maximum error of 3 units more.
    constexpr double kTolerance = 2.5;
    constexpr double kNeedleTolerance = kTolerance + 3.0;
    // Has to reach past the larger tolerance: finding no ink within 7 gives 8, which fails both
    // 2.5 and 5.5.
    constexpr int kReach = 7;
    const PointI offset{100, 50};
    bool multiplied = false;
    for (const auto& picture : Pictures()) {
        QorSoftware::CImageDataSource probe;
        // The multiplier is read from a separate source, traced from the same image and seed,
        // because the call under test returns just a status and the objects.
        ASSERT_TRUE(probe.CreateFromImage(picture.image.get(), {}, true, &picture.seed)) << picture.name;
        multiplied = multiplied || probe.m_coordMultiplier == 5;

        COutlineToSatin::CParameters p;
        p.pictureOffset = {offset.x, offset.y};
        p.createStitches = true;
        ShapeListObjects::CShapeList list;
        // The start is in caller coordinates while the seed stays in picture pixels: the bar's
        // seed (10, 10) gives the start (110, 60).
        const PointI start{offset.x + picture.seed.x, offset.y + picture.seed.y};
        ASSERT_EQ(COutlineToSatin::CreateFromImage(picture.image.get(), start, list, p, &picture.seed), 0)
            << picture.name;
        ASSERT_GT(list.size(), 0u) << picture.name;
        size_t needles = 0;
        for (const auto& entry : list.entries()) {
            const auto& object = *entry->object;
            EXPECT_NE(object.ObjectName(), ObjectTypes::JumpStitch) << picture.name; // not connected
            for (const auto& q : ObjectPoints(object))
                EXPECT_LE(DistanceFromInk(*picture.image, {q.x - offset.x, q.y - offset.y}, kReach), kTolerance)
                    << picture.name << ' ' << q;
            for (const auto& q : Needles(object)) {
                ++needles;
                EXPECT_LE(DistanceFromInk(*picture.image, {q.x - offset.x, q.y - offset.y}, kReach), kNeedleTolerance)
                    << picture.name << " needle " << q;
            }
        }
        // Without needles the distance checks on them would pass by never running.
        EXPECT_GT(needles, 20u) << picture.name;
    }
    EXPECT_TRUE(multiplied); // one picture went through the multiplied path
}

// CreateSatin samples at its own steps, not at those in the parameters: 5 and 3 are set, 4 and 2
// are asked for. The exact vector also shows that two outlines cause just two requests.
TEST(OutlineToSatin, OneCallSamplesAtFourAndTwo)
{
    COutlineToSatin::CParameters p;
    p.outerOutlineStep = 5;
    p.innerOutlineStep = 3;
    RecordingSource source({Circle(80, 80, 70), Circle(80, 80, 45)});
    ShapeListObjects::CShapeList list;
    EXPECT_EQ(COutlineToSatin::CreateSatin(p, &source, {0, 0}, list), 0);
    EXPECT_EQ(source.steps, (std::vector<size_t>{4, 2}));
    EXPECT_GT(list.size(), 0u);
}

// Runs the facade step by step: Initialize, Triangulate, then the width edges and ProcessSatin.
// The source is enlarged five times, and SetCoordDivide(5) brings the results back to the caller's
// units.
TEST(OutlineToSatin, FacadeDividesWidthEdgesAndSimplifiesOncePerInitialize)
{
    COutlineToSatin::CParameters p;
    COutlineToSatin facade(p);
    const auto shape = Scaled({Circle(80, 80, 70), Circle(80, 80, 45)}, 5);
    FixedSource source(shape);
    facade.SetOutlineParams(p);
    facade.SetCoordDivide(5);
    ASSERT_TRUE(facade.Initialize(&source));
    ASSERT_TRUE(facade.Triangulate());
    std::vector<std::pair<PointI, PointI>> raw, divided;
    facade.GetTriangulationWidthEdges(raw, false);
    facade.GetTriangulationWidthEdges(divided, true);
    ASSERT_EQ(raw.size(), divided.size());
    ASSERT_FALSE(raw.empty());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Integer division cuts toward zero, so a raw 404 is expected as 80, not 81.
        EXPECT_EQ(divided[i].first, (PointI{raw[i].first.x / 5, raw[i].first.y / 5}));
        EXPECT_EQ(divided[i].second, (PointI{raw[i].second.x / 5, raw[i].second.y / 5}));
    }

    ShapeListObjects::CShapeList list;
    // (80, 10) is the topmost point of the undivided outer circle, with its centre at 80 and a
    // radius of 70.
    EXPECT_EQ(facade.ProcessSatin(list, {80, 10}, {80, 10}, true, 0), 0);
    const size_t first = list.size();
    ASSERT_GT(first, 0u);
    // A copy, because the comparison after the second run would otherwise be made against the live
    // loops themselves.
    const auto regions = facade.Impl()->m_area.m_regionLoops;
    // Objects come out in the caller's units, not five times too large.
    const auto bounds = ShapeListObjects::Helpers::GetBoundingRect(list);
    ASSERT_TRUE(bool(bounds));
    // The outer circle spans 10 to 150, so 5 units of slack are allowed on either side; undivided
    // coordinates would span 50 to 750.
    EXPECT_LE((*bounds).right, 155);
    EXPECT_GE((*bounds).left, 5);
    EXPECT_TRUE(facade.Impl()->m_simplified);
    // With no Initialize in between, this run works on the regions already simplified and appends
    // its objects to the same list.
    facade.ProcessSatin(list, {80, 10}, {80, 10}, true, 0);
    EXPECT_EQ(facade.Impl()->m_area.m_regionLoops, regions); // not simplified again
    EXPECT_GT(list.size(), first);

    // An empty list: the output starts at the entry point, with a jump when connected.
    ShapeListObjects::CShapeList fresh;
    ASSERT_TRUE(facade.Initialize(&source));
    ASSERT_TRUE(facade.Triangulate());
    // The entry point lies far outside the ring, which ends at 150, so a jump has to lead to the
    // first object.
    facade.ProcessSatin(fresh, {300, 300}, {300, 300}, true, 0);
    ASSERT_GT(fresh.size(), 1u);
    const auto& firstObject = *fresh.entries().front()->object;
    ASSERT_EQ(firstObject.ObjectName(), ObjectTypes::JumpStitch);
    EXPECT_EQ(dynamic_cast<const ShapeListObjects::SJumpStitch&>(firstObject).start, (PointI{300, 300}));
}

TEST(OutlineToSatin, DegenerateOutlinesFinishWithoutCrashing)
{
    const Outline square = Rectangle(0, 0, 40, 40);
    struct Case {
        const char* name;
        std::vector<Outline> outlines;
        // False demands an empty list; true leaves the number of objects open.
        bool mayMakeObjects;
    } cases[] = {
        {"no outline", {}, false},
        {"two points", {{{0, 0}, {10, 10}}}, false},
        {"all points equal", {Outline(30, PointI{5, 5})}, false},
        {"collinear", {Densify({{0, 0}, {50, 0}, {100, 0}})}, false},
        {"hole larger than outline", {Rectangle(10, 10, 20, 20), Rectangle(0, 0, 40, 40)}, true},
        {"hole outside", {square, Rectangle(100, 100, 120, 120)}, true},
        {"hole equal to outline", {square, square}, true},
        {"self-touching", {Densify({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 20}, {0, 20}})}, true},
        {"self-crossing bow tie", {Densify({{0, 0}, {40, 40}, {40, 0}, {0, 40}})}, true},
        {"spike", {Densify({{0, 0}, {40, 0}, {40, 20}, {80, 20}, {40, 20}, {40, 40}, {0, 40}})}, true},
        {"one-pixel sliver", {Densify({{0, 0}, {60, 0}, {60, 1}, {0, 1}})}, true},
        {"empty hole", {square, {}}, true},
    };
    for (const auto& c : cases) {
        // Divisor 5 feeds the outline enlarged five times and has it divided back, so each shape
        // meets both coordinate paths.
        for (int divisor : {1, 5}) {
            FixedSource source(divisor == 1 ? c.outlines : Scaled(c.outlines, divisor));
            COutlineToSatin::CParameters p;
            p.createStitches = true;
            ShapeListObjects::CShapeList list;
            // Status 0 is expected even for shapes that yield no object.
            EXPECT_EQ(COutlineToSatin::CreateSatin(p, &source, {0, 0}, list, divisor), 0) << c.name;
            if (!c.mayMakeObjects) {
                EXPECT_EQ(list.size(), 0u) << c.name;
            }
            COutlineToSatin facade(p);
            facade.SetCoordDivide(divisor);
            // Initialize or Triangulate may refuse a shape, and ProcessSatin runs when both accept
            // it. Its result is not compared, since finishing is what counts here.
            if (facade.Initialize(&source) && facade.Triangulate()) {
                std::vector<std::pair<PointI, PointI>> widths;
                facade.GetTriangulationWidthEdges(widths, true);
                facade.ProcessSatin(list, {0, 0}, {40, 40}, true, 0);
            }
        }
    }
    // A picture without the seed's colour traces nothing.
    auto blank = Paint(20, 20, {}, kInk);
    ShapeListObjects::CShapeList list;
    // This seed lies outside the 20 by 20 picture. CreateFromImage answers with -1, as it does for
    // a null picture, while CreateSatin above gives 0 when nothing results.
    const PointI seed{-5, -5};
    EXPECT_EQ(COutlineToSatin::CreateFromImage(blank.get(), {0, 0}, list, {}, &seed), -1);
    EXPECT_EQ(COutlineToSatin::CreateFromImage(nullptr, {0, 0}, list, {}, nullptr), -1);
    EXPECT_TRUE(list.empty());
}
