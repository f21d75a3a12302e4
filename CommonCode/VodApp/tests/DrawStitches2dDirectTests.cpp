/*
 * Draws small hand-made stitch lists and sub-designs into memory and checks the pixels that come
 * out. The helpers build objects whose stitch buffers are already filled, and a FlatPicture takes
 * the finished picture through the output callback, so no window is needed. Most tests look at
 * single pixels or colour counts. The wave tests instead compare whole pictures from different
 * for-eachers and wave sizes with a plain reference picture. The last two tests run the Cocoa
 * renderer on a pixel surface held in memory, and there a graphics context must be current before
 * the renderer is called.
 */
#include "VodApp/Drawing/DrawStitches2dDirect.h"

#include "VodApp/Drawing/FlatStitchRaster.h"
#include "VodApp/VodList.h"

#include "CanFileManager/DesignObjects1.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace QorSoftware::VodApp;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectF;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// The thread holds a single colour with red in the lowest byte, so 0x0000FF is red and shows up in
// the picture as kFlatRed.
CEmbThread FlatThread(uint32_t rgb)
{
    CEmbThread t;
    t.colours = {{rgb, 1}};
    return t;
}

// A colour change carrying its thread, as stitch creation leaves it.
std::shared_ptr<ShapeListObjects::MyObject> FlatChange(PointI at, uint32_t rgb)
{
    auto change = std::make_shared<ShapeListObjects::SColourStitch>(at, FlatThread(rgb));
    change->GetStitchBuffer()->Add(FlatThread(rgb));
    change->GetStitchBuffer()->Add(CEmbStitch(at, EmbStitchType::ColourChange, false, true));
    return change;
}

// A run of stitches from a to b, one every 10 units, starting at a.
std::shared_ptr<ShapeListObjects::MyObject> FlatRun(PointI a, PointI b)
{
    auto run = std::make_shared<ShapeListObjects::SNormalStitch>(a, b, 60);
    // The longer axis sets the number of steps: from (0, 0) to (100, 0) gives 10 steps and 11
    // stitches. The minimum of 1 prevents a division by zero when a and b are less than 10 units
    // apart.
    const int steps = std::max(1, int(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 10));
    // Multiplying before dividing keeps the integer rounding small and makes the last stitch land
    // exactly on b.
    for (int i = 0; i <= steps; ++i)
        run->GetStitchBuffer()->Add(CEmbStitch(PointI{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps},
                                               EmbStitchType::Stitch, false, true));
    return run;
}

// Flags of 0 make a plain entry, neither hidden nor being edited; tests pass HiddenBit or
// EditingBit for the others.
void FlatAppend(CVodList& list, std::shared_ptr<ShapeListObjects::MyObject> object, uint32_t flags = 0)
{
    VodListObj entry;
    entry.object = std::move(object);
    entry.flags = flags;
    list.push_back(entry);
}

// Keeps a copy of the last picture delivered, so a test can read it after the draw call has
// returned. Each pixel is one word with alpha in the top byte and red in the lowest.
struct FlatPicture {
    unsigned width = 0, height = 0;
    std::vector<uint32_t> pixels;
    RectF rect;
    int calls = 0;
    // The returned function captures this, so the FlatPicture must stay alive and in place until
    // the drawing call is over. An empty picture of 0 by 0 copies nothing.
    FlatStitchOutput Output()
    {
        return [this](unsigned w, unsigned h, const uint32_t* p, RectF r) {
            ++calls;
            width = w;
            height = h;
            pixels.assign(p, p + size_t(w) * h);
            rect = r;
        };
    }
    // The pixel at design point (x, y) for scale 1 and a rect from (left, top).
    uint32_t At(int x, int y, int left, int top) const
    {
        // The picture has a margin of one pixel on each side, hence the + 1 in both directions.
        // With left -10, top -20 and a width of 422, point (50, 0) is column 61 of row 21, index
        // 8923. There is no range check, so the point must lie inside the picture.
        return pixels[size_t(y - top + 1) * width + size_t(x - left + 1)];
    }
    // Pixels that nothing was drawn on are 0, so a blank picture gives the set {0}.
    std::set<uint32_t> Colours() const { return {pixels.begin(), pixels.end()}; }
    size_t Count(uint32_t c) const { return size_t(std::count(pixels.begin(), pixels.end(), c)); }
};

