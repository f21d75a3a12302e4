// The stitch editor's design drawing: the sizes around a stitch point, the visible
// ranges, the flat parameters' callback, the recorded order and opacities of ghost,
// design, markers and dots, the two picture caches (sizes, draw states, rectangles, the
// pictures leaving with their entry), the highlight put back when drawing fails, and
// cached pictures upright and equal to the direct drawing; and a file of three designs in
// the program's window, drawn once from their pictures, scrolled and saved.
#include "Apps/Modify/Doc/DesignList.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/BaseToolWithCP.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Apps/Modify/View/View.h"
#include "Apps/Modify/tests/ModifyFixture.h"
#include "Platform/AppKit/Window.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "Apps/Modify/Tools/Drawing/CacheMap.h"
#include "Apps/Modify/Tools/Drawing/CommandMarkerImages.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>

using namespace Modify;
using namespace QorSoftware;
using QorPlatform::Foundation::Rect;
using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::BitmapImageRep;
using QorPlatform::Graphics::DrawOperation;
using QorPlatform::Graphics::GraphicsContext;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using PointI = CommonTypes::PointI;

namespace {

// Takes a ready-made thread for the fields the tests don't look at and replaces its colour list
// with one entry. The drawing and the tests read that entry through colours.front().
Qh4::CEmbThread ThreadOf(uint32_t rgb)
{
    auto t = Qh4::MakeSoldierBlue();
    t.colours = {{rgb, 1}};
    return t;
}

// Colour blocks of the given sizes, stitches along a row from `origin`, a unit of `step` apart.
std::unique_ptr<Qh4::CEmbSubDesign> Blocks(const std::vector<int>& sizes, PointI origin = {0, 0}, int step = 10)
{
    // A block's size counts its colour-change stitch, so a block of 4 is that stitch plus three
    // plain ones. x is not advanced between blocks, so a block starts at the x where the last one
    // ended: Blocks({4, 4}) gives x 0, 10, 20, 30 and then 30, 40, 50, 60. Tests that expect exact
    // positions rely on this.
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    int x = origin.x;
    for (size_t b = 0; b < sizes.size(); ++b) {
        // The shift walks one byte through the colour, 0x0000FF, 0x00FF00, 0xFF0000, and starts
        // over at the fourth block, so neighbouring blocks differ in colour.
        d->AddColourStitch(ThreadOf(0x000000FFu << (8 * (b % 3))), PointI{x, origin.y}, false, true);
        for (int i = 1; i < sizes[b]; ++i) {
            x += step;
            // Odd stitches lie one step further in y than even ones, so the row is a zigzag and
            // its bounds have a height even for a short block.
            d->AddStitch(CEmbStitch(PointI{x, origin.y + (i % 2) * step}, EmbStitchType::Stitch, false, true));
        }
    }
    return d;
}

// Moves the design into a new entry, which owns it from then on. Callers reach it afterwards
// through zudizoRuzodeDesign or the entry's own methods.
std::shared_ptr<CModifyDesign> Entry(std::unique_ptr<Qh4::IEmbSubDesign> design)
{
    auto e = std::make_shared<CModifyDesign>();
    e->TakeOwnershipOfDesign(std::move(design));
    return e;
}

// A bitmap and a context drawing into it, kept together so that a test can draw and then read the
// pixels back, or read the context's recording instead.
struct Canvas {
    Canvas(int32_t w, int32_t h)
        : rep(BitmapImageRep::Create(w, h, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0)),
          context(GraphicsContext::WithBitmapImageRep(rep))
    {
    }
    std::vector<uint32_t> Pixels()
    {
        // Flushed first, so that drawing still pending in the context is in the bitmap before its
        // words are read.
        context->Flush();
        return rep->ToPremultipliedARGB32();
    }
    // Declared before the context because members are initialised in declaration order and the
    // context is made from this bitmap.
    std::shared_ptr<BitmapImageRep> rep;
    std::shared_ptr<GraphicsContext> context;
};

// Flat drawing parameters over the canvas.
DrawingParams FlatParams(Canvas& canvas)
{
    DrawingParams p;
    // A raw pointer: the canvas must outlive the parameters and whatever is drawn with them.
    p.context = canvas.context.get();
    p.drawMode = Draw2dWithoutPoints;
    return p;
}

// The two picture caches are global, so a picture left by one test could be found by the next.
// Clearing at both ends keeps tests independent of their order. Declared first in a test, this
// object is destroyed last, after the entries and canvases.
class CacheScope {
public:
    CacheScope() { ClearDrawingCaches(); }
    ~CacheScope() { ClearDrawingCaches(); }
};

} // namespace

TEST(ModifyDrawThings, SizesFollowTheScaleWithinTheirLimits)
{
    struct Case {
        float scale, dot, marker, line, large;
        int32_t biggest;
    };
    // The sizes are 3, 12, 1 and 18 divided by the scale, with the dot and the line held within
    // limits. At 0.25 the dot would be 12 and stops at 8; at 10 it would be 0.3 and stays at 1.5,
    // and the line would be 0.1 and stays at 0.5. The markers have no such floor here: 12 / 10 =
    // 1.2. The biggest size is rounded up to a whole number, 1.8 to 2.
    for (const Case& c : {Case{1, 3, 12, 1, 18, 18}, Case{0.25f, 8, 48, 4, 72, 72}, Case{10, 1.5f, 1.2f, 0.5f, 1.8f, 2}}) {
        const DrawThings t(c.scale);
        EXPECT_FLOAT_EQ(t.dotSize, c.dot) << c.scale;
        EXPECT_FLOAT_EQ(t.markerSize, c.marker) << c.scale;
        EXPECT_FLOAT_EQ(t.lineWidth, c.line) << c.scale;
        EXPECT_FLOAT_EQ(t.largeMarkerSize, c.large) << c.scale;
        EXPECT_EQ(SizeOfBiggestDrawThing(c.scale), c.biggest) << c.scale;
    }
    // A scale that is zero, negative or not finite has no usable quotient, and 18 / 1e-30 is far
    // beyond an int32_t. The result is the fixed largest size instead of an undefined conversion.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-30f})
        EXPECT_EQ(SizeOfBiggestDrawThing(bad), kLargestDrawThing) << bad;
}

