/*
 * Checks the drawing layer that puts colours, paths, images and bezier handles onto a platform
 * graphics context. The tests draw through the wrapper in RecordingContext and then read either
 * the operations the platform context recorded or its pixels. Two comparisons run the same input
 * twice: a context that is reused against fresh ones, and square dots against plain rectangle
 * fills. Named pictures come from an image source installed for the whole process, so a test that
 * installs one has to remove it for the tests that expect none.
 */
#include "VodApp/Drawing/GraphicsContext.h"

#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace QorSoftware::VodApp::Drawing;
using QorSoftware::VodApp::Drawing::Testing::RecordingContext;
using QorSoftware::VodApp::Drawing::Testing::TestPictures;
namespace PG = QorPlatform::Graphics;
using Kind = PG::DrawOperation::Kind;

TEST(VodGraphicsContext, ColoursCloneWithAlphaAndDumpAsARGB)
{
    auto factory = MakeFactory_NSGraphicsContext();
    auto black = factory->MakeColor(0, 0, 0, 255);
    EXPECT_EQ(black->DumpColor(), "ARGB(255,  0,  0,  0)");
    // The factor sets the alpha anew and ignores the colour's own 7: 0.6 * 255 is 153 and 0.4 *
    // 255 is 102.
    const struct {
        float factor;
        const char* dump;
    } cases[] = {{0.6f, "ARGB(153, 10, 20, 30)"}, {1.0f, "ARGB(255, 10, 20, 30)"}, {0.4f, "ARGB(102, 10, 20, 30)"}};
    auto colour = factory->MakeColor(10, 20, 30, 7);
    for (const auto& c : cases)
        EXPECT_EQ(colour->CloneWithAlphaF(c.factor)->DumpColor(), c.dump);
    // An alpha of 511 comes out as 255. The dump pads each number to three places.
    EXPECT_EQ(factory->MakeShColor(1, 2, 3, 0x1FF)->DumpColor(), "ARGB(255,  1,  2,  3)");
}

TEST(VodGraphicsContext, ImageNamesTable)
{
    auto names = DefaultImageNames();
    EXPECT_EQ(names->NameFromEnum(EImageNames::AppliqueHandlesOrigin), "AppliqueHandlesOrigin");
    EXPECT_EQ(names->NameFromEnum(EImageNames::CanSpecialMarkers2), "CanSpecialMarkers2");
    EXPECT_EQ(names->NameFromEnum(EImageNames::CommandMarkerColorLarge), "CommandMarkerColorLarge");
    // Values cast from outside the table give an empty name, so a caller can pass any number
    // without reading past the end.
    EXPECT_EQ(names->NameFromEnum(EImageNames(12)), "");
    EXPECT_EQ(names->NameFromEnum(EImageNames(-1)), "");
}

TEST(VodGraphicsContext, BezierHandleRectangles)
{
    EXPECT_FALSE(RectForBezierCurveHandle(EBezierCurveHandle(2), PointI{10, 10}, 2));
    // The half side is 3.5 times the scale: at scale 2 it is 7, so the square runs from 10 - 7 = 3
    // and is 14 wide. An unknown handle kind gives no rectangle, and scale 0 gives one without
    // size.
    EXPECT_EQ(RectForBezierCurveHandle(EBezierCurveHandle::Square, PointI{10, 10}, 2), (RectF{3, 3, 14, 14}));
    EXPECT_EQ(RectForBezierCurveHandle(EBezierCurveHandle::Round, PointF{10.5f, 0}, 0), (RectF{10.5f, 0, 0, 0}));
}