// These are the thread colours 0x0000FF, 0x00FF00 and 0xFF0000 with full alpha added on top.
constexpr uint32_t kFlatRed = 0xFF0000FF, kFlatGreen = 0xFF00FF00, kFlatBlue = 0xFFFF0000;
const std::vector<DrawStitches2dFlags> kFlatDashed = {DrawStitches2dFlags::DashedJumpLines};
// Covers x from -10 to 410 and y from -20 to 20, which at scale 1 makes a picture of 422 by 42
// pixels with its margins.
const RectF kFlatArea{-10, -20, 420, 40};

// Draws at scale 1 over kFlatArea on the calling thread's sequential for-eacher, so pixels can be
// read with At(x, y, -10, -20). It uses EXPECT because the ASSERT macros can only be used in
// functions that return void.
FlatPicture DrawFlat(const CVodList& list, EdosToDisplay which = EdosToDisplay::NotEditedNotHidden,
                     QorSoftware::optional<ShapeListObjects::MinGapForTieTrims> minGap = {})
{
    FlatPicture picture;
    EXPECT_TRUE(DrawStitches2dDirect(list, which, 1, minGap, kFlatArea, picture.Output(), MakeForEacher_Sequential(),
                                     {}, kFlatDashed));
    EXPECT_EQ(picture.calls, 1);
    return picture;
}

} // namespace

TEST(DrawStitches2dDirect, ScaleTwoGivesTheMarginedDeviceBoundsAndTheCoveredRectangle)
{
    CVodList list;
    FlatPicture picture;
    ASSERT_TRUE(DrawStitches2dDirect(list, EdosToDisplay::NotEditedNotHidden, 2, {}, RectF{10, 10, 20, 20},
                                     picture.Output(), MakeForEacher_Sequential(), {}, {}));
    // At scale 2 the rectangle spans 20 to 60 in device pixels, and the margin widens that to 19
    // to 61, which is 42 pixels. Divided by the scale again, the covered rectangle starts at 9.5
    // and is 21 wide.
    EXPECT_EQ(picture.width, 42u);
    EXPECT_EQ(picture.height, 42u);
    EXPECT_EQ(picture.rect, (RectF{9.5f, 9.5f, 21, 21}));
    EXPECT_EQ(picture.Colours(), (std::set<uint32_t>{0}));
}

TEST(DrawStitches2dDirect, ObjectsBeforeTheFirstColourChangeAreNotDrawn)
{
    CVodList list;
    FlatAppend(list, FlatRun({0, 0}, {100, 0}));
    FlatAppend(list, FlatChange({200, 0}, 0x0000FF));
    FlatAppend(list, FlatRun({200, 0}, {300, 0}));
    const FlatPicture picture = DrawFlat(list);
    EXPECT_EQ(picture.At(50, 0, -10, -20), 0u);
    // The run has stitches at 250 and 260, so x 255 tests the thread line between them and not a
    // needle position.
    EXPECT_EQ(picture.At(255, 0, -10, -20), kFlatRed);

    CVodList noChange;
    FlatAppend(noChange, FlatRun({0, 0}, {100, 0}));
    EXPECT_EQ(DrawFlat(noChange).Colours(), (std::set<uint32_t>{0}));
}

TEST(DrawStitches2dDirect, SimulatedTrimsComeAtTheMinimumGapMeasuredFromHiddenObjectsToo)
{
    using FlatRaster::kSimulatedTrimMarkerColour;
    // Ten units are one millimetre, so the minimum gap of 40 used below is 4 mm. The first run
    // ends at x 100: a start at 140 just reaches the gap and one at 139 misses it by a unit.
    const struct {
        const char* name;
        int secondStart;
        bool hiddenBetween;
        bool expectMarker;
    } cases[] = {
        {"4.0 mm apart", 140, false, true},
        {"3.9 mm apart", 139, false, false},
        // The hidden object ends at 300, 10 units before the next: no trim, though the
        // visible object before ends 210 units away.
        {"measured from the hidden object's end", 310, true, false},
    };
    for (const auto& c : cases) {
        CVodList list;
        FlatAppend(list, FlatChange({0, 0}, 0x0000FF));
        FlatAppend(list, FlatRun({0, 0}, {100, 0}));
        if (c.hiddenBetween)
            FlatAppend(list, FlatRun({200, 0}, {300, 0}), HiddenBit);
        FlatAppend(list, FlatRun({c.secondStart, 0}, {400, 0}));
        const FlatPicture picture = DrawFlat(list, EdosToDisplay::NotEditedNotHidden, ShapeListObjects::MinGapForTieTrims(40));
        EXPECT_EQ(picture.Count(kSimulatedTrimMarkerColour) > 0, c.expectMarker) << c.name;
        if (c.expectMarker) {
            // The marker sits where the previous object ends, not where the next one starts.
            EXPECT_EQ(picture.At(100, 0, -10, -20), kSimulatedTrimMarkerColour) << c.name;
        }
        if (c.hiddenBetween) {
            EXPECT_EQ(picture.At(250, 0, -10, -20), 0u) << c.name; // hidden: not drawn
        }
    }
}