TEST(ModifyVisibleRanges, ColourBlocksAndTheDrawRange)
{
    StitchEditing::CZudizoRuzodeDesign design(Blocks({10, 10}));
    EXPECT_EQ(GetColourOnRanges(design), (std::vector<StitchRange>{{0, 9}, {10, 19}}));
    // The blocks 0 to 9 and 10 to 19 touch, so the visible ranges join them into one, while
    // GetColourOnRanges above keeps a range for each block.
    EXPECT_EQ(GetVisibleStitchesRanges(design, 0, 19), (std::vector<StitchRange>{{0, 19}}));
    // A last stitch past the end is cut back to the final index, 19.
    EXPECT_EQ(GetVisibleStitchesRanges(design, 3, 200), (std::vector<StitchRange>{{3, 19}}));
    struct Case {
        int32_t first, last;
    };
    // The low end is not treated like the high end: a negative first stitch gives an empty result
    // rather than being raised to 0, and so does a range that runs backwards.
    for (const Case& c : {Case{12, 5}, Case{-1, 5}, Case{-5, -1}})
        EXPECT_TRUE(GetVisibleStitchesRanges(design, c.first, c.last).empty()) << c.first << " " << c.last;

    design.colourVisibility[1] = false;
    // Stitches 10 to 15 belong to the block just switched off, so 5 to 15 shrinks to 5 to 9.
    EXPECT_EQ(GetVisibleStitchesRanges(design, 5, 15), (std::vector<StitchRange>{{5, 9}}));
    design.colourVisibility[0] = false;
    EXPECT_TRUE(GetColourOnRanges(design).empty());
    EXPECT_TRUE(GetVisibleStitchesRanges(design, 0, 19).empty());

    // A colour block past the visibility list counts as off.
    StitchEditing::CZudizoRuzodeDesign short_(Blocks({3, 3}));
    short_.colourVisibility.resize(1);
    EXPECT_EQ(GetColourOnRanges(short_), (std::vector<StitchRange>{{0, 2}}));

    // The block-start search of a stitch list against the walk: random block sizes (a
    // leading stitch before the first colour change too), visibility lists short or long.
    std::mt19937 random(11);
    // The generator has a fixed seed, so a failing round number k names the same design and
    // visibility list in the next run.
    for (int k = 0; k < 200; ++k) {
        std::vector<int> sizes(1 + random() % 6);
        for (int& n : sizes)
            n = 1 + int(random() % 5);
        auto sub = Blocks(sizes);
        // In every third round a plain stitch comes before the first colour change, which moves
        // the block starts up by one and leaves a stitch at the front that no colour change
        // opened.
        if (k % 3 == 0)
            sub->stitches.insert(sub->stitches.begin(), CEmbStitch(PointI{1, 1}, EmbStitchType::Stitch, false, true));
        StitchEditing::CZudizoRuzodeDesign d(std::move(sub));
        // Zero to seven flags against one to six blocks, so the list can be empty, too short,
        // exact or too long.
        d.colourVisibility.resize(random() % 8);
        for (size_t b = 0; b < d.colourVisibility.size(); ++b)
            d.colourVisibility[b] = random() % 3 != 0;
        // The plain walk is the reference. The faster search has to give the same ranges,
        // including where it splits or joins them.
        const auto plain = GetColourOnRangesPlain(d);
        ASSERT_EQ(GetColourOnRanges(d), plain) << k;
        // Searched in pieces down to a stitch each: a block start on a piece's edge counts once.
        for (size_t piece : {1, 2, 3, 7})
            ASSERT_EQ(GetColourOnRanges(d, piece), plain) << k << " pieces of " << piece;
    }

    // The first range is cut at its low end to 5 to 9; the second starts at 15, beyond 12, and
    // drops out.
    EXPECT_EQ(IntersectStitchRanges({{0, 9}, {15, 20}}, 5, 12), (std::vector<StitchRange>{{5, 9}}));
    // The ranges must be ascending and must not share a stitch. One pair out of order, or two
    // ranges that both hold stitch 9, makes the whole result empty, not just the offending pair.
    EXPECT_TRUE(IntersectStitchRanges({{15, 20}, {0, 9}}, 0, 30).empty());
    EXPECT_TRUE(IntersectStitchRanges({{0, 9}, {9, 12}}, 0, 30).empty());
}

TEST(ModifyStitchDrawing, TheFlatCallbackIsInstalledOnlyWhenItDrawsSomething)
{
    StitchEditing::CZudizoRuzodeDesign design(Blocks({3}));
    Canvas canvas(4, 4);
    struct Case {
        int32_t mode;
        bool commands, installed;
    };
    // Dots or command markers are each enough to need the callback. With neither, it stays empty
    // and the lines are drawn without a call for each step.
    for (const Case& c : {Case{Draw2dWithPoints, false, true}, Case{Draw2dWithPoints, true, true},
                          Case{Draw2dWithoutPoints, false, false}, Case{Draw2dWithoutPoints, true, true}}) {
        const auto p = FlatActiveParams(design, Rect{{0, 0}, {100, 100}}, c.mode, c.commands, 1, *canvas.context);
        EXPECT_EQ(bool(p.drawOpCallback), c.installed) << c.mode << " " << c.commands;
        EXPECT_EQ(p.flags, 3u);
        EXPECT_FALSE(p.is3D);
    }
}

TEST(ModifyStitchDrawing, FilterTestsOfTheRangeTheColoursAndTheGhost)
{
    StitchEditing::CZudizoRuzodeDesign design(Blocks({4, 4}));
    // Stitches 2 to 5 are in range and block 1 is off, which leaves stitches 2 and 3 of block 0 to
    // be shown.
    design.drawRange = {2, 5};
    design.colourVisibility[1] = false;
    const auto visible = VisibleStitchFilter(design);
    const auto ghost = GhostStitchFilter(design);
    struct Case {
        int stitch, colour;
        bool shown;
    };
    // The filter tests the stitch index against the draw range and the colour index against the
    // visibility list, independently of each other. It doesn't look up which block the stitch is
    // in: stitch 3 with colour 2 is refused because the list has two flags. Negative indices are
    // refused too, before they could index the list.
    for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{3, 0, true}, Case{4, 1, false}, Case{6, 0, false},
                          Case{3, 2, false}, Case{-1, 0, false}, Case{3, -1, false}}) {
        EXPECT_EQ(visible(c.stitch, c.colour), c.shown) << c.stitch << " " << c.colour;
        // The ghost is the exact opposite of the visible filter, refused indices included, so a
        // stitch falls to one of the two drawings and not to both.
        EXPECT_EQ(ghost(c.stitch, c.colour), !c.shown) << c.stitch << " " << c.colour;
    }
}

