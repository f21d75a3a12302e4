/*
 * Checks how yarns and pearls are turned into drawing callbacks for each mode. A Recorder supplies
 * the callbacks and two fake renderers, and they all append to one list of calls, so a test can
 * check the order of layers as well as their colours, widths and points. Expected counts are often
 * taken from the stitch generators themselves, which ties the drawing to what would be sewn. The
 * spacing circle test depends on a process-wide switch and so on which tests draw before it.
 */
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/DrawYarnAndPearls.h"
#include "Qh4/Emb/RecreationParams/PearlStitchReplacement.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;
using CommonTypes::PointF;
using CommonTypes::SizeI;

namespace {
// One shape serves every kind of call, so some fields change meaning. For a bitmap, points holds
// the top left and bottom right corners and width the bitmap's width in pixels; for a renderer,
// width holds the zoom.
struct Call {
    std::string kind;
    std::vector<PointF> points;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float width = 0;
};

// Records every callback; the fake renderers return a 2 x 2 bitmap and note the zoom.
struct Recorder {
    std::vector<Call> calls;
    std::vector<float> zooms;
    std::vector<std::string> threads; // the first thread of each rendered design
    DrawRibbonParams params;
    DecorationRenderers renderers;

    // The lambdas store this, so a Recorder must not be copied or moved once built: the copy's
    // callbacks would still fill the first one's vectors.
    Recorder(uint32_t mode, float scale = 1)
    {
        params.mode = mode;
        params.scale = scale;
        params.line = [this](const std::vector<PointF>& p, const uint8_t& r, const uint8_t& g, const uint8_t& b,
                             const uint8_t& a, const DrawLineStyle& s) { calls.push_back({"line", p, r, g, b, a, s.width}); };
        params.curve = [this](const std::vector<PointF>& p, const uint8_t& r, const uint8_t& g, const uint8_t& b,
                              const uint8_t& a, const DrawLineStyle& s) { calls.push_back({"curve", p, r, g, b, a, s.width}); };
        params.fill = [this](const std::vector<PointF>& p, const uint8_t& r, const uint8_t& g, const uint8_t& b,
                             const uint8_t& a) { calls.push_back({"fill", p, r, g, b, a, 0}); };
        params.bitmap = [this](const std::vector<uint32_t>&, const SizeI& size, const float& l, const float& t,
                               const float& r, const float& b) {
            calls.push_back({"bitmap", {PointF{l, t}, PointF{r, b}}, 0, 0, 0, 0, float(size.width)});
        };
        auto fake = [this](const char* kind) {
            return [this, kind](const IEmbSubDesign& d, float zoom, std::vector<uint32_t>& px, SizeI& size,
                                DecorationRenderers::Placement& p) {
                zooms.push_back(zoom);
                calls.push_back({kind, {}, 0, 0, 0, 0, zoom});
                // A design without colours adds no entry, so the size of threads can be smaller
                // than that of zooms.
                if (d.GetColourCount() != 0)
                    threads.push_back(d.GetColour(0).nickName);
                px.assign(4, 0xFF0000FFu);
                size = SizeI{2, 2};
                p = DecorationRenderers::Placement{10, 10, 5, 6};
            };
        };
        renderers.flat = fake("flat");
        renderers.realistic = fake("3d");
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> k;
        for (const auto& c : calls)
            k.push_back(c.kind);
        return k;
    }
};

// Fixed, unequal colour channels let a test notice swapped red and blue. The third value of a
// point passes through unchanged; the tests use 0 and 1.
YarnOrPearlObject Obj(std::vector<YarnOrPearlPoint> pts, uint16_t size)
{
    YarnOrPearlObject o;
    o.red = 10;
    o.green = 20;
    o.blue = 30;
    o.size = size;
    o.points = std::move(pts);
    return o;
}
} // namespace

TEST(DrawYarn, ModeZeroDrawsShadowsThenThinLines)
{
    const std::vector<YarnOrPearlObject> yarns{Obj({{0, 0, 0}, {200, 0, 0}}, 30), Obj({{0, 50, 0}, {100, 50, 0}}, 30)};
    Recorder rec(0);
    DrawYarnElement(yarns, rec.params, rec.renderers);
    ASSERT_EQ(rec.Kinds(), (std::vector<std::string>{"line", "line", "line", "line"}));
    // With two yarns, calls 0 and 1 are the shadows and calls 2 and 3 the thin lines, so i + 2 is
    // the line that belongs to shadow i. Both must follow the same points.
    for (int i : {0, 1}) {
        EXPECT_EQ(rec.calls[i].a, 192);
        EXPECT_EQ(rec.calls[i].width, 30);
        EXPECT_EQ(rec.calls[i + 2].a, 255);
        EXPECT_EQ(rec.calls[i + 2].width, 1.0f);
        EXPECT_EQ(rec.calls[i].points, rec.calls[i + 2].points);
        EXPECT_EQ(rec.calls[i].r, 10);
        EXPECT_EQ(rec.calls[i].b, 30);
    }
    // The drawn line has one point per generated stitch, not one per point of the yarn object.
    EXPECT_EQ(rec.calls[0].points.size(), YarnStitches(yarns[0]).size());
}

