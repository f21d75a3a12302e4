/*
 * Checks the drawing of selection trackers, curve shapes, handles, command markers and design
 * pictures on a canvas of 200 by 200 pixels. A canvas either records its operations, which Golden
 * turns into text or the tests read one by one, or paints into its pixel buffer, which has to be
 * flushed before it is read. CurveSpy takes a third way and catches the shapes on their way to the
 * drawing. Sizes given in screen units are divided by the zoom, and several tests trace that
 * division.
 */
#include "EmbroideryEditing/Window/DrawContext.h"

#include "Graphics/ColourMap32bit.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Platform/Graphics/Image.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace QorSoftware::EmbroideryEditing {
namespace {

using CommonTypes::PointF;
using CommonTypes::RectF;
using CommonTypes::RectI;
using Maths::AffineTransform;
using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::DrawOperation;
using QorPlatform::Graphics::GraphicsContext;
using dcRGBA = IDrawContext::dcRGBA;

constexpr int32_t kSide = 200;

// A picture of kSide pixels square whose user space is design units, y down.
struct Canvas {
    // Declared ahead of the context, which paints straight into this buffer: the buffer is then
    // destroyed last. It must not be resized, as that could move the pixels away from under the
    // context.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide * kSide), 0);
    std::shared_ptr<GraphicsContext> context;
    // Recording is the default. Tests that look at pixels pass false and call Flush before they
    // read.
    explicit Canvas(bool recording = true)
    {
        context = GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 1.0);
        // Turns y over as 200 - y, so y = 0 is the top edge and y = 50 lies at 150 in the
        // context's upward direction. Row 0 of the buffer is then the top row of design units as
        // well.
        context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(kSide)});
        context->SetRecording(recording);
    }
    const std::vector<DrawOperation>& Ops() const { return context->Recording(); }
};

// One line per operation: kind, device bounds, colour, width and dash.
std::string Golden(const std::vector<DrawOperation>& ops)
{
    std::string out;
    char line[256];
    for (const DrawOperation& op : ops) {
        // Two decimals keep the text steady against small rounding differences. snprintf cuts a
        // line that is too long for the buffer and does not write past it.
        std::snprintf(line, sizeof line, "%s %.2f %.2f %.2f %.2f rgba(%.2f %.2f %.2f %.2f) w%.2f",
                      QorPlatform::Graphics::DrawOperationName(op.kind).c_str(), op.deviceBounds.x, op.deviceBounds.y,
                      op.deviceBounds.width, op.deviceBounds.height, op.colour.red, op.colour.green, op.colour.blue,
                      op.colour.alpha, op.lineWidth);
        out += line;
        for (double d : op.lineDash) {
            std::snprintf(line, sizeof line, " d%.2f", d);
            out += line;
        }
        // The phase means something just for dashed lines, so plain ones end after the width. A
        // dashed one ends like "d2.50 d2.50 p2.50".
        if (!op.lineDash.empty()) {
            std::snprintf(line, sizeof line, " p%.2f", op.lineDashPhase);
            out += line;
        }
        out += '\n';
    }
    return out;
}

// Keeps the curve shapes asked for and draws nothing.
class CurveSpy : public CDrawContext {
public:
    using CDrawContext::CDrawContext;
    struct Call {
        std::vector<PointF> points;
        std::vector<int32_t> kinds;
        float width;
        bool closed, threePoint, filled;
    };
    std::vector<Call> calls;
    int crosses = 0;
    // Colours are not kept, apart from whether a fill was given at all. The triangle functions end
    // up here, so their corners can be compared without reading any drawing.
    void DrawCurveShape(const std::vector<PointF>& points, const std::vector<int32_t>& kinds, size_t, dcRGBA,
                        float width, optional<dcRGBA> fill, bool closed, bool threePoint, optional<dcRGBA>) override
    {
        calls.push_back({points, kinds, width, closed, threePoint, fill.has_value()});
    }
    // Trackers draw their rotation centre through this call, so the count tells whether the centre
    // was drawn.
    void DrawCircleAndCrossCenteredOnPoint(PointF, float, dcRGBA, dcRGBA, float, optional<dcRGBA>) override
    {
        ++crosses;
    }
};

