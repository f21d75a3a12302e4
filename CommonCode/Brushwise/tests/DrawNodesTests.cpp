/*
 * Checks drawing by passing the draw functions a recording context that turns each fill and stroke
 * into a short text and keeps a copy of its path, so most expectations are plain lists of strings.
 * Paths come from one helper with fixed colours and width, and a second helper draws one path and
 * hands back the recorded text. The tests go from single paths to trees walked from a root, with
 * transforms, a clip, a left-out node and multiplied groups. The last test renders into a real
 * bitmap and compares it as rows of characters.
 */
#include "Brushwise/Draw/Drawing/DrawNodes.h"
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Keeps each call: "fill <colour>" or "line <colour> <width>", and the paths.
class RecordingDrawContext final : public IGraphicsContext {
public:
    // A null brush, or one whose type is not 0, is recorded as colour 00000000. The type is tested
    // before the cast, as only type 0 is read as a SolidBrush.
    void FillPath(const Brush* brush, const GraphicsPath* path) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "fill %08X", brush && brush->GetType() == 0
                                                          ? unsigned(static_cast<const SolidBrush*>(brush)->color)
                                                          : 0u);
        calls.push_back(text);
        // The path is copied, so a test can look at its curves after the draw call has returned.
        paths.push_back(*path);
    }
    void DrawPath(const Pen* pen, const GraphicsPath* path) override
    {
        char text[48];
        // %g drops trailing zeros, so a width of 2.0 is recorded as "2", the form the expected
        // strings use.
        std::snprintf(text, sizeof text, "line %08X %g", unsigned(pen->color), double(pen->width));
        calls.push_back(text);
        paths.push_back(*path);
    }
    GraphicsContextCompositingMode GetCompositingMode() override
    {
        ++touches;
        return SourceOver;
    }
    void SetCompositingMode(GraphicsContextCompositingMode) override { ++touches; }

    // Each fill or stroke adds one entry to both lists, so calls[i] and paths[i] belong to the
    // same call.
    std::vector<std::string> calls;
    std::vector<GraphicsPath> paths;
    // Counts reads and writes of the compositing mode, which leave no trace in calls. A test that
    // wants a context wholly unused has to check both.
    int touches = 0;
};

using DnCalls = std::vector<std::string>;

// Each inner vector becomes one curve of the same path, with all its points marked 1, as corners,
// so that the squares keep straight sides.
std::shared_ptr<CQorCurvePath> DnCurvePath(const std::vector<std::vector<PointF>>& curves, std::int32_t fillKind,
                                           bool lineOn)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    for (const auto& pts : curves) {
        const std::vector<int> corners(pts.size(), 1);
        path->AddCurve(pts.data(), corners.data(), pts.size());
    }
    path->fill.kind = fillKind;
    path->fill.color = 0xC8FF0000u; // alpha 200
    path->line.enabled = lineOn;
    // Set even when the line is off: a recorded "line FF00FF00 2" is then surely the path's own
    // line, and "line FF000000 1" the hairline.
    path->line.color = 0xFF00FF00u;
    path->line.width = 2;
    return path;
}

// The last point repeats the first, which is what makes the curve closed. The open one below ends
// away from its start.
const std::vector<PointF> kDnSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const std::vector<PointF> kDnOpen{{20, 0}, {30, 0}, {30, 10}};

// Uses a fresh recorder for each call, so results of successive draws in one test cannot mix.
DnCalls DnDraw(const CPathBase& path, EDrawStyle style = Normal, optional<float> ghost = {})
{
    RecordingDrawContext c;
    Draw(c, path, style, ghost);
    return c.calls;
}

} // namespace

// A fill needs at least one curve whose last point equals its first. An open path with a solid
// fill set and its line off still gets a black hairline of width 1.
TEST(DrawNodes, FillsOnlyPathsWithAClosedCurve)
{
    EXPECT_EQ(DnDraw(*DnCurvePath({kDnOpen}, 1, true)), (DnCalls{"line FF00FF00 2"}));
    EXPECT_EQ(DnDraw(*DnCurvePath({kDnOpen}, 1, false)), (DnCalls{"line FF000000 1"}));
    // One closed and one open curve: the whole path is filled, as one path of two curves.
    RecordingDrawContext c;
    Draw(c, *DnCurvePath({kDnSquare, kDnOpen}, 1, true), Normal, {});
    EXPECT_EQ(c.calls, (DnCalls{"fill C8FF0000", "line FF00FF00 2"}));
    ASSERT_EQ(c.paths[0].curves.size(), 2u);
    EXPECT_TRUE(c.paths[0].curves[0].closed);
    EXPECT_FALSE(c.paths[0].curves[1].closed);
    EXPECT_EQ(c.paths[0].fillMode, 1); // fill rule 0 is even-odd
    // Closing within a float's tolerance is not closing.
    std::vector<PointF> nearly = kDnSquare;
    nearly.back().x = 1e-6f;
    EXPECT_EQ(DnDraw(*DnCurvePath({nearly}, 1, true)), (DnCalls{"line FF00FF00 2"}));
}

