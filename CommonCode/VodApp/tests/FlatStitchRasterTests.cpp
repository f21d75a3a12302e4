/*
 * Checks the raster that turns embroidery stitches into palette indices and then into pixels.
 * MakeDeviceTargetState fixes the pixel rectangle, DrawPartState prepares the index buffer and the
 * fixed palette entries, the function from MakeDrawFn writes lines and markers as indices, and
 * Reduce looks the indices up and merges the parts. That order matters, since each step uses what
 * the one before it produced. Many tests run the whole path through FlatPart and compare the
 * result with pictures written as text, while others call single steps such as DrawLine or Reduce
 * directly.
 */
#include "VodApp/Drawing/FlatStitchRaster.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace QorSoftware::VodApp;
using namespace QorSoftware::VodApp::FlatRaster;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Red sits in the lowest byte here, so 0xFF0000FF is opaque red and 0xFF00007F is the same thread
// at half strength, 127 of 255, as needle marks show it.
constexpr ABGR kRasterRed = 0xFF0000FF;
constexpr ABGR kRasterDarkRed = 0xFF00007F;
const DesignToDevice kRasterIdentity = [](PointF p) { return p; };

CEmbStitch RasterAt(int32_t x, int32_t y, EmbStitchType type = EmbStitchType::Stitch)
{
    return CEmbStitch(PointI{x, y}, type, false, true);
}

// One part drawn on a width x height target whose pixel (0, 0) is design (0, 0).
struct FlatPart {
    // The target adds one pixel on each side, so the rectangle is made that much smaller. For w =
    // 9 it runs from 1 to 8, and the target from 0 to 9, which is 9 pixels wide.
    FlatPart(int32_t w, int32_t h)
        : target(MakeDeviceTargetState(kRasterIdentity, RectF{1, 1, float(w - 2), float(h - 2)}))
    {
        thread.colours = {{0x0000FF, 1}};
    }
    void Draw(std::vector<CEmbStitch> stitches, std::vector<DrawStitches2dFlags> flags, float scale = 1,
              const CEmbStitch* start = nullptr)
    {
        // The draw function gets raw pointers to the stitches, so they are moved into a member
        // that lives as long as the part. When kept grows, the inner vectors move but their
        // elements stay where they are.
        kept.push_back(std::move(stitches));
        // The state comes before the draw function, because it fills the fixed palette entries
        // whose indices are passed on below.
        DrawPartState state(Bitmap2{indices, palette}, target);
        const DrawFn draw = MakeDrawFn(scale, Bitmap2{indices, palette}, target, state.trimIx, state.simulatedTrimIx,
                                       state.stopIx, state.ringIx, state.MakeColourIx(), {}, std::move(flags));
        const auto& s = kept.back();
        // A null start means there is no pen position yet, so the first stitch draws no line.
        draw(ThreadsAndStitches{&thread, start, s.data(), s.data() + s.size(), nullptr});
    }
    std::vector<uint32_t> Pixels() const { return Reduce(target.width, target.height, {indices}, {palette}); }
    // One letter a pixel: L line, d needle mark, T trim, A simulated trim, S stop, o ring.
    std::vector<std::string> Ascii() const
    {
        // Index 0 reduces to the value 0 and shows as a dot. A colour that is not in this table
        // shows as a question mark, which fails the comparison with a golden.
        static const std::map<uint32_t, char> letters = {{0, '.'},
                                                         {kRasterRed, 'L'},
                                                         {kRasterDarkRed, 'd'},
                                                         {kTrimMarkerColour, 'T'},
                                                         {kSimulatedTrimMarkerColour, 'A'},
                                                         {kStopMarkerColour, 'S'},
                                                         {kMarkerRingColour, 'o'}};
        const auto px = Pixels();
        std::vector<std::string> rows(size_t(target.height), std::string(size_t(target.width), '?'));
        for (size_t i = 0; i < px.size(); ++i) {
            const auto found = letters.find(px[i]);
            rows[i / size_t(target.width)][i % size_t(target.width)] = found == letters.end() ? '?' : found->second;
        }
        return rows;
    }
    size_t Count(uint32_t colour) const
    {
        const auto px = Pixels();
        return size_t(std::count(px.begin(), px.end(), colour));
    }

    DeviceTargetState target;
    CEmbThread thread;
    std::vector<uint16_t> indices;
    std::vector<ABGR> palette;
    std::vector<std::vector<CEmbStitch>> kept;
};

