/*
 * Checks how embroidery designs are drawn, as flat lines, as realistic thread pictures and as
 * standalone bitmaps. The flat tests build a small design in code, draw it into a recording
 * context and examine the recorded strokes: their bounds, dashes, colours and number. The
 * realistic tests look at the chosen scale, at the logged reductions and at the alpha of single
 * pixels. The picture tests cover sizes, the mapping from design to bitmap, and what comes back
 * for empty, null or oversized input. The picture limit and the log sink are process-wide, so the
 * test that changes them puts them back.
 */
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"

#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/ColourEffect.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform::Graphics;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Range;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
namespace Drawing = QorSoftware::Qh4::Drawing;
using Params = Drawing::EmbStitchDrawingParams;

CEmbThread Thread(uint32_t rgb)
{
    // The thread has a single colour entry. The word keeps red in its low byte, so 0x00FF0000 is
    // blue.
    CEmbThread t;
    t.colours = {CEmbThread::RGB_Length{rgb, 1}};
    return t;
}

// The point is an absolute position in the design, not a step from the stitch before.
void Add(CEmbSubDesign& d, PointI p, EmbStitchType type = EmbStitchType::Stitch) { d.AddStitch(CEmbStitch(p, type, true, true)); }

// A colour change at the origin, then `segments` stitches 10 units apart along x.
CEmbSubDesign Line(int segments, uint32_t rgb = 0x000000FF)
{
    // The colour change is stitch 0, so stitch i ends at x = 10 * i and the design has one stitch
    // more than it has segments.
    CEmbSubDesign d;
    d.AddColourStitch(Thread(rgb), PointI{0, 0});
    for (int i = 1; i <= segments; ++i)
        Add(d, PointI{10 * i, 0});
    return d;
}

// The context draws into memory owned by `pixels`. Members are initialised in order and destroyed
// in reverse, so `pixels` must stay declared before `context`.
struct Recorder {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64, 0);
    std::shared_ptr<GraphicsContext> context = GraphicsContext::WithPixels(pixels.data(), 64, 64, 1.0);
    Recorder() { context->SetRecording(true); }
    std::vector<DrawOperation> Strokes() const
    {
        // Returns copies of the stroke operations recorded so far, in drawing order. Calling it
        // from inside a drawing callback therefore gives the count up to that moment.
        std::vector<DrawOperation> out;
        for (const DrawOperation& op : context->Recording())
            if (op.kind == DrawOperation::Kind::StrokePath)
                out.push_back(op);
        return out;
    }
};

const QorPlatform::Foundation::Rect kEverywhere = MakeRect(-1e6, -1e6, 2e6, 2e6);

// Segments of 10 units each in a stroke of width 1 along x.
double Segments(const DrawOperation& op) { return (op.deviceBounds.width - op.lineWidth) / 10.0; }

TEST(EmbroideryDrawingFlat, StrokesInBatchesAfterThe101stAnd202ndSegment)
{
    // 450 segments split into four batches of 101 and a rest of 46. The rest must be flushed at
    // the end or the last stitches would be missing.
    const CEmbSubDesign design = Line(450);
    Recorder r;
    const Params params = Params::Make2D(1.0f, Drawing::NoFlags, {});
    EmbroideryDrawing::DrawEmbSubDesignDirect(*r.context, &design, kEverywhere, params, 1.0f);
    const auto strokes = r.Strokes();
    ASSERT_EQ(strokes.size(), 5u);
    const double expected[] = {101, 101, 101, 101, 46};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(Segments(strokes[i]), expected[i]) << i;
        // Each batch starts where the one before ended, at 1010 * i, less half the line width. A
        // gap or an overlap between batches would shift this.
        EXPECT_DOUBLE_EQ(strokes[i].deviceBounds.x, 1010.0 * double(i) - 0.5) << i;
        EXPECT_TRUE(strokes[i].lineDash.empty());
        // Colour word 0x00BBGGRR 0x000000FF is pure red.
        EXPECT_DOUBLE_EQ(strokes[i].colour.red, 1);
        EXPECT_DOUBLE_EQ(strokes[i].colour.blue, 0);
    }
}