TEST(VodGraphicsContext, DashesStayInScreenPixelsAtEveryZoom)
{
    // At zoom 4 a width of 0.25 is recorded as 1 device pixel. The dash lengths are in the same
    // unit, so {2, 8} appears as such and is not multiplied by 4. Doubling the second style value
    // halves the dashes, from 3 to 1.5.
    RecordingContext rc(64, 64, 4.0);
    auto line = std::make_shared<CBezierPath>();
    line->moveToPoint(PointF{1, 1}, false);
    line->lineToPoint(PointF{10, 1});
    auto black = rc.gc->Factory().MakeShColor(0, 0, 0, 255);
    rc.gc->StrokePath(line, 0.25f, black, SStrokeStyle{1, 1.0f});
    rc.gc->StrokePath(line, 0.25f, black, SStrokeStyle{2, 1.0f});
    rc.gc->StrokePath(line, 0.25f, black, SStrokeStyle{2, 2.0f});
    rc.gc->StrokePath(line, 0.25f, black, SStrokeStyle{});
    const auto& ops = rc.Ops();
    ASSERT_EQ(ops.size(), 4u);
    const std::vector<std::vector<double>> expected = {{2, 8}, {3, 3}, {1.5, 1.5}, {}};
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].kind, Kind::StrokePath);
        EXPECT_DOUBLE_EQ(ops[i].lineWidth, 1.0);
        ASSERT_EQ(ops[i].lineDash.size(), expected[i].size()) << i;
        for (size_t k = 0; k < expected[i].size(); ++k)
            EXPECT_NEAR(ops[i].lineDash[k], expected[i][k], 1e-9);
    }
}

TEST(VodGraphicsContext, ForeignOrMissingColoursAndImagesDrawNothing)
{
    // These types implement the interfaces but do not come from the factory, so they carry nothing
    // the platform could draw with.
    struct ForeignColour final : IColor {
        std::unique_ptr<IColor> Clone() const override { return std::make_unique<ForeignColour>(); }
        std::unique_ptr<IColor> CloneWithAlpha(uint8_t) const override { return Clone(); }
        std::string DumpColor() const override { return {}; }
    };
    struct ForeignImage final : IImage {
        int GetWidth() const override { return 4; }
        int GetHeight() const override { return 4; }
    };
    RecordingContext rc;
    auto path = std::make_shared<CBezierPath>();
    path->rect(RectF{1, 1, 5, 5}, EBPSetExpandOrigin::Leave);
    auto foreign = std::make_shared<ForeignColour>();
    const RectF r{0, 0, 2, 2};
    rc.gc->StrokePath(path, 1, foreign, {});
    rc.gc->FillPath(path, foreign);
    rc.gc->FillRects(&r, 1, foreign);
    rc.gc->FillPath(nullptr, rc.gc->Factory().MakeShColor(0, 0, 0, 255));
    rc.gc->DrawImage(std::make_shared<ForeignImage>(), r, 1);
    // A picture of 2 x 1 pixels takes 2 * 1 * 4 = 8 bytes. Seven give an image object of width 0,
    // not a null pointer, and drawing it records nothing.
    auto empty = rc.gc->Factory().MakeImage(std::vector<uint8_t>(7), 2, 1);
    EXPECT_EQ(empty->GetWidth(), 0);
    rc.gc->DrawImage(empty, r, 1);
    EXPECT_FALSE(rc.gc->Factory().MakeImage("CanSpecialMarkers0")); // nothing installed
    // One check covers the calls above, since they share a single recording.
    EXPECT_TRUE(rc.Ops().empty());

    // Bytes of the right count make a picture that draws.
    auto made = rc.gc->Factory().MakeImage(std::vector<uint8_t>(2 * 1 * 4, 255), 2, 1);
    EXPECT_EQ(made->GetWidth(), 2);
    EXPECT_EQ(made->GetHeight(), 1);
    rc.gc->DrawImage(made, r, 0.5f);
    ASSERT_EQ(rc.Ops().size(), 1u);
    EXPECT_EQ(rc.Ops()[0].kind, Kind::Image);
}

TEST(VodGraphicsContext, PicturesAreUprightInFlippedContexts)
{
    TestPictures pictures({"CanSpecialMarkers0"});
    for (bool flipped : {false, true}) {
        RecordingContext rc(8, 8);
        // The matrix maps y to 8 - y, so the same rectangle lands in other device rows.
        if (flipped)
            rc.gc->ConcatTransform(QorSoftware::Maths::AffineTransform{1, 0, 0, -1, 0, 8});
        auto image = rc.gc->Factory().MakeImage("CanSpecialMarkers0");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), 4);
        rc.gc->DrawImage(image, RectF{2, 2, 4, 2}, 1);
        // Drawing has to be flushed before the pixels are read.
        rc.gc->Flush();
        // y 2..4 up is device rows 4..5; flipped, y 2..4 down is rows 2..3. Either way the
        // picture's red top row is the upper one.
        const int top = flipped ? 2 : 4;
        // Column 3 lies inside the picture, which spans columns 2 to 5. These pixels have red in
        // the third byte, so 0xFFFF0000 is red and 0xFF0000FF is blue.
        EXPECT_EQ(rc.pixels[size_t(top * 8 + 3)], 0xFFFF0000u) << flipped;
        EXPECT_EQ(rc.pixels[size_t((top + 1) * 8 + 3)], 0xFF0000FFu) << flipped;
    }
}