TEST(ModifyStitchDrawing, RecordedOrderWidthsAndOpacitiesOfGhostDesignMarkersAndDots)
{
    CacheScope caches;
    auto active = Entry(Blocks({4, 4}));
    auto other = Entry(Blocks({4}, {0, 100}));
    active->zudizoRuzodeDesign->drawRange = {0, 5}; // the last two stitches go to the ghost
    Canvas canvas(200, 200);
    // The test reads the list of recorded operations instead of pixels, since order, opacity and
    // line width can't be recovered from a finished picture.
    canvas.context->SetRecordOnly(true);
    const float scale = 2;
    canvas.context->ConcatTransform(AffineMatrix::Scaling(scale, scale));
    DrawingParams p;
    // Must be the same factor the context was just scaled by. Sizes are divided by it into design
    // units and the transform multiplies them back: a marker is 12 / 2 = 6 units and lands as 12
    // device pixels.
    p.scale = scale;
    p.drawMode = Draw2dWithPoints;
    p.showCommands = true;
    p.ghost = true;
    p.clipRect = Rect{{-50, -50}, {200, 200}};
    p.context = canvas.context.get();

    DrawNonActive(other, p);
    // Both designs go into one recording; this count marks where the active design's operations
    // start.
    const size_t afterOther = canvas.context->Recording().size();
    ASSERT_GT(afterOther, 0u);
    // The parameters ask for dots and command markers, yet a design that is not active is drawn as
    // lines alone.
    for (const auto& op : canvas.context->Recording()) {
        ASSERT_EQ(op.kind, DrawOperation::Kind::StrokePath);
        EXPECT_NEAR(op.colour.alpha, 0.75, 1e-6);
        EXPECT_NEAR(op.lineWidth, 1.0, 1e-6); // 1/s design units, one device pixel
        EXPECT_GE(op.colour.red, 0.89); // faded towards white
    }

    p.isActive = 1;
    DrawActive(active, p);
    const auto& ops = canvas.context->Recording();
    // The ghost of the hidden stitches first (white at 0.75), then the design at 1.0 with
    // its markers (pictures) and black needle dots.
    size_t i = afterOther;
    ASSERT_LT(i, ops.size());
    EXPECT_EQ(ops[i].kind, DrawOperation::Kind::StrokePath);
    EXPECT_NEAR(ops[i].colour.alpha, 0.75, 1e-6);
    EXPECT_NEAR(ops[i].colour.green, 1.0, 1e-6);
    // How many strokes the ghost takes is left open. The first operation that is opaque or not a
    // stroke ends it and begins the design proper.
    while (i < ops.size() && ops[i].colour.alpha < 0.99 && ops[i].kind == DrawOperation::Kind::StrokePath)
        ++i;
    int strokes = 0, dots = 0, markers = 0;
    for (; i < ops.size(); ++i) {
        if (ops[i].kind == DrawOperation::Kind::StrokePath) {
            ++strokes;
            EXPECT_EQ(dots + markers, 0) << "lines first, markers and dots on top";
            EXPECT_NEAR(ops[i].colour.alpha, 1.0, 1e-6);
        } else if (ops[i].kind == DrawOperation::Kind::FillPath) {
            ++dots; // all of them in one path, over the markers
            EXPECT_EQ(markers, 2);
            EXPECT_EQ(ops[i].colour.red + ops[i].colour.green + ops[i].colour.blue, 0.0);
            // Dots 3/s units wide round stitches 1 (x 10) to 5 (x 40): 20 ... 80 device pixels.
            EXPECT_NEAR(ops[i].deviceBounds.x, 20 - 1.5, 1e-6);
            // A dot is 3 / 2 = 1.5 units, or 3 device pixels. The outer centres are 80 - 20 = 60
            // pixels apart and half a dot sticks out at each end, so the path is 63 wide and
            // starts at 18.5.
            EXPECT_NEAR(ops[i].deviceBounds.width, 60 + 3.0, 1e-6);
        } else if (ops[i].kind == DrawOperation::Kind::Image) {
            ++markers;
            EXPECT_NEAR(ops[i].deviceBounds.width, 12.0, 1e-6); // marker 12/s units
        }
    }
    EXPECT_EQ(strokes, 3);  // 1 ... 3 solid, the dashed line to the colour change at 4, then 5
    EXPECT_EQ(dots, 1);     // the plain stitches 1, 2, 3, 5
    EXPECT_EQ(markers, 2);  // the colour changes at 0 and 4
}

// A marker whose picture can't be drawn must cost the marker alone, not the stitches around it.
TEST(ModifyStitchDrawing, AMissingMarkerPictureDrawsNoMarkerAndKeepsTheStitches)
{
    auto entry = Entry(Blocks({4}));
    Canvas canvas(100, 100);
    canvas.context->SetRecordOnly(true);
    auto empty = std::make_shared<QorPlatform::Graphics::Image>(); // no representation
    // The image is registered under the name the marker is looked up by, so the drawing finds this
    // one. It has no representation, so there is nothing to paint.
    RegisterNamedImage("CommandMarkerColorSmall_flipped", empty);
    DrawZudizoRuzodeDesign(*canvas.context, *entry->zudizoRuzodeDesign, Rect{{-10, -10}, {100, 100}}, Draw2dWithoutPoints,
                           true, 1, 1);
    // The name registry outlives the test, so the empty image has to be taken out again or later
    // drawing would miss this marker too.
    RegisterNamedImage("CommandMarkerColorSmall_flipped", nullptr);
    int strokes = 0;
    for (const auto& op : canvas.context->Recording()) {
        EXPECT_NE(op.kind, DrawOperation::Kind::Image);
        strokes += op.kind == DrawOperation::Kind::StrokePath;
    }
    // The four stitches of the single block are joined in one solid path.
    EXPECT_EQ(strokes, 1);
    // Restored, the marker comes back through its flipped name.
    EXPECT_NE(CommandMarkerImage(1, false), nullptr);
    EXPECT_NE(NamedImage("CommandMarkerColorSmall_flipped"), nullptr);
    EXPECT_EQ(CommandMarkerImage(5, false), nullptr);
}

// The markers are made in the drawing target's layout; the plain RGBA picture of the same
// shapes is its check, word for word and drawn under a scale and an offset.
TEST(ModifyStitchDrawing, MarkerPicturesInTheDrawingTargetLayoutMatchThePlainPictures)
{
    for (int32_t type = 1; type <= 4; ++type) {
        const auto fast = DrawCommandMarkerPicture(type, true);
        const auto plain = DrawCommandMarkerPicture(type, false);
        ASSERT_TRUE(fast && plain) << type;
        const auto* fastRep = dynamic_cast<const BitmapImageRep*>(fast->BestRepresentation());
        const auto* plainRep = dynamic_cast<const BitmapImageRep*>(plain->BestRepresentation());
        ASSERT_TRUE(fastRep && plainRep);
        // The two layouts must really differ, or the comparison below would hold a picture against
        // its own twin and prove nothing.
        EXPECT_TRUE(fastRep->HasDrawingTargetLayout());
        EXPECT_FALSE(plainRep->HasDrawingTargetLayout());
        // Both are converted to the same premultiplied words first, so a difference here is one of
        // colour or coverage and not of byte order.
        EXPECT_EQ(fastRep->ToPremultipliedARGB32(), plainRep->ToPremultipliedARGB32()) << type;
        std::vector<uint32_t> drawn[2];
        for (int k = 0; k < 2; ++k) {
            Canvas canvas(64, 64);
            // An opaque background written with Copy gives the soft edges of a marker something
            // known to blend with, so a difference in their alpha shows up in the result.
            canvas.context->FillRect({0, 0, 64, 64}, QorPlatform::Graphics::Color{0.3, 0.5, 0.7, 1},
                                     QorPlatform::Graphics::CompositingOperation::Copy);
            // A fractional scale and offset make the picture land between pixels and be resampled:
            // 20 units become 34 pixels, from 5.61 to 39.61 across, well inside the 64 of the
            // canvas.
            canvas.context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(1.7, 1.7));
            canvas.context->DrawImage(k ? *fast : *plain, {3.3, 4.6, 20, 20},
                                      QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
            drawn[k] = canvas.Pixels();
        }
        EXPECT_EQ(drawn[0], drawn[1]) << type;
    }
    EXPECT_EQ(DrawCommandMarkerPicture(5, true), nullptr);
    // The program's pictures are the fast ones.
    const auto* looked = dynamic_cast<const BitmapImageRep*>(CommandMarkerImage(2, true)->BestRepresentation());
    ASSERT_TRUE(looked);
    EXPECT_TRUE(looked->HasDrawingTargetLayout());
}

