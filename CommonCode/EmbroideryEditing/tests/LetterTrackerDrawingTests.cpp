/*
 * Draws lettering trackers into a context that records its calls, then compares those calls with
 * values worked out from the tracker's own geometry. A typical test places a tracker with Placed,
 * sets its style, draws, picks calls out with Of and PointsOf, and compares them with points sent
 * through the tracker's transform. Call order matters, because outlines, handles and the glyph are
 * found by position in the list. Two tests also hit-test right after a draw, since a handle left
 * undrawn must not be offered. The last test goes through CLettering, whose hoop and enabled state
 * decide the handle shape and the glyph.
 */
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using LetterLib::EBlockSide;
using LetterLib::EBlockTrackerType;
using Maths::AffineTransform;
using QorTest::CRecordingDrawContext;
using TrackerDrawing::ToPointsF;
using Call = CRecordingDrawContext::Call;
using dcRGBA = IDrawContext::dcRGBA;

namespace {

// Different from 1, so that a length left unscaled or scaled the wrong way shows up: a length of 3
// becomes 6, while 1 / kZoom is 0.5.
constexpr float kZoom = 2.0f;
const RectI kBounds{-200, -60, 200, 60};

// Matches are copied in drawing order, so front, back and an index mean first, last and nth drawn.
// No match gives an empty vector, which the tests use to show that something was left out.
std::vector<Call> Of(const CRecordingDrawContext& dc, const std::string& name)
{
    std::vector<Call> out;
    for (const Call& c : dc.calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

std::vector<PointF> PointsOf(const std::vector<Call>& calls)
{
    std::vector<PointF> out;
    for (const Call& c : calls)
        out.push_back(c.point);
    return out;
}

// Keeps the order of the input, so the result can be compared index by index with the points of a
// recorded call.
std::vector<PointF> Mapped(const AffineTransform& t, const std::vector<PointF>& points)
{
    std::vector<PointF> out;
    for (const PointF p : points)
        out.push_back(t.Apply(p));
    return out;
}

// A tracker of the kind over kBounds, moved and turned so that its transform matters.
template <class T>
std::shared_ptr<T> Placed(uint32_t kind, double degrees = 30.0)
{
    // The kind has to be one whose tracker is a T: for another type the cast gives null, and the
    // next line dereferences it.
    auto t = std::dynamic_pointer_cast<T>(Trackers::getTracker(kind));
    t->InitializeTrackerBounds(kBounds);
    t->Offset(40.0f, -25.0f);
    t->SetRotation(degrees);
    return t;
}

// These three helpers must agree with the colours the recording context hands out. Red is the kind
// divided by ten, blue tells the role (0 line, 0.5 fill, 1 under) and alpha the state (1 active,
// 0.5 inactive). Line(2, true) is {0.2, 0, 0, 1}; Fill(13, true) has a red of 1.3, which serves as
// a marker only.
dcRGBA Line(int kind, bool active) { return dcRGBA{float(kind) / 10.0f, 0.0f, 0.0f, active ? 1.0f : 0.5f}; }
dcRGBA Fill(int kind, bool active) { return dcRGBA{float(kind) / 10.0f, 0.0f, 0.5f, active ? 1.0f : 0.5f}; }
dcRGBA Under(int kind, bool active) { return dcRGBA{float(kind) / 10.0f, 0.0f, 1.0f, active ? 1.0f : 0.5f}; }

void ExpectNear(const std::vector<PointF>& actual, const std::vector<PointF>& expected, const std::string& what)
{
    // A fatal check returns from this helper alone, so the calling test carries on. It also keeps
    // the loop below from indexing past the end when the sizes differ.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << what << " point " << i;
    }
}

} // namespace

TEST(LetterTrackerDrawing, RectangleLetsTheContextDrawItsFrameAndKeepsTheHiddenHandles)
{
    const auto t = Placed<CRectangleTracker>(Trackers::Rectangle);
    // The hidden pass comes first on a tracker shared by both passes, so the second one shows that
    // the handle is offered again once the context draws it.
    for (const bool hidden : {true, false}) {
        CRecordingDrawContext dc;
        dc.hideHandles = hidden;
        t->DrawTracker(dc, kZoom, true, false);
        ASSERT_EQ(dc.Names(), std::vector<std::string>{"DrawRectTrackers"});
        const Call& c = dc.calls[0];
        EXPECT_EQ(c.transforms, (std::vector<AffineTransform>{t->GetTransform(), t->GetRotate()}));
        EXPECT_EQ(c.rect.width, t->GetTrackerRect().width);
        EXPECT_EQ(c.point, t->GetRotatePoint());
        EXPECT_EQ(c.kind, kEnvelopeColours);
        // The flags repeat the last two arguments of DrawTracker in their order. They differ here,
        // so swapping them would fail.
        EXPECT_EQ(c.flags, (std::vector<bool>{true, false}));
        // The tracker stops offering the rotate handle the context left out.
        const PointI handle = LetterLib::RoundTrackerPoint(t->GetTransform().Apply(
            PointF{t->GetTrackerRect().left + t->GetTrackerRect().width, 0.0f}));
        // Position and zoom are the same in both passes and only the draw before differs, so the
        // answer has to come from what that draw reported. The hit test must therefore follow the
        // draw.
        EXPECT_EQ(t->GetTrackerControlPoint(handle, kZoom, true).Value() == LetterLib::RotateHandle, !hidden)
            << hidden;
    }
}

TEST(LetterTrackerDrawing, RotateTrackersDrawOutlineCentreAndHandle)
{
    // The rectangle draws its rotate tracker without under-colours, the others with.
    CRecordingDrawContext dc;
    // With under-colours switched on, a handle carrying just a line and a fill colour proves that
    // the rectangle leaves the third one out. The trackers in the table below get the same setting
    // and are expected to pass three.
    dc.underneathColours = true;
    const auto rect = Placed<CRectangleTracker>(Trackers::Rectangle);
    rect->DrawRotateTracker(dc, kZoom);
    // The handle is drawn before the centre cross here, the reverse of the other trackers, so
    // calls[1] is the handle and calls[2] the centre.
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"DrawRectangleTrackerLine", "DrawCircleCenteredOnPoint",
                                                    "DrawCircleAndCrossCenteredOnPoint"}));
    const CommonTypes::RectF r = rect->GetTrackerRect();
    const PointF middleRight = rect->GetTransform().Apply(PointF{r.left + r.width, r.top + r.height / 2});
    EXPECT_EQ(dc.calls[1].point, middleRight);
    EXPECT_EQ(dc.calls[1].numbers, (std::vector<float>{kZoom, 4.5f}));
    EXPECT_EQ(dc.calls[2].point, rect->GetRotatePoint());
    EXPECT_EQ(dc.calls[2].numbers, (std::vector<float>{kZoom, 5.5f}));
    EXPECT_EQ(dc.calls[1].colours, (std::vector<dcRGBA>{Line(2, true), Fill(2, true)}));

    // Holds the exact sequence of calls for a tracker kind, where an empty list means it draws
    // nothing for rotation, and the radius expected on its handle.
    struct Case {
        uint32_t kind;
        std::vector<std::string> names;
        float handleRadius;
    };
    // The square and three lines that end the Block row are the font menu glyph, which is drawn
    // with the rotate tracker too.
    const Case cases[] = {
        {Trackers::Circle, {}, 0},
        {Trackers::WavyLine, {}, 0},
        {Trackers::Bridge, {"DrawCurveShape", "DrawCircleAndCrossCenteredOnPoint", "DrawCircleCenteredOnPoint"}, 4.5f},
        {Trackers::SideSlope,
         {"DrawCurveShape", "DrawCircleAndCrossCenteredOnPoint", "DrawCircleCenteredOnPoint"},
         5.5f},
        {Trackers::Block,
         {"DrawPolyCubicBezier", "DrawCircleAndCrossCenteredOnPoint", "DrawCircleCenteredOnPoint",
          "DrawSquareCenteredOnPoint", "DrawLine", "DrawLine", "DrawLine"},
         4.5f},
    };
    for (const Case& c : cases) {
        CRecordingDrawContext d;
        d.underneathColours = true;
        const auto t = Placed<LetterLib::LLRotateTracker>(c.kind);
        // The drawing interface is reached by a cast across from LLRotateTracker. The reference
        // form throws std::bad_cast if the tracker does not implement it.
        dynamic_cast<IDrawTracker&>(*t).DrawRotateTracker(d, kZoom);
        ASSERT_EQ(d.Names(), c.names) << c.kind;
        // Without any recorded calls, the indexed reads below would go past the end.
        if (c.names.empty())
            continue;
        EXPECT_EQ(d.calls[1].point, t->GetRotatePoint()) << c.kind;
        EXPECT_EQ(d.calls[1].colours, (std::vector<dcRGBA>{Line(2, true), Fill(2, true), Under(2, true)}));
        EXPECT_EQ(d.calls[2].numbers, (std::vector<float>{kZoom, c.handleRadius})) << c.kind;
    }
}

