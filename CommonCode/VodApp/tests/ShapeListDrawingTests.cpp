/*
 * Checks how the points of an object are drawn on screen: outlines, handles, markers, hit test
 * paths and flat stitches. Most tests pass a small group of points to a drawing function with a
 * CallRecorder in place of a real context, then compare the recorded operations in order, with
 * their colours and widths. Order matters because a wide light halo is drawn first and the
 * narrower line goes on top. The scale s multiplies the widths and handle sizes, so the expected
 * numbers are a base size times s. Two tests use a real pixel context instead, one for malformed
 * input and one for the finished pixels.
 */
#include "VodApp/Drawing/ShapeListDrawing.h"

#include "CallRecorder.h"
#include "RecordingContext.h"

#include "CanFileManager/DesignObjects1.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware::VodApp::Drawing;
using QorSoftware::VodApp::Drawing::Testing::Call;
using QorSoftware::VodApp::Drawing::Testing::CallRecorder;
using QorSoftware::VodApp::Drawing::Testing::RecordingContext;
using ShapeListObjects::EnumData;

namespace {

// Owns the arrays that an EnumData only points to.
struct Group {
    std::vector<PointI> points;
    std::vector<int> types;
    EnumData::Type kind = EnumData::Type::ClosedOutline;
    uint32_t flags = 0;
    // The result holds raw pointers into this group's vectors, so the group must outlive it and
    // must not be resized meanwhile.
    EnumData Data()
    {
        EnumData d;
        // An empty list is passed as null on purpose, because data() of an empty vector may be any
        // pointer. A null intTypes is what marks a group as untyped.
        d.points = points.empty() ? nullptr : points.data();
        d.intTypes = types.empty() ? nullptr : types.data();
        d.count = uint32_t(points.size());
        d.type = kind;
        d.flags = flags;
        return d;
    }
};

// Passing an empty list gives the same square without point types.
Group Square(std::vector<int> types = {1, 1, 1, 1})
{
    return Group{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, std::move(types)};
}

// Operation, colour and width of each call, in order.
std::vector<std::string> Summary(const std::vector<Call>& calls)
{
    std::vector<std::string> out;
    for (const Call& c : calls) {
        char text[96];
        // The dash part appears only for a dashed line, as the dash number and the scale cut to a
        // whole number: "dash2/1". The temporary string behind c_str() lives until snprintf has
        // returned.
        if (c.op == "stroke")
            std::snprintf(text, sizeof text, "stroke %s %.2f%s", c.colour.c_str(), c.width,
                          c.dash ? (" dash" + std::to_string(c.dash) + "/" + std::to_string(int(c.dashScale))).c_str() : "");
        else if (c.op == "image")
            std::snprintf(text, sizeof text, "image %s %.2f", c.image.c_str(), c.rect.width);
        else
            std::snprintf(text, sizeof text, "%s %s", c.op.c_str(), c.colour.c_str());
        out.push_back(text);
    }
    return out;
}

// Takes the group by value, so the pointers in d refer to a local copy that stays alive through
// the drawing. Only pictures named in images can be drawn, so the default makes every picture
// missing.
std::vector<std::string> Draw(const char* path, Group g, DrawStyle style, float s, const ShapeListObjects::MyObject* object = nullptr,
                              std::set<std::string> images = {})
{
    CallRecorder rec(std::move(images));
    const EnumData d = g.Data();
    DrawForStyle(rec, path, d, object, style, s);
    return Summary(rec.Drawing());
}

using Lines = std::vector<std::string>;

const std::set<std::string> kAllImages = {"AppliqueHandlesOrigin", "AppliqueHandlesRotateRadius", "EmbossHandles0",
                                          "EmbossHandles1", "WaveLineHandles0", "WaveLineHandles1",
                                          "CanSpecialMarkers0", "CanSpecialMarkers1", "CanSpecialMarkers2",
                                          "CommandMarkerAlignLarge", "CommandMarkerStopLarge",
                                          "CommandMarkerColorLarge"};

} // namespace