TEST(VodGraphicsContext, EdgedLinesAndBezierHandles)
{
    RecordingContext rc;
    auto f = [&](int r, int g, int b) { return rc.gc->Factory().MakeShColor(uint8_t(r), uint8_t(g), uint8_t(b), 255); };
    auto path = std::make_shared<CBezierPath>();
    path->moveToPoint(PointF{1, 1}, false);
    path->lineToPoint(PointF{9, 9});
    // Without an edge colour just the line itself is stroked, and without a path nothing is, hence
    // one operation after both calls.
    DrawEdgedLine(*rc.gc, path, 1, 2, f(0, 0, 0), nullptr);
    DrawEdgedLine(*rc.gc, nullptr, 1, 2, f(0, 0, 0), f(255, 255, 255));
    ASSERT_EQ(rc.Ops().size(), 1u);
    DrawEdgedLine(*rc.gc, path, 1, 2, f(0, 0, 0), f(255, 255, 255));
    ASSERT_EQ(rc.Ops().size(), 3u);
    // The wide white edge goes first and the narrow line over it; in the other order the edge
    // would cover the line.
    EXPECT_DOUBLE_EQ(rc.Ops()[1].lineWidth, 2);
    EXPECT_DOUBLE_EQ(rc.Ops()[1].colour.red, 1);
    EXPECT_DOUBLE_EQ(rc.Ops()[2].lineWidth, 1);
    rc.platform->ClearRecording();

    // The cache and the colours start out empty and are filled in by the calls below, so the same
    // two variables serve several handles.
    DrawingOpsCache cache = MakeNullDrawingOpsCache();
    EDrawBezierCurveHandleColors colours;
    DrawBezierCurveHandle(*rc.gc, EBezierCurveHandle::Square, PointI{20, 20}, 2, cache, colours);
    DrawBezierCurveHandle(*rc.gc, EBezierCurveHandle::Round, PointI{40, 20}, 2, cache, colours);
    DrawBezierCurveHandle(*rc.gc, EBezierCurveHandle(5), PointI{40, 20}, 2, cache, colours);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DrawBezierCurveHandle(*rc.gc, EBezierCurveHandle::Round, PointI{40, 20}, nan, cache, colours);
    ASSERT_TRUE(cache);
    ASSERT_TRUE(colours.light && colours.dark);
    const auto& ops = rc.Ops();
    // Two handles of three operations make six; the unknown kind and the NaN scale add none.
    ASSERT_EQ(ops.size(), 6u);
    // Square: light rim stroke, light fill, dark stroke; round the other way round.
    const Kind kinds[3] = {Kind::StrokePath, Kind::FillPath, Kind::StrokePath};
    const double reds[6] = {1, 1, 0, 0, 0, 1};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ops[i].kind, kinds[i % 3]);
        EXPECT_DOUBLE_EQ(ops[i].colour.red, reds[i]) << i;
    }
    EXPECT_FLOAT_EQ(float(ops[0].lineWidth), 3.6f);
    EXPECT_DOUBLE_EQ(ops[2].lineWidth, 2.0);
    EXPECT_NEAR(ops[1].deviceBounds.width, 14, 1e-4);
}

