// The Bezier curve tool driven by event scripts through a recording view and owner.
#include "VodApp/Tools/CurveToolVBC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

using namespace QorSoftware::VodApp;
using namespace QorSoftware::VodApp::Drawing;

namespace {

// A view whose device coordinates are the curve's coordinates times scale, and which keeps repaint
// requests and cursors in order. A marked entry without a rectangle asks for the whole view.
struct CtRecordingView : DivivirionPoint {
    float scale = 1.0f;
    std::vector<std::optional<RectF>> marked;
    std::vector<std::string> cursors;
    void setNeedsDisplayInDeviceRect(std::optional<RectF> rect) override { marked.push_back(rect); }
    RectF rectToDeviceCoordinates(RectF r) override { return RectF{r.left * scale, r.top * scale, r.width * scale, r.height * scale}; }
    void SafeSetCursorCP(const char* cursor) override { cursors.emplace_back(cursor); }
    float cpViewScale() override { return scale; }
};

struct CtRecordingOwner : ICurveToolDelegate {
    using ICurveToolDelegate::anchorTestForCurve;
    std::vector<std::vector<PointI>> handedPoints;
    std::vector<std::vector<int32_t>> handedTypes;
    bool canMakeLine = true;
    // Empty leaves the choice to the tool's own flag; a value of either kind overrides it.
    std::optional<bool> highlight;
    std::optional<PointF> anchorAt; // snap every position here
    std::string anchorCursor;

    // With anchorAt set, every position snaps to it. The anchor's flag follows anchorCursor, so an
    // empty name gives an anchor that moves the point but brings no cursor of its own.
    bool anchorTestForCurve(CurveToolVBC*, PointF, int, std::shared_ptr<ToolAnchor>& anchor) override
    {
        if (!anchorAt)
            return false;
        anchor = std::make_shared<ToolAnchor>(ToolAnchor{*anchorAt, !anchorCursor.empty(), anchorCursor});
        return true;
    }
    void usePoints(const PointI* points, const int32_t* types, int count) override
    {
        // Copied at once, since the tool empties its curve after handing it over.
        handedPoints.emplace_back(points, points + count);
        handedTypes.emplace_back(types, types + count);
    }
    bool shouldCloseCurve() override { return false; }
    std::optional<bool> showLastPointWithHighlight(const void*) const override { return highlight; }
    int getMinimumControlPoints() const override { return 2; }
    bool checkCanMakeLine() override { return canMakeLine; }
};

Event CtAt(float x, float y, bool shift = false, int clicks = 1)
{
    Event e;
    e.location = {x, y};
    e.leftButton = true;
    e.shiftKey = shift;
    e.clickCount = uint32_t(clicks);
    return e;
}

Event CtKeyEvent(uint16_t code)
{
    Event e;
    e.key.keyCode = code;
    return e;
}

// One tool with its own owner and view. Both are declared before the tool, so they exist when it
// takes their addresses and are destroyed after it.
struct CurveToolScript {
    CtRecordingOwner owner;
    CtRecordingView view;
    CurveToolVBC tool{&owner};
    CurveToolScript() { tool.setDivivirionPoint(&view); }

    void Click(float x, float y, bool shift = false)
    {
        tool.mouseDown(CtAt(x, y, shift));
        tool.mouseUp(CtAt(x, y, shift));
    }
    void Drag(float x0, float y0, float x1, float y1, bool shift = false)
    {
        tool.mouseDown(CtAt(x0, y0, shift));
        tool.mouseDragged(CtAt(x1, y1, shift));
        tool.mouseUp(CtAt(x1, y1, shift));
    }
    const QorSoftware::Maths::PointTriple& Triple(size_t i) const { return tool.Points().triples.at(i); }
};

} // namespace