// The three runs lie 10 units apart in y, so each can be read by itself at x 55, halfway between
// two stitches.
TEST(DrawStitches2dDirect, WhichChoosesEntriesByTheirEditedAndHiddenBits)
{
    CVodList list;
    FlatAppend(list, FlatChange({0, 0}, 0x0000FF));
    FlatAppend(list, FlatRun({0, 0}, {100, 0}));
    FlatAppend(list, FlatRun({0, 10}, {100, 10}), EditingBit);
    FlatAppend(list, FlatRun({0, -10}, {100, -10}), HiddenBit);
    // Each row gives a numeric value of EdosToDisplay and the runs it must show: 0 only the plain
    // one, 1 only the edited one, 2 both of these, and 7 the hidden one as well.
    const struct {
        uint32_t which;
        bool plain, edited, hidden;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, true, true, false}, {7, true, true, true}};
    for (const auto& c : cases) {
        const FlatPicture picture = DrawFlat(list, EdosToDisplay(c.which));
        // Comparing two booleans checks both directions: a run that should be left out must be
        // missing, not merely unchecked.
        EXPECT_EQ(picture.At(55, 0, -10, -20) == kFlatRed, c.plain) << c.which;
        EXPECT_EQ(picture.At(55, 10, -10, -20) == kFlatRed, c.edited) << c.which;
        EXPECT_EQ(picture.At(55, -10, -10, -20) == kFlatRed, c.hidden) << c.which;
    }
}

namespace {

// Blocks crossing each other: every later block covers the one before where they cross.
QorSoftware::Qh4::CEmbSubDesign FlatBlocks(int blocks)
{
    QorSoftware::Qh4::CEmbSubDesign design;
    // Five colours are used in turn, so block 5 has the colour of block 0 again, but neighbouring
    // blocks always differ and their order stays visible.
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
    for (int b = 0; b < blocks; ++b) {
        design.AddColourStitch(FlatThread(colours[b % 5]), PointI{b * 7 % 60, 0});
        // The remainders scatter the stitches over x 0 to 59 and y -15 to 14, so the blocks
        // overlap heavily. Stitches 5, 16, 27 and 38 of each block are trims, which break up the
        // thread line.
        for (int i = 0; i < 40; ++i)
            design.AddStitch(CEmbStitch(PointI{(b * 7 + i * 13) % 60, (i * 17 + b * 3) % 30 - 15},
                                        i % 11 == 5 ? EmbStitchType::Trim : EmbStitchType::Stitch, false, true));
    }
    return design;
}

} // namespace