TEST(EmbroideryDrawingFlat, MovesAfterATrimAreDashedAtFiveLineWidthsOnlyWhenJumpsShow)
{
    CEmbSubDesign design = Line(2);
    // The trim lies on the last stitch, at x = 20, so the way from there to 100 is a move of the
    // needle without thread.
    Add(design, PointI{20, 0}, EmbStitchType::Trim);
    Add(design, PointI{100, 0});
    Add(design, PointI{110, 0});
    for (const bool shown : {false, true}) {
        Recorder r;
        // The width of 2 gives dashes of 5 * 2 = 10. The 0.5 passed to the drawing call comes back
        // as the alpha of the strokes.
        const Params params = Params::Make2D(2.0f, shown ? Drawing::DashedDivivirors : Drawing::NoFlags, {});
        EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &design, kEverywhere, &params, 0.5f);
        const auto strokes = r.Strokes();
        if (!shown) {
            // The move after the trim goes nowhere: one batch of 0-20 and 100-110.
            ASSERT_EQ(strokes.size(), 1u);
            // The path has a gap from 20 to 100 but is still one stroke, so the bounds run from 0
            // to 110 plus the line width of 2.
            EXPECT_DOUBLE_EQ(strokes[0].deviceBounds.width, 110 + 2);
            continue;
        }
        // Solid 0-20, dashed 20-100, solid 100-110, each flushed before the other is used.
        ASSERT_EQ(strokes.size(), 3u);
        EXPECT_TRUE(strokes[0].lineDash.empty());
        EXPECT_EQ(strokes[1].lineDash, (std::vector<double>{10, 10}));
        EXPECT_DOUBLE_EQ(strokes[1].lineDashPhase, 0);
        EXPECT_DOUBLE_EQ(strokes[1].deviceBounds.x, 20 - 1);
        EXPECT_DOUBLE_EQ(strokes[1].deviceBounds.width, 80 + 2);
        EXPECT_DOUBLE_EQ(strokes[1].lineWidth, 2);
        EXPECT_DOUBLE_EQ(strokes[2].deviceBounds.x, 100 - 1);
        EXPECT_DOUBLE_EQ(strokes[1].colour.alpha, 0.5);
    }
}

TEST(EmbroideryDrawingFlat, LaterColourChangesDrawTheirMoveDashedInThePreviousColour)
{
    CEmbSubDesign design = Line(1, 0x000000FF);
    // The second colour change lies 40 units from the last red stitch. The way there belongs to
    // the colour being left, so the colour may switch only after the move is drawn.
    design.AddColourStitch(Thread(0x00FF0000), PointI{50, 0});
    Add(design, PointI{60, 0});
    Recorder r;
    const Params params = Params::Make2D(1.0f, Drawing::DashedDivivirors, {});
    EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &design, kEverywhere, &params, 1.0f);
    const auto strokes = r.Strokes();
    // Red 0-10, the dashed red move 10-50, blue 50-60; the first colour draws no move.
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_DOUBLE_EQ(strokes[0].colour.red, 1);
    EXPECT_FALSE(strokes[1].lineDash.empty());
    EXPECT_DOUBLE_EQ(strokes[1].colour.red, 1);
    EXPECT_DOUBLE_EQ(strokes[1].deviceBounds.x, 10 - 0.5);
    EXPECT_DOUBLE_EQ(strokes[2].colour.blue, 1);
    EXPECT_DOUBLE_EQ(strokes[2].colour.red, 0);
    EXPECT_DOUBLE_EQ(strokes[2].deviceBounds.x, 50 - 0.5);
}