TEST(VodGraphicsContext, ContextOnlyWhereAPlatformContextIsCurrent)
{
    auto [none, holder] = CreateGC_OSX();
    EXPECT_EQ(none, nullptr);
    bool called = false;
    // Without a current platform context the callback is skipped, not called with something empty.
    WithGC_OSX([&](IGraphicsContext&) { called = true; });
    EXPECT_FALSE(called);

    RecordingContext rc;
    PG::CurrentContextScope scope(rc.platform);
    WithGC_OSX([&](IGraphicsContext& gc) {
        called = true;
        // The wrapper uses the current platform context itself and not a copy of it.
        EXPECT_EQ(gc.GetUnderlyingPtr(), rc.platform.get());
        EXPECT_EQ(ImageName(gc, EImageNames::CommandMarkerStopLarge), "CommandMarkerStopLarge");
    });
    EXPECT_TRUE(called);
    // The context is still current here, so the empty function really gets called, and the
    // standard library's exception reaches the caller.
    EXPECT_THROW(WithGC_OSX(std::function<void(IGraphicsContext&)>()), std::bad_function_call);
}

TEST(VodGraphicsContext, MarkerPicturesComeFromTheDataFolderByName)
{
    InstallNamedImageSource(MakeFolderImageSource(QOR_VODAPP_PICTURES));
    auto factory = MakeFactory_NSGraphicsContext();
    const auto& names = factory->ImageNames();
    // Going through the whole enum finds a name in the table for which no picture file exists.
    for (int i = 0; i < kImageNameCount; ++i) {
        const ImagePtr image = factory->MakeImage(names.NameFromEnum(EImageNames(i)));
        ASSERT_TRUE(image) << names.NameFromEnum(EImageNames(i));
        EXPECT_GE(image->GetWidth(), 9);
        EXPECT_EQ(image->GetWidth(), image->GetHeight());
    }
    EXPECT_EQ(factory->MakeImage("CommandMarkerStopLarge")->GetWidth(), 18);
    // A name is a plain picture name: an empty one, one with a path, and one with a file extension
    // are not found, although the last two contain the name of an existing picture.
    for (const char* name : {"", "../Resources/CanSpecialMarkers0", "Missing", "CanSpecialMarkers0.png"})
        EXPECT_FALSE(factory->MakeImage(name)) << name;
    // The source outlives the test unless it is taken out, and another test here relies on
    // MakeImage finding nothing.
    InstallNamedImageSource(nullptr);
}