TEST(DrawStitches2dDirect, SubDesignBlocksShowTheirColoursWithLaterBlocksOnTop)
{
    QorSoftware::Qh4::CEmbSubDesign design;
    design.AddStitch(CEmbStitch(PointI{0, 5}, EmbStitchType::Stitch, false, true)); // before any block
    design.AddStitch(CEmbStitch(PointI{60, 5}, EmbStitchType::Stitch, false, true));
    // A colour change also sets the pen position, so a single stitch after it is enough to draw a
    // line: here red from (0, 0) to (60, 0). The green and blue blocks cross that line at x 30 and
    // x 40.
    design.AddColourStitch(FlatThread(0x0000FF), PointI{0, 0});
    design.AddStitch(CEmbStitch(PointI{60, 0}, EmbStitchType::Stitch, false, true));
    design.AddColourStitch(FlatThread(0x00FF00), PointI{30, -10});
    design.AddStitch(CEmbStitch(PointI{30, 10}, EmbStitchType::Stitch, false, true));
    design.AddColourStitch(FlatThread(0xFF0000), PointI{40, -10});
    design.AddStitch(CEmbStitch(PointI{40, 10}, EmbStitchType::Stitch, false, true));
    FlatPicture picture;
    // Needle marks are switched off so that the pixels read below show nothing but the thread
    // colours.
    ASSERT_TRUE(DrawStitches2dDirect(design, 1, RectF{-10, -20, 80, 40}, picture.Output(), MakeForEacher_Sequential(),
                                     {}, {DrawStitches2dFlags::NoNeedleMarks}));
    EXPECT_EQ(picture.At(10, 0, -10, -20), kFlatRed);
    EXPECT_EQ(picture.At(30, 0, -10, -20), kFlatGreen); // on top of red
    EXPECT_EQ(picture.At(40, 0, -10, -20), kFlatBlue);
    EXPECT_EQ(picture.At(30, 5, -10, -20), kFlatGreen);
    EXPECT_EQ(picture.At(10, 5, -10, -20), 0u); // stitches before the first block
}

// Splitting the work over threads and waves must not change a single pixel, though the order in
// which blocks cover each other matters everywhere in these pictures.
TEST(DrawStitches2dDirect, PooledSequentialAndEveryWaveSizeGiveTheSamePixels)
{
    const auto design = FlatBlocks(23);
    CVodList list;
    for (int b = 0; b < 23; ++b) {
        // The multiples overflow 24 bits from the sixteenth block on, so the mask keeps the top
        // byte clear; all 23 colours remain different.
        FlatAppend(list, FlatChange({b * 7 % 60, 0}, uint32_t(0x102030 * (b + 1)) & 0xFFFFFF));
        FlatAppend(list, FlatRun({b * 7 % 60, -15}, {(b * 13) % 60, 15}));
        FlatAppend(list, FlatRun({(b * 5) % 60, 15}, {(b * 11) % 60, -15}));
    }
    const RectF rect{-5, -20, 70, 40};
    const auto flags = std::vector<DrawStitches2dFlags>{DrawStitches2dFlags::DashedJumpLines};
    // Draws with a gap of 10, which some neighbouring runs reach and others don't: the two runs of
    // block 1 are 8 units apart, those of block 2 are 16 apart. When peak is given, it receives
    // the highest buffer use of the call.
    auto drawList = [&](StitchForEacher forEach, size_t wave, size_t* peak = nullptr, bool plain = false) {
        FlatPicture p;
        EXPECT_TRUE(FlatRaster::DrawStitches2dDirectInWaves(list, EdosToDisplay::NotEditedNotHidden, 3,
                                                            ShapeListObjects::MinGapForTieTrims(10), rect, p.Output(),
                                                            forEach, {}, flags, {wave, peak, plain}));
        return p.pixels;
    };
    auto drawDesign = [&](StitchForEacher forEach, size_t wave, bool plain = false) {
        FlatPicture p;
        EXPECT_TRUE(
            FlatRaster::DrawStitches2dDirectInWaves(design, 3, rect, p.Output(), forEach, {}, flags, {wave, nullptr, plain}));
        return p.pixels;
    };
    // The reference: every part in a buffer of its own, merged whole.
    const auto listReference = drawList(MakeForEacher_Sequential(), 23, nullptr, true);
    const auto designReference = drawDesign(MakeForEacher_Sequential(), 23, true);
    // Guards against a comparison of blank pictures, which would be equal for any wave size.
    EXPECT_GT(std::set<uint32_t>(listReference.begin(), listReference.end()).size(), 20u);
    // The sizes cover one part at a time, a size that doesn't divide 23 evenly, and all 23 blocks
    // at once; for 0 no peak limit is checked.
    for (size_t wave : {1, 3, 23, 0}) {
        size_t peak = 0;
        EXPECT_EQ(drawList(MakeForEacher_OS(), wave, &peak), listReference) << wave;
        EXPECT_EQ(drawList(MakeForEacher_Sequential(), wave), listReference) << wave;
        EXPECT_EQ(drawDesign(MakeForEacher_OS(), wave), designReference) << wave;
        if (wave != 0) { // at most one wave of part buffers alive
            // At scale 3 the rectangle of 70 by 40 becomes 212 by 122 pixels with its margins.
            // Each part may use 2 per pixel plus 4096, which is 55824, so a wave of 3 may reach
            // 167472.
            EXPECT_LE(peak, wave * (size_t(212 * 122) * 2 + 1024 * 4)) << wave;
        }
    }
    // The public entry point must also work with a default for-eacher. The temporary FlatPicture
    // lives until the whole expression ends, so its callback stays valid during the draw.
    EXPECT_EQ(DrawStitches2dDirect(list, EdosToDisplay::NotEditedNotHidden, 3, ShapeListObjects::MinGapForTieTrims(10),
                                   rect, FlatPicture{}.Output(), {}, {}, flags),
              true);
}