// Each node goes out as three points, handle, node, handle, with the types 2, 3, 2 for a corner.
// Coordinates are rounded to whole numbers, so (100.4, 10.5) becomes (100, 11). Handing over also
// clears the curve and repaints the whole view.
TEST(CurveTool, ClicksAndReturnHandOverTheNodesWithTheirHandles)
{
    CurveToolScript s;
    s.Click(10, 10);
    s.Click(100.4f, 10.5f);
    EXPECT_EQ(s.tool.pointCount(), 6);
    EXPECT_TRUE(s.tool.keyDown(CtKeyEvent(36)));
    ASSERT_EQ(s.owner.handedPoints.size(), 1u);
    EXPECT_EQ(s.owner.handedPoints[0],
              (std::vector<PointI>{{10, 10}, {10, 10}, {10, 10}, {100, 11}, {100, 11}, {100, 11}}));
    EXPECT_EQ(s.owner.handedTypes[0], (std::vector<int32_t>{2, 3, 2, 2, 3, 2}));
    EXPECT_EQ(s.tool.pointCount(), 0);
    EXPECT_EQ(s.view.marked.back(), std::nullopt); // the whole view

    CurveToolScript one;
    one.Click(10, 10);
    // One node is below the owner's minimum of 2: the key is still taken and the curve cleared,
    // but nothing is handed over.
    EXPECT_TRUE(one.tool.keyDown(CtKeyEvent(76)));
    EXPECT_TRUE(one.owner.handedPoints.empty());
    EXPECT_EQ(one.tool.pointCount(), 0);
}

TEST(CurveTool, DoubleAndRightClicksFinishWithoutAddingANode)
{
    for (bool right : {false, true}) {
        CurveToolScript s;
        s.Click(0, 0);
        s.Click(100, 0);
        // Either a double click or a single right click. Its position must not turn up as a third
        // node, so six points are handed over.
        Event finish = CtAt(200, 0, false, right ? 1 : 2);
        finish.rightButton = right;
        s.tool.mouseDown(finish);
        ASSERT_EQ(s.owner.handedPoints.size(), 1u) << right;
        EXPECT_EQ(s.owner.handedPoints[0].size(), 6u);
        EXPECT_FALSE(s.tool.IsDragging());
        EXPECT_EQ(s.tool.pointCount(), 0);
    }
}

TEST(CurveTool, DraggingANewNodePullsOutItsHandles)
{
    struct Case {
        bool shift;
        int type;
        PointF before;
    };
    // Type 4 is a smooth node, whose handles mirror each other: pulling one to (20, 5) puts the
    // other at (-20, -5). Shift gives type 3, a corner, and leaves the other handle on the node.
    for (const Case& c : {Case{false, 4, {-20, -5}}, Case{true, 3, {0, 0}}}) {
        CurveToolScript s;
        s.Drag(0, 0, 20, 5, c.shift);
        const auto& t = s.Triple(0);
        EXPECT_EQ(int(t.type), c.type);
        EXPECT_EQ(t.point, (PointF{0, 0}));
        EXPECT_EQ(t.after, (PointF{20, 5}));
        EXPECT_EQ(t.before, c.before);
        // Flat indexes count three per node: 0 is the handle before, 1 the node, 2 the handle
        // after.
        EXPECT_EQ(s.tool.cornerAtIndex(1), c.type);
        EXPECT_EQ(s.tool.typeAtIndex(0), 2);
        EXPECT_EQ(s.tool.pointAtIndex(2), (PointF{20, 5}));
    }
}