TEST(ModifyStitchDrawing, BadScalesAndEmptyEntriesDrawNothingAndCacheNothing)
{
    CacheScope caches;
    auto entry = Entry(Blocks({4}));
    // Three kinds of emptiness are tried below: no entry at all, an entry without a design, and an
    // entry whose design has no stitches.
    auto none = std::make_shared<CModifyDesign>();
    auto noStitches = Entry(std::make_unique<Qh4::CEmbSubDesign>());
    Canvas canvas(50, 50);
    canvas.context->SetRecordOnly(true);
    DrawingParams p;
    p.context = canvas.context.get();
    p.clipRect = Rect{{0, 0}, {50, 50}};
    p.viewDevice = {Rect{{0, 0}, {50, 50}}, Rect{{0, 0}, {50, 50}}};
    p.drawMode = Draw2dWithPoints;
    p.useCache = true;
    // The same calls run against both caches, because each has its own way of making a picture and
    // each must refuse these inputs.
    for (CacheMap* cache : {&cacheForVisibleView, &cacheForDesign}) {
        p.cache = cache;
        for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
            p.scale = bad;
            DrawActive(entry, p);
            DrawNonActive(entry, p);
        }
        // Back to a good scale, so that in the following calls it is the entry, not the scale,
        // that stops the drawing.
        p.scale = 1;
        DrawActive(nullptr, p);
        DrawActive(none, p);
        DrawNonActive(none, p);
        DrawActive(noStitches, p);
    }
    EXPECT_TRUE(canvas.context->Recording().empty());
    // Emptiness is asked of the whole-design cache alone. The visible-view cache can hold an entry
    // without a picture, as the cropped drawing further down shows.
    EXPECT_TRUE(cacheForDesign.empty());
}

// ---- the caches

TEST(ModifyDrawingCache, WholeDesignPicturesCoverTheBoundsAndAnEvenMargin)
{
    CacheScope caches;
    // 1000 x 500 units: the first stitch at (0, 0), one at (1000, 500).
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    d->AddColourStitch(ThreadOf(0xFF), PointI{0, 0}, false, true);
    d->AddStitch(CEmbStitch(PointI{1000, 500}, EmbStitchType::Stitch, false, true));
    auto entry = Entry(std::move(d));
    Canvas canvas(10, 10);
    DrawingParams p = FlatParams(canvas);
    struct Case {
        float scale;
        uint32_t active;
        int32_t wide, high;
        double rectWide, rectHigh;
    };
    // Scale 18/36.5 gives m = 37, rounded up to a margin of 38.
    for (const Case& c : {Case{1, 1, 1018, 518, 1018, 518}, Case{1, 0, 518, 268, 1036, 536},
                          Case{18 / 36.5f, 1, 1038, 538, 1038, 538}}) {
        // The margin is the biggest draw size, half of it on each side: 1000 + 18 = 1018 units in
        // as many pixels. An inactive design gets half the resolution, so its margin doubles to
        // keep the same pixels: 1000 + 36 = 1036 units in 518 pixels. In the last case 36.5 rounds
        // up to 37 and then to 38, giving 1038.
        p.scale = c.scale;
        p.isActive = c.active;
        MakeCache_Design(cacheForDesign, *entry, p, DrawNonActive1);
        Rect rect;
        std::shared_ptr<BitmapImageRep> bitmap;
        // This form of contains also hands back the design rectangle the picture covers and the
        // bitmap itself.
        ASSERT_TRUE(cacheForDesign.contains(*entry, rect, bitmap)) << c.scale;
        EXPECT_EQ(bitmap->PixelsWide(), c.wide) << c.scale;
        EXPECT_EQ(bitmap->PixelsHigh(), c.high) << c.scale;
        EXPECT_DOUBLE_EQ(rect.size.width, c.rectWide) << c.scale;
        EXPECT_DOUBLE_EQ(rect.size.height, c.rectHigh) << c.scale;
        // The margin is split evenly, so the rectangle stays centred on the design's own centre,
        // (500, 250).
        EXPECT_DOUBLE_EQ(rect.origin.x + rect.size.width / 2, 500) << c.scale;
        EXPECT_DOUBLE_EQ(rect.origin.y + rect.size.height / 2, 250) << c.scale;
        // The entry is made anew in each round; the new picture replaces the old one instead of
        // piling up beside it.
        EXPECT_EQ(cacheForDesign.entries.size(), 1u);
    }
}

TEST(ModifyDrawingCache, VisibleViewPicturesAreDevicePixelsTimesTheResolution)
{
    // The full form; the cropped one is held to it below.
    CacheScope caches;
    auto entry = Entry(Blocks({5}));
    Canvas canvas(10, 10);
    DrawingParams p = FlatParams(canvas);
    // 400 x 300 units shown on 800 x 600 pixels, two pixels to the unit. The active design gets
    // the full device size and an inactive one half of it each way, while the rectangle stays the
    // whole view in both cases.
    p.viewDevice = {Rect{{-100, -50}, {400, 300}}, Rect{{0, 0}, {800, 600}}};
    struct Case {
        uint32_t active;
        int32_t wide, high;
    };
    for (const Case& c : {Case{1, 800, 600}, Case{0, 400, 300}}) {
        p.isActive = c.active;
        MakeCache_VisibleViewPlain(cacheForVisibleView, *entry, p, DrawNonActive1);
        Rect rect;
        std::shared_ptr<BitmapImageRep> bitmap;
        ASSERT_TRUE(cacheForVisibleView.contains(*entry, rect, bitmap));
        EXPECT_EQ(bitmap->PixelsWide(), c.wide);
        EXPECT_EQ(bitmap->PixelsHigh(), c.high);
        EXPECT_EQ(rect, p.viewDevice.viewRect);
    }
    // Nothing beyond the picture limit, nothing for an empty view: the design is drawn directly.
    for (const Rect device : {Rect{{0, 0}, {0, 0}}, Rect{{0, 0}, {100000, 100000}}}) {
        p.viewDevice.deviceRect = device;
        MakeCache_VisibleViewPlain(cacheForVisibleView, *entry, p, DrawNonActive1);
        // The loop above left a picture for this entry, and its draw state hasn't changed since. A
        // make that yields no picture must therefore also remove the old one, or the old view
        // would go on being drawn.
        EXPECT_FALSE(cacheForVisibleView.contains(*entry));
    }
    auto huge = std::make_unique<Qh4::CEmbSubDesign>();
    huge->AddColourStitch(ThreadOf(0xFF), PointI{0, 0}, false, true);
    huge->AddStitch(CEmbStitch(PointI{10000000, 10000000}, EmbStitchType::Stitch, false, true));
    auto big = Entry(std::move(huge));
    MakeCache_Design(cacheForDesign, *big, p, DrawNonActive1);
    // Ten million units a side is far more than a bitmap can hold even at the half resolution of
    // an inactive design, so no entry is made.
    EXPECT_FALSE(cacheForDesign.contains(*big));
}