// The size is asserted so that the loop cannot read past the shorter list. ASSERT_EQ leaves just
// this helper, and the calling test goes on.
void ExpectPoints(const std::vector<PointF>& actual, const std::vector<PointF>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << i;
    }
}

TEST(CDrawContext, TrianglesPassTheirCornersToTheCurveShape)
{
    Canvas canvas;
    CurveSpy spy(canvas.context, 2.0f);
    spy.DrawTriangleCenteredOnPointTop({0, 0}, AffineTransform{}, 2.0f, {}, {}, 5.0f, {});
    // m4 and m5 are the shift in x and y, so the point (10, 10) lands at (110, 60).
    AffineTransform moved;
    moved.m4 = 100;
    moved.m5 = 50;
    spy.DrawTriangleCenteredOnPointLeft({10, 10}, moved, 1.0f, {}, {}, 4.0f, {});
    ASSERT_EQ(spy.calls.size(), 2u);
    // Size 5 at zoom 2 gives half a base of 2.5 and a height of 1.5 times that, 3.75. The line
    // width of 1 likewise becomes 0.5. The first corner is repeated at the end.
    ExpectPoints(spy.calls[0].points, {{-2.5f, 0}, {0, -3.75f}, {2.5f, 0}, {-2.5f, 0}});
    EXPECT_FLOAT_EQ(spy.calls[0].width, 0.5f);
    EXPECT_EQ(spy.calls[0].kinds, (std::vector<int32_t>(4, 1)));
    EXPECT_TRUE(spy.calls[0].closed && spy.calls[0].filled && !spy.calls[0].threePoint);
    // Size 4 at zoom 1: the base runs 4 units to either side of y = 60, and the tip is 6 units to
    // the left, at x = 104.
    ExpectPoints(spy.calls[1].points, {{110, 64}, {104, 60}, {110, 56}, {110, 64}});
}

TEST(CDrawContext, IntegerRectangleTrackerDrawsAsItsFloatRectangle)
{
    Canvas a, b;
    bool fromInts = true;
    // The integer rectangle is given by its edges and the float one by its width and height, so
    // right 110 and bottom 70 match a width of 100 and a height of 50. Both flags start true, so
    // finding them false shows that they were written.
    CDrawContext(a.context, 1.0f).DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectI{10, 20, 110, 70},
                                                   PointF{60, 45}, 1.0f, true, true, 0, fromInts);
    bool small = true;
    CDrawContext(b.context, 1.0f).DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectF{10, 20, 100, 50},
                                                   PointF{60, 45}, 1.0f, true, true, 0, small);
    EXPECT_FALSE(small);
    EXPECT_FALSE(fromInts);
    EXPECT_EQ(Golden(a.Ops()), Golden(b.Ops()));
}

TEST(CDrawContext, SmallTrackerLeavesOutTheExtraHandles)
{
    struct Case {
        float width;
        bool small;
        int crosses;
        size_t triangles;
    };
    // The limit lies between 29 and 30 units at zoom 1. The height of 40 stays the same, so the
    // width alone decides.
    for (const Case& c : {Case{29, true, 0, 0}, Case{30, false, 1, 2}}) {
        Canvas canvas;
        CurveSpy spy(canvas.context, 1.0f);
        // Starts as the opposite of the expected answer, so a call that left the flag alone would
        // fail.
        bool small = !c.small;
        spy.DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectF{10, 10, c.width, 40}, PointF{20, 20}, 1.0f,
                             true, true, 0, small);
        EXPECT_EQ(small, c.small) << c.width;
        EXPECT_EQ(spy.crosses, c.crosses) << c.width;
        EXPECT_EQ(spy.calls.size(), c.triangles) << c.width;
    }
    // A kind without triangles draws the cross but no triangles.
    Canvas canvas;
    CurveSpy spy(canvas.context, 1.0f);
    bool small = true;
    spy.DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectF{10, 10, 60, 60}, PointF{40, 40}, 1.0f, true,
                         true, 6, small);
    EXPECT_EQ(spy.crosses, 1);
    EXPECT_TRUE(spy.calls.empty());
}