TEST(EmbroideryDrawingFlat, LongStitchesOfACutworkNeedleAreMovesWhenAsked)
{
    CEmbThread cutwork = Thread(0);
    auto needle = std::make_shared<QorSoftware::Qh4::CE_CutworkNeedle>();
    // The rule for long stitches hangs on the thread's colour effect, not on the type of the
    // stitches: all of those added below are ordinary ones.
    needle->needleType = 1;
    cutwork.colourEffect = needle;
    CEmbSubDesign design;
    design.AddColourStitch(cutwork, PointI{0, 0});
    Add(design, PointI{60, 0});  // 60: not longer than 60, solid
    Add(design, PointI{121, 0}); // 61: dashed
    Add(design, PointI{131, 0});
    // With flags 1 the whole line of 131 units is one solid stroke. The added bit 2 turns the
    // 61-unit stitch into a dashed move and splits the line into 0-60, 60-121 and 121-131.
    for (const uint32_t flags : {1u, 3u}) {
        Recorder r;
        const Params params = Params::Make2D(1.0f, Drawing::EmbStitchDrawingFlags(flags), {});
        EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &design, kEverywhere, &params, 1.0f);
        const auto strokes = r.Strokes();
        if (flags == 1) {
            ASSERT_EQ(strokes.size(), 1u);
            continue;
        }
        ASSERT_EQ(strokes.size(), 3u);
        EXPECT_TRUE(strokes[0].lineDash.empty());
        EXPECT_FALSE(strokes[1].lineDash.empty());
        EXPECT_DOUBLE_EQ(strokes[1].deviceBounds.width, 61 + 1);
        EXPECT_TRUE(strokes[2].lineDash.empty());
    }
}

TEST(EmbroideryDrawingFlat, AFilterHidesStitchesButThePenMovesThroughThem)
{
    const CEmbSubDesign design = Line(6);
    Recorder r;
    Params params = Params::Make2D(1.0f, Drawing::NoFlags, {});
    // The index counts the colour change as 0, so 3 and 4 are the segments 20-30 and 30-40. Stitch
    // 5 still begins at 40, and the gap does not split the batch.
    params.stitchFilter = [](int index, int) { return index != 3 && index != 4; };
    EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &design, kEverywhere, &params, 1.0f);
    const auto strokes = r.Strokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_DOUBLE_EQ(strokes[0].deviceBounds.width, 60 + 1);
}

TEST(EmbroideryDrawingFlat, ACallbackSeesEachStitchAfterItsSegmentIsOnScreen)
{
    const CEmbSubDesign design = Line(3);
    Recorder r;
    std::vector<std::pair<int, size_t>> seen; // stitch index, strokes so far
    // With a callback there is no batching: a segment is stroked before its stitch is reported.
    // Stitch 0 sees no stroke, stitch 1 sees one, the filtered stitch 2 is not reported, and
    // stitch 3 sees two.
    Params params = Params::Make2D(1.0f, Drawing::NoFlags, [&](Drawing::EmbStitchDrawOpData& data) {
        seen.emplace_back(data.stitchIndex, r.Strokes().size());
        EXPECT_NE(data.stitch, nullptr);
        return Drawing::EEmbStitchDrawOpCont::Continue;
    });
    params.stitchFilter = [](int index, int) { return index != 2; };
    EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &design, kEverywhere, &params, 1.0f);
    EXPECT_EQ(seen, (std::vector<std::pair<int, size_t>>{{0, 0}, {1, 1}, {3, 2}}));
    EXPECT_EQ(r.Strokes().size(), 2u);
}

TEST(EmbroideryDrawingFlat, SegmentsWhollyOutsideTheClipAreSkipped)
{
    const CEmbSubDesign design = Line(10);
    Recorder r;
    const Params params = Params::Make2D(1.0f, Drawing::NoFlags, {});
    // The clip only decides which segments are drawn, and they are not cut at its edge. The stroke
    // therefore starts at 20 although the clip starts at 25.
    EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &design, MakeRect(25, -5, 20, 10), &params, 1.0f);
    const auto strokes = r.Strokes();
    ASSERT_EQ(strokes.size(), 1u);
    // 20-30, 30-40 and 40-50 touch the clip 25 ... 45.
    EXPECT_DOUBLE_EQ(strokes[0].deviceBounds.x, 20 - 0.5);
    EXPECT_DOUBLE_EQ(strokes[0].deviceBounds.width, 30 + 1);
}