TEST(ModifyDrawingCache, CroppedVisibleViewPicturesDrawTheSamePixelsAsTheFullOnes)
{
    CacheScope caches;
    // A zigzag with a trim, a stop and a colour change, with markers; views over all of
    // it, parts of it, none of it, at both resolutions and under a fractional scale.
    auto sub = Blocks({30, 20}, PointI{40, 30}, 7);
    // With steps of 7 from x 40 the trim sits at x 124, inside the views that start at 0 and at
    // 100. The stop sits at x 215, in the view from 150.3 to 250.3.
    sub->stitches[12].stitchType = EmbStitchType::Trim;
    sub->stitches[25].stitchType = EmbStitchType::Stop;
    auto entry = Entry(std::move(sub));
    struct Case {
        int32_t mode;
        uint32_t active;
        float scale;
        Rect view;
    };
    // The device size shared by the cases: a view's size times its scale must come to 160 x 100,
    // for example 100 x 62.5 at 1.6. Otherwise the context's transform and the view and device
    // rectangles would describe different mappings.
    const int32_t w = 160, h = 100;
    const Case cases[] = {
        {Draw2dWithoutPoints, 1, 1, Rect{{0, 0}, {160, 100}}},
        {Draw2dWithPoints, 1, 1, Rect{{0, 0}, {160, 100}}},
        {Draw3d, 1, 1, Rect{{0, 0}, {160, 100}}},
        {Draw2dWithPoints, 0, 1, Rect{{0, 0}, {160, 100}}},
        {Draw3d, 0, 1, Rect{{0, 0}, {160, 100}}},
        {Draw2dWithPoints, 1, 2, Rect{{100, 20}, {80, 50}}},
        {Draw2dWithoutPoints, 0, 2, Rect{{-20, 0}, {80, 50}}},
        {Draw3d, 1, 1.6f, Rect{{150.3, 5.7}, {100, 62.5}}},
        {Draw2dWithPoints, 1, 1, Rect{{1000, 1000}, {160, 100}}},
    };
    // A cache is built with the function that makes its pictures, so this one takes the same path
    // through the drawing code as the program's cache and differs in the full, uncropped form
    // alone.
    CacheMap plain(MakeCache_VisibleViewPlain);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        std::vector<uint32_t> pixels[2];
        for (int cropped = 0; cropped < 2; ++cropped) {
            Canvas canvas(w, h);
            // The transform added last acts on a point first: the view's origin moves to zero,
            // then the scale applies, then y is flipped. With the view at y 20 and scale 2, a
            // design y of 30 becomes 20 and then 100 - 20 = 80.
            canvas.context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(h)});
            canvas.context->ConcatTransform(AffineMatrix::Scaling(c.scale, c.scale));
            canvas.context->ConcatTransform(AffineMatrix::Translation(-c.view.origin.x, -c.view.origin.y));
            DrawingParams p;
            p.scale = c.scale;
            p.drawMode = c.mode;
            p.showCommands = true;
            p.isActive = c.active;
            p.clipRect = c.view;
            p.viewDevice = {c.view, Rect{{0, 0}, {double(w), double(h)}}};
            p.useCache = true;
            p.cache = cropped ? &cacheForVisibleView : &plain;
            p.context = canvas.context.get();
            const uint64_t made = CachePicturesMade();
            if (c.active)
                DrawActive(entry, p);
            else
                DrawNonActive(entry, p);
            ASSERT_TRUE(p.cache->contains(*entry)) << k;
            Rect rect;
            std::shared_ptr<BitmapImageRep> bitmap;
            p.cache->contains(*entry, rect, bitmap);
            // The case outside the view is recognised by its place, so it has to stay last in the
            // list. Its entry records that there is nothing to draw, which spares a new attempt at
            // each redraw.
            if (cropped && k + 1 == std::size(cases)) {
                // Outside the view: an entry without a picture, and nothing rendered.
                EXPECT_FALSE(bitmap) << k;
                EXPECT_EQ(CachePicturesMade(), made) << k;
            } else if (cropped) {
                ASSERT_TRUE(bitmap) << k;
                // The full picture has 160 x 100 = 16000 pixels, or a quarter of that, 4000, at
                // the half resolution of an inactive design. The cropped one must have fewer, or
                // nothing was cropped.
                EXPECT_LT(bitmap->PixelsWide() * bitmap->PixelsHigh(), w * h * (c.active ? 1 : 0.25)) << k;
            }
            pixels[cropped] = canvas.Pixels();
            // Several cases differ only in mode or in being active, with the same rectangles and
            // draw state. The picture is dropped so that the next case has to make its own.
            ClearCacheItem(*p.cache, *entry);
        }
        EXPECT_EQ(pixels[0], pixels[1]) << k;
        if (k == 0) {
            // Two blank canvases would be equal as well, so the first case must show some ink.
            EXPECT_NE(std::count(pixels[0].begin(), pixels[0].end(), 0u), ptrdiff_t(pixels[0].size())) << "drew nothing";
        }
    }
}

TEST(ModifyDrawingCache, ARaisedDrawStateMissesUntilTheNextMakeReplacesTheOldEntry)
{
    CacheScope caches;
    auto entry = Entry(Blocks({5}));
    Canvas canvas(10, 10);
    DrawingParams p = FlatParams(canvas);
    MakeCache_Design(cacheForDesign, *entry, p, DrawNonActive1);
    ASSERT_TRUE(cacheForDesign.contains(*entry));
    // The draw state is part of the cache key. Raising it makes the lookup miss without touching
    // the cache, so the old picture stays stored until the next make for this entry.
    entry->IncrementDesignDrawState();
    EXPECT_FALSE(cacheForDesign.contains(*entry));
    EXPECT_EQ(cacheForDesign.entries.size(), 1u);
    MakeCache_Design(cacheForDesign, *entry, p, DrawNonActive1);
    EXPECT_TRUE(cacheForDesign.contains(*entry));
    // The make stored the picture under the new state and removed the one under the old state.
    // Without the removal, each edit would leave a bitmap behind.
    ASSERT_EQ(cacheForDesign.entries.size(), 1u);
    EXPECT_EQ(cacheForDesign.entries.begin()->first.drawState, entry->designDrawState);
    // Whole-design entries survive drawing with the zero rectangles the tool passes.
    ClearCacheItemIfRectsDiffer(cacheForDesign, *entry, {});
    EXPECT_TRUE(cacheForDesign.contains(*entry));
}