// The canvas and part buffers are kept from one redraw to the next of the same size: what
// a busy redraw left must not show in a sparse or empty one after it, on any wave size.
TEST(DrawStitches2dDirect, RedrawsOfOneSizeAfterEachOtherGiveTheFreshBufferPixels)
{
    // All draws share this rectangle and scale 3, so the picture size never changes, which is the
    // condition for buffers to be kept.
    const RectF rect{-5, -20, 70, 40};
    const auto flags = std::vector<DrawStitches2dFlags>{DrawStitches2dFlags::DashedJumpLines};
    CVodList busy, sparse, empty;
    for (int b = 0; b < 12; ++b) {
        FlatAppend(busy, FlatChange({b * 5, 0}, uint32_t(0x203040 * (b + 1)) & 0xFFFFFF));
        FlatAppend(busy, FlatRun({b * 5, -18}, {60 - b * 5, 18}));
    }
    FlatAppend(sparse, FlatChange({30, 0}, 0x0000FF));
    FlatAppend(sparse, FlatRun({30, 2}, {40, 2}));
    auto draw = [&](const CVodList& list, size_t wave, bool plain) {
        FlatPicture p;
        EXPECT_TRUE(FlatRaster::DrawStitches2dDirectInWaves(list, EdosToDisplay::NotEditedNotHidden, 3, {}, rect,
                                                            p.Output(), MakeForEacher_OS(), {}, flags,
                                                            {wave, nullptr, plain}));
        return p.pixels;
    };
    // The sparse and the empty list each follow a busy one, where leftovers would show, and the
    // busy list is also drawn after itself and after both of the others.
    const CVodList* order[] = {&busy, &sparse, &busy, &empty, &busy, &busy, &sparse};
    for (size_t wave : {1, 4, 0})
        for (size_t i = 0; i < std::size(order); ++i)
            EXPECT_EQ(draw(*order[i], wave, false), draw(*order[i], wave, true)) << wave << ' ' << i;
    // Shows that the lists really give different pictures, so stale pixels could be noticed above.
    EXPECT_NE(draw(busy, 0, false), draw(sparse, 0, false));
}