TEST(EmbroideryDrawingFlat, NothingToDrawDrawsNothingAndDamagedDesignsDoNotThrow)
{
    Recorder r;
    const Params flat = Params::Make2D(1.0f, Drawing::DashedDivivirors, {});
    const CEmbSubDesign empty;
    // An empty design, a null design and null parameters are all accepted and must leave the
    // recording empty, in the flat and the realistic drawing alike.
    EmbroideryDrawing::DrawEmbSubDesignDirect(*r.context, &empty, kEverywhere, flat, 1.0f);
    EmbroideryDrawing::DrawEmbSubDesignDirect(*r.context, nullptr, kEverywhere, flat, 1.0f);
    EmbroideryDrawing::DrawEmbSubDesignDirect2d(*r.context, &empty, kEverywhere, nullptr, 1.0f);
    const Params realistic = Params::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    EmbroideryDrawing::DrawEmbSubDesignDirect(*r.context, &empty, kEverywhere, realistic, 1.0f);
    EXPECT_TRUE(r.context->Recording().empty());
    // Colour changes beyond the threads: drawn on in black.
    CEmbSubDesign damaged = Line(1);
    // Adding a bare colour change stitch, unlike AddColourStitch, brings no thread with it. The
    // design then names a second colour but has only one thread.
    Add(damaged, PointI{20, 0}, EmbStitchType::ColourChange);
    Add(damaged, PointI{30, 0});
    EXPECT_NO_THROW(EmbroideryDrawing::DrawEmbSubDesignDirect(*r.context, &damaged, kEverywhere, flat, 1.0f));
    ASSERT_FALSE(r.Strokes().empty());
    // The design's only thread is red, so a red component of 0 shows that the missing colour did
    // not fall back on the thread before it.
    EXPECT_DOUBLE_EQ(r.Strokes().back().colour.red, 0);
}

TEST(EmbroideryDrawingRealistic, TheScaleFillsTheBudgetButIsNeverBelowOnePixelAUnit)
{
    using QorSoftware::CommonTypes::RectI;
    // The budget is 2048 * 2048 = 4194304 pixels. Over 100 * 100 units that is 419.43, of which
    // the whole part 419 is used, and its root 20.47 is the scale.
    EXPECT_FLOAT_EQ(EmbroideryDrawing::RealisticScale(RectI{0, 0, 100, 100}), std::sqrt(419.0f));
    EXPECT_NEAR(EmbroideryDrawing::RealisticScale(RectI{0, 0, 100, 100}), 20.47, 0.005);
    // 4194304 / 9000000 is below 1, so the minimum of 1 applies. The square of 2048 units reaches
    // it exactly.
    EXPECT_EQ(EmbroideryDrawing::RealisticScale(RectI{0, 0, 3000, 3000}), 1.0f);
    EXPECT_EQ(EmbroideryDrawing::RealisticScale(RectI{0, 0, 2048, 2048}), 1.0f);
    // Empty bounds count as one unit a side; the whole integer range does not overflow.
    EXPECT_EQ(EmbroideryDrawing::RealisticScale(RectI{5, 5, 5, 5}), 2048.0f);
    // The side here is 2^32 - 1 units, which does not fit in 32 bits, so the width has to be
    // computed in a wider type.
    EXPECT_EQ(EmbroideryDrawing::RealisticScale(RectI{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}), 1.0f);
}