TEST(CDrawContext, PaletteGivesEachKindItsColoursAndDimsThemWhenInactive)
{
    auto rgb = [](int r, int g, int b) { return dcRGBA{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; };
    const dcRGBA black = rgb(0, 0, 0), white = rgb(255, 255, 255), green = rgb(60, 148, 1),
                 orange = rgb(255, 144, 0), yellow = rgb(255, 255, 0);
    struct Case {
        int32_t kind;
        dcRGBA line, fill;
        optional<dcRGBA> under;
        bool dashed, triangles;
    };
    const Case cases[] = {
        {0, black, white, {}, false, true},
        {1, black, rgb(107, 143, 237), {}, false, true},
        {2, black, green, white, false, true},
        {3, black, rgb(194, 237, 166), {}, false, true},
        {4, black, green, white, false, true},
        {5, black, green, white, false, true},
        {6, black, orange, white, false, false},
        {7, black, orange, white, true, false},
        {8, black, rgb(233, 79, 216), {}, false, true},
        {9, black, yellow, white, false, false},
        {10, rgb(0, 255, 255), black, black, false, false},
        {11, rgb(255, 0, 0), black, black, false, false},
        {12, black, white, {}, false, true},
        {13, black, yellow, {}, false, true},
        // A kind without an entry: black on black, nothing under, triangles shown.
        {14, black, black, {}, false, true},
        {-1, black, black, {}, false, true},
    };
    Canvas canvas;
    CDrawContext dc(canvas.context, 1.0f);
    for (const Case& c : cases) {
        for (bool active : {true, false}) {
            // Dimming replaces the alpha and leaves red, green and blue as they are.
            auto dimmed = [&](dcRGBA colour) {
                if (!active)
                    colour.alpha = kInactiveAlpha;
                return colour;
            };
            EXPECT_EQ(dc.getLineColor(c.kind, active), dimmed(c.line)) << c.kind << active;
            EXPECT_EQ(dc.getFillColor(c.kind, active), dimmed(c.fill)) << c.kind << active;
            const optional<dcRGBA> under = dc.getUnderneathColor(c.kind, active);
            // Asserted before the value is read, and it must hold for the inactive state too:
            // dimming may not add or drop the colour underneath.
            ASSERT_EQ(under.has_value(), c.under.has_value()) << c.kind;
            if (under) {
                EXPECT_EQ(*under, dimmed(*c.under)) << c.kind << active;
            }
        }
        const TrackerParams* params = TrackerParamsOf(c.kind);
        // Kinds 0 to 13 have parameters and the others give null. The loop goes on to the next
        // case here, because the checks below read through the pointer.
        if (c.kind < 0 || c.kind > 13) {
            EXPECT_EQ(params, nullptr);
            continue;
        }
        ASSERT_NE(params, nullptr) << c.kind;
        EXPECT_FLOAT_EQ(params->handleSize, 5.0f) << c.kind;
        // The table holds the dash in screen units, 5 on and 5 off. Dividing by the zoom is left
        // to the drawing.
        const std::vector<double> dash = c.dashed ? std::vector<double>{5.0, 5.0} : std::vector<double>{};
        EXPECT_EQ(params->dash, dash) << c.kind;
        EXPECT_EQ(params->triangles, c.triangles) << c.kind;
    }
}

// Kind 7, the group outline: black dashes of 5 screen units with white in the gaps, at
// any zoom.
TEST(CDrawContext, GroupOutlineIsDashedBlackWithWhiteGapsAtEveryZoom)
{
    for (float zoom : {1.0f, 4.0f}) {
        Canvas canvas;
        bool small = true;
        CDrawContext(canvas.context, zoom)
            .DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectF{10, 10, 40, 30}, PointF{30, 25}, zoom,
                              false, true, 7, small);
        ASSERT_GE(canvas.Ops().size(), 2u);
        // The underneath colour is drawn first and the line over it. Adding the three channels
        // gives 3 for white and 0 for black.
        const DrawOperation& under = canvas.Ops()[0];
        const DrawOperation& line = canvas.Ops()[1];
        EXPECT_EQ(under.colour.red + under.colour.green + under.colour.blue, 3.0) << zoom;
        EXPECT_EQ(line.colour.red + line.colour.green + line.colour.blue, 0.0) << zoom;
        // At zoom 4 the dash is 1.25 on and 1.25 off. The white starts 1.25 further into the same
        // pattern, so it paints just where the black pauses.
        const std::vector<double> dash{5.0 / zoom, 5.0 / zoom};
        EXPECT_EQ(line.lineDash, dash) << zoom;
        EXPECT_EQ(under.lineDash, dash) << zoom;
        EXPECT_DOUBLE_EQ(line.lineDashPhase, 0.0) << zoom;
        EXPECT_DOUBLE_EQ(under.lineDashPhase, 5.0 / zoom) << zoom; // white where the black leaves off
    }
}