TEST(CurveTool, APointWithinSevenViewPixelsIsGrabbed)
{
    struct Case {
        float scale;
        float x;
        bool grabbed;
    };
    // The reach is 7 / scale in curve units. At scale 2 that is 3.5, so the handle at x = 20 is
    // caught from 23.5 but not from 23.6, where the press adds a second node; at scale 1 the limit
    // is 27.
    for (const Case& c : {Case{2, 23.5f, true}, Case{2, 23.6f, false}, Case{1, 27, true}, Case{1, 27.1f, false}}) {
        CurveToolScript s;
        s.view.scale = c.scale;
        s.Drag(0, 0, 20, 0);
        s.tool.mouseDown(CtAt(c.x, 0));
        EXPECT_EQ(s.tool.moveHandleIndex().found, c.grabbed) << c.scale << " " << c.x;
        EXPECT_EQ(s.tool.Points().triples.size(), c.grabbed ? 1u : 2u);
        if (c.grabbed) {
            EXPECT_EQ(s.tool.moveHandleIndex().index, 2);
            EXPECT_EQ(s.Triple(0).after, (PointF{c.x, 0})); // the handle jumps to the pointer
            EXPECT_EQ(s.Triple(0).before, (PointF{-c.x, 0}));
            EXPECT_FALSE(s.tool.IsDragging());
        }
    }
    // Node and handles in one place: the highest index wins.
    CurveToolScript s;
    s.Click(0, 0);
    EXPECT_EQ(s.tool.hitTestForMoveHandle(CtAt(1, 1)), (MoveHandle{true, 2}));
}

// Shift is read anew on each drag, so pulling a handle can turn its node from corner to smooth and
// back. Back at a corner, the other handle stays where the smooth drag left it, at (-30, -10).
TEST(CurveTool, ACornersHandleDraggedWithoutShiftTurnsSmooth)
{
    CurveToolScript s;
    s.Drag(0, 0, 20, 0, true);
    ASSERT_EQ(int(s.Triple(0).type), 3);
    s.tool.mouseDown(CtAt(20, 0));
    s.tool.mouseDragged(CtAt(30, 10));
    EXPECT_EQ(int(s.Triple(0).type), 4);
    EXPECT_EQ(s.Triple(0).after, (PointF{30, 10}));
    EXPECT_EQ(s.Triple(0).before, (PointF{-30, -10}));
    s.tool.mouseUp(CtAt(30, 10));
    EXPECT_FALSE(s.tool.moveHandleIndex().found);

    // With Shift only the handle moves; a node carries its handles.
    s.tool.mouseDown(CtAt(30, 10, true));
    s.tool.mouseDragged(CtAt(40, 0, true));
    EXPECT_EQ(int(s.Triple(0).type), 3);
    EXPECT_EQ(s.Triple(0).before, (PointF{-30, -10}));
    s.tool.mouseUp(CtAt(40, 0));
    // The handles are now at (40, 0) and (-30, -10), out of reach from here, so this press takes
    // the node itself. The move by (5, 5) is added to both handles.
    s.tool.mouseDown(CtAt(0, 0));
    s.tool.mouseDragged(CtAt(5, 5));
    EXPECT_EQ(s.Triple(0).point, (PointF{5, 5}));
    EXPECT_EQ(s.Triple(0).after, (PointF{45, 5}));
    EXPECT_EQ(s.Triple(0).before, (PointF{-25, -5}));
}

TEST(CurveTool, KeysDeleteFinishAndAreSwallowedWhileDrawing)
{
    CurveToolScript s;
    EXPECT_FALSE(s.tool.keyDown(CtKeyEvent(51)));
    EXPECT_FALSE(s.tool.keyDown(CtKeyEvent(999)));
    s.Click(0, 0);
    s.Click(50, 0);
    const size_t marks = s.view.marked.size();
    // Removes the last node with all three of its points and asks for one repaint, of the whole
    // view.
    EXPECT_TRUE(s.tool.keyDown(CtKeyEvent(117)));
    EXPECT_EQ(s.tool.pointCount(), 3);
    EXPECT_EQ(s.view.marked.size(), marks + 1);
    EXPECT_EQ(s.view.marked.back(), std::nullopt);
    // While a curve is open, unknown keys are taken as well but change nothing; an empty tool
    // returns false for them.
    for (uint16_t unknown : {0, 1, 999, 65535})
        EXPECT_TRUE(s.tool.keyDown(CtKeyEvent(unknown))) << unknown;
    EXPECT_EQ(s.tool.pointCount(), 3);
    EXPECT_TRUE(s.tool.keyDown(CtKeyEvent(51)));
    EXPECT_FALSE(s.tool.keyDown(CtKeyEvent(51)));
}