TEST(EmbroideryDrawingRealistic, PicturesOverThePictureLimitAreDrawnAtALowerScaleWithALogLine)
{
    using QorSoftware::CommonTypes::RectI;
    std::vector<std::string> log;
    // Restores the limit and the log sink on every way out, including a failed ASSERT. It is
    // declared after `log` and so destroyed first, which removes the sink before the vector it
    // writes to is gone.
    struct Restore {
        ~Restore()
        {
            BitmapImageRep::SetMaxPixelsForTesting(100u * 1000u * 1000u);
            QorPlatform::Foundation::SetLogSinkForTesting({});
        }
    } restore;
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    // Ordinary designs keep their scale exactly.
    EXPECT_EQ(EmbroideryDrawing::ScaleWithinPictureLimit(RectI{0, 0, 100, 100}, std::sqrt(419.0f)), std::sqrt(419.0f));
    EXPECT_TRUE(log.empty());
    // Far-apart stitches at one pixel a unit would be 4 x 10^12 pixels.
    const RectI far{0, 0, 2000000, 2000000};
    const float lowered = EmbroideryDrawing::ScaleWithinPictureLimit(far, 1.0f);
    const double limit = double(BitmapImageRep::MaxPixels());
    // The picture is 4 units larger than the design on each side, hence 2000008. The side in
    // pixels is rounded down before it is squared.
    const double side = std::floor(double(float(2000008) * lowered));
    EXPECT_LE(side * side, limit);
    // The scale may not be lowered much more than needed: it has to stay within 1 percent of the
    // largest that fits. With a limit of 100 million pixels that is about 10000 / 2000008, or
    // 0.005.
    EXPECT_GT(lowered, 0.99f * float(std::sqrt(limit) / 2000008.0));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("EmbroideryDrawing"), std::string::npos);

    // Drawn: the picture covers the design's area at the lowered scale.
    BitmapImageRep::SetMaxPixelsForTesting(250000);
    CEmbSubDesign design;
    design.AddColourStitch(Thread(0x00FFFFFF), PointI{0, 0});
    Add(design, PointI{10, 10});
    Add(design, PointI{2000000, 2000000});
    std::vector<uint32_t> pixels(100 * 100, 0);
    auto context = GraphicsContext::WithPixels(pixels.data(), 100, 100, 1.0);
    // 2000000 units times 0.00005 are 100 device pixels, the full width of the context. The
    // reduced picture must still be stretched over all of it.
    context->ConcatTransform(AffineMatrix::Scaling(0.00005, 0.00005));
    context->SetRecording(true);
    const Params params = Params::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    EmbroideryDrawing::DrawEmbSubDesignDirect3d(*context, &design, kEverywhere, params, 1.0f);
    // Each lowered picture adds one log line, so the count rises to 2 here and to 3 after the
    // thumbnail.
    ASSERT_EQ(log.size(), 2u);
    // Pictures for thumbnails keep to the limit as well.
    const QorSoftware::Qh4::COneOrManyDesigns designs(design);
    const auto thumbnail =
        EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim{1.0f, {}}, &designs, &params, nullptr);
    ASSERT_TRUE(thumbnail);
    EXPECT_GT(thumbnail->Size().width, 1);
    EXPECT_LE(thumbnail->Size().width * thumbnail->Size().height, 250000);
    EXPECT_EQ(log.size(), 3u);
    bool drewImage = false;
    for (const DrawOperation& op : context->Recording())
        if (op.kind == DrawOperation::Kind::Image) {
            drewImage = true;
            // The tolerance of one pixel leaves room for the margin round the design and for the
            // rounding of the picture's size.
            EXPECT_NEAR(op.deviceBounds.width, 100, 1);
        }
    EXPECT_TRUE(drewImage);
}

// Stitches along the diagonal from (0, 0) to (2000, 2000), 100 units apart.
CEmbSubDesign Diagonal()
{
    // Stitch i lies at (100 * i, 100 * i), so a range of stitch indices maps directly to a stretch
    // of the diagonal.
    CEmbSubDesign d;
    d.AddColourStitch(Thread(0x00FFFFFF), PointI{0, 0});
    for (int i = 1; i <= 20; ++i)
        Add(d, PointI{100 * i, 100 * i});
    return d;
}

uint32_t AlphaAt(const std::vector<uint32_t>& pixels, int designX, int designY)
{
    // 0.1 pixel a unit from (20, 20), device rows from the top of 256.
    const int x = 20 + designX / 10, y = 256 - 1 - (20 + designY / 10);
    // Alpha is the top byte of the pixel word. Anything above 0 means that some thread was drawn
    // there.
    return pixels[size_t(y) * 256 + size_t(x)] >> 24;
}