TEST(LetterTrackerDrawing, CircleDrawsItsRingAndOneHandlePerRadiusPoint)
{
    struct Case {
        uint8_t style;
        bool square;
        size_t handles;
    };
    // Style 0 has two radius points and is run with both handle shapes; styles 1 and 2 have one
    // radius point each.
    for (const Case c : {Case{0, true, 2}, Case{0, false, 2}, Case{1, false, 1}, Case{2, true, 1}}) {
        const auto t = Placed<CCircleTracker>(Trackers::Circle);
        t->SetCircleStyle(c.style);
        CRecordingDrawContext dc;
        dc.underneathColours = true;
        t->DrawTracker(dc, kZoom, c.square, true);
        ASSERT_FALSE(dc.calls.empty());
        const Call ring = dc.calls[0];
        const AffineTransform m = t->GetTransform();
        EXPECT_EQ(ring.name, "DrawCircleCenteredOnPoint");
        EXPECT_EQ(ring.point, m.Apply(t->GetCentrePoint()));
        const PointF c0 = t->GetCentrePoint(), r1 = t->GetRadiusPoint1();
        // The transform only shifts and turns, so the distance can be taken in the tracker's own
        // coordinates and then scaled by the zoom: 60 units at zoom 2 is expected as 120.
        EXPECT_FLOAT_EQ(ring.numbers[1], std::hypot(r1.x - c0.x, r1.y - c0.y) * kZoom);
        // The ring passes a fully transparent fill, so only its line and under-colour can show.
        EXPECT_EQ(ring.colours, (std::vector<dcRGBA>{Line(2, true), dcRGBA{0, 0, 0, 0}, Under(2, true)}));
        std::vector<PointF> expected{m.Apply(r1)};
        if (c.style == 0)
            expected.push_back(m.Apply(t->GetRadiusPoint2()));
        // The ring is skipped by position, not by name, because round handles are drawn with the
        // same call.
        const std::vector<Call> rest(dc.calls.begin() + 1, dc.calls.end());
        ASSERT_EQ(rest.size(), c.handles) << int(c.style);
        for (const Call& h : rest) {
            EXPECT_EQ(h.name, c.square ? "DrawSquareCenteredOnPoint" : "DrawCircleCenteredOnPoint");
            EXPECT_EQ(h.numbers.back(), c.square ? 4.5f : 5.5f);
            if (c.square) { // circle handles are not turned with the envelope
                EXPECT_EQ(h.transforms, std::vector<AffineTransform>{AffineTransform{}});
            }
        }
        EXPECT_EQ(PointsOf(rest), expected);
    }
}