// Goldens of the recording: a plain tracker, a dashed one (kind 7: the dash in screen
// units over zoom 2, the underneath colour's dash shifted by its first length) and a
// design's tracker with triangles (kind 2: green handles, white underneath).
TEST(CDrawContext, TrackerGoldensTellDashedFramesFromPlainOnes)
{
    Canvas plain, dashed;
    bool small = true;
    CDrawContext(plain.context, 1.0f)
        .DrawRectangleTrackerLine(RectF{10, 10, 50, 40}, AffineTransform{}, 1.0f, {0, 0, 1, 1}, 1.0f, {}, {});
    CDrawContext(dashed.context, 2.0f)
        .DrawRectangleTrackerLine(RectF{10, 10, 50, 40}, AffineTransform{}, 2.0f, {0, 0, 1, 1}, 1.0f, 7,
                                  dcRGBA{1, 1, 1, 1});
    // The bounds take in half the line width on each side: a rectangle at 10 that is 50 wide,
    // stroked with width 1, gives 9.5 and 51.
    EXPECT_EQ(Golden(plain.Ops()), "stroke-path 9.50 9.50 51.00 41.00 rgba(0.00 0.00 1.00 1.00) w1.00\n");
    // At zoom 2 the width is 0.5, so the frame grows by 0.25 on each side, and the dash of 5
    // becomes 2.5.
    EXPECT_EQ(Golden(dashed.Ops()),
              "stroke-path 9.75 9.75 50.50 40.50 rgba(1.00 1.00 1.00 1.00) w0.50 d2.50 d2.50 p2.50\n"
              "stroke-path 9.75 9.75 50.50 40.50 rgba(0.00 0.00 1.00 1.00) w0.50 d2.50 d2.50 p0.00\n");

    Canvas tracker;
    CDrawContext(tracker.context, 1.0f)
        .DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectF{50, 50, 100, 60}, PointF{100, 80}, 1.0f, true,
                          true, 2, small);
    EXPECT_FALSE(small);
    // The order is part of the check, since later operations cover earlier ones. A handle size of
    // 5 gives corner squares of 10 centred on (50, 50), (150, 50), (150, 110) and (50, 110). The
    // green 60, 148, 1 prints as 0.24, 0.58, 0.00. The top triangle has its base on the frame at y
    // = 50 and is 9 high for half a base of 6, the same 1.5 to 1 as in the corner test. Its
    // underneath line is 2.5 wide.
    EXPECT_EQ(Golden(tracker.Ops()),
        // the outline, underneath then line
        "stroke-path 49.50 49.50 101.00 61.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "stroke-path 49.50 49.50 101.00 61.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        // four square corner handles
        "stroke-path 44.50 44.50 11.00 11.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "fill-path 45.00 45.00 10.00 10.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 44.50 44.50 11.00 11.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        "stroke-path 144.50 44.50 11.00 11.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "fill-path 145.00 45.00 10.00 10.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 144.50 44.50 11.00 11.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        "stroke-path 144.50 104.50 11.00 11.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "fill-path 145.00 105.00 10.00 10.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 144.50 104.50 11.00 11.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        "stroke-path 44.50 104.50 11.00 11.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "fill-path 45.00 105.00 10.00 10.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 44.50 104.50 11.00 11.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        // the rotation centre
        "stroke-path 90.50 70.50 19.00 19.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "fill-path 91.00 71.00 18.00 18.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 90.50 70.50 19.00 19.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        // the top triangle
        "fill-path 94.00 41.00 12.00 9.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 92.75 39.75 14.50 11.50 rgba(1.00 1.00 1.00 1.00) w2.50\n"
        "stroke-path 93.50 40.50 13.00 10.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        // the left triangle
        "fill-path 41.00 74.00 9.00 12.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 39.75 72.75 11.50 14.50 rgba(1.00 1.00 1.00 1.00) w2.50\n"
        "stroke-path 40.50 73.50 10.00 13.00 rgba(0.00 0.00 0.00 1.00) w1.00\n"
        // the rotate handle on the right side
        "stroke-path 143.50 73.50 13.00 13.00 rgba(1.00 1.00 1.00 1.00) w1.00\n"
        "fill-path 144.00 74.00 12.00 12.00 rgba(0.24 0.58 0.00 1.00) w0.00\n"
        "stroke-path 143.50 73.50 13.00 13.00 rgba(0.00 0.00 0.00 1.00) w1.00\n");
}