TEST(EmbroideryDrawingRealistic, ARangeDrawsOnlyItsStitchesInsideTheClip)
{
    const CEmbSubDesign design = Diagonal();
    const Params params = Params::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    struct Case {
        Range range;
        QorPlatform::Foundation::Rect clip;
        bool at500, at1200, at1800;
    };
    // The range is a first stitch and a count. {10, 5} covers stitches 10 to 14, so 1200 is drawn
    // but 500 and 1800 are not. UINT64_MAX - 1 plus 5 would wrap round to 3 in 64 bits. Such a
    // range must draw nothing rather than the first stitches.
    const Case cases[] = {
        {{0, 0x1FFFFFFF}, kEverywhere, true, true, true},
        {{10, 5}, kEverywhere, false, true, false},
        {{0, 0x1FFFFFFF}, MakeRect(1000, 1000, 1500, 1500), false, true, true},
        {{UINT64_MAX - 1, 5}, kEverywhere, false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(256 * 256, 0);
        auto context = GraphicsContext::WithPixels(pixels.data(), 256, 256, 1.0);
        // Scaling comes first, then the shift by 20 pixels, so the design covers 20 to 220 of the
        // 256 pixels. AlphaAt relies on the same numbers.
        context->ConcatTransform(AffineMatrix::Scaling(0.1, 0.1).Then(AffineMatrix::Translation(20, 20)));
        EmbroideryDrawing::DrawEmbSubDesignDirect3d(*context, &design, c.clip, params, 1.0f, c.range);
        // The pixels may be read only after the flush.
        context->Flush();
        EXPECT_EQ(AlphaAt(pixels, 500, 500) > 0, c.at500) << c.range.location;
        EXPECT_EQ(AlphaAt(pixels, 1200, 1200) > 0, c.at1200) << c.range.location;
        EXPECT_EQ(AlphaAt(pixels, 1800, 1800) > 0, c.at1800) << c.range.location;
        EXPECT_EQ(AlphaAt(pixels, 1800, 200), 0u); // off the design
    }
}

// A range over every stitch is no filter, so the drawing may go in bands on several
// threads: the same pixels as with a filter that accepts every stitch (one drawing).
TEST(EmbroideryDrawingRealistic, AWholeRangeDrawsThePixelsOfAFilterAcceptingAll)
{
    CEmbSubDesign design;
    design.AddColourStitch(Thread(0x0040C0), PointI{0, 0});
    // Taking the products modulo 2000 scatters long stitches that cross each other many times.
    // Where threads overlap their order decides the pixel, so a mistake in joining bands would
    // show.
    for (int i = 1; i <= 400; ++i)
        Add(design, PointI{(i * 97) % 2000, (i * 61) % 2000});
    design.AddColourStitch(Thread(0xC08000), PointI{0, 0});
    for (int i = 1; i <= 400; ++i)
        Add(design, PointI{(i * 53) % 2000, (i * 89) % 2000});
    const auto draw = [&](bool filtered) {
        Params params = Params::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
        // The filter accepts everything, so it changes no stitch. It only keeps the drawing in one
        // piece, which makes it the reference.
        if (filtered)
            params.stitchFilter = [](int, int) { return true; };
        std::vector<uint32_t> pixels(256 * 256, 0);
        auto context = GraphicsContext::WithPixels(pixels.data(), 256, 256, 1.0);
        context->ConcatTransform(AffineMatrix::Scaling(0.1, 0.1).Then(AffineMatrix::Translation(20, 20)));
        EmbroideryDrawing::DrawEmbSubDesignDirect3d(*context, &design, kEverywhere, params, 1.0f);
        context->Flush();
        return pixels;
    };
    const auto whole = draw(false);
    // Two blank pictures would be equal as well, so a good part of the picture has to be covered
    // first.
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](uint32_t p) { return p >> 24 != 0; }), 5000);
    EXPECT_EQ(whole, draw(true));
}

TEST(EmbroideryDrawingPictures, AMaximumSideLowersTheScaleOfLargeDesigns)
{
    CEmbSubDesign design;
    design.AddColourStitch(Thread(0x0000FF00), PointI{0, 0});
    Add(design, PointI{2000, 0});
    Add(design, PointI{4000, 0});
    const QorSoftware::Qh4::COneOrManyDesigns designs(design);
    const Params params = Params::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    // Filled in by the rendering call, it reports the scale really used from design to bitmap,
    // which can differ from the one asked for.
    QorSoftware::Qh4::BitmapFromDesignTransform transform;
    const auto image = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
        Make3DBitmapScaleAndMaxDim{1.0f, Make3DBitmapScaleAndMaxDim::defaultMax()}, &designs, &params, &transform);
    ASSERT_TRUE(image);
    EXPECT_EQ(Make3DBitmapScaleAndMaxDim::defaultMax(), 2000);
    // The renderer fits the design into the truncated size, a little above the scale.
    EXPECT_NEAR(transform.designToBitmap.scaleX, 0.5f, 0.001);
    // The maximum of 2000 is set against the 4000 units of the design, giving 0.5. The margin of 8
    // units is added after that, so the picture is about 2004 pixels wide, slightly over the
    // maximum.
    EXPECT_NEAR(image->Size().width, std::floor((4000 + 8) * 0.5), 1);
    ASSERT_NE(image->BestRepresentation(), nullptr);
    // Without a maximum the given scale holds.
    const auto full = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim{0.25f, {}},
                                                                            &designs, &params, &transform);
    EXPECT_NEAR(transform.designToBitmap.scaleX, 0.25f, 0.001);
    // (4000 + 8) * 0.25 = 1002.
    EXPECT_NEAR(full->Size().width, 1002, 1);
    // Nothing to render gives an empty picture of 1 x 1.
    const CEmbSubDesign empty;
    const QorSoftware::Qh4::COneOrManyDesigns none(empty);
    // An empty design, no designs, a scale that is not a number and a null older design all give a
    // picture object, never null. Callers recognise it by its empty list of representations.
    for (const auto& picture :
         {EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim{}, &none, &params, nullptr),
          EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim{}, nullptr, &params, nullptr),
          EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
              Make3DBitmapScaleAndMaxDim{std::numeric_limits<float>::quiet_NaN(), {}}, &designs, &params, nullptr),
          EmbroideryDrawing::Make3DBitmapFromIDesign(nullptr, 1)}) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Size().width, 1);
        EXPECT_EQ(picture->Size().height, 1);
        EXPECT_TRUE(picture->Representations().empty());
    }
}