TEST(DrawYarn, ModesPickTheRendererAndControlLines)
{
    const std::vector<YarnOrPearlObject> yarns{Obj({{0, 0, 0}, {200, 0, 0}, {300, 100, 1}}, 30)};
    struct Case {
        uint32_t mode;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {1, {"line", "flat", "bitmap"}},
        {2, {"line", "3d", "bitmap"}},
        {3, {"line", "flat", "bitmap", "curve", "curve"}},
        {4, {"line", "3d", "bitmap", "curve", "curve"}},
        {5, {}},
    };
    for (const auto& c : cases) {
        // Scale 2 makes a width that is divided by the scale differ from a fixed one.
        Recorder rec(c.mode, 2);
        DrawYarnElement(yarns, rec.params, rec.renderers);
        EXPECT_EQ(rec.Kinds(), c.kinds) << c.mode;
        if (c.mode == 3) {
            EXPECT_EQ(rec.calls[3].a, 128);
            EXPECT_EQ(rec.calls[3].width, 1.5f); // 3 / scale
            EXPECT_EQ(rec.calls[4].width, 0.5f); // 1 / scale
            // The bitmap is placed by the renderer's mapping: 2 x 2 pixels of 10 units at (5, 6).
            EXPECT_EQ(rec.calls[2].points, (std::vector<PointF>{{5, 6}, {25, 26}}));
        }
    }
}

TEST(DrawYarn, ClippedObjectsAreNotRenderedAndTheScaleIsCapped)
{
    // Stitch bounds of about 4096 x 4096 render at 0.25 when the view scale is 1 or more.
    const std::vector<YarnOrPearlObject> big{Obj({{0, 0, 1}, {4096, 0, 1}, {4096, 4096, 1}}, 30)};
    // At 0.25 a side of 4096 becomes 1024 pixels, so the bitmap holds about one megapixel. The
    // view scale of 3 must not raise that.
    Recorder rec(1, 3);
    DrawYarnElement(big, rec.params, rec.renderers);
    ASSERT_EQ(rec.zooms.size(), 1u);
    EXPECT_NEAR(rec.zooms[0], 0.25f, 0.002f);
    // A scale of 0.1 is already below the 0.25 limit, so it must reach the renderer unchanged.
    Recorder small(1, 0.1f);
    DrawYarnElement(big, small.params, small.renderers);
    EXPECT_EQ(small.zooms, std::vector<float>{0.1f});

    const std::vector<YarnOrPearlObject> two{Obj({{0, 0, 0}, {100, 0, 0}}, 30), Obj({{500, 0, 0}, {600, 0, 0}}, 30)};
    Recorder clip(1);
    clip.params.clip = true;
    // The first yarn ends at x = 100, well left of the rectangle, while the second ends exactly at
    // 600, where the rectangle starts. One render is expected, so touching the edge counts as
    // visible.
    clip.params.clipRect = CommonTypes::RectI{600, -10, 700, 10}; // touches the second object's edge
    DrawYarnElement(two, clip.params, clip.renderers);
    EXPECT_EQ(clip.zooms.size(), 1u);
}

TEST(DrawPearls, FilledPearlsSitBetweenLongStitches)
{
    // Size 40 is drawn with diameter 35, but size 20 keeps its own value, so the diameter is not
    // simply the size.
    for (auto [size, diameter] : {std::pair<uint16_t, float>{40, 35}, {20, 20}}) {
        const std::vector<YarnOrPearlObject> pearls{Obj({{0, 0, 0}, {300, 0, 0}}, size)};
        Recorder rec(0);
        DrawPearlElement(pearls, rec.params, rec.renderers);
        const auto stitches = PearlStitches(pearls[0], EPearlStitchesErrorCalculation::NoErrorCheck).pearlStitches;
        // A stitch longer than 10 units is a gap that holds a pearl; shorter ones get none.
        // Counting starts at 1 because each length needs the stitch before it.
        size_t longOnes = 0;
        for (size_t k = 1; k < stitches.size(); ++k)
            if (std::hypot(float(stitches[k].pt.x - stitches[k - 1].pt.x), float(stitches[k].pt.y - stitches[k - 1].pt.y)) > 10)
                ++longOnes;
        size_t fills = 0;
        for (const auto& c : rec.calls)
            if (c.kind == "fill") {
                ++fills;
                ASSERT_EQ(c.points.size(), 13u);
                // The outline starts at the top and uses three points per quarter, so point 3 is
                // the rightmost and point 9 the leftmost, and their distance is the diameter.
                EXPECT_NEAR(c.points[3].x - c.points[9].x, diameter, 1e-4);
                EXPECT_EQ(c.a, 255);
            }
        EXPECT_EQ(fills, longOnes);
        // Without this, the comparison above would also pass if there were no long stitches and no
        // fills.
        EXPECT_GT(fills, 0u);
        EXPECT_EQ(rec.calls.front().kind, "3d");
    }
}