TEST(LetterTrackerDrawing, BridgeLeavesOutTheHandleOfItsStraightEndAndTheRotationMarksWhenHidden)
{
    struct Case {
        uint8_t style;
        bool hidden;
        // Index of the tracker point that gets no handle; empty when each point has one.
        optional<size_t> skipped;
        bool rotationMarks;
    };
    // Styles 2 and 3 lose the handle at point 1, styles 4 and 5 the one at point 4, and the other
    // styles listed keep theirs. The last row repeats style 0 with rotate handles hidden, which
    // takes away the rotation marks but no square.
    const Case cases[] = {
        {0, false, {}, true}, {1, false, {}, true}, {2, false, 1, true}, {3, false, 1, true},
        {4, false, 4, true},  {5, false, 4, true},  {8, false, {}, true}, {11, false, {}, true},
        {0, true, {}, false},
    };
    for (const Case& c : cases) {
        const auto t = Placed<CBridgeTracker>(Trackers::Bridge);
        t->SetBridgeStyle(c.style);
        t->SetRotateHandlesHidden(c.hidden);
        std::vector<PointI> points;
        std::vector<int> kinds;
        PointI handle;
        // Read after the style and the hidden flag are set, so that the expected points belong to
        // the same state as the draw.
        t->GetTrackerPoints(points, kinds, handle);
        CRecordingDrawContext dc;
        t->DrawTracker(dc, kZoom, true, true);
        ASSERT_FALSE(dc.calls.empty());
        const Call& outline = dc.calls[0];
        EXPECT_EQ(outline.name, "DrawCurveShape");
        // The outline runs through the full list of points, including the one whose handle is left
        // out below.
        EXPECT_EQ(outline.points, ToPointsF(points)) << int(c.style);
        EXPECT_EQ(outline.kinds, std::vector<int32_t>(kinds.begin(), kinds.end()));
        EXPECT_EQ(outline.flags, (std::vector<bool>{true, true})) << "closed, three-point curves";
        // Shrinks with the zoom so that it comes to one pixel once scaled: 0.5 times 2.
        EXPECT_EQ(outline.numbers[1], 1.0f / kZoom);
        std::vector<PointF> expected = ToPointsF(points);
        if (c.skipped)
            expected.erase(expected.begin() + std::ptrdiff_t(*c.skipped));
        const std::vector<Call> squares = Of(dc, "DrawSquareCenteredOnPoint");
        EXPECT_EQ(PointsOf(squares), expected) << int(c.style);
        for (const Call& s : squares)
            EXPECT_EQ(s.transforms, std::vector<AffineTransform>{t->GetRotate()});
        const std::vector<Call> centres = Of(dc, "DrawCircleAndCrossCenteredOnPoint");
        const std::vector<Call> circles = Of(dc, "DrawCircleCenteredOnPoint");
        EXPECT_EQ(centres.size(), c.rotationMarks ? 1u : 0u) << int(c.style);
        ASSERT_EQ(circles.size(), c.rotationMarks ? 1u : 0u) << int(c.style);
        if (c.rotationMarks) {
            EXPECT_EQ(centres[0].point, t->GetRotatePoint());
            EXPECT_EQ(circles[0].point, (PointF{float(handle.x), float(handle.y)}));
        }
    }
    // A style past the table has no outline: nothing, and no rotation marks.
    const auto t = Placed<CBridgeTracker>(Trackers::Bridge);
    // One above 11, the highest style among the cases.
    t->SetBridgeStyle(12);
    CRecordingDrawContext dc;
    t->DrawTracker(dc, kZoom, false, true);
    EXPECT_TRUE(Of(dc, "DrawCircleAndCrossCenteredOnPoint").empty());
}