TEST(CDrawContext, CurveShapeStrokesUnderneathWiderThenTheLine)
{
    Canvas canvas;
    CDrawContext dc(canvas.context, 1.0f);
    dc.DrawCurveShape({{10.4f, 10.6f}, {50, 10}, {50, 50}}, {1, 1, 1}, 3, {1, 0, 0, 1}, 2.0f, dcRGBA{0, 1, 0, 1}, true,
                      false, dcRGBA{1, 1, 1, 1});
    const auto& ops = canvas.Ops();
    // Fill, underneath colour, then line, so that the line stays on top. The underneath stroke is
    // 2.5 times as wide as the line: 2 gives 5, as 1 gives 2.5 in the triangle goldens.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, DrawOperation::Kind::FillPath);
    EXPECT_DOUBLE_EQ(ops[0].deviceBounds.x, 10); // rounded to whole units
    EXPECT_DOUBLE_EQ(ops[0].deviceBounds.y, 10);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 5);
    EXPECT_DOUBLE_EQ(ops[2].lineWidth, 2);
    EXPECT_DOUBLE_EQ(ops[2].colour.red, 1);
}

TEST(CDrawContext, DashCurveFillsItsGapsInTheGapColour)
{
    Canvas canvas;
    CDrawContext dc(canvas.context, 1.0f);
    dc.DrawDashCurveShape({{10, 10}, {90, 10}}, {1, 1}, 2, {0, 0, 0, 1}, 1.0f, false, false, {}, dcRGBA{1, 1, 1, 1});
    const auto& ops = canvas.Ops();
    // With no fill given there are two strokes. The dashes come first here and the gap colour
    // second, the other way round from the tracker, which does not matter as the two share no
    // stretch of the line.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].lineDash, (std::vector<double>{5, 5}));
    EXPECT_DOUBLE_EQ(ops[0].lineDashPhase, 0);
    EXPECT_DOUBLE_EQ(ops[1].lineDashPhase, 5);
}

TEST(CDrawContext, DrawingRectangleIsTheClipWidenedToWholeUnits)
{
    Canvas canvas;
    CDrawContext dc(canvas.context, 1.0f);
    EXPECT_EQ(dc.GetDrawingRectangle(), (optional<RectI>(RectI{0, 0, kSide, kSide})));
    canvas.context->ClipToRect({10.5, 20.25, 30, 40});
    // Left and top are rounded down, right and bottom up: 10.5 + 30 = 40.5 becomes 41, and 20.25 +
    // 40 = 60.25 becomes 61. Everything the clip touches is therefore covered.
    EXPECT_EQ(dc.GetDrawingRectangle(), (optional<RectI>(RectI{10, 20, 41, 61})));
    // Clips add up, so this one is cut with the clip before it, and the two do not meet. The
    // answer is then no rectangle at all, not an empty one.
    canvas.context->ClipToRect({300, 300, 10, 10}); // nothing left to paint
    EXPECT_FALSE(dc.GetDrawingRectangle().has_value());
    // A context may be null. Questions then give no value and drawing calls return without
    // drawing.
    CDrawContext none(nullptr, 1.0f);
    EXPECT_FALSE(none.GetDrawingRectangle().has_value());
    bool small = false;
    none.DrawRectTrackers(AffineTransform{}, AffineTransform{}, RectF{0, 0, 100, 100}, PointF{}, 1.0f, true, true, 0,
                          small); // draws nothing, without fault
    none.DrawMeasurementLine({0, 0}, {100, 0}, 1.0f, 100);
}