// bumpCursorWithEvent answers 2 where a click would add a node, 0 where it would move a point, and
// 1 where the anchor brings its own cursor.
TEST(CurveTool, CursorsFollowWhatAClickWouldDo)
{
    CurveToolScript s;
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(0, 0), false), 2);
    s.tool.mouseDown(CtAt(0, 0));
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(0, 0), false), 2); // placing
    s.tool.mouseUp(CtAt(0, 0));
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(3, 0), false), 0);
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(30, 0), true), 2); // audition sets nothing
    EXPECT_TRUE(s.tool.onSetCursor(CtAt(30, 0)));
    EXPECT_EQ(s.view.cursors, (std::vector<std::string>{"bezierAdd", "bezierAdd", "movePoint", "bezierAdd"}));

    s.owner.anchorAt = PointF{100, 100};
    s.owner.anchorCursor = "snapHere";
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(30, 0), false), 1);
    // Node and handles all lie at (0, 0), so the press takes index 2, the handle after, and that
    // is the point that lands on the anchor.
    s.tool.mouseDown(CtAt(0, 0)); // grab: the point snaps to the anchor
    EXPECT_EQ(s.Triple(0).after, (PointF{100, 100}));
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(0, 0), false), 1);
    s.owner.anchorCursor.clear();
    EXPECT_EQ(s.tool.bumpCursorWithEvent(CtAt(0, 0), false), 0);
    EXPECT_EQ(s.view.cursors.back(), "movePoint");

    EXPECT_EQ(CurveToolVBC::getExpectedCursors().names, (std::vector<std::string>{"bezierAdd", "movePoint"}));
    EXPECT_STREQ(defaultC(), "defaultC");
    EXPECT_STREQ(cornerHandle(), "cornerHandle");
    EXPECT_STREQ(curveHandle(), "curveHandle");
}

TEST(CurveTool, RefusalsAndBadInput)
{
    try {
        CurveToolVBC tool(nullptr);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "nullptr used in not_null");
    }
    CurveToolScript refused;
    refused.owner.canMakeLine = false;
    refused.Drag(0, 0, 10, 0);
    EXPECT_EQ(refused.tool.pointCount(), 0);

    CurveToolScript s;
    s.Click(0, 0);
    // Indexes just outside 0 to 2 give (0, 0) for a point and -1 for a type.
    EXPECT_EQ(s.tool.pointAtIndex(-1), (PointF{0, 0}));
    EXPECT_EQ(s.tool.pointAtIndex(3), (PointF{0, 0}));
    EXPECT_EQ(s.tool.cornerAtIndex(3), -1);
    EXPECT_EQ(s.tool.cornerAtIndex(-1), -1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // None of these scales gives a usable reach or rectangle. 1e30 is finite and positive, yet has
    // to be handled like the others.
    for (float scale : {0.0f, -1.0f, nan, 1e30f}) {
        CurveToolScript bad;
        // Placed at scale 1, so the press at the same spot below would grab this node if the scale
        // were usable. Instead a second node is added, and not even the whole view is marked.
        bad.Click(0, 0);
        bad.view.scale = scale;
        bad.view.marked.clear();
        bad.tool.mouseDown(CtAt(0, 0)); // no grab: a second node
        EXPECT_FALSE(bad.tool.moveHandleIndex().found);
        bad.tool.mouseDragged(CtAt(5, 0));
        bad.tool.invalidateCurve(ICurveToolBase::LastTriple);
        EXPECT_TRUE(bad.view.marked.empty()) << scale;
        EXPECT_EQ(bad.tool.pointCount(), 6);
    }
}