TEST(DrawNodes, StylesAndLinesDecideWhatIsDrawn)
{
    struct Row {
        std::int32_t fillKind;
        bool lineOn;
        EDrawStyle style;
        DnCalls calls;
    };
    // All rows draw the closed square. Outline-only with the line off gives nothing, not even a
    // hairline, while fill kind 0 with the line off does give one. The faint style takes the
    // fill's alpha from 200 (C8) down to 64 (40).
    const Row rows[] = {
        {1, false, Normal, {"fill C8FF0000"}},
        {1, false, OutlineOnly, {}},
        {1, true, OutlineOnly, {"line FF00FF00 2"}},
        {0, false, Normal, {"line FF000000 1"}},
        {3, false, Normal, {}}, // the extension fill draws nothing of its own here
        {3, true, Normal, {"line FF00FF00 2"}},
        {2, false, Normal, {}}, // a gradient: no brush, and no hairline either
        {1, false, FaintFill, {"fill 40FF0000"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DnDraw(*DnCurvePath({kDnSquare}, r.fillKind, r.lineOn), r.style), r.calls)
            << r.fillKind << " " << r.lineOn << " " << r.style;

    auto faint = DnCurvePath({kDnSquare}, 1, false);
    // 30 is already below the 64 that the faint style gave an alpha of 200, and it is not raised
    // to it.
    faint->fill.color = 0x1E00FF00u; // alpha 30 stays
    EXPECT_EQ(DnDraw(*faint, FaintFill), (DnCalls{"fill 1E00FF00"}));

    // The ghost scales every alpha, the hairline's too.
    auto opaque = DnCurvePath({kDnSquare}, 1, true);
    opaque->fill.color = 0xFF0000FFu;
    // An opaque fill is not made faint: alpha 255 times 0.6 is 153, or 99 in hex. Had it first
    // been lowered to 64, the result would be near 38.
    EXPECT_EQ(DnDraw(*opaque, FaintFill, 0.6f), (DnCalls{"fill 990000FF", "line 9900FF00 2"}));
    EXPECT_EQ(DnDraw(*DnCurvePath({kDnOpen}, 1, false), Normal, 0.6f), (DnCalls{"line 99000000 1"}));
    EXPECT_EQ(MakeGhostOutColor(0.6f, 0xFF123456u), 0x99123456u);
    // A factor above 1 leaves the alpha at 255 and must not spill into other bits of the colour.
    EXPECT_EQ(MakeGhostOutColor(2.0f, 0xFF123456u), 0xFF123456u);

    // Line style 5 only while selected.
    auto extension = DnCurvePath({kDnOpen}, 1, true);
    extension->line.style = 5;
    // The curve is open and so has no fill; an empty list therefore means that neither the styled
    // line nor a hairline took its place.
    EXPECT_TRUE(DnDraw(*extension).empty());
    extension->SetFlags(kDrawNodeSelected);
    EXPECT_EQ(DnDraw(*extension), (DnCalls{"line FF00FF00 2"}));
}

// The group is moved by (100, 50), so the square's first point (0, 0) must reach the context as
// (100, 50). Two paths are recorded, the fill first and then the line.
TEST(DrawNodes, PathsAreMappedIntoDrawingCoordinates)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    group->SetTransform(CMatrix3x3::Translation(100, 50));
    root.ChildAdd(group);
    auto path = DnCurvePath({kDnSquare}, 1, true);
    group->ChildAdd(path);
    RecordingDrawContext c;
    DrawFromRoot(c, root, nullptr, Normal, {}, nullptr);
    ASSERT_EQ(c.paths.size(), 2u);
    const PointF p = c.paths[0].curves[0].pieces[0].first[0];
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
}

// The tree is root { group { a b } c }. The last colour byte, AA, BB or CC, tells in the recorded
// text which path was drawn; children come in the order they were added, a group's before its next
// sibling.
TEST(DrawNodes, TreesDrawInStackingOrderWithClipLeftOutNodeAndCopies)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    root.ChildAdd(group);
    auto a = DnCurvePath({kDnSquare}, 1, false);
    a->fill.color = 0xFF0000AAu;
    auto b = DnCurvePath({kDnSquare}, 1, false);
    b->fill.color = 0xFF0000BBu;
    // Moves b to x 1000 to 1010, out of reach of the clip used below, while a and c stay at 0 to
    // 10.
    b->SetTransform(CMatrix3x3::Translation(1000, 0));
    group->ChildAdd(a);
    group->ChildAdd(b);
    auto c = DnCurvePath({kDnSquare}, 1, false);
    c->fill.color = 0xFF0000CCu;
    root.ChildAdd(c);

    RecordingDrawContext all;
    DrawFromRoot(all, root, nullptr, Normal, {}, nullptr);
    EXPECT_EQ(all.calls, (DnCalls{"fill FF0000AA", "fill FF0000BB", "fill FF0000CC"}));

    // The clip leaves out the curve path that does not reach it.
    RecordingDrawContext clipped;
    DrawFromRoot(clipped, root, nullptr, Normal, RectF{-5, -5, 20, 20}, nullptr);
    EXPECT_EQ(clipped.calls, (DnCalls{"fill FF0000AA", "fill FF0000CC"}));

    RecordingDrawContext leftOut;
    DrawFromRoot(leftOut, root, nullptr, Normal, {}, a.get());
    EXPECT_EQ(leftOut.calls, (DnCalls{"fill FF0000BB", "fill FF0000CC"}));

    // A multiplied group: once normally, then once per matrix, ghosted.
    auto multiply = std::make_shared<Multiply>();
    multiply->mode = 3;
    // The copies are drawn when the multiply handed to the draw has the counter of the one set on
    // the group; see the draws with 78 and with null below.
    multiply->counter = 77;
    group->SetMultiply(multiply);
    RecordingDrawContext copies;
    DrawFromRoot(copies, root, multiply, Normal, {}, nullptr);
    // Mode 3 gives three copies here: 2 normal fills, 3 times 2 ghosted ones with alpha 99, and c,
    // which is outside the group, makes 9.
    EXPECT_EQ(copies.calls, (DnCalls{"fill FF0000AA", "fill FF0000BB", "fill 990000AA", "fill 990000BB",
                                     "fill 990000AA", "fill 990000BB", "fill 990000AA", "fill 990000BB",
                                     "fill FF0000CC"}));
    // The second copy is the half turn: the square (0..10, 0..10) at (-10..0, -10..0).
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // Entries 0 and 1 are the normal a and b, 2 and 3 the first copy, so entry 4 is a in the
    // second copy.
    for (const CurveSection& piece : copies.paths[4].curves[0].pieces)
        for (const PointF& p : piece.first) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    // The tolerance leaves room for float rounding in the turned points.
    EXPECT_NEAR(minX, -10, 1e-4);
    EXPECT_NEAR(minY, -10, 1e-4);
    EXPECT_NEAR(maxX, 0, 1e-4);
    EXPECT_NEAR(maxY, 0, 1e-4);
    // A node left out inside the unit is left out of the unit's drawing, not of its
    // copies, which are drawn from clones.
    RecordingDrawContext innerLeftOut;
    DrawFromRoot(innerLeftOut, root, multiply, Normal, {}, b.get());
    // One normal fill of a, six from the three copies and one of c: 8, one less than the full
    // drawing.
    EXPECT_EQ(innerLeftOut.calls.size(), 8u);
    RecordingDrawContext noArgument;
    // The group still holds its multiply, but without one passed in only the three plain fills
    // appear.
    DrawFromRoot(noArgument, root, nullptr, Normal, {}, nullptr);
    EXPECT_EQ(noArgument.calls.size(), 3u);
    RecordingDrawContext otherCounter;
    auto other = std::make_shared<Multiply>();
    other->counter = 78;
    DrawFromRoot(otherCounter, root, other, Normal, {}, nullptr);
    EXPECT_EQ(otherCounter.calls.size(), 3u);
    RecordingDrawContext groupLeftOut;
    DrawFromRoot(groupLeftOut, root, multiply, Normal, {}, group.get());
    // Leaving out the group itself removes its copies too, unlike leaving out a node inside it.
    EXPECT_EQ(groupLeftOut.calls, (DnCalls{"fill FF0000CC"}));
}