TEST(CDrawContext, TiltHandleKnobLiesThirtyScreenUnitsOut)
{
    // An angle of 90 degrees points along positive y, which is down on this canvas. The distance
    // is 30 divided by the zoom, so zoom 2 gives 15.
    const PointF at = GetTiltingRotateHandlerPosition({0, 0}, 90, 1);
    EXPECT_NEAR(at.x, 0, 1e-5);
    EXPECT_FLOAT_EQ(at.y, 30);
    EXPECT_FLOAT_EQ(GetTiltingRotateHandlerPosition({0, 0}, 90, 2).y, 15);
    Canvas canvas;
    CDrawContext(canvas.context, 1.0f).DrawTiltingHandler({100, 100}, 0, 1.0f, {0, 0, 0, 1}, {1, 1, 1, 1});
    const auto& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 7u); // star and bar filled and stroked, the knob three times
    // The last operation belongs to the knob. At angle 0 its centre lies 30 units to the right of
    // the start, at 100 + 30 = 130; the centre is compared because the stroke widens the bounds
    // equally on both sides.
    EXPECT_NEAR(ops[6].deviceBounds.x + ops[6].deviceBounds.width / 2, 130, 1e-4);
}

TEST(CDrawContext, StitchCommandsDrawTheirMarkerOnlyForCommandTypes)
{
    // Values on both sides of the range 1 to 3 draw nothing, so a caller can pass the type of an
    // ordinary stitch.
    for (int32_t type : {0, 4, -1}) {
        Canvas canvas;
        CDrawContext(canvas.context, 1.0f).DrawStitchCommand(type, RectF{0, 0, 16, 16});
        EXPECT_TRUE(canvas.Ops().empty()) << type;
    }
    for (int32_t type : {1, 2, 3}) {
        Canvas canvas;
        CDrawContext(canvas.context, 1.0f).DrawStitchCommand(type, RectF{20, 30, 32, 32});
        ASSERT_EQ(canvas.Ops().size(), 1u) << type;
        EXPECT_EQ(canvas.Ops()[0].kind, DrawOperation::Kind::Image);
        EXPECT_DOUBLE_EQ(canvas.Ops()[0].deviceBounds.x, 20);
        EXPECT_DOUBLE_EQ(canvas.Ops()[0].deviceBounds.y, 30);
    }
    EXPECT_NE(CommandMarkerPicture(1), CommandMarkerPicture(2));
    EXPECT_NE(CommandMarkerPicture(2), CommandMarkerPicture(3));
    // The markers are the pictures of these names, one each.
    const std::pair<int32_t, const char*> names[] = {
        {1, "CommandMarkerColorLarge"}, {2, "CommandMarkerStopLarge"}, {3, "CommandMarkerTrimLarge"}};
    for (const auto& [type, name] : names) {
        EXPECT_STREQ(CommandMarkerName(type), name);
        const auto image = CommandMarkerImageNamed(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->Size().width, 16) << name;
        // The second request must return the same image object, so a picture is loaded once and
        // then shared.
        EXPECT_EQ(image, CommandMarkerImageNamed(name)) << name;
    }
    // A type without a marker has no name, so the result has to be checked for null before it is
    // used as text.
    EXPECT_EQ(CommandMarkerName(0), nullptr);
    EXPECT_FALSE(CommandMarkerImageNamed("CommandMarkerColor"));
}