// Input that can't give a picture still counts as success: the call returns true and delivers one
// picture, which may be 0 by 0.
TEST(DrawStitches2dDirect, BadScalesRectanglesAndGapsDrawEmptyOrBoundedPictures)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CVodList list;
    FlatAppend(list, FlatChange({0, 0}, 0x0000FF));
    FlatAppend(list, FlatRun({0, 0}, {100, 0}));
    // Lies far to the right of kFlatArea, which ends at x 410, so the drawing also has to cope
    // with stitches outside the picture.
    FlatAppend(list, FlatRun({5000, 0}, {6000, 0}));
    // A zero scale or an empty rectangle leaves just the two margin pixels, 2 by 2. Negative, NaN
    // or oversized values give 0 by 0. The largest possible gap leaves the size at 422 by 42.
    const struct {
        float scale;
        RectF rect;
        int32_t gap;
        unsigned width, height;
    } cases[] = {
        {0, kFlatArea, 40, 2, 2},          {-1, kFlatArea, 40, 0, 0},       {nan, kFlatArea, 40, 0, 0},
        {1e9f, kFlatArea, 40, 0, 0},       {1, RectF{0, 0, 0, 0}, 0, 2, 2}, {1, RectF{0, 0, -5, 5}, 0, 0, 0},
        {1, RectF{nan, 0, 5, 5}, 0, 0, 0}, {1, kFlatArea, 2147483647, 422, 42},
        {1, RectF{0, 0, 100000, 100000}, 40, 0, 0},
    };
    for (const auto& c : cases) {
        FlatPicture picture;
        ASSERT_TRUE(DrawStitches2dDirect(list, EdosToDisplay::NotEditedNotHidden, c.scale,
                                         ShapeListObjects::MinGapForTieTrims(c.gap), c.rect, picture.Output(), {}, {},
                                         {}));
        EXPECT_EQ(picture.calls, 1);
        EXPECT_EQ(picture.width, c.width) << c.scale;
        EXPECT_EQ(picture.height, c.height) << c.scale;
        // The covered rectangle must stay finite even for a scale of 0 or NaN, where dividing by
        // the scale would not.
        EXPECT_TRUE(std::isfinite(picture.rect.width)) << c.scale;
    }
    // A gap of 0 puts a simulated trim before every object after the first.
    FlatPicture zeroGap;
    DrawStitches2dDirect(list, EdosToDisplay::NotEditedNotHidden, 1, ShapeListObjects::MinGapForTieTrims(0), kFlatArea,
                         zeroGap.Output(), {}, {}, {});
    EXPECT_GT(zeroGap.Count(FlatRaster::kSimulatedTrimMarkerColour), 0u);

    // 1,000 blocks of one stitch each and one block of 2,000,000 stitches.
    QorSoftware::Qh4::CEmbSubDesign many, long1;
    for (int b = 0; b < 1000; ++b) {
        many.AddColourStitch(FlatThread(uint32_t(b)), PointI{b % 50, 0});
        many.AddStitch(CEmbStitch(PointI{b % 50, 3}, EmbStitchType::Stitch, false, true));
    }
    long1.AddColourStitch(FlatThread(0x0000FF), PointI{0, 0});
    // Sweeps rows of 400 stitches and starts over at the top after 40 rows, so all two million
    // stitches fall inside the drawn rectangle.
    for (int i = 0; i < 2000000; ++i)
        long1.AddStitch(CEmbStitch(PointI{i % 400, (i / 400) % 40}, EmbStitchType::Stitch, false, true));
    for (const auto* design : {&many, &long1}) {
        FlatPicture p;
        size_t peak = 0;
        // Waves of 4 apply to both extremes, so the thousand blocks must share a few buffers
        // instead of having one each.
        ASSERT_TRUE(FlatRaster::DrawStitches2dDirectInWaves(*design, 0.5f, RectF{-5, -5, 410, 50}, p.Output(),
                                                            MakeForEacher_OS(), {}, {}, {4, &peak}));
        EXPECT_EQ(p.width, 206u); // -3.5 and 203.5 truncated toward zero
        EXPECT_GT(p.Colours().size(), 1u);
        EXPECT_LE(peak, 4 * (size_t(206 * 26) * 2 + 1024 * 4)); // four parts' buffers at most
    }

    // Stitch types outside the table move the pen like a colour change, and one stitch draws.
    QorSoftware::Qh4::CEmbSubDesign odd;
    odd.AddColourStitch(FlatThread(0x0000FF), PointI{0, 0});
    odd.AddStitch(CEmbStitch(PointI{10, 0}, EmbStitchType(77), false, true));
    odd.AddStitch(CEmbStitch(PointI{20, 0}, EmbStitchType::Stitch, false, true));
    FlatPicture picture;
    DrawStitches2dDirect(odd, 1, RectF{-5, -5, 30, 10}, picture.Output(), {}, {}, {DrawStitches2dFlags::NoNeedleMarks});
    // The unknown type moves the pen from 0 to 10 without drawing, and the next stitch covers x 10
    // to 20, which is 11 pixels. Had the first move been drawn too, there would be 21.
    EXPECT_EQ(picture.Count(kFlatRed), 11u);
}