TEST(CurveTool, ADragRepaintsTheOldAndNewShapesGrownByFivePixels)
{
    CurveToolScript s;
    s.view.scale = 2;
    s.view.marked.clear();
    s.tool.mouseDown(CtAt(10, 20));
    // Before the node: the whole view; after: its three marks and two empty handle spans.
    ASSERT_GE(s.view.marked.size(), 2u);
    EXPECT_EQ(s.view.marked[0], std::nullopt);
    // At scale 2 the mark of 2 x 2 units about (10, 20) starts at (18, 38) and is 4 wide; growing
    // it by 5 on each side gives {13, 33, 14, 14}.
    const RectF square{(10 - 1) * 2 - 5, (20 - 1) * 2 - 5, 4 + 10, 4 + 10};
    // A handle on its node makes a line of no length, which still gets 5 pixels around it: {15,
    // 35, 10, 10}.
    const RectF span{10 * 2 - 5, 20 * 2 - 5, 10, 10};
    int squares = 0, spans = 0;
    for (size_t i = 1; i < s.view.marked.size(); ++i) {
        ASSERT_TRUE(s.view.marked[i].has_value());
        squares += *s.view.marked[i] == square;
        spans += *s.view.marked[i] == span;
    }
    EXPECT_EQ(squares, 3);
    EXPECT_GE(spans, 2); // the curve of one node is a point there too
    s.tool.mouseUp(CtAt(10, 20));

    s.view.marked.clear();
    s.tool.invalidateCurve(ICurveToolBase::LastTriple);
    EXPECT_EQ(s.view.marked.size(), 3u);
}

TEST(CurveTool, LongCurvesAreDraggedAndHandedOver)
{
    CurveToolScript s;
    s.tool.setDivivirionPoint(nullptr); // no view: nothing to repaint while building
    // Nodes lie 20 apart, more than the reach of 7, so each click adds a node rather than grabbing
    // the one before.
    for (int i = 0; i < 5000; ++i)
        s.Click(float(20 * i), float(i % 7));
    s.tool.setDivivirionPoint(&s.view);
    s.tool.mouseDown(CtAt(20 * 2500, 2500 % 7));
    EXPECT_TRUE(s.tool.moveHandleIndex().found);
    EXPECT_EQ(s.tool.moveHandleIndex().index, 3 * 2500 + 2);
    s.tool.mouseDragged(CtAt(20 * 2500 + 3, 40));
    // The release position is not applied: the handle stays where the last drag put it.
    s.tool.mouseUp(CtAt(0, 0));
    EXPECT_EQ(s.Triple(2500).after, (PointF{20 * 2500 + 3, 40})); // handle and node in one place: the handle
    EXPECT_TRUE(s.tool.keyDown(CtKeyEvent(36)));
    ASSERT_EQ(s.owner.handedPoints.size(), 1u);
    EXPECT_EQ(s.owner.handedPoints[0].size(), 15000u);
}