TEST(ModifyDrawingCache, ClearIfRectsDifferKeepsEqualRectanglesAndDropsAnyDifference)
{
    CacheScope caches;
    auto entry = Entry(Blocks({5}));
    auto other = Entry(Blocks({5}));
    Canvas canvas(10, 10);
    DrawingParams p = FlatParams(canvas);
    // Eight different numbers, so that a comparison that mixed up two fields would not pass by
    // accident.
    const NSRect_ViewDevice base{Rect{{1, 2}, {30, 40}}, Rect{{5, 6}, {70, 80}}};
    p.viewDevice = base;
    auto changed = [&](int which) {
        NSRect_ViewDevice r = base;
        // Pointers into the local copy, so base stays as it is. The position in this list is the
        // number printed when a check fails: 0 to 3 for the view, 4 to 7 for the device.
        double* values[] = {&r.viewRect.origin.x,     &r.viewRect.origin.y,       &r.viewRect.size.width,
                            &r.viewRect.size.height,  &r.deviceRect.origin.x,     &r.deviceRect.origin.y,
                            &r.deviceRect.size.width, &r.deviceRect.size.height};
        *values[which] += 0.5;
        return r;
    };
    // A second entry with a picture for the same rectangles; clearing the first must leave it
    // alone in each round.
    MakeCache_VisibleView(cacheForVisibleView, *other, p, DrawNonActive1);
    for (int which = 0; which < 8; ++which) {
        // Made again in each round, because the round before ended by dropping it.
        MakeCache_VisibleView(cacheForVisibleView, *entry, p, DrawNonActive1);
        ClearCacheItemIfRectsDiffer(cacheForVisibleView, *entry, base);
        EXPECT_TRUE(cacheForVisibleView.contains(*entry)) << which;
        ClearCacheItemIfRectsDiffer(cacheForVisibleView, *entry, changed(which));
        EXPECT_FALSE(cacheForVisibleView.contains(*entry)) << which;
        EXPECT_TRUE(cacheForVisibleView.contains(*other)) << which;
    }
}

TEST(ModifyDrawingCache, PicturesLeaveBothCachesWithTheirEntryAndAReusedAddressFindsNone)
{
    CacheScope caches;
    Canvas canvas(64, 64);
    DrawingParams p;
    p.context = canvas.context.get();
    p.drawMode = Draw2dWithoutPoints;
    p.viewDevice = {Rect{{0, 0}, {64, 64}}, Rect{{0, 0}, {64, 64}}};
    p.clipRect = p.viewDevice.viewRect;
    p.useCache = true;
    {
        CModifyDesignList list;
        list.designs = {Entry(Blocks({5})), Entry(Blocks({5}, {0, 20}))};
        for (CacheMap* cache : {&cacheForVisibleView, &cacheForDesign}) {
            p.cache = cache;
            for (const auto& e : list.designs)
                DrawNonActive(e, p);
            EXPECT_EQ(cache->entries.size(), 2u);
        }
        // The list holds the sole reference to the entry, so erasing it runs the destructor, and
        // that takes its pictures out of both caches. A shared_ptr kept in this test would keep
        // entry and pictures alive and the counts at two.
        list.designs.erase(list.designs.begin()); // deleted
        EXPECT_EQ(cacheForVisibleView.entries.size(), 1u);
        EXPECT_EQ(cacheForDesign.entries.size(), 1u);
    } // the document closes
    EXPECT_TRUE(cacheForVisibleView.empty());
    EXPECT_TRUE(cacheForDesign.empty());

    // An entry made where a destroyed one lived, with the same draw state.
    alignas(CModifyDesign) unsigned char storage[sizeof(CModifyDesign)];
    // Placement new puts both entries at one known address, which the heap would not promise.
    // Nothing deletes them, so their destructors are called by hand.
    auto* first = new (storage) CModifyDesign();
    first->TakeOwnershipOfDesign(Blocks({5}));
    p.cache = &cacheForDesign;
    MakeCache_Design(cacheForDesign, *first, p, DrawNonActive1);
    ASSERT_TRUE(cacheForDesign.contains(*first));
    // The destructor must remove the picture. Otherwise the next entry, with the same address and
    // draw state, would be drawn with the five stitches of this one instead of its own nine.
    first->~CModifyDesign();
    auto* second = new (storage) CModifyDesign();
    second->TakeOwnershipOfDesign(Blocks({9}, {0, 40}));
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(storage));
    EXPECT_FALSE(cacheForDesign.contains(*second));
    second->~CModifyDesign();
}

// ---- faults and orientation

TEST(ModifyStitchDrawing, AFailedHighlightedDrawingPutsTheThreadColourBack)
{
    auto entry = Entry(Blocks({4, 4}));
    // Read before the highlight is requested, so that it is the thread's own colour that must come
    // back.
    const uint32_t before = entry->GetThread(1).colours.front().rgb;
    entry->DesignColourHighLightOn(1);
    Canvas canvas(20, 20);
    DrawingParams p;
    p.context = canvas.context.get();
    p.drawMode = Draw2dWithoutPoints;
    // The hook runs during the drawing and throws only if the thread holds the highlight colour.
    // The expected exception thus proves two things: that the highlight had been put in, and that
    // the drawing was cut short while it was there.
    SetDrawHookForTesting([](const CModifyDesign& d) {
        // The highlight is in the thread while drawing.
        if (d.GetThread(1).colours.front().rgb == kHighlightColour)
            throw std::bad_alloc();
    });
    EXPECT_THROW(DrawActive1(*entry, p), std::bad_alloc);
    // The hook is global, so it is taken out before anything else draws.
    SetDrawHookForTesting(nullptr);
    EXPECT_EQ(entry->GetThread(1).colours.front().rgb, before);
}