TEST(LetterTrackerDrawing, SideSlopeHidesItsSlopeHandleWhileASideIsUnderThirtyPixels)
{
    const auto t = Placed<CSideSlopeTracker>(Trackers::SideSlope);
    const auto& q = t->GetQuad();
    auto length = [](PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); };
    // The side between q[0] and q[2] is not measured. Dividing a pixel count by the shortest of
    // the other three gives the zoom at which that side has exactly this length: if it is 100
    // units long, 29 pixels need a zoom of 0.29.
    const float shortest = std::min({length(q[0], q[1]), length(q[2], q[3]), length(q[1], q[3])});
    const AffineTransform m = t->GetTransform();
    // The slope handle sits in the middle of the side from q[1] to q[3].
    const PointF slope = m.Apply(PointF{(q[1].x + q[3].x) / 2, (q[1].y + q[3].y) / 2});
    const PointI slopeAt = LetterLib::RoundTrackerPoint(slope);
    // One tracker goes through hidden, shown and hidden again, so a handle state that stuck after
    // an earlier draw would fail in either direction. 29 and 31 lie close on both sides of the
    // limit of 30.
    for (const float pixels : {29.0f, 31.0f, 29.5f}) {
        const float zoom = pixels / shortest;
        const bool shown = pixels >= 30.0f;
        CRecordingDrawContext dc;
        t->DrawTracker(dc, zoom, false, true);
        ASSERT_FALSE(dc.calls.empty());
        // The quad is not stored in edge order: joining 0, 1, 2, 3 would cross the shape, so the
        // outline swaps the last two. The corner handles below do follow the stored order.
        EXPECT_EQ(dc.calls[0].points, Mapped(m, {q[0], q[1], q[3], q[2]})) << "round the edge";
        // One kind for each of the four corners, and the same for all of them.
        EXPECT_EQ(dc.calls[0].kinds, (std::vector<int32_t>{1, 1, 1, 1}));
        const std::vector<Call> circles = Of(dc, "DrawCircleCenteredOnPoint");
        // Four corner handles come first and the slope handle fifth. The fatal check also makes
        // the begin() + 4 range and circles[4] valid.
        ASSERT_EQ(circles.size(), shown ? 5u : 4u) << pixels;
        EXPECT_EQ(PointsOf({circles.begin(), circles.begin() + 4}), Mapped(m, {q[0], q[1], q[2], q[3]}));
        EXPECT_EQ(circles[0].numbers.back(), 5.5f);
        EXPECT_EQ(Of(dc, "DrawCircleAndCrossCenteredOnPoint").size(), shown ? 1u : 0u) << pixels;
        if (shown) {
            EXPECT_EQ(circles[4].point, slope);
        }
        // The hidden handle is no longer hit.
        EXPECT_EQ(t->GetTrackerControlPoint(slopeAt, zoom, true).Value() == LetterLib::RotateHandle, shown) << pixels;
    }
}