TEST(DrawNodes, BezierPointPathsAreClippedAndTreesWithoutPathsTouchNothing)
{
    CRoot root;
    auto bezier = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    // Anchors with their handles on them: (0, 0), (10, 0), (0, 0).
    const std::vector<PointF> triples{{0, 0}, {0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 0}};
    // Points come in threes, with the anchor in the middle and a control point on either side.
    const std::vector<StatesBezierPoint> states{ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor,
                                                ControlPoint, ControlPoint, CornerAnchor, ControlPoint};
    // The count is that of points, 9, not of triples.
    bezier->AddCurveWithPointTriples(triples.data(), states.data(), triples.size());
    bezier->line.color = 0xFF0000EEu;
    root.ChildAdd(bezier);
    auto cardinal = std::shared_ptr<CCardinalPath>(MakeCardinalPath());
    const std::vector<int> corners{1, 1};
    // The temporary vector lives until the end of the full expression, so its pointer is valid
    // throughout the call.
    cardinal->AddCurve(std::vector<PointF>{{500, 500}, {510, 500}}.data(), corners.data(), 2);
    cardinal->line.color = 0xFF0000DDu;
    root.ChildAdd(cardinal);
    RecordingDrawContext near;
    // The Bezier path is flat, at y 0 from x 0 to 10. The clip starts at y -1 so that this line
    // without height lies inside it and not on its edge.
    DrawFromRoot(near, root, nullptr, Normal, RectF{0, -1, 5, 2}, nullptr);
    EXPECT_EQ(near.calls.size(), 3u); // Bezier fill and line, the cardinal path's line
    RecordingDrawContext far;
    DrawFromRoot(far, root, nullptr, Normal, RectF{200, 200, 5, 5}, nullptr);
    // Nothing here sets the width, so 5 is what a new cardinal path starts with.
    EXPECT_EQ(far.calls, (DnCalls{"line FF0000DD 5"})); // cardinal paths always overlap

    CRoot groupsOnly;
    auto g = std::make_shared<CGroup>();
    g->ChildAdd(std::make_shared<CGroup>());
    groupsOnly.ChildAdd(g);
    RecordingDrawContext untouched;
    DrawFromRoot(untouched, groupsOnly, nullptr, Normal, {}, nullptr);
    EXPECT_TRUE(untouched.calls.empty());
    // An empty call list alone would not show that the compositing mode was neither read nor set.
    EXPECT_EQ(untouched.touches, 0);
}