namespace {

// Where the ink lies on a flipped view of design units at scale 2, drawn directly or
// through the visible-view cache: the mean column and row of inked pixels.
std::pair<double, double> InkCentre(const std::shared_ptr<CModifyDesign>& entry, int32_t mode, bool cached)
{
    const int32_t w = 120, h = 80;
    const float scale = 2;
    Canvas canvas(w, h);
    canvas.context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(h)});
    canvas.context->ConcatTransform(AffineMatrix::Scaling(scale, scale));
    DrawingParams p;
    p.scale = scale;
    p.drawMode = mode;
    p.showCommands = false;
    p.isActive = 1;
    // 120 x 80 pixels at scale 2 show 60 x 40 units.
    p.clipRect = Rect{{0, 0}, {w / scale, h / scale}};
    p.viewDevice = {p.clipRect, Rect{{0, 0}, {double(w), double(h)}}};
    p.useCache = cached;
    p.cache = &cacheForVisibleView;
    p.context = canvas.context.get();
    DrawActive(entry, p);
    const auto pixels = canvas.Pixels();
    double sx = 0, sy = 0, n = 0;
    // Alpha is the top byte of a word. Pixels at 40 of 255 or below don't count as ink, so faint
    // soft edges, which differ a little between a direct and a cached drawing, don't pull the
    // mean.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if ((pixels[size_t(y) * w + x] >> 24) > 40) {
                sx += x;
                sy += y;
                ++n;
            }
    // Without ink there is no mean; -1 can't be a pixel position, and the caller tests for it.
    return n > 0 ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
}

} // namespace

TEST(ModifyStitchDrawing, CachedPicturesAreUprightAndWhereTheDirectDrawingIs)
{
    CacheScope caches;
    // Ink only near the top left of the view (small x, small y in a flipped view).
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    // The ink spans x 4 to 16 and y 4 to 15, so columns 8 to 32 and rows 8 to 30 at scale 2. Drawn
    // upside down, it would lie in rows 50 to 72, and its mean would fail the limit of 40 below.
    d->AddColourStitch(ThreadOf(0x0000FF), PointI{4, 4}, false, true);
    for (int i = 1; i < 12; ++i)
        d->AddStitch(CEmbStitch(PointI{4 + (i % 2) * 12, 4 + i}, EmbStitchType::Stitch, false, true));
    auto entry = Entry(std::move(d));
    for (int32_t mode : {Draw2dWithoutPoints, Draw3d}) {
        const auto direct = InkCentre(entry, mode, false);
        const auto cached = InkCentre(entry, mode, true);
        ASSERT_GE(direct.first, 0) << mode;
        EXPECT_LT(direct.first, 40) << mode;
        EXPECT_LT(direct.second, 40) << mode; // upright: the top rows
        EXPECT_NEAR(cached.first, direct.first, 2.0) << mode;
        EXPECT_NEAR(cached.second, direct.second, 2.0) << mode;
        // Shows that the second drawing went through the cache; otherwise two direct drawings
        // would have been compared.
        EXPECT_TRUE(cacheForVisibleView.contains(*entry)) << mode;
        // The next mode uses the same rectangles and draw state, so the flat picture must not be
        // there to be taken for the 3D one.
        ClearDrawingCaches();
    }
}

// ---- the window


namespace {

// Dense near-vertical zigzags, so the flat lines fill an area in the thread's colour.
std::shared_ptr<Qh4::IEmbSubDesign> Zigzag(PointI origin, uint32_t rgb)
{
    // Eighty stitches in all, the colour change and 79 more, 2 units apart in x and 200 in y. The
    // saved file is counted against this number.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(rgb, "t"), origin, false, true);
    for (int i = 1; i < 80; ++i)
        d->AddStitch(CEmbStitch(PointI{origin.x + i * 2, origin.y + (i % 2) * 200}, EmbStitchType::Stitch, false, true));
    return d;
}

class ModifyDrawingScenarioTest : public Modify::Testing::ModifyTest {};

} // namespace

TEST_F(ModifyDrawingScenarioTest, ThreeDesignsDrawnOnceFromTheirPicturesPaleBehindTheActiveOne)
{
    CacheScope caches;
    // Red is in the low byte of a colour and blue in the high one.
    constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
    const std::string path = Temp("Three.qh4");
    // Each zigzag is 158 units wide: -300 to -142, -80 to 78 and 140 to 298. They don't overlap,
    // so no colour is covered by or mixed with another.
    ASSERT_TRUE(Services::Testing::WriteQh4(path, {Zigzag({-300, -100}, kRed), Zigzag({-80, -100}, kGreen),
                                                   Zigzag({140, -100}, kBlue)}));
    Launch({path});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->designList().designs.size(), 3u);
    auto active = doc->designList().ActiveEntry();
    ASSERT_TRUE(active);
    // The active design is the last of the three in the file, the blue one.
    ASSERT_EQ(active->GetThread(0).colours.front().rgb, kBlue);
    auto window = doc->WindowForSheet();
    auto view = doc->mainView();
    doc->setDrawMode(Draw2dWithoutPoints);
    active->DesignColourHighLightOn(0); // lit while drawn, never saved
    active->DesignColourHighLightOff();
    // The panels show every design's threads: only the design view is looked at.
    doc->controlPanelView()->SetHidden(true);
    doc->controlStripView()->SetHidden(true);
    window->Display();

    // The active design in its thread colour, the others pale.
    EXPECT_TRUE(Modify::Testing::WindowShowsColour(*window, kBlue, 24));
    EXPECT_FALSE(Modify::Testing::WindowShowsColour(*window, kRed, 60));
    EXPECT_FALSE(Modify::Testing::WindowShowsColour(*window, kGreen, 60));
    // Red keeps its full 0xFF while green and blue are raised from 0 to 0xE6, 230 of 255.
    EXPECT_TRUE(Modify::Testing::WindowShowsColour(*window, 0xE6E6FF, 40)); // red faded towards white
    EXPECT_EQ(cacheForVisibleView.entries.size(), 3u);

    // Nothing changed: drawn from the pictures.
    const uint64_t made = CachePicturesMade();
    // Nothing has changed, so the redraw has to be asked for; without it Display could pass the
    // count below by not drawing at all.
    view->SetNeedsDisplay(true);
    window->Display();
    EXPECT_EQ(CachePicturesMade(), made);
    // A raised draw state renders that design once more.
    active->IncrementDesignDrawState();
    view->SetNeedsDisplay(true);
    window->Display();
    // One more picture and not three: the other two designs kept their draw state and were drawn
    // from their cached pictures.
    EXPECT_EQ(CachePicturesMade(), made + 1);
    EXPECT_TRUE(Modify::Testing::WindowShowsColour(*window, kBlue, 24));

    // Scrolling draws from whole-design pictures, and from the visible view once it rests.
    harness.Scroll(view, 0, -3);
    window->Display();
    EXPECT_TRUE(cacheForDesign.contains(*active));
    // Moves the harness's clock just past the delay after which a scroll counts as finished; the
    // next Display then goes back to visible-view pictures.
    harness.Advance(kViewScrollRestDelay + 0.01);
    window->Display();
    EXPECT_TRUE(cacheForVisibleView.contains(*active));
    // The end of a zoom gesture drops the active design's view picture and every
    // whole-design picture; the others keep theirs.
    QorPlatform::AppKit::Event gestureEnd;
    gestureEnd.type = QorPlatform::AppKit::EventType::EndGesture;
    view->EndGestureWithEvent(gestureEnd);
    EXPECT_FALSE(cacheForVisibleView.contains(*active));
    EXPECT_EQ(cacheForVisibleView.entries.size(), 2u);
    EXPECT_TRUE(cacheForDesign.empty());

    // The file keeps its designs and threads.
    doc->UpdateChangeCount(QorPlatform::AppKit::DocumentChange::Done);
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Read back from disk once the save has settled, to compare what was written and not what is
    // still in memory. The colours must be the threads' own, neither faded nor highlighted.
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(path).wstring(), {});
    ASSERT_FALSE(saved.failed);
    ASSERT_EQ(saved.designs.size(), 3u);
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(saved.designs[i].design->GetStitchCount(), 80u);
        EXPECT_EQ(saved.designs[i].design->GetColour(0).colours.front().rgb, colours[i]);
    }
    // Closing the document takes its pictures along.
    doc->Close();
    harness.RunUntilIdle();
    doc.reset();
    // This reference shares ownership of the entry, so the entry and its pictures last until it is
    // released too.
    active.reset();
}