TEST(LetterTrackerDrawing, WavyLineDrawsItsLineStepAndHandles)
{
    struct Case {
        uint8_t style;
        bool stepped;
        bool square;
    };
    // Covers both the straight line of style 0 and the curve of the others, with and without the
    // step, and with both handle shapes.
    for (const Case c : {Case{0, false, true}, Case{0, true, false}, Case{1, false, false}, Case{2, true, true}}) {
        const auto t = Placed<CWavyLineTracker>(Trackers::WavyLine, 0.0);
        t->SetWavyLineStyle(c.style);
        t->SetStepped(c.stepped);
        const AffineTransform m = t->GetTransform();
        // Style 0 uses just the first two control points; the other styles run through five.
        const auto& cp = t->GetControlPoints();
        CRecordingDrawContext dc;
        t->DrawTracker(dc, kZoom, c.square, true);
        ASSERT_FALSE(dc.calls.empty());
        const Call& line = dc.calls[0];
        std::vector<PointF> controls;
        if (c.style == 0) {
            EXPECT_EQ(line.name, "DrawLine");
            EXPECT_EQ(line.points, Mapped(m, {cp[0], cp[1]}));
            controls = line.points;
        } else {
            EXPECT_EQ(line.name, "DrawCurveShape");
            EXPECT_EQ(line.flags, (std::vector<bool>{false, true})) << "open, three-point curves";
            EXPECT_EQ(line.kinds, std::vector<int32_t>(5, 0));
            controls = Mapped(m, {cp.begin(), cp.end()});
            for (size_t i = 0; i < 5; ++i) {
                // The curve gets whole coordinates, while the handles checked further down stay on
                // the exact points. std::round takes halves away from zero, so -2.5 becomes -3.
                EXPECT_EQ(line.points[i].x, std::round(controls[i].x)) << i;
                EXPECT_EQ(line.points[i].y, std::round(controls[i].y)) << i;
            }
        }
        const std::vector<Call> lines = Of(dc, "DrawLine");
        // Style 0 draws its main line with DrawLine and a step adds another, so a stepped style 0
        // gives two and an unstepped style 1 gives none.
        EXPECT_EQ(lines.size(), size_t(c.style == 0) + size_t(c.stepped));
        if (c.stepped) {
            // The step line is drawn after the main line, so it is the last one even for style 0.
            EXPECT_EQ(lines.back().points, Mapped(m, {t->GetStartPoint(), t->GetStepPoint()}));
        }
        // Handles on the unrounded control points; the step and start handles are round.
        const std::vector<Call> squares = Of(dc, "DrawSquareCenteredOnPoint");
        const std::vector<Call> circles = Of(dc, "DrawCircleCenteredOnPoint");
        // Built in drawing order, which the comparison depends on: the step handle, then the
        // control points if they are round, then the start handle.
        std::vector<PointF> round;
        if (c.stepped)
            round.push_back(m.Apply(t->GetStepPoint()));
        if (!c.square)
            round.insert(round.end(), controls.begin(), controls.end());
        round.push_back(m.Apply(t->GetStartPoint()));
        ExpectNear(PointsOf(circles), round, "round handles");
        ExpectNear(PointsOf(squares), c.square ? controls : std::vector<PointF>{}, "square handles");
        for (const Call& h : circles)
            EXPECT_EQ(h.numbers.back(), 5.5f);
        for (const Call& h : squares)
            EXPECT_EQ(h.transforms, std::vector<AffineTransform>{AffineTransform{}});
    }
}