// Markers and needle marks are drawn unless a flag turns them off, so plain lines take three
// flags. Lines across a jump work the other way round and need a flag to appear.
const std::vector<DrawStitches2dFlags> kRasterLinesOnly = {DrawStitches2dFlags::NoTrimMarkers,
                                                     DrawStitches2dFlags::NoStopMarkers,
                                                     DrawStitches2dFlags::NoNeedleMarks};

std::vector<DrawStitches2dFlags> RasterLinesOnlyAnd(DrawStitches2dFlags f)
{
    auto flags = kRasterLinesOnly;
    flags.push_back(f);
    return flags;
}

} // namespace

TEST(FlatStitchRaster, TargetHasAOnePixelMarginAndMirroredHugeOrNaNTargetsAreEmpty)
{
    const DesignToDevice twice = [](PointF p) { return PointF{p.x * 2, p.y * 2}; };
    // The rectangle runs from 10 to 30, doubled 20 to 60, and with the margin 19 to 61, hence a
    // width of 42.
    const DeviceTargetState t = MakeDeviceTargetState(twice, RectF{10, 10, 20, 20});
    EXPECT_EQ(t.x0, 19);
    EXPECT_EQ(t.y0, 19);
    EXPECT_EQ(t.x1, 61);
    EXPECT_EQ(t.y1, 61);
    EXPECT_EQ(t.width, 42);
    EXPECT_EQ(t.height, 42);
    // Half away from zero.
    EXPECT_EQ(t.toDevice(1.25f, -1.25f), (PointI{3, -3}));
    EXPECT_EQ(t.toDevice(1.2f, -1.2f), (PointI{2, -2}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        RectF rect;
        const char* why;
    } empty[] = {{RectF{10, 10, -20, 20}, "mirrored x"},     {RectF{10, 10, 20, -20}, "mirrored y"},
                 {RectF{0, 0, 100000, 100000}, "too large"}, {RectF{nan, 0, 10, 10}, "NaN"},
                 {RectF{0, 0, 1e30f, 10}, "huge"}};
    for (const auto& c : empty) {
        const DeviceTargetState e = MakeDeviceTargetState(kRasterIdentity, c.rect);
        EXPECT_EQ(e.width, 0) << c.why;
        EXPECT_EQ(e.height, 0) << c.why;
        std::vector<uint16_t> indices;
        std::vector<ABGR> palette;
        DrawPartState state(Bitmap2{indices, palette}, e);
        EXPECT_TRUE(indices.empty()) << c.why; // nothing allocated
    }
    // Coordinates beyond the range clamp instead of overflowing.
    const DeviceTargetState far = MakeDeviceTargetState([](PointF p) { return PointF{p.x * 1e9f, p.y}; }, RectF{0, 0, 1, 1});
    // Here 5 turns into 5e9, more than a 32-bit integer holds. NaN has no side of its own and goes
    // to the lower limit.
    EXPECT_EQ(far.toDevice(5, 0).x, kFlatDeviceCoordinateLimit);
    EXPECT_EQ(far.toDevice(-5, 0).x, -kFlatDeviceCoordinateLimit);
    EXPECT_EQ(far.toDevice(nan, 0).x, -kFlatDeviceCoordinateLimit);
}

TEST(FlatStitchRaster, LinesPenMovesAndJumpStateMatchTheGoldens)
{
    using F = DrawStitches2dFlags;
    // This element supplies the pen position (1, 1), so the first stitch of a case can already
    // draw a line.
    const CEmbStitch start = RasterAt(1, 1, EmbStitchType::ColourChange);
    // After a trim the pen is in a jump, and a line needs one of the jump flags to be drawn.
    // Dashes are three pixels on and three off, counted from the pen: from x = 1 to 7 the pixels
    // 1, 2, 3 and 7 are set. With both jump flags the line is solid.
    const struct {
        const char* name;
        std::vector<CEmbStitch> stitches;
        std::vector<F> flags;
        int w, h;
        std::vector<std::string> golden;
    } cases[] = {
        {"dashed line of 7 pixels", {RasterAt(1, 1, EmbStitchType::Trim), RasterAt(7, 1)}, RasterLinesOnlyAnd(F::DashedJumpLines), 9, 3,
         {".........", ".LLL...L.", "........."}},
        {"no line across a trim without 3 or 4", {RasterAt(1, 1, EmbStitchType::Trim), RasterAt(7, 1)}, kRasterLinesOnly, 9, 3,
         {".........", ".........", "........."}},
        {"3 and 4 draw solid", {RasterAt(1, 1, EmbStitchType::Trim), RasterAt(7, 1)},
         {F::NoTrimMarkers, F::NoNeedleMarks, F::SolidJumpLines, F::DashedJumpLines}, 9, 3,
         {".........", ".LLLLLLL.", "........."}},
        {"a stop after a trim clears the jump", {RasterAt(1, 1, EmbStitchType::Trim), RasterAt(1, 1, EmbStitchType::Stop), RasterAt(7, 1)},
         RasterLinesOnlyAnd(F::DashedJumpLines), 9, 3, {".........", ".LLLLLLL.", "........."}},
        {"zero-length stitch", {RasterAt(1, 1)}, kRasterLinesOnly, 3, 3, {"...", ".L.", "..."}},
        {"a type-1 stitch moves the pen", {RasterAt(3, 1), RasterAt(3, 3, EmbStitchType::ColourChange), RasterAt(6, 3)}, kRasterLinesOnly, 8, 5,
         {"........", ".LLL....", "........", "...LLLL.", "........"}},
        {"an applique stitch neither draws nor moves", {RasterAt(3, 1), RasterAt(7, 3, EmbStitchType::Applique), RasterAt(3, 3)},
         kRasterLinesOnly, 8, 5, {"........", ".LLL....", "...L....", "...L....", "........"}},
    };
    for (const auto& c : cases) {
        FlatPart part(c.w, c.h);
        part.Draw(c.stitches, c.flags, 1, &start);
        EXPECT_EQ(part.Ascii(), c.golden) << c.name;
    }
}

TEST(FlatStitchRaster, MarkerAtTheLeftEdgeIsClippedWithoutWrapping)
{
    FlatPart part(13, 13);
    // The marker reaches five pixels from its centre, so columns -4 to -1 fall outside. Written
    // without clipping, column -1 of row 6 would be index 6 * 13 - 1 = 77, the last pixel of row
    // 5; the golden has dots at the right-hand ends.
    part.Draw({RasterAt(1, 6, EmbStitchType::Trim)}, {DrawStitches2dFlags::NoNeedleMarks});
    const std::vector<std::string> golden = {
        ".............", "ooooo........", "TTTTTo.......", "TTTTTTo......", "TTTTTTo......",
        "TTTTTTo......", "TTTTTTo......", "TTTTTTo......", "TTTTTTo......", "TTTTTTo......",
        "TTTTTo.......", "ooooo........", ".............",
    };
    EXPECT_EQ(part.Ascii(), golden);
}

TEST(FlatStitchRaster, NeedleMarksFollowTheScaleAndTicksCrossTheStitch)
{
    // The mark grows in steps: a tick of two pixels below 0.4, a cross of five from 0.4, and a
    // full 3 x 3 block at 0.8.
    const struct {
        float scale;
        std::vector<std::string> golden;
    } shapes[] = {
        {0.39f, {".....", ".....", "..d..", "..d..", "....."}},
        {0.4f, {".....", "..d..", ".ddd.", "..d..", "....."}},
        {0.8f, {".....", ".ddd.", ".ddd.", ".ddd.", "....."}},
    };
    for (const auto& c : shapes) {
        FlatPart part(5, 5);
        part.Draw({RasterAt(2, 2)}, {}, c.scale); // no pen: no line, only the mark
        EXPECT_EQ(part.Ascii(), c.golden) << c.scale;
    }
    // The tick's second pixel by the direction from the previous element.
    const struct {
        // The offset is the direction turned by a quarter, from (dx, dy) to (-dy, dx), and brought
        // to one of the eight neighbours. Direction (2, 1) still gives the diagonal (-1, 1), while
        // the flatter (3, 1) gives (0, 1). Without a direction the second pixel lies at (0, 1).
        int dx, dy, ox, oy;
    } ticks[] = {{1, 0, 0, 1},   {-1, 0, 0, -1}, {0, 1, -1, 0},  {0, -1, 1, 0}, {1, 1, -1, 1},
                 {-1, -1, 1, -1}, {2, 1, -1, 1}, {3, 1, 0, 1},   {0, 0, 0, 1}};
    for (const auto& t : ticks) {
        FlatPart part(9, 9);
        // The applique element is the previous one and moves no pen.
        part.Draw({RasterAt(4 - t.dx, 4 - t.dy, EmbStitchType::Applique), RasterAt(4, 4)}, {}, 0.1f);
        auto rows = part.Ascii();
        EXPECT_EQ(rows[4][4], 'd');
        EXPECT_EQ(rows[size_t(4 + t.oy)][size_t(4 + t.ox)], 'd') << t.dx << "," << t.dy;
        // Exactly two dark pixels also show that the applique element leaves no mark of its own.
        EXPECT_EQ(part.Count(kRasterDarkRed), 2u) << t.dx << "," << t.dy;
    }
}

TEST(FlatStitchRaster, FlagListsChooseMarkersNeedleMarksAndJumpLines)
{
    using F = DrawStitches2dFlags;
    // A marker's fill has 77 pixels, of which a 3 x 3 needle mark covers 9, leaving 68. The two
    // marks at x = 15 and 45 make the 18 dark pixels. A solid line from the trim covers 17, 18 and
    // 19 as well, leaving 65; a dashed one covers just 17, leaving 67. The last case shows that
    // repeating a flag does not switch it off again.
    const struct {
        std::vector<F> flags;
        size_t jumpPixels, trimFill, stopFill, dark;
    } cases[] = {
        {{}, 0, 68, 68, 18},
        {{F::NoTrimMarkers}, 0, 0, 68, 18},
        {{F::NoStopMarkers}, 0, 68, 0, 18},
        {{F::NoNeedleMarks}, 0, 77, 77, 0},
        // The line leaving the trim covers the marker's fill right of the needle mark.
        {{F::SolidJumpLines}, 19, 65, 68, 18},
        {{F::DashedJumpLines}, 10, 67, 68, 18},
        {{F::DashedJumpLines, F::SolidJumpLines}, 19, 65, 68, 18},
        {{F::DashedJumpLines, F::NoTrimMarkers, F::DashedJumpLines}, 10, 0, 68, 18},
    };
    const CEmbStitch start = RasterAt(5, 10, EmbStitchType::ColourChange);
    for (const auto& c : cases) {
        FlatPart part(60, 20);
        part.Draw({RasterAt(15, 10), RasterAt(15, 10, EmbStitchType::Trim), RasterAt(45, 10), RasterAt(45, 10, EmbStitchType::Stop)}, c.flags, 1,
                  &start);
        const auto rows = part.Ascii();
        // Columns 21 to 39 begin just past the trim marker, which ends at 15 + 5 = 20. A solid
        // line fills the 19 of them; dashes counted from 15 fill 21 to 23, 27 to 29, 33 to 35 and
        // 39, which makes 10.
        EXPECT_EQ(size_t(std::count(rows[10].begin() + 21, rows[10].begin() + 40, 'L')), c.jumpPixels);
        EXPECT_EQ(part.Count(kTrimMarkerColour), c.trimFill);
        EXPECT_EQ(part.Count(kStopMarkerColour), c.stopFill);
        EXPECT_EQ(part.Count(kRasterDarkRed), c.dark);
        EXPECT_EQ(rows[10].substr(5, 5), "LLLLL"); // the line before the trim
    }
}

TEST(FlatStitchRaster, PaletteTakesAtMost255EntriesAndReduceKeepsLaterParts)
{
    std::vector<uint16_t> indices;
    std::vector<ABGR> palette;
    const DeviceTargetState t = MakeDeviceTargetState(kRasterIdentity, RectF{1, 1, 1, 1});
    DrawPartState state(Bitmap2{indices, palette}, t);
    EXPECT_EQ(palette, (std::vector<ABGR>{kPlaceholderColour, kTrimMarkerColour, kSimulatedTrimMarkerColour,
                                          kStopMarkerColour, kMarkerRingColour}));
    EXPECT_EQ((std::vector<uint16_t>{state.trimIx, state.simulatedTrimIx, state.stopIx, state.ringIx}),
              (std::vector<uint16_t>{1, 2, 3, 4}));
    auto ix = state.MakeColourIx();
    // Five fixed entries and these 250 colours fill the palette to 255. A further new colour then
    // gets index 1 and adds nothing, whereas a colour already present is still found.
    for (uint32_t i = 0; i < 250; ++i)
        EXPECT_EQ(ix(0xFF000000u | i), uint16_t(5 + i));
    EXPECT_EQ(ix(0xFF123456u), 1); // the 256th colour
    EXPECT_EQ(ix(0xFF000007u), 12); // known colours keep their index
    EXPECT_EQ(ix(kStopMarkerColour), 3);
    EXPECT_EQ(palette.size(), kMaxPaletteEntries);

    // Two parts on one pixel: the later wins; a pixel neither drew stays 0; a part
    // without a palette is not merged.
    const std::vector<std::vector<uint16_t>> parts = {{1, 2, 0}, {0, 1, 0}, {1, 1, 1}};
    const std::vector<std::vector<ABGR>> palettes = {{0, 0xFF0000AA, 0xFF0000BB}, {0, 0xFF0000CC}};
    EXPECT_EQ(Reduce(3, 1, parts, palettes), (std::vector<uint32_t>{0xFF0000AA, 0xFF0000CC, 0}));
    EXPECT_TRUE(Reduce(0, 5, parts, palettes).empty());
}

TEST(FlatStitchRaster, LinesWalkedOnlyAcrossTheTargetSetThePixelsOfTheWholeWalk)
{
    // With its margin the target covers x from -21 to 40 and y from -11 to 30. Several of the
    // lines below run along these outer columns and rows or end one pixel past them.
    const DeviceTargetState t = MakeDeviceTargetState(kRasterIdentity, RectF{-20, -10, 60, 40});
    std::vector<std::pair<PointI, PointI>> lines = {
        {{-21, -11}, {41, 31}},   {{41, -11}, {-21, 31}},  {{-100, -11}, {100, -11}}, {{-100, -10}, {100, -10}},
        {{-21, -30}, {-21, 50}},  {{40, -30}, {40, 50}},   {{39, -30}, {39, 50}},     {{-50, 29}, {60, 29}},
        {{-60, -60}, {60, 60}},   {{-30, 5}, {70, 6}},     {{5, -40}, {6, 60}},       {{0, 0}, {0, 0}},
        {{-5, 3}, {-5, 3}},       {{-200, -3}, {300, 40}}, {{-1000, 10}, {1000, 11}}, {{10, -1000}, {11, 1000}},
        {{-100000, 3}, {100000, 7}},
    };
    // The seed is fixed, so a failing line comes up again on the next run with the same library.
    // Coordinates up to 120 either way let many lines start outside the target and cross it.
    std::mt19937 random(224);
    std::uniform_int_distribution<int> coordinate(-120, 120);
    for (int i = 0; i < 400; ++i)
        lines.push_back({{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
    for (const auto& [p, n] : lines)
        for (LinePattern pattern : {LinePattern::Solid, LinePattern::Dashed})
            for (bool reversed : {false, true}) {
                // Both directions are walked because dashes count from the first point: a line of
                // five pixels has its gap at the far end, which is the other side once reversed.
                const PointI a = reversed ? n : p, b = reversed ? p : n;
                std::vector<uint16_t> full(size_t(t.width * t.height)), clipped(full.size());
                // The unclipped walk is the reference. Clipping may skip pixels outside the
                // target, but it must enter with the same dash phase and the same minor steps.
                DrawLineFullWalk(a, b, pattern, 7, t, full);
                DrawLine(a, b, pattern, 7, t, clipped);
                ASSERT_EQ(clipped, full) << a.x << "," << a.y << " -> " << b.x << "," << b.y << " dashed "
                                         << (pattern == LinePattern::Dashed);
            }
}

TEST(FlatStitchRaster, ExtremeCoordinatesDrawOnlyWhatLiesInTheTarget)
{
    // A full walk over 2^30 pixels would hang drawing; the clamped, clipped walk sets the row.
    FlatPart part(9, 3);
    // The ends are 2^31 apart, which does not fit a signed 32-bit integer. They lie evenly about x
    // = 0, so clamping both sides alike leaves the middle of the line, and its step from row 0 to
    // row 1, in place.
    const CEmbStitch start = RasterAt(-(1 << 30), 0, EmbStitchType::ColourChange);
    part.Draw({RasterAt(1 << 30, 1)}, kRasterLinesOnly, 1, &start);
    const auto rows = part.Ascii();
    EXPECT_EQ(rows[0], ".........");
    EXPECT_EQ(rows[1], "LLLLLLLLL"); // the walk's one minor step is at x = 0
    EXPECT_EQ(rows[2], ".........");
}