TEST(EmbroideryDrawingPictures, AnOlderDesignRendersAsItsConvertedSubDesign)
{
    QorSoftware::CSimpleDesign older;
    QorSoftware::ColourData colour;
    colour.colours[0] = 0x000000FF;
    older.AddColourStitch(colour, PointI{0, 0}, false);
    for (int i = 1; i <= 4; ++i)
        older.AddStitch(QorSoftware::CAbsStitch{PointI{100 * i, 50 * (i % 2)}, 0, 0, 0, 1});
    // The stitches run to x = 400, so at 0.5 the design alone is 200 pixels wide and the margin
    // takes the picture beyond that.
    const auto image = EmbroideryDrawing::Make3DBitmapFromIDesign(&older, 0.5f);
    ASSERT_TRUE(image);
    EXPECT_GT(image->Size().width, 200);
    EXPECT_FALSE(image->Representations().empty());
}

TEST(EmbroideryDrawingPictures, SatinSwatchesHaveTheAskedSizeOrAreNone)
{
    const CEmbThread thread = Thread(0x00336699);
    const auto swatch = EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t(125), 25, &thread, 0, 0);
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->Size().width, 125);
    EXPECT_EQ(swatch->Size().height, 25);
    QorSoftware::ColourData record;
    record.colours[0] = 0x00336699;
    // This overload takes unsigned sizes and the older colour record instead of a thread.
    const auto fromRecord = EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(120u, 25u, &record, 0, 0);
    ASSERT_TRUE(fromRecord);
    EXPECT_EQ(fromRecord->Size().width, 120);
    // Unlike the design pictures, a swatch that cannot be made is null, so callers must check it.
    // 2^31 by 2^20 would be 2^51 pixels and has to be refused before memory is asked for.
    EXPECT_FALSE(EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t(0), 25, &thread, 0, 0));
    EXPECT_FALSE(EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t(125), 25, nullptr, 0, 0));
    EXPECT_FALSE(EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t(1) << 31, 1u << 20, &thread, 0, 0));
    EXPECT_FALSE(EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(125u, 25u, static_cast<const QorSoftware::ColourData*>(nullptr), 0, 0));
}

TEST(EmbroideryDrawingPictures, ImagesWrapARepresentationAtItsPixelSizeAndBuffersSwapRedAndBlue)
{
    // No representation gives no image, not an empty one.
    EXPECT_FALSE(convertToNSImage(nullptr));
    auto rep = BitmapImageRep::Create(3, 2, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, 0, 0);
    ASSERT_TRUE(rep);
    const auto image = convertToNSImage(rep);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size().width, 3);
    EXPECT_EQ(image->Size().height, 2);
    EXPECT_EQ(image->Representations().size(), 1u);
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The swap is done in place: in each group of four bytes the first and third change places,
    // while the second and fourth stay.
    ConvertBuffer_AARRGGBB_AABBGGRR(bytes, 2, 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    ConvertBuffer_AARRGGBB_AABBGGRR(bytes, -1, 5);
    // A negative width must leave the buffer alone. Another swap would have turned the first byte
    // back into 1.
    EXPECT_EQ(bytes[0], 3);
}

} // namespace