TEST(CDrawContext, CachedPictureDrawsUprightUnderTheTransform)
{
    Graphics::CColourMap32bit picture(4, 2);
    uint32_t* data = picture.GetData();
    // These words hold red in their lowest byte, while the canvas holds it at bit 16. The test
    // thus also catches red and blue being exchanged on the way.
    for (int i = 0; i < 8; ++i)
        data[i] = i < 4 ? 0xFF0000FFu : 0xFF00FF00u; // top row red, bottom green
    Canvas canvas(false);
    CDrawContext dc(canvas.context, 1.0f);
    auto image = dc.GenerateDesignBitmap(picture);
    ASSERT_NE(image, nullptr);
    AffineTransform t;
    // Scales by 10 and shifts by (20, 40), so the picture of 4 by 2 covers x from 20 to 60 and y
    // from 40 to 60. The rows meet at y = 50, and the samples at 44 and 56 keep clear of the
    // smoothing there.
    t.m0 = t.m3 = 10;
    t.m4 = 20;
    t.m5 = 40;
    // Draws a clone, so the copy has to carry the picture with it.
    dc.DrawDesignBitmap(t, *image->Clone());
    canvas.context->Flush();
    // ARGB words: red at the top, green below; the picture is smoothed where rows meet.
    auto channel = [&](int x, int y, int shift) { return (canvas.pixels[size_t(y * kSide + x)] >> shift) & 0xFFu; };
    EXPECT_GT(channel(25, 44, 16), 0xE0u);
    EXPECT_LT(channel(25, 44, 8), 0x20u);
    EXPECT_GT(channel(25, 56, 8), 0xE0u);
    EXPECT_LT(channel(25, 56, 16), 0x20u);
    EXPECT_EQ(canvas.pixels[size_t(45 * kSide + 15)], 0u); // left of the picture
    // A colour map without pixels gives null, so callers must check before they draw.
    Graphics::CColourMap32bit empty;
    EXPECT_EQ(dc.GenerateDesignBitmap(empty), nullptr);
}

TEST(CDrawContext, DesignPictureCoversTheDesignAndEmptyDesignsGiveNone)
{
    Canvas canvas(false);
    CDrawContext dc(canvas.context, 1.0f);
    Qh4::CEmbSubDesign design;
    EXPECT_EQ(dc.GenerateDesignBitmap(design, 0.0f, AffineTransform{}), nullptr);
    design.AddColourStitch(Qh4::MakeEmbThread(200, 0, 0, 40, Qh4::MaterialType::Rayon, "Test", "1", "t"), {20, 50});
    // A zigzag that goes on from the first stitch at (20, 50): y is 60 at x = 30, 50 at x = 40 and
    // so on, up to 50 at x = 180.
    for (int x = 30; x <= 180; x += 10)
        design.AddStitch(Qh4::CEmbStitch({x, x % 20 == 0 ? 50 : 60}, Qh4::EmbStitchType::Stitch, true, true));
    auto image = dc.GenerateDesignBitmap(design, 0.0f, AffineTransform{});
    ASSERT_NE(image, nullptr);
    const RectF r = static_cast<const CCachedImage&>(*image).GetRect();
    // The picture may be larger than the design, as thread has a width, but it must cover x from
    // 20 to 180 and y from 50 to 60.
    EXPECT_LE(r.left, 20.0f);
    EXPECT_GE(r.left + r.width, 180.0f);
    EXPECT_LE(r.top, 50.0f);
    EXPECT_GE(r.top + r.height, 60.0f);
    dc.DrawDesignBitmap(AffineTransform{}, *image);
    canvas.context->Flush();
    // The stitch from (90, 60) to (100, 50) passes through (95, 55), so thread must show there.
    // The top byte is the alpha.
    EXPECT_NE(canvas.pixels[size_t(55 * kSide + 95)] >> 24, 0u); // thread drawn where the stitches run
    EXPECT_EQ(canvas.pixels[size_t(150 * kSide + 100)], 0u);
}

// A trip-wire for the drawing of a whole tracker.
TEST(CDrawContext, TrackerRasterChecksum)
{
    Canvas canvas(false);
    bool small = true;
    AffineTransform rotation;
    CDrawContext(canvas.context, 1.0f)
        .DrawRectTrackers(AffineTransform{}, rotation, RectF{40, 40, 120, 80}, PointF{100, 80}, 1.0f, false, true, 6,
                          small);
    canvas.context->Flush();
    // Compares the whole buffer in one number, so it tells that some pixel changed but not which
    // one. The goldens above are the place to look for the operation that differs.
    EXPECT_EQ(QorPlatform::AppKit::Headless::PixelChecksum(canvas.pixels), 16130345257336624010u);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