TEST(DrawStitches2dDirect, CocoaRendererDrawsThePictureUprightIntoAFlippedContext)
{
    std::vector<uint32_t> surface(4 * 4, 0);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(surface.data(), 4, 4, 1.0);
    // A flipped view: y down from the top.
    context->ConcatTransform({1, 0, 0, -1, 0, 4});
    // The renderer is given no context as an argument and draws into the current one, so this
    // scope has to be open around the call.
    const QorPlatform::Graphics::CurrentContextScope current(context);
    const std::vector<uint32_t> pixels = {kFlatRed, kFlatRed, kFlatRed, kFlatRed, 0, 0, 0, 0};
    MakeCocoaRenderer()(4, 2, pixels.data(), RectF{0, 0, 4, 2});
    context->Flush();
    // Native ARGB: the picture's first row at the top of the surface, the second left clear.
    EXPECT_EQ(surface[0], 0xFFFF0000u);
    // Index 4 starts the second row and 12 the last. A picture turned upside down would have its
    // red row at 4, and one placed from the bottom would leave index 0 clear.
    EXPECT_EQ(surface[4], 0u);
    EXPECT_EQ(surface[12], 0u);
}

// The renderer's picture is made in the drawing target's layout; the old RGBA bitmap
// of the same words drawn the same way is the oracle, under the canvas's flipped 100 %
// transform and under a scale that samples smoothly.
TEST(DrawStitches2dDirect, CocoaRendererDrawsThePixelsTheRgbaBitmapDraws)
{
    constexpr uint32_t kW = 41, kH = 29;
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    // Each pixel is either fully clear or fully opaque, so straight and premultiplied alpha give
    // the same words. The multipliers spread the colours so that shifted, mirrored or swapped
    // pixels show up.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i * 2654435761u) % 5 == 0 ? 0u : 0xFF000000u | uint32_t(i * 2246822519u & 0xFFFFFFu);
    const float scale = 0.384615391f;
    // Dividing by the scale makes the picture land on whole pixels again once the context scales
    // it: left -3, top 5, 41 by 29. The three leftmost columns fall outside the surface, which
    // tests clipping too.
    const RectF covered{float(-3 / double(scale)), float(5 / double(scale)), float(kW / double(scale)),
                        float(kH / double(scale))};
    // At 1.0 one picture pixel meets one surface pixel. At 1.5 only the width is stretched, to
    // 61.5 pixels, so colours have to be interpolated.
    for (const double stretch : {1.0, 1.5}) {
        SCOPED_TRACE(stretch);
        // Both ways of drawing go through this one setup, so a difference can only come from
        // paint. The surface starts as an opaque colour, which shows where clear pixels were
        // blended.
        const auto draw = [&](const std::function<void()>& paint) {
            std::vector<uint32_t> surface(size_t(64) * 64, 0xFF336699u);
            auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(surface.data(), 64, 64, 1.0);
            context->ConcatTransform({1, 0, 0, -1, 0, 64}); // a flipped view
            context->ConcatTransform({scale * stretch, 0, 0, scale, 0, 0});
            context->SetImageInterpolation(QorPlatform::Graphics::ImageInterpolation::Low);
            const QorPlatform::Graphics::CurrentContextScope current(context);
            paint();
            context->Flush();
            return surface;
        };
        const auto expected = draw([&] {
            auto context = QorPlatform::Graphics::GraphicsContext::CurrentContext();
            QorPlatform::Graphics::Image image;
            // ASSERT leaves only this inner function, so after a failure here the comparisons
            // below still run.
            ASSERT_TRUE(QorSoftware::Graphics::NSImageFromABGR(image, kW, kH, pixels.data(), true,
                                                               QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                               QorSoftware::Graphics::eNSImageNotFlipped));
            context->SaveState();
            // Mirrors y about the middle of the covered rectangle: top maps to top + height and
            // back. The image comes out upright in the flipped view without leaving its place.
            context->ConcatTransform({1, 0, 0, -1, 0, 2.0 * double(covered.top) + double(covered.height)});
            context->DrawImage(image, QorPlatform::Graphics::RectF{covered.left, covered.top, covered.width, covered.height},
                               QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
            context->RestoreState();
        });
        const auto drawn = draw([&] { MakeCocoaRenderer()(kW, kH, pixels.data(), covered); });
        EXPECT_EQ(drawn, expected);
        // Two surfaces left untouched would also be equal, so this makes sure that something was
        // drawn.
        EXPECT_NE(drawn, std::vector<uint32_t>(size_t(64) * 64, 0xFF336699u));
    }
}