TEST(DrawNodes, PixelGoldens)
{
    // A filled square, a hairline, and a mirrored copy, drawn into a bitmap.
    auto render = [](const CRoot& root, const std::shared_ptr<const Multiply>& multiply) {
        PlatformBitmapRenderer r = MakePlatformBitmapRenderer();
        DrawRendererSettings s;
        // Without antialiasing a pixel is either covered or not, so '+' can come only from a
        // translucent colour and not from a soft edge.
        s.options.insert(DrawRendererSettings::Option::NoAntialiasing);
        // The offsets put the drawing's origin at column 6, row 1, which leaves columns 0 to 5 for
        // negative x.
        s.offsetX = 6;
        s.offsetY = 1;
        r.SaveState();
        std::string out;
        // If no context can be made the text stays empty and the comparison fails; the saved state
        // is still restored below.
        if (auto c = r.MakeContext({12, 6}, s)) {
            DrawFromRoot(*c, root, multiply, Normal, {}, nullptr);
            auto picture = r.ExtractBitmap(*c);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 12; ++x) {
                    const std::uint32_t w = picture->GetData()[y * 12 + x];
                    // '.' is an untouched pixel, '#' an opaque one and '+' anything in between.
                    out += w == 0 ? '.' : (w >> 24) == 0xFF ? '#' : '+';
                }
                out += '\n';
            }
        }
        r.RestoreState();
        return out;
    };
    CRoot root;
    auto square = DnCurvePath({{{1, 0}, {4, 0}, {4, 3}, {1, 3}, {1, 0}}}, 1, false);
    square->fill.color = 0xFF0000FFu;
    root.ChildAdd(square);
    auto hairline = DnCurvePath({{{-6, 4.5f}, {6, 4.5f}}}, 0, false);
    root.ChildAdd(hairline);
    // The square from x 1 to 4 and y 0 to 3 covers columns 7 to 9 and rows 1 to 3. The hairline at
    // y 4.5 lands at 5.5, in row 5, and runs from column 0 to 11.
    EXPECT_EQ(render(root, nullptr), "............\n"
                                     ".......###..\n"
                                     ".......###..\n"
                                     ".......###..\n"
                                     "............\n"
                                     "############\n");
    auto mirror = std::make_shared<Multiply>();
    // Mode 0 gives one copy mirrored about x 0: x -4 to -1, so columns 2 to 4. It is ghosted and
    // shows as '+'; the hairline has no multiply and stays as it was.
    mirror->mode = 0;
    mirror->counter = 5;
    square->SetMultiply(mirror);
    EXPECT_EQ(render(root, mirror), "............\n"
                                    "..+++..###..\n"
                                    "..+++..###..\n"
                                    "..+++..###..\n"
                                    "............\n"
                                    "############\n");
}