TEST_F(ModifyDrawingScenarioTest, LargeCommandMarkersOfVisibleCommandsByTheirFlags)
{
    // Block 0: stop at 2, trim at 3; block 1 (colour change at 5): stop at 7; a stop at 9
    // past the draw range. The container keeps each command at the point before it.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(0xFF, "a"), PointI{0, 0}, false, true);
    const EmbStitchType types[] = {EmbStitchType::Stitch, EmbStitchType::Stop,   EmbStitchType::Trim,
                                   EmbStitchType::Stitch, EmbStitchType::Stitch, EmbStitchType::Stitch,
                                   EmbStitchType::Stop,   EmbStitchType::Stitch, EmbStitchType::Stop};
    // A colour change is added at 5, so types[4] goes unused. Stitch i is placed at x = 20 * i,
    // which lets a marker's centre tell its stitch.
    for (int i = 1; i <= 9; ++i) {
        if (i == 5)
            d->AddColourStitch(Services::Testing::Thread(0xFF00, "b"), PointI{i * 20, 0}, false, true);
        else
            d->AddStitch(CEmbStitch(PointI{i * 20, 0}, types[i - 1], false, true));
    }
    const std::string path = Temp("Commands.qh4");
    ASSERT_TRUE(Services::Testing::WriteQh4(path, {d}));
    Launch({path});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    auto entry = doc->designList().ActiveEntry();
    ASSERT_TRUE(entry && entry->HasSubDesign());
    ASSERT_EQ(entry->zudizoRuzodeDesign->subDesign->GetStitchCount(), 10u);
    // Stitch 9 is cut off, so its stop must get no marker under any flags.
    entry->zudizoRuzodeDesign->drawRange = {0, 8};
    doc->mainView()->ZoomSet(2, false);
    ASSERT_FLOAT_EQ(doc->cpViewScale(), 2);
    auto tool = Foundation::Make<BaseToolWithCP>();
    // Connects the tool to the document. The marker size and the commands come from there, as the
    // unconnected tool at the end shows.
    tool->setDivivirionPoint(doc);
    EXPECT_EQ(tool->bigCmdRect(), (Rect{{-5, -5}, {10, 10}})); // 10 x 10 units at zoom 2

    auto markersDrawn = [&](int32_t layer, bool colours, bool trims, bool appliques) {
        // A new canvas for each call, so recordings don't add up. It has no transform, so device
        // positions equal design units and the centres compare directly with the stitches' x.
        Canvas canvas(10, 10);
        canvas.context->SetRecordOnly(true);
        // The empty rectangle leaves nothing out; the layer, the flags, the draw range and the
        // visible colours decide what is drawn.
        tool->drawBigCommandsInRect({}, layer, *canvas.context, colours, trims, appliques);
        std::vector<double> centres;
        for (const auto& op : canvas.context->Recording())
            if (op.kind == DrawOperation::Kind::Image) {
                EXPECT_DOUBLE_EQ(op.deviceBounds.width, 10);
                centres.push_back(op.deviceBounds.x + op.deviceBounds.width / 2);
            }
        return centres;
    };
    struct Case {
        int32_t layer;
        bool colours, trims, appliques;
        std::vector<double> centres;
    };
    // Stops need no flag. Stop 2 is kept at stitch 1, x 20, and stop 7 at stitch 6, x 120. The
    // colour flag adds the changes at 0 and 100, and the trim flag adds a second marker at 20,
    // since trim 3 shares that point. The design has no appliques, so that flag adds nothing.
    // Another layer draws no markers at all.
    const Case cases[] = {
        {kLayerToolFeedback, false, false, false, {20, 120}},
        {kLayerToolFeedback, true, true, true, {0, 20, 20, 100, 120}},
        {kLayerStitches, true, true, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markersDrawn(c.layer, c.colours, c.trims, c.appliques), c.centres) << c.layer << c.colours;
    // A stop in a hidden block gets none.
    entry->zudizoRuzodeDesign->colourVisibility[1] = false;
    EXPECT_EQ(markersDrawn(kLayerToolFeedback, false, false, false), (std::vector<double>{20}));
    // The draw range's low end drops the commands before it.
    entry->zudizoRuzodeDesign->colourVisibility[1] = true;
    entry->zudizoRuzodeDesign->drawRange = {3, 8};
    // The 20 still here is trim 3; stop 2 at the same point is out of range, and so is the colour
    // change at 0.
    EXPECT_EQ(markersDrawn(kLayerToolFeedback, true, true, true), (std::vector<double>{20, 100, 120}));
    entry->zudizoRuzodeDesign->drawRange = {6, 6};
    // Commands are chosen by index and not by place: stitch 6 is plain, and stop 7, drawn at the
    // same x 120, lies outside the range.
    EXPECT_EQ(markersDrawn(kLayerToolFeedback, true, true, true), (std::vector<double>{}));

    // Invalidation covers every visible command whatever the flags, and nothing without a
    // connection point.
    tool->setBigCommandsNeedDisplay();
    auto lone = Foundation::Make<BaseToolWithCP>();
    // Without a document there is no scale to size a marker by, so the rectangle is empty, and the
    // calls that follow must return without drawing.
    EXPECT_EQ(lone->bigCmdRect(), Rect{});
    lone->setBigCommandsNeedDisplay();
    Canvas canvas(10, 10);
    canvas.context->SetRecordOnly(true);
    lone->drawBigCommandsInRect({}, kLayerToolFeedback, *canvas.context, true, true, true);
    EXPECT_TRUE(canvas.context->Recording().empty());
    const auto& yellow = DrawColours::LastHandleInCurveFill();
    // The function returns a reference to one shared colour, so two calls give the same address.
    EXPECT_EQ(&yellow, &DrawColours::LastHandleInCurveFill());
    EXPECT_EQ((std::vector<double>{yellow.red, yellow.green, yellow.blue, yellow.alpha}), (std::vector<double>{1, 1, 0, 1}));
}