TEST(LetterTrackerDrawing, BlockDrawsOutlineHandlesRotationAndTheFontMenuGlyph)
{
    const auto t = Placed<CBlockTracker>(Trackers::Block);
    for (const bool enabled : {true, false}) {
        CRecordingDrawContext dc;
        dc.underneathColours = true;
        t->DrawTracker(dc, kZoom, true, enabled);
        ASSERT_FALSE(dc.calls.empty());
        const Call& outline = dc.calls[0];
        EXPECT_EQ(outline.name, "DrawPolyCubicBezier");
        EXPECT_EQ(outline.points, ToPointsF(t->GetPolyBezier()));
        EXPECT_EQ(outline.flags, (std::vector<bool>{true, true}));
        EXPECT_EQ(outline.numbers, (std::vector<float>{float(outline.points.size()), 1.0f / kZoom}));
        // The fill colour is the outline's under-stroke.
        EXPECT_EQ(outline.colours, (std::vector<dcRGBA>{Line(2, enabled), Fill(2, enabled)}));
        std::vector<Call> squares = Of(dc, "DrawSquareCenteredOnPoint");
        // An enabled block draws one square more than it has points, because the font menu glyph
        // is a square too.
        ASSERT_EQ(squares.size(), t->GetTrackerPoints().size() + (enabled ? 1u : 0u));
        // Copied rather than referenced, as pop_back below would destroy the element. When the
        // block is disabled this is simply the last handle, and it is not looked at.
        const Call glyph = squares.back();
        if (enabled)
            squares.pop_back();
        EXPECT_EQ(PointsOf(squares), ToPointsF(t->GetTrackerPoints()));
        EXPECT_EQ(squares[0].transforms, std::vector<AffineTransform>{t->GetRotate()});
        EXPECT_EQ(squares[0].numbers.back(), 4.5f);
        EXPECT_EQ(Of(dc, "DrawCircleCenteredOnPoint").at(0).point, ToPointsF({t->GetTrackerRotateHandle()})[0]);
        EXPECT_EQ(Of(dc, "DrawCircleAndCrossCenteredOnPoint").at(0).point, t->GetRotatePoint());
        // The three lines are the strokes of the glyph, which is drawn only for an enabled block.
        EXPECT_EQ(Of(dc, "DrawLine").size(), enabled ? 3u : 0u);
        if (enabled) {
            EXPECT_EQ(glyph.numbers, (std::vector<float>{kZoom, 6.0f}));
            EXPECT_EQ(glyph.colours, (std::vector<dcRGBA>{dcRGBA{0, 0, 0, 1}, Fill(13, true), Under(13, true)}));
        }
    }

    CRecordingDrawContext round;
    t->DrawTracker(round, kZoom, false, true);
    EXPECT_EQ(Of(round, "DrawSquareCenteredOnPoint").size(), 1u) << "only the glyph";
    // Each point now has a round handle, and the rotate handle accounts for the extra circle. The
    // glyph keeps its square shape whatever shape the handles take.
    EXPECT_EQ(Of(round, "DrawCircleCenteredOnPoint").size(), t->GetTrackerPoints().size() + 1u);

    // A copy draws where its source does.
    const auto copy = std::dynamic_pointer_cast<CBlockTracker>(Trackers::copyTracker(t));
    ASSERT_TRUE(copy);
    CRecordingDrawContext copied;
    copy->DrawTracker(copied, kZoom, false, true);
    // Equal names also mean equal call counts, so the loop below can index both lists.
    ASSERT_EQ(copied.Names(), round.Names());
    for (size_t i = 0; i < copied.calls.size(); ++i) {
        EXPECT_EQ(copied.calls[i].point, round.calls[i].point) << i;
        EXPECT_EQ(copied.calls[i].points, round.calls[i].points) << i;
    }
}