TEST(VodGraphicsContext, APathChangedBetweenOperationsIsDrawnAsItIsNow)
{
    // The context keeps the platform form of the last path it drew; every change of the
    // path, and every other path, must be drawn as a fresh context draws it.
    RecordingContext kept(64, 64, 2.0);
    auto black = kept.gc->Factory().MakeShColor(0, 0, 0, 255);
    auto path = std::make_shared<CBezierPath>();
    path->moveToPoint(PointF{1, 1}, false);
    path->lineToPoint(PointF{5, 2});
    auto other = std::make_shared<CBezierPath>();
    other->ovalInRect(RectF{2, 2, 8, 4}, EBPSetExpandOrigin::Leave);
    // The steps build on one another, as each changes the path left by the one before. They cover
    // growing, closing, moving in place and appending, and also emptying and refilling, where the
    // path object stays the same while its content is new.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"unchanged", [] {}},
        {"line", [&] { path->lineToPoint(PointF{9, 7}); }},
        {"curve", [&] { path->curveToPoint1(PointF{12, 3}, PointF{14, 12}, PointF{3, 11}); }},
        {"close", [&] { path->closePath(); }},
        {"new curve", [&] { path->moveToPoint(PointF{20, 20}, true), path->lineToPoint(PointF{25, 30}); }},
        {"transform", [&] { path->transformUsingAffineTransform(QorSoftware::Maths::AffineTransform{1, 0, 0, 1, 3, -1}); }},
        {"append", [&] { path->appendBezierPath(other); }},
        {"refilled", [&] { path->removeAllPoints(), path->rect(RectF{4, 4, 2, 3}, EBPSetExpandOrigin::Set); }},
        {"emptied", [&] { path->removeAllPoints(); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        // Drawing the other path in between replaces the kept form, so the second drawing of path
        // has to build it again. The first one comes right after the change, when an outdated form
        // would show.
        for (const BezierPathPtr& p : {path, other, path}) {
            RecordingContext fresh(64, 64, 2.0);
            kept.platform->ClearRecording();
            // Stroke and fill follow each other on an unchanged path, so the fill can use the form
            // kept by the stroke.
            kept.gc->StrokePath(p, 1.0f, black, SStrokeStyle{});
            kept.gc->FillPath(p, black);
            fresh.gc->StrokePath(p, 1.0f, black, SStrokeStyle{});
            fresh.gc->FillPath(p, fresh.gc->Factory().MakeShColor(0, 0, 0, 255));
            // Equal counts are required first, because the loop uses one index for both
            // recordings.
            ASSERT_EQ(kept.Ops().size(), fresh.Ops().size()) << name;
            for (size_t i = 0; i < kept.Ops().size(); ++i) {
                const auto &a = kept.Ops()[i].deviceBounds, &b = fresh.Ops()[i].deviceBounds;
                // Exact equality is fair here: both contexts have the same size and zoom and
                // receive the same path.
                EXPECT_EQ(a.x, b.x) << name;
                EXPECT_EQ(a.y, b.y) << name;
                EXPECT_EQ(a.width, b.width) << name;
                EXPECT_EQ(a.height, b.height) << name;
            }
        }
    }
    EXPECT_NE(path->GeometryStamp(), other->GeometryStamp());
}

// Needle dots (squares of one side) are drawn as lines as wide as they are long; the
// platform's rectangle fills are the oracle: every pixel within three levels, overlaps
// blended twice as two fills blend them, thin and past the thin-line width.
TEST(VodGraphicsContext, SquareDotsCoverWhatTheirRectangleFillsCover)
{
    struct Case {
        double zoom;
        float side;
    };
    // In device pixels the sides are 0.6, 0.6, 1.25 and 7.5. The first two reach the same size
    // once by zoom and once by the side itself.
    for (const Case c : {Case{0.12, 5.0f}, Case{1.0, 0.6f}, Case{1.0, 1.25f}, Case{3.0, 2.5f}}) {
        std::vector<RectF> dots;
        for (int i = 0; i < 60; ++i) {
            // Dividing by the zoom keeps dots about 5.3 pixels apart across and 4.1 down at any
            // zoom. The 0.37 added per row varies how the dots fall on the pixel grid.
            const float x = float(i % 10) * 5.3f / float(c.zoom) + 0.37f * float(i / 10), y = float(i / 10) * 4.1f / float(c.zoom);
            dots.push_back(RectF{x, y, c.side, c.side});
            // Nine of the 60 dots get a second one shifted by a fraction of the side. With an
            // alpha of 128 a doubly covered area differs from a single one, so a joined fill would
            // show.
            if (i % 7 == 0)
                dots.push_back(RectF{x + c.side / 3, y + c.side / 4, c.side, c.side}); // overlapping
        }
        RecordingContext lines(64, 64, c.zoom), fills(64, 64, c.zoom);
        const auto colour = lines.gc->Factory().MakeShColor(200, 40, 90, 128);
        lines.gc->FillRects(dots.data(), dots.size(), colour);
        for (const RectF& r : dots)
            fills.platform->FillRect(PG::RectF{r.left, r.top, r.width, r.height},
                                     PG::Color{200 / 255.0, 40 / 255.0, 90 / 255.0, 128 / 255.0},
                                     PG::CompositingOperation::SourceOver);
        lines.platform->Flush();
        fills.platform->Flush();
        int worst = 0, inked = 0;
        for (size_t i = 0; i < lines.pixels.size(); ++i) {
            // Counting the pixels that were drawn keeps two blank pictures from passing as equal.
            inked += fills.pixels[i] != 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((lines.pixels[i] >> shift) & 0xFF) - int((fills.pixels[i] >> shift) & 0xFF)));
        }
        EXPECT_GT(inked, 40) << c.zoom;
        EXPECT_LE(worst, 3) << c.zoom << " " << c.side;
    }
    // Rectangles that are not squares of one side are filled as ever.
    RecordingContext mixed;
    // The heights differ, so the batch falls back to one rectangle fill for each entry, the square
    // one included.
    const RectF two[] = {{1, 1, 2, 2}, {5, 5, 2, 3}};
    mixed.gc->FillRects(two, 2, mixed.gc->Factory().MakeShColor(0, 0, 0, 255));
    ASSERT_EQ(mixed.Ops().size(), 2u);
    EXPECT_EQ(mixed.Ops()[0].kind, Kind::FillRect);
}