namespace {

// Colours by their components; every context call as one line.
struct CtLogColour : IColor {
    std::string text;
    explicit CtLogColour(std::string t) : text(std::move(t)) {}
    std::unique_ptr<IColor> Clone() const override { return std::make_unique<CtLogColour>(text); }
    // The new alpha is dropped and the clone keeps its text, so the log can't show a change of
    // alpha made this way.
    std::unique_ptr<IColor> CloneWithAlpha(uint8_t) const override { return Clone(); }
    std::string DumpColor() const override { return text; }
};

struct CtLogFactory : IDrawingFactory {
    std::unique_ptr<IColor> MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override
    {
        return std::make_unique<CtLogColour>(std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
                                           "," + std::to_string(a));
    }
    std::unique_ptr<IGraphicsContext> MakeGraphicsContext(void*) override { return nullptr; }
    const IImageNames& ImageNames() const override { throw std::logic_error("no pictures"); }
    ImagePtr MakeImage(const std::vector<uint8_t>&, int, int) override { return nullptr; }
    ImagePtr MakeImage(std::string_view) override { return nullptr; }
};

// Paths, rectangles and transforms are not written out, so the log shows the order and style of
// the calls but not their geometry.
struct CtLogContext : IGraphicsContext {
    std::vector<std::string> log;
    explicit CtLogContext(IDrawingFactory& f) : IGraphicsContext(f) {}
    void SaveGraphicsState() override { log.push_back("save"); }
    void RestoreGraphicsState() override { log.push_back("restore"); }
    void SetLineQuality(LineQuality) override {}
    void* GetUnderlyingPtr() override { return nullptr; }
    void ConcatTransform(const QorSoftware::Maths::AffineTransform&) override {}
    void FillRects(const RectF*, size_t, const ColorPtr&) override { log.push_back("rects"); }
    void StrokePath(const BezierPathPtr&, float width, const ColorPtr& c, SStrokeStyle style) override
    {
        std::ostringstream o;
        o << "stroke " << width << " " << c->DumpColor() << " " << style.dashKind << "/" << style.scale;
        log.push_back(o.str());
    }
    void FillPath(const BezierPathPtr&, const ColorPtr& c) override { log.push_back("fill " + c->DumpColor()); }
    void DrawImage(const ImagePtr&, RectF, float) override {}
    void Flush() override {}
};

std::vector<std::string> CtFills(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.rfind("fill ", 0) == 0)
            out.push_back(line.substr(5));
    return out;
}

} // namespace

TEST(CurveToolDrawing, MarksLinesAndTheLastNodesHighlight)
{
    struct Case {
        const char* name;
        int nodes;
        std::optional<bool> ownerSays;
        bool toolFlag;
        std::vector<std::string> fills;
    };
    const std::string white = "255,255,255,255", yellow = "255,255,0,153";
    // Fills come in node order, white for a node and yellow at alpha 153 for a highlighted last
    // one. A value from the owner beats the tool's flag in both directions, as the last two cases
    // show.
    const std::vector<Case> cases = {
        {"a single fresh node", 1, {}, true, {yellow}},
        {"middle nodes are never filled", 3, {}, true, {white, white, yellow}},
        {"the tool's flag off", 2, {}, false, {white, white}},
        {"the owner's no", 2, false, true, {white, white}},
        {"the owner's yes", 2, true, false, {white, yellow}},
    };
    for (const Case& c : cases) {
        CurveToolScript s;
        for (int i = 0; i < c.nodes; ++i)
            s.Click(float(100 * i), 0);
        s.owner.highlight = c.ownerSays;
        s.tool.setShowLastPointWithHighlight(c.toolFlag);
        CtLogFactory factory;
        CtLogContext gc(factory);
        s.tool.drawRect(gc, RectF{}, 40);
        ASSERT_FALSE(gc.log.empty()) << c.name;
        EXPECT_EQ(gc.log.front(), "save");
        EXPECT_EQ(gc.log.back(), "restore");
        EXPECT_EQ(CtFills(gc.log), c.fills) << c.name; // handles on their nodes draw no mark
    }
}