TEST(LetterTrackerDrawing, FontMenuGlyphSitsFourteenPixelsLeftOfTheTopLineAtAnyZoom)
{
    const auto t = Placed<CBlockTracker>(Trackers::Block, 40.0);
    const AffineTransform m = t->GetTransform();
    const AffineTransform r = t->GetRotate();
    // The glyph is anchored to the first point of the top side, not to the bounds.
    const PointI first = t->PointsOnSide(EBlockSide::top).front();
    const PointF firstOnScreen = m.Apply(PointF{float(first.x), float(first.y)});
    // The tracker's x axis as placed: the glyph lies along it, left of the top line.
    const PointF axis = r.Apply(PointF{1.0f, 0.0f});
    for (const float zoom : {0.25f, 1.0f, 3.5f, 12.0f}) {
        CRecordingDrawContext dc;
        t->DrawTracker(dc, zoom, true, true);
        const Call glyph = Of(dc, "DrawSquareCenteredOnPoint").back();
        const PointF c = glyph.point;
        // Multiplying by the zoom turns the gap into pixels, which have to stay at 14: that is 56
        // units at zoom 0.25 and 4 units at zoom 3.5.
        EXPECT_NEAR((firstOnScreen.x - c.x) * zoom, 14.0f * axis.x, 1e-3f) << zoom;
        EXPECT_NEAR((firstOnScreen.y - c.y) * zoom, 14.0f * axis.y, 1e-3f) << zoom;
        EXPECT_EQ(glyph.transforms, std::vector<AffineTransform>{r});
        // Three black strokes along the axis, 8.4 pixels long, 3 pixels apart.
        const std::vector<Call> strokes = Of(dc, "DrawLine");
        ASSERT_EQ(strokes.size(), 3u);
        // The tracker's y axis as placed, along which the strokes are stacked.
        const PointF across = r.Apply(PointF{0.0f, 1.0f});
        for (size_t k = 0; k < 3; ++k) {
            const PointF a = strokes[k].points[0], b = strokes[k].points[1];
            EXPECT_EQ(strokes[k].colours, std::vector<dcRGBA>{(dcRGBA{0, 0, 0, 1})}) << "no under-colour";
            EXPECT_NEAR((b.x - a.x) * zoom, 8.4f * axis.x, 1e-3f);
            EXPECT_NEAR((b.y - a.y) * zoom, 8.4f * axis.y, 1e-3f);
            // Gives -3, 0 and 3 pixels for the three strokes, so the middle one passes through the
            // centre of the glyph.
            const float offset = (float(k) - 1.0f) * 3.0f;
            const PointF middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
            EXPECT_NEAR((middle.x - c.x) * zoom, offset * across.x, 1e-3f) << k;
            EXPECT_NEAR((middle.y - c.y) * zoom, offset * across.y, 1e-3f) << k;
        }
    }
}

TEST(LetterTrackerDrawing, LetteringDrawsItsEnvelopeWithSquareHandlesInTheHoop)
{
    auto l = CLettering::CreateElement();
    l->SetLetterEnvelope({22, true, 0}); // a block
    for (const auto hoop : {IDesignElement::InHoop, IDesignElement::OutsideHoop}) {
        // The hoop state alone changes between the passes: inside the hoop the handles are square,
        // outside they are round.
        l->SetInHoop(hoop);
        CRecordingDrawContext dc;
        l->DrawTracker(dc, kZoom);
        ASSERT_FALSE(dc.calls.empty());
        EXPECT_EQ(dc.calls[0].name, "DrawPolyCubicBezier");
        const size_t squares = Of(dc, "DrawSquareCenteredOnPoint").size();
        // Compared with 1 and not 0, because the glyph adds one square in both cases.
        EXPECT_EQ(squares > 1, hoop == IDesignElement::InHoop) << hoop;
        EXPECT_EQ(Of(dc, "DrawLine").size(), 3u) << "enabled: the font menu glyph";
    }
    l->SetEnabled(false);
    CRecordingDrawContext disabled;
    l->DrawTracker(disabled, kZoom);
    EXPECT_TRUE(Of(disabled, "DrawLine").empty());
    // An alpha of 0.5 is how the recording context marks an inactive colour, so this shows that
    // the disabled state reached the outline.
    EXPECT_EQ(disabled.calls.at(0).colours.at(0).alpha, 0.5f);

    CRecordingDrawContext rotate;
    l->DrawRotateTracker(rotate, kZoom);
    EXPECT_EQ(rotate.calls.at(0).name, "DrawPolyCubicBezier");

    // The lettering is still disabled and outside the hoop from the steps above. Neither matters
    // here, as the rectangle hands its whole frame to the context in a single call.
    l->SetLetterEnvelope({0, false, 0}); // a rectangle
    CRecordingDrawContext rect;
    l->DrawTracker(rect, kZoom);
    EXPECT_EQ(rect.Names(), std::vector<std::string>{"DrawRectTrackers"});
}
