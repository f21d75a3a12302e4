/*
 * Tests turning a drawing tree of bezier paths into a list of embroidery design objects: a colour
 * change where the thread changes, then for a usable path an area holding its fill and line parts.
 * Helpers build paths from corner points, run the conversion and cast the list entries to the kind
 * expected at their position. Thread matching goes through a process-wide lookup factory, which
 * the fixture replaces with a handful of known threads and clears afterwards. The step from curve
 * sections to nodes is also tested directly, and the express conversion through an installable
 * function that records what it is given.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Export/ConvertDesignObjects.h"
#include "Brushwise/Export/ExpressEmbroidery.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/tests/NearestThreadStandIn.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Databases/ThreadLookup.h"
#include "Fundamentals/ArchiverStream.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ECurvePointType;
using ShapeListObjects::MyObject;
using ShapeListObjects::SArea;
using ShapeListObjects::SColourStitch;
using ShapeListObjects::SFillStitch;

namespace {

constexpr char kRange[] = "Robison-Anton Rayon 40";

// Starts from a complete ready-made thread and replaces its colour and names. The colour is packed
// with red in the lowest byte, so (230, 20, 20) becomes 0x1414E6. The path colours in these tests
// are the other way round, with red above green and blue, as in 0xFFFF0000.
Qh4::CEmbThread RangeThread(const char* code, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Qh4::CEmbThread t = Qh4::MakeSoldierBlue();
    t.colours = {{std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16, 1}};
    t.serialNumber = code;
    t.nickName = code;
    return t;
}

// Nearest by RGB distance among a few threads of the default range; counts the lookups
// made and the ranges asked for.
struct FakeThreads {
    int made = 0;
    std::vector<std::string> ranges;
    std::vector<Qh4::CEmbThread> threads = {RangeThread("RED", 230, 20, 20), RangeThread("BLUE", 20, 20, 230),
                                            RangeThread("GREEN", 20, 200, 20), RangeThread("WHITE", 250, 250, 250)};
};

class DrawingToObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds this and reads the threads when it is called, so a test may change them
        // first. TearDown has to take it out before the fixture is destroyed.
        Data::SetThreadLookupFactory([this](const optional<Data::ThreadDatabasePaths>&) {
            ++threads.made;
            return std::make_unique<BrushwiseTest::NearestThreadStandIn>(threads.threads, &threads.ranges);
        });
    }
    void TearDown() override
    {
        Data::SetThreadLookupFactory(nullptr);
        // One test installs a function that refers to its own local variables; clearing it here
        // keeps later tests from calling it.
        SetExpressEmbroideryFromDrawing(nullptr);
    }

    FakeThreads threads;
};

using Points = std::vector<PointF>;

// Straight pieces between the corners: handles on their anchors.
std::vector<PointF> StraightTriples(const Points& corners)
{
    // A triple is handle, node, handle, so n corners give 3n points: 15 for the closed square,
    // with nodes at 1, 4, 7, 10 and 13.
    Points triples;
    for (const PointF& p : corners)
        triples.insert(triples.end(), {p, p, p});
    return triples;
}

std::vector<StatesBezierPoint> CornerStates(std::size_t count)
{
    std::vector<StatesBezierPoint> states(count, ControlPoint);
    for (std::size_t i = 1; i < count; i += 3)
        states[i] = CornerAnchor;
    return states;
}

// The first corner is repeated at the end, which closes the path and so lets it take a fill.
const Points kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};

// The defaults describe a filled path without an outline: the line is switched on, but colour 0
// and width 0 leave nothing to stitch. Colours have alpha in the top byte, then red, green and
// blue.
struct Style {
    Color fill = 0xFFFF0000;
    std::int32_t fillKind = 1;
    Color line = 0;
    bool lineOn = true;
    float width = 0;
};

std::unique_ptr<CQorBezierPath> PathOf(const Points& corners, const Style& style = {})
{
    auto path = MakeQorBezierPath();
    const Points triples = StraightTriples(corners);
    const auto states = CornerStates(triples.size());
    path->AddCurveWithPointTriples(triples.data(), states.data(), triples.size());
    path->fill.color = style.fill;
    path->fill.kind = style.fillKind;
    path->line.color = style.line;
    path->line.enabled = style.lineOn;
    path->line.width = style.width;
    return path;
}

Points Moved(const Points& points, float dx, float dy)
{
    Points moved = points;
    for (PointF& p : moved)
        p = {p.x + dx, p.y + dy};
    return moved;
}

std::vector<const MyObject*> ObjectsOf(const CShapeList& list)
{
    std::vector<const MyObject*> objects;
    for (const auto& entry : list.entries())
        objects.push_back(entry->object.get());
    return objects;
}

// The list stays with its objects.
struct Converted {
    std::unique_ptr<CShapeList> list;
    std::vector<const MyObject*> objects;
};

Converted ConvertedDrawing(const CNode& drawing)
{
    // A null list leaves objects empty, so a size check fails instead of a null pointer being
    // followed.
    Converted c{MakeDesignObjectsFromDrawing(drawing, {}), {}};
    if (c.list)
        c.objects = ObjectsOf(*c.list);
    return c;
}

// The reference cast throws if the object is of another kind, so a wrong order in the list ends
// the test instead of being read as something else. Area and Fill work the same way.
const SColourStitch& ColourChange(const MyObject* o)
{
    return dynamic_cast<const SColourStitch&>(*o);
}

const SArea& Area(const MyObject* o)
{
    return dynamic_cast<const SArea&>(*o);
}

// The area has a fill part even when hasFill is false; tests read its outline and indexes in that
// case too.
const SFillStitch& Fill(const MyObject* o)
{
    return dynamic_cast<const SFillStitch&>(*Area(o).FillPart());
}

std::string CodeOf(const ColourData& c)
{
    return std::string(c.code, strnlen(c.code, sizeof c.code));
}

std::string CodeOf(const MyObject* colourChange)
{
    return CodeOf(ColourChange(colourChange).GetColourData());
}

} // namespace

TEST_F(DrawingToObjects, AClosedRedPathWithoutLineIsOneRecolouredChangeAndOneFill)
{
    CRoot root;
    root.ChildAppend(PathOf(kSquare));
    const auto list = MakeDesignObjectsFromDrawing(root, {});
    ASSERT_TRUE(list);
    const auto objects = ObjectsOf(*list);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(CodeOf(objects[0]), "RED");
    EXPECT_EQ(ColourChange(objects[0]).point, (PointI{0, 0})); // the fill's start: its first node

    const SArea& area = Area(objects[1]);
    EXPECT_TRUE(area.hasFill);
    EXPECT_FALSE(area.hasLine);
    EXPECT_TRUE(area.closeStitchingLines);
    EXPECT_FALSE(area.hasColourForLine);
    const SFillStitch& fill = Fill(objects[1]);
    // The angle comes from the fill colour as (red + green + blue) * 15 >> 5: here 255 * 15 =
    // 3825, which shifts down to 119.
    EXPECT_EQ(fill.angle, 119);
    EXPECT_EQ(fill.pattern, 3u);
    EXPECT_EQ(fill.underlay, 1u);
    EXPECT_EQ(fill.GetDensityData().GetOverallDensity(), 2);
    EXPECT_EQ(fill.tileBitmapPoint, (PointI{50, 50}));
    // Start and end are the indexes of the first and last nodes, not of their handles: 1 and 15 -
    // 2 = 13.
    EXPECT_EQ(fill.GetStartIndex(), 1);
    EXPECT_EQ(fill.GetEndIndex(), 13); // 15 points
    EXPECT_EQ(fill.Shape()->outline->points.size(), 15u);
    // An area without a line still carries a running stitch as its line part; hasLine tells
    // whether it counts.
    EXPECT_TRUE(dynamic_cast<const ShapeListObjects::SRunningStitch*>(area.LinePart()));
    EXPECT_EQ(threads.ranges, std::vector<std::string>{kRange});
}

TEST_F(DrawingToObjects, ColourChangesComeOnlyWhereTheThreadChanges)
{
    CRoot root;
    root.ChildAppend(PathOf(Moved(kSquare, 10, 20)));
    root.ChildAppend(PathOf(Moved(kSquare, 200, 0), {.fill = 0xFFF01010})); // also nearest RED
    root.ChildAppend(PathOf(Moved(kSquare, 400, 30), {.fill = 0xFF1010F0}));
    const auto list = MakeDesignObjectsFromDrawing(root, {});
    ASSERT_TRUE(list);
    const auto objects = ObjectsOf(*list);
    // The order is change, area, area, change, area. The second fill, (240, 16, 16), differs from
    // RED by 10, 4 and 4, so it gets the same thread and no change of its own.
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(CodeOf(objects[0]), "RED");
    EXPECT_EQ(ColourChange(objects[0]).point, (PointI{10, 20}));
    EXPECT_TRUE(dynamic_cast<const SArea*>(objects[1]));
    EXPECT_TRUE(dynamic_cast<const SArea*>(objects[2]));
    EXPECT_EQ(CodeOf(objects[3]), "BLUE");
    EXPECT_EQ(ColourChange(objects[3]).point, (PointI{400, 30}));
    // The sum is 272, and 272 * 15 = 4080 shifts down to 127. The path's own colour counts here,
    // not that of the matched thread: BLUE adds up to 270 and would give 126.
    EXPECT_EQ(Fill(objects[4]).angle, ((0x10 + 0x10 + 0xF0) * 15) >> 5);
    EXPECT_EQ(threads.made, 1); // one lookup for the whole drawing
}

TEST_F(DrawingToObjects, TheOutlineStitchFollowsTheLineWidth)
{
    // From DrawingConversionExpected.py.
    struct Case {
        float width;
        const char* kind;
        std::uint32_t satinWidth;
    };
    // The stitch changes between 10.5 and 10.6 and again between 20.5 and 21. Satin takes the
    // rounded width, 21.5 giving 22, up to 10000. Zero, negative, larger and non-finite widths
    // give no line but leave the area in place.
    const Case cases[] = {{10, "running", 0},    {10.5f, "running", 0}, {10.6f, "triple", 0},  {20, "triple", 0},
                          {20.5f, "triple", 0},  {21, "satin", 21},     {21.5f, "satin", 22},  {10000, "satin", 10000},
                          {0, "none", 0},        {-1, "none", 0},       {10001, "none", 0},    {1e9f, "none", 0},
                          {std::numeric_limits<float>::quiet_NaN(), "none", 0},
                          {std::numeric_limits<float>::infinity(), "none", 0}};
    for (const Case& c : cases) {
        CRoot root;
        root.ChildAppend(PathOf(kSquare, {.line = 0xFF00FF00, .width = c.width}));
        const auto list = MakeDesignObjectsFromDrawing(root, {});
        ASSERT_TRUE(list) << c.width;
        const auto objects = ObjectsOf(*list);
        ASSERT_EQ(objects.size(), 2u) << c.width;
        const SArea& area = Area(objects.back());
        const MyObject* line = area.LinePart();
        const std::string kind = c.kind;
        EXPECT_EQ(area.hasLine, kind != "none") << c.width;
        EXPECT_EQ(area.hasColourForLine, kind != "none") << c.width;
        // No line and a running line share this check, because an unused line part is a running
        // stitch of the same length; the flags above tell them apart.
        if (kind == "running" || kind == "none") {
            const auto* running = dynamic_cast<const ShapeListObjects::SRunningStitch*>(line);
            ASSERT_TRUE(running) << c.width;
            EXPECT_EQ(running->stitchLength, 20u);
        } else if (kind == "triple") {
            const auto* triple = dynamic_cast<const ShapeListObjects::STripleStitch*>(line);
            ASSERT_TRUE(triple) << c.width;
            EXPECT_EQ(triple->stitchLength, 20u);
        } else {
            const auto* satin = dynamic_cast<const ShapeListObjects::SSatinLine*>(line);
            ASSERT_TRUE(satin) << c.width;
            EXPECT_EQ(satin->width, c.satinWidth);
            EXPECT_EQ(satin->density, 4u);
            EXPECT_TRUE(satin->underlay);
        }
    }
}

TEST_F(DrawingToObjects, ASeparateLineColourIsMatchedOnItsOwn)
{
    CRoot root;
    root.ChildAppend(PathOf(kSquare, {.line = 0xFF00FF00, .width = 10}));
    root.ChildAppend(PathOf(Moved(kSquare, 300, 0), {.line = 0xFFFF0000, .width = 10}));
    const Converted converted = ConvertedDrawing(root);
    const auto& objects = converted.objects;
    // One change serves both areas, as both fills match RED. A line colour of its own goes into
    // the area and adds no colour change to the list.
    ASSERT_EQ(objects.size(), 3u);
    Qh4::CEmbThread line;
    Area(objects[1]).GetColourForLine(line);
    EXPECT_EQ(line.serialNumber, "GREEN");
    EXPECT_TRUE(Area(objects[1]).hasColourForLine);
    EXPECT_FALSE(Area(objects[2]).hasColourForLine); // line and fill of one colour
    EXPECT_TRUE(Area(objects[2]).hasLine);
}

TEST_F(DrawingToObjects, AnOpenOrUnfilledPathKeepsOnlyItsLine)
{
    const Points open = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        const char* what;
        Points corners;
        Style style;
    };
    // Three ways to lose the fill: an outline that does not return to its first corner, fill kind
    // 0, and fill colour 0. With the fill gone, the line decides the colour change.
    const Case cases[] = {
        {"open", open, {.fill = 0xFFFF0000, .line = 0xFF0000FF, .width = 20}},
        {"fill off", kSquare, {.fill = 0xFFFF0000, .fillKind = 0, .line = 0xFF0000FF, .width = 20}},
        {"fill colour 0", kSquare, {.fill = 0, .line = 0xFF0000FF, .width = 20}},
    };
    for (const Case& c : cases) {
        CRoot root;
        root.ChildAppend(PathOf(c.corners, c.style));
        const Converted converted = ConvertedDrawing(root);
        const auto& objects = converted.objects;
        ASSERT_EQ(objects.size(), 2u) << c.what;
        EXPECT_EQ(CodeOf(objects[0]), "BLUE") << c.what; // the line's thread
        const SArea& area = Area(objects[1]);
        EXPECT_FALSE(area.hasFill) << c.what;
        EXPECT_TRUE(area.hasLine) << c.what;
        EXPECT_FALSE(area.closeStitchingLines) << c.what;
        const auto count = static_cast<std::int32_t>(Fill(objects[1]).Shape()->outline->points.size());
        // The n - 1 sections give three points each, and three more make 3n: 12 for the open path
        // and 15 for the square. The last node is two places before the count, at index 10 or 13.
        EXPECT_EQ(count, 3 * std::int32_t(c.corners.size()) - 3 + 3) << c.what;
        EXPECT_EQ(Fill(objects[1]).GetEndIndex(), count - 2) << c.what;
    }

    // Neither part used: the colour stays, the area is still made.
    CRoot neither;
    neither.ChildAppend(PathOf(open, {.fill = 0xFFFF0000, .line = 0, .width = 20}));
    const Converted converted = ConvertedDrawing(neither);
    const auto& objects = converted.objects;
    ASSERT_EQ(objects.size(), 2u);
    // With neither fill nor line in use there is no colour to match, so the change keeps the
    // ready-made thread.
    EXPECT_EQ(ColourChange(objects[0]).GetEmbThread().serialNumber, Qh4::MakeSoldierBlue().serialNumber);
    EXPECT_FALSE(Area(objects[1]).hasFill);
    EXPECT_FALSE(Area(objects[1]).hasLine);
    EXPECT_TRUE(Area(objects[1]).closeStitchingLines);
}

TEST_F(DrawingToObjects, FurtherCurvesBecomeHoles)
{
    auto path = PathOf(kSquare);
    const Points inner = StraightTriples({{20, 20}, {40, 20}, {40, 40}, {20, 20}});
    const auto states = CornerStates(inner.size());
    path->AddCurveWithPointTriples(inner.data(), states.data(), inner.size());
    path->AddCurveWithPointTriples(inner.data(), states.data(), 2); // no section: nothing
    CRoot root;
    root.ChildAppend(std::move(path));
    const Converted converted = ConvertedDrawing(root);
    const auto& objects = converted.objects;
    ASSERT_EQ(objects.size(), 2u);
    const auto& holes = Fill(objects[1]).Shape()->holes;
    // One hole, not two: the first curve is the outline, the triangle gives 4 * 3 = 12 points, and
    // the curve of two points is dropped.
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0].points.size(), 12u);
}

TEST_F(DrawingToObjects, TransformsAndScalingGiveTheExpectedOutline)
{
    // Values from DrawingConversionExpected.py (scaled_case).
    CRoot root;
    // The root's transform comes first and the scaling after it: x becomes (1.25x + 100) * 0.5 and
    // y becomes (1.25y - 40) * 2. The point (56, -8) ends at (85, -100).
    root.SetTransform([] {
        Maths::CMatrix3x3 m;
        m.m[0][0] = m.m[1][1] = 1.25f;
        m.m[0][2] = 100;
        m.m[1][2] = -40;
        return m;
    }());
    auto path = MakeQorBezierPath();
    // The last node lies on the first, so the curve is closed. Its final handle is stored as (0,
    // 0), which would become (50, -80), but the expected outline ends in (55, -100): that is the
    // first node's outgoing handle, (8, -8).
    const Points triples = {{-8, 8},  {0, 0},  {8, -8},  {56, -8}, {80, 0}, {128, 16},
                            {96, 48}, {40, 64}, {16, 40}, {-8, 8},  {0, 0},  {0, 0}};
    const std::vector<StatesBezierPoint> states = {ControlPoint, SymmetricAnchor, ControlPoint, ControlPoint,
                                                   SmoothAnchor, ControlPoint, ControlPoint, CornerAnchor,
                                                   ControlPoint, ControlPoint, SymmetricAnchor, ControlPoint};
    path->AddCurveWithPointTriples(triples.data(), states.data(), triples.size());
    path->fill.color = 0xFF3366CC;
    root.ChildAppend(std::move(path));

    const auto list = MakeDesignObjectsFromDrawing(root, {.scaleX = 0.5f, .scaleY = 2.0f});
    ASSERT_TRUE(list);
    const auto objects = ObjectsOf(*list);
    ASSERT_EQ(objects.size(), 2u);
    const SFillStitch& fill = Fill(objects[1]);
    const std::vector<PointI> points = {{45, -60}, {50, -80},  {55, -100}, {85, -100}, {100, -80}, {130, -40},
                                        {110, 40}, {75, 80},   {60, 20},   {45, -60},  {50, -80},  {55, -100}};
    // Here 2 is a handle, 3 a corner, 4 a smooth node and 5 a symmetric one, in line with the
    // states given above. The smooth node (100, -80) has its handles at (-15, -20) and (30, 40)
    // from it: on one line, but of different lengths.
    const std::vector<int> types = {2, 5, 2, 2, 4, 2, 2, 3, 2, 2, 5, 2};
    EXPECT_EQ(fill.Shape()->outline->points, points);
    std::vector<int> got;
    for (ECurvePointType t : fill.Shape()->outline->types)
        got.push_back(int(t));
    EXPECT_EQ(got, types);
    // The middle of the outermost outline points: x is (45 + 130) / 2 = 87.5, cut to 87, and y is
    // (-100 + 80) / 2 = -10.
    EXPECT_EQ(fill.tileBitmapPoint, (PointI{87, -10}));
    EXPECT_EQ(fill.GetEndIndex(), 10);
    // 0x33 + 0x66 + 0xCC = 357, and 357 * 15 = 5355 shifts down to 167.
    EXPECT_EQ(fill.angle, 167);
    EXPECT_EQ(ColourChange(objects[0]).point, (PointI{50, -80}));
    // The caller's drawing is left as it was.
    EXPECT_EQ(dynamic_cast<const CQorBezierPath&>(*root.Children()[0]).curves[0].points, triples);
}

TEST(DrawingConversionSections, NodeTypesAndClosingPointsFollowTheSections)
{
    using DrawingConversion::GetQorBezierDataOfCurveSection;
    const auto section = [](Points p) { return CurveSection{std::move(p), PathCurveCubic}; };

    // Handles on their nodes: corners at both ends.
    const auto onNodes = GetQorBezierDataOfCurveSection({section({{0, 0}, {0, 0}, {50, 10}, {50, 10}})});
    // An open curve has no neighbouring section to supply the outer handles, so the first and last
    // points repeat their nodes. One section with two nodes gives six points.
    EXPECT_EQ(onNodes.first, (std::vector<PointI>{{0, 0}, {0, 0}, {0, 0}, {50, 10}, {50, 10}, {50, 10}}));
    EXPECT_EQ(onNodes.second[1], ECurvePointType::BezierCorner);
    EXPECT_EQ(onNodes.second[4], ECurvePointType::BezierCorner);

    // A closed curve of one section: six points, from the second control point round
    // to the first.
    const auto closed = GetQorBezierDataOfCurveSection({section({{0, 0}, {30, -20}, {-30, -20}, {0, 0}})});
    EXPECT_EQ(closed.first, (std::vector<PointI>{{-30, -20}, {0, 0}, {30, -20}, {-30, -20}, {0, 0}, {30, -20}}));
    EXPECT_EQ(closed.second, (std::vector<ECurvePointType>{ECurvePointType::BezierHandle, ECurvePointType::BezierCorner,
                                                           ECurvePointType::BezierHandle, ECurvePointType::BezierHandle,
                                                           ECurvePointType::BezierCorner, ECurvePointType::BezierHandle}));

    // Rounding half away from zero decides closing and the node types.
    const auto rounded = GetQorBezierDataOfCurveSection(
        {section({{0.4f, -0.4f}, {10.5f, 0}, {19.5f, 0}, {30, 0}}), section({{30, 0}, {39.5f, 0}, {50, 5}, {-0.4f, 0.4f}})});
    // The ends (0.4, -0.4) and (-0.4, 0.4) both round to (0, 0), so the curve counts as closed
    // although the input points differ.
    ASSERT_EQ(rounded.first.size(), 9u);
    EXPECT_EQ(rounded.first[0], (PointI{50, 5})); // closed after rounding: the last section's second control point
    EXPECT_EQ(rounded.first[3], (PointI{20, 0}));
    // Before rounding the handles lie 10.5 and 9.5 from the node; at 20 and 40 both are 10 away,
    // which makes the node symmetric.
    EXPECT_EQ(rounded.second[4], ECurvePointType::BezierSymmetric); // (20, 0) (30, 0) (40, 0)
    EXPECT_EQ(rounded.first[8], (PointI{11, 0}));  // the first section's first control point
    EXPECT_EQ(rounded.second[1], ECurvePointType::BezierCorner);

    // No section at all, or one with two points instead of four, gives an empty result.
    EXPECT_TRUE(GetQorBezierDataOfCurveSection({}).first.empty());
    EXPECT_TRUE(GetQorBezierDataOfCurveSection({section({{0, 0}, {1, 1}})}).first.empty());
}

TEST_F(DrawingToObjects, DrawingsWithoutUsablePathsGiveNullOrSkipThem)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MakeDesignObjectsFromDrawing(CRoot(), {}));

    CRoot noCurves;
    noCurves.ChildAppend(MakeQorBezierPath());
    const auto skipped = MakeDesignObjectsFromDrawing(noCurves, {});
    ASSERT_TRUE(skipped); // a path, but nothing to make of it
    // A drawing without any path gives null, while one whose only path yields nothing still gives
    // a list.
    EXPECT_EQ(skipped->size(), 1u);

    for (float s : {0.0f, nan, std::numeric_limits<float>::infinity()}) {
        CRoot root;
        root.ChildAppend(PathOf(kSquare));
        // A scale that is zero or not finite refuses the whole drawing, even if the other axis is
        // fine.
        EXPECT_FALSE(MakeDesignObjectsFromDrawing(root, {.scaleX = s})) << s;
        EXPECT_FALSE(MakeDesignObjectsFromDrawing(root, {.scaleY = s})) << s;
    }

    // Beyond the design range or not a number after the transform: skipped whole.
    for (float far : {1e30f, -1e30f, nan}) {
        CRoot root;
        root.ChildAppend(PathOf({{0, 0}, {far, 0}, {0, 50}, {0, 0}}));
        root.ChildAppend(PathOf(Moved(kSquare, 5, 5)));
        const auto list = MakeDesignObjectsFromDrawing(root, {});
        ASSERT_TRUE(list) << far;
        const auto objects = ObjectsOf(*list);
        // The bad path leaves neither an area nor a colour change behind, so the first change
        // starts at the second path, (5, 5).
        ASSERT_EQ(objects.size(), 2u) << far;
        EXPECT_EQ(ColourChange(objects[0]).point, (PointI{5, 5})) << far;
    }
}

namespace {

// A path kind the conversion does not take.
class OtherPath final : public CPathBaseT<StatesCornerNonCorner> {
public:
    // Gives one usable section, so that leaving this path out is due to its kind and not to a lack
    // of curves.
    CurveSections BreakupCurve(const Curve&) const override
    {
        return {{Points{{0, 0}, {0, 0}, {10, 10}, {10, 10}}, PathCurveCubic}};
    }
    void WriteChunk(IArchiverStream&) const override {}

protected:
    std::unique_ptr<CNode> CloneSelf() const override { return std::make_unique<OtherPath>(); }
};

} // namespace

TEST_F(DrawingToObjects, PathsAreTakenInPreOrderAndOtherKindsAreSkipped)
{
    CRoot root;
    CNode& first = root.ChildAppend(PathOf(kSquare));
    first.ChildAppend(PathOf(Moved(kSquare, 0, 300), {.fill = 0xFF1010F0}));
    auto other = std::make_unique<OtherPath>();
    other->curves.emplace_back();
    root.ChildAppend(std::move(other));
    root.ChildAppend(std::make_unique<CCarriedNode>(std::vector<std::uint8_t>{0x10, 0x01, 0, 0, 8, 0, 0, 0}));
    root.ChildAppend(PathOf(Moved(kSquare, 300, 0), {.fill = 0xFF10F010}));

    const auto paths = DrawingConversion::GrabPaths(root);
    // Four paths are found but three are converted, into two objects each, so a kind the
    // conversion does not take is dropped after this step. The child path comes straight after its
    // parent, before the parent's siblings.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], &first);
    EXPECT_EQ(paths[1], first.Children()[0].get());

    const Converted converted = ConvertedDrawing(root);
    const auto& objects = converted.objects;
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(CodeOf(objects[0]), "RED");
    EXPECT_EQ(CodeOf(objects[2]), "BLUE");
    EXPECT_EQ(ColourChange(objects[2]).point, (PointI{0, 300}));
    EXPECT_EQ(CodeOf(objects[4]), "GREEN");
}

TEST_F(DrawingToObjects, WithoutAThreadOfTheRangeTheOldChartIsUsed)
{
    // The expected answer is computed from the chart itself. 0x000000FF is red when red is the
    // lowest byte, matching the path's 0xFFFF0000.
    const ColourData chart = Qh4::ConvertEmbThreadToColourData(GetNearestOldColour(0x000000FF, SulkyRayon));
    for (bool databases : {false, true}) {
        if (!databases)
            Data::SetThreadLookupFactory([](const optional<Data::ThreadDatabasePaths>&) { return nullptr; });
        else
            threads.threads.clear(); // open, but no thread answers
        CRoot root;
        root.ChildAppend(PathOf(kSquare));
        const Converted converted = ConvertedDrawing(root);
        const auto& objects = converted.objects;
        ASSERT_EQ(objects.size(), 2u);
        const ColourData got = ColourChange(objects[0]).GetColourData();
        EXPECT_EQ(CodeOf(got), CodeOf(chart)) << databases;
        EXPECT_EQ(std::memcmp(got.manufacturer, chart.manufacturer, sizeof got.manufacturer), 0) << databases;
    }
}

TEST_F(DrawingToObjects, ADrawingReadFromBwdBytesWithoutPathNodesGivesNull)
{
    CRoot saved;
    // A chunk of a kind no reader knows: skipped.
    saved.ChildAppend(std::make_unique<CCarriedNode>(std::vector<std::uint8_t>{0x03, 0x01, 0, 0, 8, 0, 0, 0}));
    SavePFFFSource source;
    source.root = &saved;
    Archivers::MemoryStreamRW out;
    ASSERT_FALSE(SavePFFFV1(out, source));
    Archivers::BufferStreamRO in(out.Bytes().data(), out.Bytes().size());
    const LoadPFFFResult read = LoadPFFF(in, LoadPFFFParams{true, true, static_cast<EFixUnexpectedStyles>(2)});
    ASSERT_TRUE(read.root);
    // Loading succeeds with an empty root: the chunk is dropped and leaves no node behind, so both
    // conversions below have no path to work on.
    ASSERT_EQ(read.root->ChildCount(), 0u);
    EXPECT_FALSE(MakeDesignObjectsFromDrawing(*read.root, {}));
    EXPECT_FALSE(MakeExpressEmbroideryObjectsFromDrawing(*read.root, {}));
}

TEST_F(DrawingToObjects, TheExpressConversionGetsTheGrownRectangleAndTheOption)
{
    CRoot root;
    auto path = PathOf({{10.7f, 20.2f}, {110.7f, 20.2f}, {110.7f, 70.9f}, {10.7f, 20.2f}});
    path->line.width = 4;
    path->line.color = 0xFF000000;
    root.ChildAppend(std::move(path));

    EXPECT_FALSE(HasExpressEmbroideryFromDrawing());
    EXPECT_FALSE(MakeExpressEmbroideryObjectsFromDrawing(root, {})); // nothing installed

    std::vector<ExpressEmbroideryParams> calls;
    std::vector<RectF> boxes;
    // Takes the place of the express conversion. It notes the parameters and measures the drawing
    // while the call lasts, and returns one object so the test can see that the list is handed
    // back.
    SetExpressEmbroideryFromDrawing([&](const CNode& drawing, const ExpressEmbroideryParams& params) {
        calls.push_back(params);
        boxes.push_back(GetBBoxRecurse(drawing, false, Maths::CMatrix3x3::Identity()));
        ExpressEmbroideryResult result;
        result.shapes = std::make_unique<CShapeList>();
        result.shapes->push_back(std::shared_ptr<MyObject>(std::make_unique<SColourStitch>(PointI{1, 2})));
        return result;
    });
    const auto list = MakeExpressEmbroideryObjectsFromDrawing(root, {.expressOption = 0x123456, .scaleX = 2.0f});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    ASSERT_EQ(calls.size(), 1u);
    // Box with half the line width: x 19.4 to 223.4, y 18.2 to 72.9; grown by 20 and truncated.
    ASSERT_TRUE(calls[0].drawingArea);
    // Truncation goes towards zero: left 19.4 - 20 = -0.6 becomes 0, top 18.2 - 20 = -1.8 becomes
    // -1, right 243.4 becomes 243 and bottom 92.9 becomes 92. The line width is not scaled: half
    // of 4 adds 2 on each side.
    EXPECT_EQ(*calls[0].drawingArea, (CommonTypes::RectI{0, -1, 243, 92}));
    EXPECT_EQ(calls[0].underlayAreaThreadColour, optional<std::uint32_t>(0x123456u));
    EXPECT_EQ(boxes[0].left, 21.4f); // the scaled clone, not the caller's drawing

    CRoot thin;
    // A path out and back along one line has no height, and without a line colour nothing widens
    // it, so there is no area to work on.
    thin.ChildAppend(PathOf({{0, 0}, {100, 0}, {0, 0}}, {.line = 0}));
    EXPECT_FALSE(MakeExpressEmbroideryObjectsFromDrawing(thin, {}));
    EXPECT_FALSE(MakeExpressEmbroideryObjectsFromDrawing(root, {.scaleY = 0.0f}));
    // Both refusals come before the installed function is called.
    EXPECT_EQ(calls.size(), 1u);
}