TEST(CurveToolDrawing, TheCurveAndHandleLinesInViewPixels)
{
    CurveToolScript s;
    s.view.scale = 2;
    s.Drag(0, 0, 20, 0);
    s.Click(100, 0);
    CtLogFactory factory;
    CtLogContext gc(factory);
    // At 39 nothing is drawn, not even a save and restore; 40 is enough to draw.
    s.tool.drawRect(gc, RectF{}, 39);
    EXPECT_TRUE(gc.log.empty());
    s.tool.drawRect(gc, RectF{}, 40);
    ASSERT_GE(gc.log.size(), 3u);
    // Entry 0 is the save. The curve and the handle line are each stroked twice, first wide and
    // white, then narrower in their own colour, so a light edge stays visible. The test sets no
    // curve colour, which gives 0,0,0,0 here.
    EXPECT_EQ(gc.log[1], "stroke 0.9 255,255,255,255 0/1"); // the edge, then the curve's own colour
    EXPECT_EQ(gc.log[2], "stroke 0.5 0,0,0,0 0/1");
    EXPECT_EQ(gc.log[3], "stroke 1 255,255,255,255 2/2");
    EXPECT_EQ(gc.log[4], "stroke 0.5 0,0,0,255 2/1");
    // Two handles off their node: their round marks are filled dark.
    const std::vector<std::string> fills = CtFills(gc.log);
    // The dragged node has two handles away from it and the clicked node none, hence two marks.
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "0,0,0,255"), 2);

    CurveToolScript empty;
    CtLogContext nothing(factory);
    empty.tool.drawCurve(nothing);
    EXPECT_TRUE(nothing.log.empty());
}

TEST(CurveToolDrawing, RepaintBoundsAreThoseOfTheRepaintPaths)
{
    uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic, which wraps at 2^32, give the same 300 curves on each
    // run, so a reported trial can be repeated.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    // Lives across the trials, so each one starts with the bounds of a different curve, and stale
    // ones must not be returned.
    CurveToolVBC::SegmentBoundsCache cache;
    for (int trial = 0; trial < 300; ++trial) {
        const size_t nodes = 1 + next() % 12;
        // Three ranges in turn: about ±2^29, ±500 and ±2^20. The first goes past 2^24, above which
        // a float no longer holds every integer, so both computations have to round alike.
        const int32_t reach = trial % 3 == 0 ? (1 << 30) : trial % 3 == 1 ? 1000 : (1 << 21) + 7;
        std::vector<PointI> points;
        std::vector<int32_t> types;
        for (size_t n = 0; n < nodes; ++n) {
            const PointI node{int32_t(next() % uint32_t(reach)) - reach / 2, int32_t(next() % uint32_t(reach)) - reach / 2};
            for (int k = 0; k < 3; ++k) {
                const bool onNode = next() % 3 == 0;
                // k == 1 is the node itself. A handle falls on it about once in three, which gives
                // lines of no length; otherwise it is at most 100 away in x and 49 in y.
                points.push_back(k == 1 || onNode ? node : PointI{node.x + int32_t(next() % 200) - 100, node.y - int32_t(next() % 50)});
                types.push_back(k == 1 ? int32_t(3 + next() % 3) : 2);
            }
        }
        const auto paths = CurveToolVBC::RepaintPaths(points, types);
        const auto bounds = CurveToolVBC::RepaintBounds(points, types);
        ASSERT_EQ(paths.size(), bounds.size()) << trial;
        // Compared for equality without a tolerance: a bound that is merely close fails.
        for (size_t i = 0; i < paths.size(); ++i)
            ASSERT_EQ(paths[i]->bounds(RectF{}), bounds[i]) << trial << " shape " << i;
        // Segment by segment, with a cache that the trial before left and one point moved.
        EXPECT_EQ(CurveToolVBC::RepaintBounds(points, types, &cache), bounds) << trial;
        // Moving one point leaves much of a longer curve as it was, so a cache that kept the
        // bounds of a changed segment shows up in the comparison below.
        points[next() % points.size()].x += 3;
        const auto moved = CurveToolVBC::RepaintPaths(points, types);
        const auto movedBounds = CurveToolVBC::RepaintBounds(points, types, &cache);
        ASSERT_EQ(moved.size(), movedBounds.size());
        for (size_t i = 0; i < moved.size(); ++i)
            ASSERT_EQ(moved[i]->bounds(RectF{}), movedBounds[i]) << trial << " moved shape " << i;
    }
    EXPECT_TRUE(CurveToolVBC::RepaintBounds({}, {}).empty());
}