TEST(VodShapeListDrawing, OutlineStylesByPathAndStyle)
{
    // The scale is 2, so the plain outline has widths 2.7 x 2 = 5.40 and 1.5 x 2 = 3.00, and the
    // filmstrip 1.8 x 2 and 1 x 2. An alpha of 102 is 0.4 of 255. An empty list means that this
    // path draws nothing in this style, as with a direction line that is not selected.
    const struct {
        const char* path;
        DrawStyle style;
        Lines expected;
    } cases[] = {
        {"outline", DrawStyle::NotSelected, {"stroke 255,255,255,102 5.40", "stroke 0,0,0,102 3.00"}},
        {"hole.1", DrawStyle::NotSelected, {"stroke 255,255,255,102 5.40", "stroke 0,0,0,102 3.00"}},
        {"directionLine.0", DrawStyle::NotSelected, {}},
        {"rotationHandlesX", DrawStyle::Filmstrip, {}},
        {"outline", DrawStyle::Filmstrip, {"stroke 255,255,255,76 3.60", "stroke 0,0,0,255 2.00"}},
        {"directionLine.0", DrawStyle::Highlighted, {"stroke 255,255,255,255 7.20", "stroke 0,0,0,255 4.00"}},
        {"vadadAderLine.0", DrawStyle::Highlighted, {"stroke 255,255,255,255 7.20", "stroke 0,60,100,255 4.00"}},
        {"directionLine.0", DrawStyle::HighlightedHover, {"stroke 255,255,96,255 10.00", "stroke 0,0,0,255 2.80"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Draw(c.path, Square(), c.style, 2), c.expected) << c.path << " " << int(c.style);
    // Without point types a curve group has no outline.
    EXPECT_EQ(Draw("outline", Square({}), DrawStyle::Filmstrip, 2), Lines{});
    EXPECT_THROW(Draw("outline", Square(), DrawStyle(6), 1), std::runtime_error);
    // Drawn a second time because EXPECT_THROW checks the class of the exception but does not hand
    // it over to read its text.
    try {
        Draw("outline", Square(), DrawStyle(6), 1);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected drawStyle!");
    }
}

TEST(VodShapeListDrawing, FilmstripPolygonOfCorners)
{
    CallRecorder rec;
    Group g = Square();
    DrawForStyle(rec, "outline", g.Data(), nullptr, DrawStyle::Filmstrip, 1);
    ASSERT_EQ(rec.calls.size(), 2u);
    const auto& curve = *rec.calls[1].path->Curves()[0];
    EXPECT_TRUE(curve.IsClosed());
    // Each side is stored as a Bezier segment of three further points after the shared start: 4 x
    // 3 + 1 = 13.
    EXPECT_EQ(curve.Points().size(), 13u); // four straight sides back to the start
    EXPECT_FLOAT_EQ(rec.calls[0].width / rec.calls[1].width, 1.8f);
}

TEST(VodShapeListDrawing, CommandMarkersAre18PixelsInEveryStyleButTheFilmstrip)
{
    ShapeListObjects::SStopStitch stop(PointI{50, 50});
    ShapeListObjects::SColourStitch change(PointI{50, 50});
    Group single{{{50, 50}}, {}, EnumData::Type::SeparatePoints};
    // The marker is centred on (50, 50) and grows with s: at s = 4 it is 18 x 4 = 72 wide and
    // starts at 50 - 36 = 14. Its fraction stays 1, so even the faint style does not fade it.
    for (float s : {0.25f, 1.0f, 4.0f})
        for (DrawStyle style : {DrawStyle::NotSelected, DrawStyle::Selected, DrawStyle::Filmstrip,
                                DrawStyle::SelectedBright, DrawStyle::Highlighted, DrawStyle::HighlightedHover,
                                DrawStyle::SelectedFaint}) {
            CallRecorder rec(kAllImages);
            DrawForStyle(rec, "single", single.Data(), &stop, style, s);
            const auto calls = rec.Drawing();
            if (style == DrawStyle::Filmstrip) {
                EXPECT_TRUE(calls.empty());
                continue;
            }
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls[0].image, "CommandMarkerStopLarge");
            EXPECT_FLOAT_EQ(calls[0].rect.width, 18 * s);
            EXPECT_FLOAT_EQ(calls[0].rect.left, 50 - 9 * s);
            EXPECT_FLOAT_EQ(calls[0].fraction, 1);
        }
    CallRecorder rec(kAllImages);
    EXPECT_TRUE(DrawForSpecialType(rec, "single", single.Data(), &change, 1));
    EXPECT_EQ(rec.calls[0].image, "CommandMarkerColorLarge");
    CallRecorder none; // the picture is missing: nothing, and no marker
    EXPECT_FALSE(DrawForSpecialType(none, "single", single.Data(), &stop, 1));
    EXPECT_TRUE(none.calls.empty());
}

TEST(VodShapeListDrawing, ThreePointRingDrawsTwoConcentricCircles)
{
    CallRecorder rec;
    // The first point is the centre and the other two give one radius each: (10, 0) makes a circle
    // 20 wide and (0, 20) one 40 wide. Each circle takes a halo and a line, so calls 1 and 3 are
    // the lines.
    Group ring{{{0, 0}, {10, 0}, {0, 20}}, {}, EnumData::Type::LegacyRing};
    DrawForStyle(rec, "circle", ring.Data(), nullptr, DrawStyle::NotSelected, 1);
    ASSERT_EQ(rec.calls.size(), 4u);
    const RectF inner = rec.calls[1].path->bounds(RectF{}), outer = rec.calls[3].path->bounds(RectF{});
    EXPECT_NEAR(inner.width, 20, 1e-3);
    EXPECT_NEAR(outer.width, 40, 1e-3);
    EXPECT_NEAR(inner.left + inner.width / 2, outer.left + outer.width / 2, 1e-3);
    EXPECT_EQ(rec.calls[1].path->ExpandOrigin(), (PointF{0, 0}));
}

TEST(VodShapeListDrawing, ColourTableByPointPath)
{
    CallRecorder rec;
    // A null fill means that the table must have no entry for the handle fill, which is different
    // from a transparent one.
    const struct {
        const char* path;
        DrawHandleType handle;
        bool directionLine;
        const char* line;
        const char* fill;
    } cases[] = {
        {"vadadAderLine.2", DrawHandleType::WaveLine, false, "0,60,100,255", "245,250,255,255"},
        {"startEndIndex", DrawHandleType::StartEnd, false, "0,0,0,255", nullptr},
        {"tilePoint", DrawHandleType::TilePoint, false, "0,0,0,255", "250,250,120,255"},
        {"circle", DrawHandleType::Plain, false, "0,0,0,255", "200,180,200,255"},
        {"directionLine.1", DrawHandleType::Plain, true, "0,0,0,255", "211,160,221,255"},
        {"appliqueTilePoint", DrawHandleType::AppliqueTilePoint, false, "0,0,0,255", "211,160,221,255"},
        {"curveRadius", DrawHandleType::CurveRadius, false, "0,0,0,255", "211,160,211,255"},
        {"outline", DrawHandleType::Plain, false, "0,0,0,255", "255,255,255,255"},
    };
    for (const auto& c : cases) {
        PointPathColours t = SetupColoursForIndexBase(rec, c.path);
        EXPECT_EQ(t.handleType, c.handle) << c.path;
        EXPECT_EQ(t.directionLine, c.directionLine) << c.path;
        EXPECT_EQ(t.table[kOutlineColour].Get()->DumpColor(), c.line) << c.path;
        // Asked with count before the subscript below, since subscripting a map adds a key that it
        // does not find.
        EXPECT_EQ(t.table.count(kHandleFillColour) != 0, c.fill != nullptr) << c.path;
        if (c.fill) {
            EXPECT_EQ(t.table[kHandleFillColour].Get()->DumpColor(), c.fill) << c.path;
        }
        EXPECT_EQ(t.table[kHaloColour].Get()->DumpColor(), "255,255,255,255");
    }
    PointPathColours radius = SetupColoursForIndexBase(rec, "curveRadius");
    // The second fill of the curve radius, which the last two of its four triangles use.
    EXPECT_EQ(radius.table[0x2001].Get()->DumpColor(), "195,63,211,255");
    // Lookups with fallbacks: a missing fallback gives no colour; an empty table black.
    EXPECT_EQ(GetColorOrDefault(rec, radius.table, 0x2005, kHandleFillColour)->DumpColor(), "211,160,211,255");
    PointPathColours start = SetupColoursForIndexBase(rec, "startEndIndex");
    // The start and end table has no handle fill either, so the fallback fails too and the caller
    // gets null.
    EXPECT_EQ(GetColorOrDefault(rec, start.table, 0x2003, kHandleFillColour), nullptr);
    EXPECT_EQ(GetColorOrDefault(rec, start.table, 0x3000)->DumpColor(), "0,0,0,255");
    IntToNSColor_t empty;
    EXPECT_EQ(GetColorOrDefault(rec, empty, kOutlineColour, kHandleFillColour)->DumpColor(), "0,0,0,255");
}

TEST(VodShapeListDrawing, SelectedStylesFadeTheTable)
{
    const struct {
        DrawStyle style;
        const char* line;
        const char* halo;
    } cases[] = {
        {DrawStyle::Selected, "0,0,0,153", "255,255,255,153"},
        {DrawStyle::SelectedBright, "0,0,0,255", "255,255,255,255"},
        {DrawStyle::SelectedFaint, "0,0,0,102", "255,255,255,102"},
    };
    for (const auto& c : cases) {
        Group g = Square();
        g.flags = 4; // outline only
        EXPECT_EQ(Draw("outline", g, c.style, 1),
                  (Lines{std::string("stroke ") + c.halo + " 1.80", std::string("stroke ") + c.line + " 1.00"}));
    }
}

TEST(VodShapeListDrawing, SelectedHandlesByKind)
{
    const Lines squareOutline = {"stroke 255,255,255,255 1.80", "stroke 0,0,0,255 1.00"};
    auto withOutline = [&](Lines rest) {
        Lines all = squareOutline;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // One square handle takes three calls: halo, fill and dark rim. Four corners therefore add
    // twelve lines to the two of the outline.
    const Lines squareHandle = {"stroke 255,255,255,255 2.70", "fill 255,255,255,255", "stroke 0,0,0,255 1.50"};
    Lines four;
    for (int i = 0; i < 4; ++i)
        four.insert(four.end(), squareHandle.begin(), squareHandle.end());
    EXPECT_EQ(Draw("outline", Square(), DrawStyle::SelectedBright, 1), withOutline(four));

    // The start and end pictures need exactly the right input: with three points, or with one of
    // the two pictures missing, neither is drawn and only the outline remains.
    Group line{{{0, 0}, {50, 0}, {100, 0}}, {1, 1, 1}, EnumData::Type::OpenLine};
    EXPECT_EQ(Draw("startEndIndex", line, DrawStyle::SelectedBright, 1, nullptr, kAllImages), squareOutline);
    Group two{{{0, 0}, {100, 0}}, {1, 1}, EnumData::Type::OpenLine};
    EXPECT_EQ(Draw("startEndIndex", two, DrawStyle::SelectedBright, 1, nullptr, kAllImages),
              withOutline({"image CanSpecialMarkers0 4.00", "image CanSpecialMarkers1 4.00"}));
    EXPECT_EQ(Draw("startEndIndex", two, DrawStyle::SelectedBright, 1, nullptr, {"CanSpecialMarkers1"}), squareOutline);

    // The point types 1, 0 and 1 choose the picture by number, so WaveLineHandles1 comes first and
    // WaveLineHandles0 second. The recorded width of 4 doubles to 8 at scale 2.
    Group wave{{{0, 0}, {50, 0}, {100, 0}}, {1, 0, 1}, EnumData::Type::OpenLine};
    const Lines waveAll = Draw("vadadAderLine.0", wave, DrawStyle::SelectedBright, 2, nullptr, kAllImages);
    ASSERT_EQ(waveAll.size(), 5u);
    EXPECT_EQ(waveAll[2], "image WaveLineHandles1 8.00");
    EXPECT_EQ(waveAll[3], "image WaveLineHandles0 8.00");

    // Flags 4: outline, no handles.
    Group hidden = Square();
    hidden.flags = 4;
    EXPECT_EQ(Draw("outline", hidden, DrawStyle::SelectedBright, 1), squareOutline);

    // Direction lines get hexagons of radius 4.5s + 1.
    CallRecorder rec;
    Group dir = Square();
    DrawForStyle(rec, "directionLine.0", dir.Data(), nullptr, DrawStyle::SelectedBright, 2);
    // Two outline calls and three for each of the four hexagons. Call 2 is the first halo and call
    // 3 the fill of the same handle.
    ASSERT_EQ(rec.calls.size(), 14u);
    const RectF hex = rec.calls[2].path->bounds(RectF{});
    // Measured from tip to tip: 2 x (4.5 x 2 + 1) = 20. The added 1 does not grow with the scale.
    EXPECT_NEAR(hex.height, 2 * (4.5f * 2 + 1), 1e-4);
    EXPECT_EQ(rec.calls[3].colour, "211,160,221,255");
}

TEST(VodShapeListDrawing, RotationHandles)
{
    EXPECT_EQ(Draw("rotationHandles", Group{{{0, 0}}, {}, EnumData::Type::SeparatePoints}, DrawStyle::SelectedBright, 1,
                   nullptr, kAllImages),
              Lines{"image CanSpecialMarkers2 4.00"});
    // With three points, two sets of strokes come first, each going from wide to narrow so that
    // the wider ones show as rims. The centre picture and the two round-offs of fill, halo and
    // dark line follow on top. The 153 is the alpha of Selected.
    const Lines three = Draw("rotationHandles", Group{{{0, 0}, {100, 0}, {0, 100}}, {}, EnumData::Type::SeparatePoints},
                             DrawStyle::Selected, 1, nullptr, kAllImages);
    const Lines expected = {
        "stroke 255,255,255,153 3.20",  "stroke 0,0,0,153 2.50",  "stroke 241,158,78,153 1.80",
        "stroke 255,255,255,153 3.20",  "stroke 0,0,0,153 2.50",  "stroke 247,206,166,153 1.80",
        "image CanSpecialMarkers2 4.00", "fill 241,158,78,153",   "stroke 255,255,255,153 2.70",
        "stroke 0,0,0,153 1.50",        "fill 247,206,166,153",   "stroke 255,255,255,153 2.70",
        "stroke 0,0,0,153 1.50",
    };
    EXPECT_EQ(three, expected);
}

TEST(VodShapeListDrawing, BezierControlLinesAndCoincidentControls)
{
    // (in, anchor, out) x 2; the first in control lies on its anchor.
    Group g{{{0, 0}, {0, 0}, {40, 0}, {60, 40}, {100, 40}, {140, 40}}, {2, 3, 2, 2, 3, 2}, EnumData::Type::OpenLine};
    CallRecorder rec;
    DrawForStyle(rec, "outline", g.Data(), nullptr, DrawStyle::SelectedBright, 1);
    const Lines lines = Summary(rec.Drawing());
    const Lines dashes = {"stroke 255,255,255,255 2.00 dash2/2", "stroke 0,0,0,255 1.00 dash2/1"};
    // Four control lines, two for each anchor, take a light and a dark dashed stroke each, which
    // makes eight.
    ASSERT_GE(lines.size(), 2u + 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(lines[2 + i], dashes[i % 2]) << i;
    EXPECT_EQ(lines.size(), 2u + 8u + 5u * 3u); // five handles of three calls each
    // The square anchor handle: light rim and fill, dark inner stroke, 7s wide.
    EXPECT_EQ(lines[10], "stroke 255,255,255,255 1.80");
    EXPECT_EQ(lines[11], "fill 255,255,255,255");
    EXPECT_EQ(lines[12], "stroke 0,0,0,255 1.00");
    // The round control handle after it: dark with a light rim.
    EXPECT_EQ(lines[13], "stroke 0,0,0,255 1.80");
    EXPECT_EQ(lines[15], "stroke 255,255,255,255 1.00");
    EXPECT_NEAR(rec.Drawing()[10].path->bounds(RectF{}).width, 7, 1e-4);
}

TEST(VodShapeListDrawing, CurveRadiusTriangles)
{
    // Exactly four points make triangles. The first two take the handle fill of the table and the
    // last two its second fill.
    Group four{{{0, 0}, {0, -50}, {100, 0}, {0, 50}}, {}, EnumData::Type::SeparatePoints};
    CallRecorder rec;
    DrawForStyle(rec, "curveRadius", four.Data(), nullptr, DrawStyle::SelectedBright, 1);
    const auto calls = rec.Drawing();
    ASSERT_EQ(calls.size(), 12u);
    const char* fills[4] = {"211,160,211,255", "211,160,211,255", "195,63,211,255", "195,63,211,255"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[size_t(3 * i)].op, "fill");
        EXPECT_EQ(calls[size_t(3 * i)].colour, fills[i]);
        EXPECT_EQ(calls[size_t(3 * i + 1)].colour, "255,255,255,255");
        EXPECT_EQ(calls[size_t(3 * i + 2)].colour, "0,0,0,255");
    }
    // The tip at P[0] points away from P[2]: the triangle lies left of the origin.
    const RectF first = calls[0].path->bounds(RectF{});
    // The triangle has sides of 15, so its tip lies 15 / sqrt(3) = 8.66 from the centre and the
    // opposite side only 4.33. Pointing the other way, it would reach just 4.33 to the left, which
    // is why both edges are checked.
    EXPECT_NEAR(first.left, -0.5773f * 15, 1e-3);
    EXPECT_LT(first.left + first.width, 4.4f);
    // A fifth point turns the same path back to plain circles, three calls each.
    Group five{{{0, 0}, {0, -50}, {100, 0}, {0, 50}, {5, 5}}, {}, EnumData::Type::SeparatePoints};
    CallRecorder plain;
    DrawForStyle(plain, "curveRadius", five.Data(), nullptr, DrawStyle::SelectedBright, 1);
    EXPECT_EQ(plain.Drawing().size(), 15u); // five circles
}

TEST(VodShapeListDrawing, MalformedGroupsAndScalesDrawSafely)
{
    ShapeListObjects::SStopStitch stop(PointI{0, 0});
    // Each group breaks one expectation: no points, no types, type numbers out of range, too few
    // points for the kind, or an odd number for a column. In the last one the difference of two
    // coordinates does not fit in 32 bits.
    std::vector<Group> groups = {
        Group{{}, {}, EnumData::Type::ClosedOutline},
        Group{{{0, 0}, {5, 5}}, {}, EnumData::Type::OpenLine},
        Group{{{0, 0}, {5, 5}, {9, 0}}, {7, -1, 9}, EnumData::Type::ClosedOutline},
        Group{{{0, 0}, {5, 5}, {9, 0}, {3, 3}}, {2, 9, -4, 2}, EnumData::Type::OpenLine},
        Group{{{0, 0}}, {}, EnumData::Type::LegacyRing},
        Group{{{0, 0}, {1, 1}, {2, 2}}, {}, EnumData::Type::LegacyEightPoints},
        Group{{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 1, 0, 1, 0}, EnumData::Type::SatinColumn},
        Group{{{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {0, 0}}, {1, 1, 1}, EnumData::Type::ClosedOutline},
    };
    Group noPoints;
    noPoints.kind = EnumData::Type::LegacyRing;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five paths, eight groups, five scales and five styles make 1000 combinations, each drawn
    // once as given and once with its points taken away. Passing mostly means that nothing crashes
    // or throws; only the NaN scale has a fixed result, an empty recording.
    for (const char* path : {"outline", "curveRadius", "rotationHandles", "appliqueTilePoint", "directionLine.0"})
        for (Group& g : groups)
            for (float s : {0.0f, -1.0f, nan, 1e30f, 1.0f})
                for (DrawStyle style : {DrawStyle::NotSelected, DrawStyle::Selected, DrawStyle::Filmstrip,
                                        DrawStyle::Highlighted, DrawStyle::HighlightedHover}) {
                    // A new context each time, so that the operations counted below come from this
                    // combination alone.
                    RecordingContext rc(16, 16);
                    EnumData d = g.Data();
                    DrawForStyle(*rc.gc, path, d, &stop, style, s);
                    if (std::isnan(s)) {
                        EXPECT_TRUE(rc.Ops().empty());
                    }
                    d.count = 5; // a count beyond a null point array
                    d.points = nullptr;
                    DrawForStyle(*rc.gc, path, d, &stop, style, s);
                }
}

TEST(VodShapeListDrawing, HitTestPathsByKind)
{
    // A ring of three points gives one path for each circle. The centre has none of its own.
    Group ring{{{0, 0}, {10, 0}, {20, 0}}, {}, EnumData::Type::LegacyRing};
    EXPECT_EQ(DrawToPaths(ring.Data(), false).size(), 2u);
    Group points{{{0, 0}, {10, 0}}, {}, EnumData::Type::SeparatePoints};
    const auto squares = DrawToPaths(points.Data(), false);
    ASSERT_EQ(squares.size(), 2u);
    // The path around a single point is tiny: 0.05 to the side is inside and 0.2 is outside. It
    // carries an expand origin, the point from which it can be enlarged.
    EXPECT_TRUE(squares[1]->containsPoint(10.05f, 0));
    EXPECT_FALSE(squares[1]->containsPoint(10.2f, 0));
    EXPECT_TRUE(squares[1]->HasExpandOrigin());
    EXPECT_TRUE(DrawToPaths(Square({}).Data(), false).empty());
    const auto outline = DrawToPaths(Square().Data(), false);
    ASSERT_EQ(outline.size(), 1u);
    // The middle of the square counts as inside, so a closed outline is hit over its whole area
    // and not only along its line.
    EXPECT_TRUE(outline[0]->containsPoint(50, 50));
}

TEST(VodShapeListDrawing, ColumnPathRungsThenOutline)
{
    // Program curve column: points alternate between the rails.
    Group column{{{0, 0}, {0, 100}, {50, 0}, {50, 100}, {100, 0}, {100, 100}}, {1, 1, 1, 1, 1, 1},
                 EnumData::Type::SatinColumn};
    const auto without = DrawToPaths(column.Data(), false);
    const auto with = DrawToPaths(column.Data(), true);
    ASSERT_EQ(without.size(), 1u);
    ASSERT_EQ(with.size(), 1u);
    size_t closedWith = 0, closedWithout = 0;
    // Adds a bool, so this counts the closed curves.
    for (const auto& c : with[0]->Curves())
        closedWith += c->IsClosed();
    for (const auto& c : without[0]->Curves())
        closedWithout += c->IsClosed();
    EXPECT_EQ(closedWith, closedWithout + 3); // three rungs before the outline
    EXPECT_TRUE(with[0]->containsPoint(25, 50));
}

TEST(VodShapeListDrawing, FlatStitchColours)
{
    const RGBA base{200, 100, 0, 255};
    QorSoftware::ColourData red;
    // Red sits in the low byte of the packed colour and blue in the third: 0x000010FF reads as FF,
    // 10, 00.
    red.colours[0] = 0x000010FF; // r 255, g 16, b 0
    RGBA out;
    setStitches2dColor(red, out, 0, base);
    EXPECT_EQ(out, (RGBA{255, 16, 0, 255}));
    setStitches2dColor(red, out, 1, base);
    EXPECT_EQ(out, base);
    // The factor moves the colour towards the base: 0 keeps the thread, 1 gives the base. Halfway,
    // red is 127.5 and rounds to 128, and blue is 0.5 and rounds to 1. Alpha stays 255 although
    // the base has 0.
    setStitches2dColor(red, out, 0.5f, RGBA{0, 0, 1, 0});
    EXPECT_EQ(out, (RGBA{128, 8, 1, 255})); // halves round away from zero

    ShapeListObjects::SColourStitch change(PointI{0, 0}, red);
    ShapeListObjects::SStopStitch stop(PointI{0, 0});
    // An unusual value that would show any write: a call that returns false must leave it as it
    // was.
    RGBA kept{1, 2, 3, 4};
    EXPECT_FALSE(setStitches2dColor(&stop, kept, 0, base));
    EXPECT_FALSE(setStitches2dColor(static_cast<const ShapeListObjects::MyObject*>(nullptr), kept, 0, base));
    EXPECT_EQ(kept, (RGBA{1, 2, 3, 4}));
    // Towards black by 0.3 leaves 0.7 of each channel: 255 gives 178.5, rounded to 179, and 16
    // gives 11.2, rounded to 11.
    EXPECT_TRUE(setStitches2dColor(&change, kept, 0.3f, RGBA{0, 0, 0, 255}));
    EXPECT_EQ(kept, (RGBA{179, 11, 0, 255}));
    QorSoftware::Qh4::CEmbThread bare;
    bare.colours.clear();
    EXPECT_FALSE(setStitches2dColor(bare, kept, 0, base));
    EXPECT_EQ(kept, (RGBA{179, 11, 0, 255}));
}

namespace {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

// Gives a plain stitch object whose buffer is filled by hand, so a test decides on each stitch and
// its type.
struct StitchedObject {
    ShapeListObjects::SNormalStitch object{PointI{0, 0}, PointI{10, 0}, 60};
    void Add(PointI p, EmbStitchType type = EmbStitchType::Stitch)
    {
        object.GetStitchBuffer()->Add(CEmbStitch(p, type, false, true));
    }
    // Despite the parameter's name, red is the low byte: 0x0000FF is red and 0x00FF00 green.
    void AddThread(uint32_t rgb)
    {
        QorSoftware::Qh4::CEmbThread t;
        t.colours = {{rgb, 1}};
        object.GetStitchBuffer()->Add(t);
    }
};

size_t Segments(const CBezierPath& path)
{
    size_t n = 0;
    // A curve of n segments holds 3n + 1 points. Asking for at least four also keeps size() - 1
    // from wrapping round on an empty curve.
    for (const auto& c : path.Curves())
        n += c->Points().size() >= 4 ? (c->Points().size() - 1) / 3 : 0;
    return n;
}

std::vector<Call> Strokes(const CallRecorder& rec)
{
    std::vector<Call> out;
    for (const Call& c : rec.calls)
        if (c.op == "stroke")
            out.push_back(c);
    return out;
}

} // namespace

TEST(VodFlatStitches, LongObjectsStrokeInJoinedRunsWithNeedleDots)
{
    // The line starts at the object's first point, (0, 0), and goes on to each of the 2500
    // stitches, so there are 2500 segments although the first has no length. They split into 1024
    // + 1024 + 452.
    StitchedObject o;
    for (int i = 0; i < 2500; ++i)
        o.Add(PointI{i, i % 7});
    CallRecorder rec;
    RGBA colour{0, 0, 0, 0};
    drawStitches2d(rec, o.object, colour, 1.0f, EDrawStitches2DStyle::Plain);
    // The colour passed in is changed for the caller: transparent black comes back lighter and
    // half opaque.
    EXPECT_EQ(colour, (RGBA{76, 76, 76, 127}));
    const auto strokes = Strokes(rec);
    ASSERT_EQ(strokes.size(), 3u);
    const size_t runs[3] = {1024, 1024, 452};
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(Segments(*strokes[r].path), runs[r]);
        EXPECT_EQ(strokes[r].colour, "76,76,76,127");
        EXPECT_FLOAT_EQ(strokes[r].width, 1);
    }
    EXPECT_EQ(strokes[0].path->Curves()[0]->Points()[0], (PointF{0, 0})); // the object's first point
    // Each run begins where the last one ended; without this shared point, a gap would show at
    // every 1024th segment.
    EXPECT_EQ(strokes[1].path->Curves()[0]->Points()[0], strokes[0].path->Curves()[0]->Points().back());
    EXPECT_EQ(strokes[2].path->Curves()[0]->Points()[0], strokes[1].path->Curves()[0]->Points().back());
    size_t dots = 0;
    for (const Call& c : rec.calls)
        if (c.op == "rects") {
            dots += c.rects;
            EXPECT_EQ(c.colour, "76,76,76,128");
            EXPECT_LE(c.rects, 4096u);
            EXPECT_FLOAT_EQ(c.rect.width, 2.5f);
        }
    // One dot fewer than there are stitches, spread over calls of at most 4096 rectangles.
    EXPECT_EQ(dots, 2499u);
    EXPECT_EQ(rec.calls.front().op, "save");
    EXPECT_EQ(rec.calls.back().op, "restore");
}

TEST(VodFlatStitches, TrimsLeaveGapsAndColourChangesTakeTheNextThread)
{
    StitchedObject o;
    // This thread is not used for the first stitches, which take the colour passed in. It waits
    // for the first colour change.
    o.AddThread(0x0000FF); // red
    o.Add(PointI{0, 0});
    o.Add(PointI{10, 0});
    o.Add(PointI{20, 0}, EmbStitchType::Trim);
    o.Add(PointI{100, 0});
    o.Add(PointI{110, 0});
    o.Add(PointI{120, 0}, EmbStitchType::ColourChange);
    o.Add(PointI{130, 0});
    o.Add(PointI{140, 0}, EmbStitchType::ColourChange); // no thread left: the colour stays
    o.Add(PointI{150, 0});
    o.Add(PointI{160, 0}, EmbStitchType::Applique); // dropped
    CallRecorder rec;
    RGBA colour{10, 20, 30, 255};
    drawStitches2d(rec, o.object, colour, 2.0f, EDrawStitches2DStyle::Plain);
    const auto strokes = Strokes(rec);
    // The trim ends one stroke and each of the two colour changes another, which leaves four. The
    // second change finds no thread, yet still splits the line.
    ASSERT_EQ(strokes.size(), 4u);
    // Up to the trim stitch, then from the stitch after it.
    EXPECT_EQ(strokes[0].path->Curves()[0]->Points().back(), (PointF{20, 0}));
    EXPECT_EQ(strokes[1].path->Curves()[0]->Points()[0], (PointF{100, 0}));
    EXPECT_EQ(strokes[1].colour, "10,20,30,255");
    // Pure red darkened by 0.3, as 255 x 0.7 = 178.5 rounds to 179. The last colour is also handed
    // back to the caller.
    EXPECT_EQ(strokes[2].colour, "179,0,0,255");
    EXPECT_EQ(strokes[3].colour, "179,0,0,255");
    EXPECT_EQ(colour, (RGBA{179, 0, 0, 255}));
}

TEST(VodFlatStitches, ShortObjectsAndColourChangesDrawNoStitches)
{
    // A line needs two stitches; with none or one, not even a save is recorded.
    for (int n : {0, 1}) {
        StitchedObject o;
        for (int i = 0; i < n; ++i)
            o.Add(PointI{i, 0});
        CallRecorder rec;
        RGBA colour;
        drawStitches2d(rec, o.object, colour, 1, EDrawStitches2DStyle::Plain);
        EXPECT_TRUE(rec.calls.empty());
    }
    StitchedObject applique;
    for (int i = 0; i < 5; ++i)
        applique.Add(PointI{i, 0}, EmbStitchType::Applique);
    // Five stitches would be enough, but as all are appliqué stitches and dropped, none remain.
    CallRecorder rec;
    RGBA colour;
    drawStitches2d(rec, applique.object, colour, 1, EDrawStitches2DStyle::Plain);
    EXPECT_TRUE(rec.calls.empty());

    QorSoftware::ColourData blue;
    blue.colours[0] = 0x00FF0000;
    ShapeListObjects::SColourStitch change(PointI{0, 0}, blue);
    // A colour change draws nothing but still sets the colour, so that objects drawn after it can
    // take it over: blue at 0.7 is 179.
    drawStitches2d(rec, change, colour, 1, EDrawStitches2DStyle::Plain);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(colour, (RGBA{0, 0, 179, 255}));

    StitchedObject o;
    o.Add(PointI{0, 0});
    o.Add(PointI{5, 0});
    QorSoftware::Qh4::CEmbThread green;
    green.colours = {{0x00FF00, 1}};
    RGBA filmstrip;
    // The recorder still has no calls at this point, so the strokes found below come from this
    // drawing. The thread passed in sets the colour, green at 0.7.
    DrawStitchesForFilmstrip(rec, -1, &green, filmstrip, o.object);
    EXPECT_EQ(filmstrip, (RGBA{0, 179, 0, 255}));
    ASSERT_FALSE(Strokes(rec).empty());
    EXPECT_FLOAT_EQ(Strokes(rec)[0].width, 2);
}

namespace {

// The pixels as text: '#' dark, 'o' light, '+' half covered, '.' empty.
std::vector<std::string> AsciiPixels(const RecordingContext& rc, int size)
{
    // Pending drawing has to reach the pixel array before it is read.
    rc.platform->Flush();
    std::vector<std::string> rows;
    for (int y = 0; y < size; ++y) {
        std::string row;
        for (int x = 0; x < size; ++x) {
            const uint32_t p = rc.pixels[size_t(y * size + x)];
            const uint32_t a = p >> 24, r = (p >> 16) & 0xFF;
            // Red is compared with half the alpha instead of a fixed value, so a partly covered
            // light pixel still counts as light. At alpha 255 the limit is 128: 127 gives '#' and
            // 128 gives 'o'. The coverage tests come first, below 64 for empty and below 192 for
            // half.
            row += a < 64 ? '.' : a < 192 ? '+' : r * 255 < 128 * a ? '#' : 'o';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(VodHandleRaster, SquareAndRoundBezierHandlesAndAHexagon)
{
    const int n = 13;
    // Each handle gets its own empty context of 13 x 13 pixels, so no picture contains traces of
    // another.
    auto draw = [&](auto&& paint) {
        RecordingContext rc(n, n);
        paint(*rc.gc);
        return AsciiPixels(rc, n);
    };
    DrawingOpsCache cache = MakeNullDrawingOpsCache();
    EDrawBezierCurveHandleColors colours;
    // An odd size and a centre at 6.5 put the handle on the middle of pixel 6, which makes the
    // picture symmetrical both ways.
    const auto square = draw([&](IGraphicsContext& gc) {
        DrawBezierCurveHandle(gc, EBezierCurveHandle::Square, PointF{6.5f, 6.5f}, 1, cache, colours);
    });
    const auto round = draw([&](IGraphicsContext& gc) {
        DrawBezierCurveHandle(gc, EBezierCurveHandle::Round, PointF{6.5f, 6.5f}, 1, cache, colours);
    });
    // Group points are whole numbers, so this centre lies on a pixel corner. In the printed text
    // it falls between columns 5 and 6 and between rows 6 and 7, and the tip opposite row 0 would
    // be row 13, just outside.
    Group one{{{6, 6}}, {1}, EnumData::Type::SeparatePoints};
    const auto hexagon = draw([&](IGraphicsContext& gc) {
        DrawSelected(gc, "directionLine.0", one.Data(), nullptr, 1, 1);
    });
    // Light with a dark rim, 7 pixels; dark with a light rim; a hexagon of radius 4.5 + 1
    // (light halo, handle fill, dark rim).
    const std::vector<std::string> expectedSquare = {
        ".............",
        ".............",
        "..o#######o..",
        "..#########..",
        "..##ooooo##..",
        "..##ooooo##..",
        "..##ooooo##..",
        "..##ooooo##..",
        "..##ooooo##..",
        "..##ooooo##..",
        "..o#######o..",
        ".............",
        ".............",
    };
    const std::vector<std::string> expectedRound = {
        ".............",
        ".............",
        "....+###+....",
        "...+ooooo+...",
        "..+o#####o+..",
        "..#o#####o#..",
        "..#o#####o#..",
        "..#o#####o#..",
        "..+o#####o+..",
        "...+ooooo+...",
        "....+###+....",
        ".............",
        ".............",
    };
    const std::vector<std::string> expectedHexagon = {
        ".....oo......",
        "...+####+....",
        ".+o######o+..",
        "o###oooo###o.",
        "##oooooooo##.",
        "##oooooooo##.",
        "##oooooooo##.",
        "##oooooooo##.",
        "##oooooooo##.",
        "##oooooooo##.",
        "o###oooo###o.",
        ".+o######o+..",
        "...+####+....",
    };
    EXPECT_EQ(square, expectedSquare);
    EXPECT_EQ(round, expectedRound);
    EXPECT_EQ(hexagon, expectedHexagon);
}