TEST(DrawPearls, EachSizeIsDrawnWithTheThreadItIsSewnWith)
{
    // Size 20 alone gets the other thread; its neighbours 19 and 21 show that this is an exact
    // match and not a range.
    const struct {
        uint16_t size;
        const char* thread;
    } cases[] = {{19, "Beads 4mm"}, {20, "Beads 2mm"}, {21, "Beads 4mm"}, {30, "Beads 4mm"}, {40, "Beads 4mm"}};
    for (const auto& c : cases) {
        const std::vector<YarnOrPearlObject> pearls{Obj({{0, 0, 0}, {300, 0, 0}}, c.size)};
        Recorder rec(0);
        DrawPearlElement(pearls, rec.params, rec.renderers);
        // The same object is also converted for sewing, and both results are held against the same
        // name, so drawing and sewing cannot drift apart unnoticed.
        CEmbSubDesign sewn;
        ReplaceEmbSubDesignStitchesFromPearl(pearls[0], sewn);
        ASSERT_EQ(rec.threads.size(), 1u) << c.size;
        EXPECT_EQ(rec.threads[0], c.thread) << c.size;
        ASSERT_EQ(sewn.GetColourCount(), 1u) << c.size;
        EXPECT_EQ(sewn.GetColour(0).nickName, c.thread) << c.size;
    }
}

TEST(DrawPearls, ErrorMarksAreHaloThenColour)
{
    const std::vector<YarnOrPearlObject> pearls{Obj({{0, 0, 1}, {200, 0, 1}, {200, 200, 1}}, 20)};
    Recorder rec(1, 2);
    DrawPearlElement(pearls, rec.params, rec.renderers);
    // The least expected is a render, a bitmap, a halo and a mark. The last two are then taken
    // from the end, because the number of marks before them is not fixed here.
    ASSERT_GE(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[0].kind, "flat");
    const Call& halo = rec.calls[rec.calls.size() - 2];
    const Call& mark = rec.calls.back();
    EXPECT_EQ(halo.kind, "line");
    EXPECT_EQ(halo.r, 255);
    EXPECT_EQ(halo.a, 128);
    EXPECT_EQ(halo.width, 5.0f); // 10 / scale
    EXPECT_EQ(mark.r, 250);
    EXPECT_EQ(mark.a, 255);
    EXPECT_EQ(mark.width, 4.5f); // 9 / scale
    EXPECT_EQ(halo.points, mark.points);
}

TEST(DrawPearls, EmptyBitmapCallbackEndsTheDrawingAfterTheFirstBitmap)
{
    const std::vector<YarnOrPearlObject> pearls{Obj({{0, 0, 0}, {100, 0, 0}}, 20), Obj({{0, 90, 0}, {100, 90, 0}}, 20)};
    Recorder rec(0);
    // An empty callback does not throw here: the first pearl object is rendered, then drawing
    // stops before the second, so one zoom is recorded for two objects.
    rec.params.bitmap = nullptr;
    DrawPearlElement(pearls, rec.params, rec.renderers);
    EXPECT_EQ(rec.zooms.size(), 1u);
}

TEST(DrawPearls, CircleControlPointsStartAtTheTop)
{
    // The arguments are the diameter, then the centre. The radius is 50, so the top is at y = 20 -
    // 50 = -30, with y growing downwards. The first point is repeated at the end to close the
    // outline: 1 + 4 * 3 = 13 points.
    const auto c = CircleControlPoints(100, 10, 20);
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c.front(), (PointF{10, -30}));
    EXPECT_EQ(c.back(), (PointF{10, -30}));
    EXPECT_EQ(c[3], (PointF{60, 20}));
    // 0.5522848 is the usual handle length for drawing a quarter circle as a cubic curve, as a
    // fraction of the radius. Here it gives x of about 37.6.
    EXPECT_NEAR(c[1].x, 10 + 0.5522848f * 50, 1e-4);
}

TEST(DrawPearls, SpacingCirclesWhenSwitchedOn)
{
    // The switch is read once per process; no other test draws pearls in modes 2 or 4.
    setenv("QOR_PEARLS_DRAW_COLLISION_CIRCLES", "1", 1);
    for (auto [size, diameter] : {std::pair<uint16_t, float>{21, 70}, {40, 100}}) {
        const std::vector<YarnOrPearlObject> pearls{Obj({{0, 0, 0}, {300, 0, 0}}, size)};
        Recorder rec(2);
        DrawPearlElement(pearls, rec.params, rec.renderers);
        size_t circles = 0;
        for (const auto& c : rec.calls)
            if (c.kind == "curve") {
                ++circles;
                ASSERT_EQ(c.points.size(), 13u);
                EXPECT_NEAR(c.points[3].x - c.points[9].x, diameter, 1e-3);
                EXPECT_EQ(c.width, 3.0f);
                EXPECT_EQ(c.a, 128);
            }
        // One per gap between needle points (spacing 35 or 40), none between tie points.
        const auto needles = PearlStitches(pearls[0], EPearlStitchesErrorCalculation::NoErrorCheck).pearlStitches.size() - 16;
        EXPECT_EQ(circles, needles - 1) << size;
    }
}
