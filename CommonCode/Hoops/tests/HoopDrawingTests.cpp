// Drawing hoops: the calls the catalogue makes on a drawing target, the drawing cache,
// and pixels painted into a real cairo image through the current context.
#include "Hoops/GraphicsDirect.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDrawing.h"
#include "Hoops/tests/LogTarget.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Hoops;
using QorTest::LogTarget;

namespace {

// PLAIN names no graphic and is drawn with the one stored under its own id, while SPLIT points to
// G_SPLIT. Its parts have one colour of six digits and one of eight, because the two are treated
// differently when areas are filled.
const char* kHoops = R"({
"PLAIN": {"nameMm": "100 x 150 mm", "nameInch": "4 x 6 in", "naturalWidth": "1000", "naturalHeight": "1500"},
"SPLIT": {"nameMm": "Split", "nameInch": "Split", "naturalWidth": "1000", "naturalHeight": "1000", "graphicId": "G_SPLIT",
  "multiparts": "-500,-500,600,1000;#FF0000;-100,-500,600,1000;#800000FF;", "overlapAreas": "-20,-20,40,40;"},
"ENTER_SIZE_HOOP": {"nameMm": "Enter", "nameInch": "Enter", "naturalWidth": "1000", "naturalHeight": "1000"}
})";
// The box of PLAIN is larger than its field of 1000 x 1500, so a transform made from the box can
// be told from one made from the field.
const char* kGraphics = R"({
"PLAIN": {"BBox": "-600,-800,600,800"},
"G_SPLIT": {"BBox": "-50,-50,50,50"},
"ENTER_SIZE_HOOP": {"BBox": "-500,-500,500,500"}
})";

// Stands in for the outline files and counts requests. The cache tests rely on this count: a
// replayed drawing must not ask for the text again.
struct Outlines {
    int calls = 0;
    std::string Get(const std::string& id)
    {
        ++calls;
        // One point lies inside the natural half size of 500 and the other beyond it, because
        // stretching treats the two differently.
        if (id == "ENTER_SIZE_HOOP")
            return "Stroke:#FF000000,2\nPath:M 400,400 L 600,0";
        return "Stroke:#FF000000\nRect:-10,-10,20,20\n";
    }
};

// The source holds a reference to the outlines, so they must outlive the catalogue. The tests
// declare them first for that reason, as locals are destroyed in reverse order.
std::shared_ptr<const IDatabase> Catalogue(Outlines& outlines, const char* hoops = kHoops)
{
    return MakeHoopsDb(hoops, R"({"m": {"displayName": "M"}})", R"({"x": {"displayName": "X", "hoopList": "PLAIN",
                           "manufacturer": "m"}})",
                       kGraphics, [&outlines](const std::string& id) { return outlines.Get(id); });
}

std::vector<std::string> Drawn(const IDatabase& db, const std::string& id, float w, float h, QORHoopDrawType type,
                               HoopOrientation orientation = HoopOrientation::Natural, const FRect* rect = nullptr)
{
    // The log records calls as text instead of drawing. The pen width is fixed at 3, which is
    // where "Width 3" in the marker checks comes from. A failed draw is reported but the calls
    // made so far are still returned.
    LogTarget log;
    EXPECT_TRUE(db.Draw(id, w, h, DrawTarget::GivenGraphics, type, DbDrawInfo{3}, &log, rect, orientation));
    return log.calls;
}

} // namespace

TEST(HoopDrawing, TargetsAndTypesThatDrawNothing)
{
    Outlines outlines;
    const auto db = Catalogue(outlines);
    LogTarget log;
    // Drawing on given graphics needs a target; with null the draw reports failure instead of
    // falling back to another one.
    EXPECT_FALSE(db->Draw("PLAIN", 1000, 1500, DrawTarget::GivenGraphics, QORHoopDrawType::Outline, {}, nullptr,
                          nullptr, HoopOrientation::Natural));
    EXPECT_FALSE(db->Draw("PLAIN", 1000, 1500, static_cast<DrawTarget>(1), QORHoopDrawType::Outline, {}, &log, nullptr,
                          HoopOrientation::Natural));
    // Both refusals happen before the first call on the target, so its state is untouched. The
    // exact comparison after the next draw also needs the log to be empty here.
    EXPECT_TRUE(log.calls.empty());
    // An unknown type is noticed only after the state was saved and the transform set. The closing
    // Pop shows that the target is restored on failure too.
    EXPECT_FALSE(db->Draw("PLAIN", 1000, 1500, DrawTarget::GivenGraphics, static_cast<QORHoopDrawType>(4), {}, &log,
                          nullptr, HoopOrientation::Natural));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Push", "SetTransform -600,-800,600,800 null", "Pop"}));

    const auto noEnter = Catalogue(outlines, R"({"PLAIN": {"nameMm": "a", "nameInch": "a", "naturalWidth": "1",
                                                 "naturalHeight": "1"}})");
    // Without an enter-size hoop there is nothing to draw in place of an unknown id, so the draw
    // fails.
    EXPECT_FALSE(noEnter->Draw("UNKNOWN", 1, 1, DrawTarget::GivenGraphics, QORHoopDrawType::Markers, {}, &log, nullptr,
                               HoopOrientation::Natural));
    // Unknown hoops are drawn as the enter-size hoop; an empty list of types succeeds.
    EXPECT_TRUE(db->Draw("UNKNOWN", 1000, 1000, DrawTarget::GivenGraphics, QORHoopDrawType::Outline, {}, &log, nullptr,
                         HoopOrientation::Natural));
    EXPECT_TRUE(db->Draw("PLAIN", 1, 1, DrawTarget::GivenGraphics, std::vector<QORHoopDrawType>{}, {}, &log, nullptr,
                         HoopOrientation::Natural));
}

TEST(HoopDrawing, MarkersOfTheFieldAndOfEachPart)
{
    Outlines outlines;
    const auto db = Catalogue(outlines);
    const auto plain = Drawn(*db, "PLAIN", 1000, 1500, QORHoopDrawType::Markers);
    const std::vector<std::string> head = {"Push", "SetTransform -600,-800,600,800 null", "Pen on", "Brush off",
                                           "Width 3", "Pen FF0000FF", "Start -500,-700", "Lines -500,-750 -450,-750",
                                           "Render", "Reset"};
    // 3 calls for push, transform and pop, 4 for the pen settings, 4 for each of the four corners
    // and 4 for each of the two strokes of the cross: 31 in all. The indices used below depend on
    // this layout.
    ASSERT_EQ(plain.size(), 3u + 4 + 4 * 4 + 2 * 4); // transform, pen, four corners, the cross
    EXPECT_EQ(std::vector<std::string>(plain.begin(), plain.begin() + 10), head);
    // The corner marks have arms of 50 units. The field reaches from -500 to 500 across, so the
    // top right mark starts at 500 - 50 = 450.
    EXPECT_EQ(plain[10], "Start 450,-750");
    EXPECT_EQ(plain[22], "Start -50,0"); // the centre cross
    EXPECT_EQ(plain[23], "Lines 0,0 50,0");
    EXPECT_EQ(plain[26], "Start 0,-50");
    EXPECT_EQ(plain.back(), "Pop");

    // Turned: the field is given in natural coordinates and the transform turns it.
    const auto turned = Drawn(*db, "PLAIN", 1500, 1000, QORHoopDrawType::Markers, HoopOrientation::Rotated);
    // The box is the same as in the unturned drawing. Only the extra flag makes the target turn
    // it.
    EXPECT_EQ(turned[1], "SetTransform -600,-800,600,800 null rotate");
    // The caller asks for 1500 x 1000, and the two are swapped back to the natural 1000 x 1500
    // before the marks are placed, so this start point equals the unturned one.
    EXPECT_EQ(turned[6], "Start -500,-700");

    const auto parts = Drawn(*db, "SPLIT", 1000, 1000, QORHoopDrawType::Markers);
    // The pen colour is set once for a part and not for each of its corners, so two parts give two
    // matches.
    int pens = 0;
    for (const auto& c : parts)
        pens += c == "Pen FFFF0000" || c == "Pen FF0000FF";
    EXPECT_EQ(pens, 2); // each part in its colour made opaque
    // The first part begins at -500,-500, and its first mark starts one arm of 50 below that
    // corner.
    EXPECT_EQ(parts[6], "Start -500,-450");
}

TEST(HoopDrawing, OverlapsPartsAndOutlines)
{
    Outlines outlines;
    const auto db = Catalogue(outlines);
    // The area is passed on as corner and size, 40 x 40. It is filled with the special overlap
    // brush and has no pen, so no border is drawn around it.
    EXPECT_EQ(Drawn(*db, "SPLIT", 1000, 1000, QORHoopDrawType::OverlapAreas),
              (std::vector<std::string>{"Push", "SetTransform -50,-50,50,50 null", "Pen off", "Brush on",
                                        "Overlap brush", "Rect -20,-20,40,40", "Render", "Reset", "Pop"}));
    const auto parts = Drawn(*db, "SPLIT", 1000, 1000, QORHoopDrawType::MultipartAreas);
    EXPECT_EQ(parts[4], "Brush FF0000"); // a six-digit colour keeps alpha 0
    EXPECT_EQ(parts[5], "Rect -500,-500,600,1000");
    // The second part's brush comes six calls after the first one's. Its eight-digit colour keeps
    // its own alpha of 80, unlike the markers, which make it opaque.
    EXPECT_EQ(parts[10], "Brush 800000FF");
    const FRect target{0, 0, 200, 100};
    // The target rectangle goes into the transform only, and the outline keeps its own
    // coordinates. The stroke line gives no width, so it is drawn with 1 and not with the pen
    // width of 3 from the draw info.
    EXPECT_EQ(Drawn(*db, "PLAIN", 1000, 1500, QORHoopDrawType::Outline, HoopOrientation::Natural, &target),
              (std::vector<std::string>{"Push", "SetTransform -600,-800,600,800 0,0,200,100", "Pen on", "Pen FF000000",
                                        "Width 1", "Rect -10,-10,20,20", "Render", "Reset", "Pop"}));
}

TEST(HoopDrawing, EnterSizeHoopIsStretchedToTheEnteredSize)
{
    Outlines outlines;
    const auto db = Catalogue(outlines);
    const auto calls = Drawn(*db, "ENTER_SIZE_HOOP", 2000, 1500, QORHoopDrawType::Outline);
    // The box grows with the hoop: 2000 / 1000 doubles the half width of 500 to 1000, and 1500 /
    // 1000 makes the half height 750.
    EXPECT_EQ(calls[1], "SetTransform -1000,-750,1000,750 null");
    // Inside the natural half size of 500 a point is scaled: 400 x 2 = 800 across and 400 x 1.5 =
    // 600 down.
    EXPECT_EQ(calls[5], "Start 800,600");
    // Beyond the half size a point is moved and not scaled: 600 lies 100 outside the natural edge
    // and stays 100 outside the new edge at 1000, giving 1100. Plain scaling would give 1200 and
    // thicken the frame.
    EXPECT_EQ(calls[6], "Lines 800,600 1100,0");
    // A hoop without natural size keeps that axis as it is.
    const auto flat = Catalogue(outlines, R"({"ENTER_SIZE_HOOP": {"nameMm": "E", "nameInch": "E", "naturalWidth": "0",
                                              "naturalHeight": "1000"}})");
    const auto kept = Drawn(*flat, "ENTER_SIZE_HOOP", 2000, 1500, QORHoopDrawType::Outline);
    // Dividing by the natural width of 0 is avoided by leaving that axis alone, so the box keeps
    // -500 to 500 across while its height still grows by 1.5.
    EXPECT_EQ(kept[1], "SetTransform -500,-750,500,750 null");
    EXPECT_EQ(kept[5], "Start 400,600");
}

TEST(HoopDrawing, CacheRecordsOnceAndKeepsTheTenUsedLast)
{
    Outlines outlines;
    const auto db = Catalogue(outlines);
    const std::vector<QORHoopDrawType> types = {QORHoopDrawType::Outline, QORHoopDrawType::Markers};
    // Hoop, height, types and orientation stay fixed, so a test line varies just the pen width,
    // the width or the target rectangle.
    auto draw = [&](float penWidth, float width = 1000, const FRect* rect = nullptr) {
        return DrawHoopWithCaching(*db, "PLAIN", width, 1500, DrawTarget::CurrentContext, types, DbDrawInfo{penWidth},
                                   nullptr, rect, HoopOrientation::Natural);
    };
    // Every type drawn asks for the outline text once.
    EXPECT_TRUE(draw(1));
    EXPECT_TRUE(draw(1));
    // The two types ask for one text each on the first draw, and the second draw adds nothing
    // because it is replayed.
    EXPECT_EQ(outlines.calls, 2);
    // The pen width is part of what identifies a recording, so a new width is drawn afresh and
    // adds two requests.
    EXPECT_TRUE(draw(2));
    EXPECT_EQ(outlines.calls, 4);
    const FRect target{0, 0, 10, 10};
    // Two draws of two types with a target add four requests, taking the count from 4 to 8,
    // although the same hoop without a target is already recorded.
    EXPECT_TRUE(draw(1, 1000, &target));
    EXPECT_TRUE(draw(1, 1000, &target));
    EXPECT_EQ(outlines.calls, 8); // a target rectangle never uses the cache

    // Twelve new widths, 2000 to 2011, also push out whatever was recorded before, so the size is
    // exactly ten whatever the cache held at the start. Widths 2002 to 2011 remain.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(draw(1, 2000.f + float(i)));
    EXPECT_EQ(HoopDrawingCacheSize(), 10u);
    const int before = outlines.calls;
    EXPECT_TRUE(draw(1, 2011)); // among the ten
    EXPECT_EQ(outlines.calls, before);
    EXPECT_TRUE(draw(1, 2000)); // gone: drawn again
    EXPECT_EQ(outlines.calls, before + 2);

    // A failing type is not cached and fails again.
    const std::vector<QORHoopDrawType> bad = {QORHoopDrawType::Outline, static_cast<QORHoopDrawType>(9)};
    // The first type can be drawn and the second cannot. One failure fails the whole list, and the
    // repeated call must not find a half-finished recording and report success.
    EXPECT_FALSE(DrawHoopWithCaching(*db, "PLAIN", 1000, 1500, DrawTarget::CurrentContext, bad, {}, nullptr, nullptr,
                                     HoopOrientation::Natural));
    EXPECT_FALSE(DrawHoopWithCaching(*db, "PLAIN", 1000, 1500, DrawTarget::CurrentContext, bad, {}, nullptr, nullptr,
                                     HoopOrientation::Natural));
}

// A replayed recording is what the stitch editor draws at every redraw: it must give the
// pixels of drawing straight from the catalogue, recorded and replayed alike.
TEST(HoopDrawing, CachedDrawingGivesThePixelsOfTheDirectDrawing)
{
    namespace Gfx = QorPlatform::Graphics;
    Outlines outlines;
    const auto db = Catalogue(outlines);
    constexpr int kSize = 120;
    // Runs a draw on a fresh image with the same ground and transform, so that two results can be
    // compared as whole pixel arrays.
    auto paint = [&](const std::function<bool()>& draw) {
        std::vector<std::uint32_t> pixels(kSize * kSize, 0xFF303030);
        auto context = Gfx::GraphicsContext::WithPixels(pixels.data(), kSize, kSize, 1.0);
        EXPECT_TRUE(context);
        Gfx::GraphicsContext::SetCurrentContext(context);
        // 1000 units become 70 pixels, which fits the image of 120. The fractional offsets put
        // edges between pixels, so a replay that shifted or rounded slightly would show in the
        // blended edge pixels.
        context->ConcatTransform({0.07, 0, 0, 0.07, 60.3, 59.6});
        EXPECT_TRUE(draw());
        // Drawing may still be pending in the context, so it is flushed before the pixels are
        // returned.
        context->Flush();
        // The current context is shared beyond this helper and must not go on pointing at an image
        // that is about to go away.
        Gfx::GraphicsContext::SetCurrentContext(nullptr);
        return pixels;
    };
    // Two hoops, four types and two orientations make 16 cases, each with its own recording.
    for (const char* id : {"PLAIN", "SPLIT"})
        for (const auto type : {QORHoopDrawType::Outline, QORHoopDrawType::OverlapAreas, QORHoopDrawType::Markers,
                                QORHoopDrawType::MultipartAreas})
            for (const auto orientation : {HoopOrientation::Natural, HoopOrientation::Rotated}) {
                SCOPED_TRACE(testing::Message() << id << ' ' << int(type) << ' ' << int(orientation));
                const DbDrawInfo info{13.5f};
                const auto direct = paint([&] {
                    // Calls the catalogue itself, which bypasses the cache and gives the reference
                    // picture.
                    return db->Draw(id, 1000, 1200, DrawTarget::CurrentContext, type, info, nullptr, nullptr,
                                    orientation);
                });
                auto cached = [&] {
                    return DrawHoopWithCaching(*db, id, 1000, 1200, DrawTarget::CurrentContext, {type}, info, nullptr,
                                               nullptr, orientation);
                };
                // Taken after the direct draw, so that the requests counted from here on belong to
                // the cached draws alone.
                const int before = outlines.calls;
                EXPECT_EQ(paint(cached), direct); // recorded
                const int recorded = outlines.calls;
                EXPECT_EQ(paint(cached), direct); // replayed
                // Equal pixels alone would not show that the cache was used; the unchanged count
                // shows that the second draw did not go back to the catalogue.
                EXPECT_EQ(outlines.calls, recorded);
                if (type == QORHoopDrawType::Outline || type == QORHoopDrawType::Markers) {
                    // Guards against two blank pictures passing as equal. The area types are left
                    // out because PLAIN has neither parts nor overlaps and rightly paints nothing.
                    EXPECT_NE(direct, std::vector<std::uint32_t>(kSize * kSize, 0xFF303030));
                }
                // Shows that the first cached draw really recorded and did not find a recording
                // left by another case.
                EXPECT_GT(recorded, before);
            }
}

TEST(HoopDrawing, FitTransformScalesTurnsAndCentres)
{
    namespace OSX = Drawing::OSX;
    const FRect graphic{0, 0, 100, 50}, target{0, 0, 200, 200};
    // The scale is the smaller of 200 / 100 and 200 / 50, so 2, which keeps the proportions. The
    // centre 50,25 goes to the centre 100,100, and the right edge to 100 + 50 x 2 = 200.
    const auto m = OSX::FitTransform(graphic, &target, false);
    const auto c = m.Apply({50, 25});
    EXPECT_DOUBLE_EQ(c.x, 100);
    EXPECT_DOUBLE_EQ(c.y, 100);
    EXPECT_DOUBLE_EQ(m.Apply({100, 25}).x, 200);
    // A quarter turn sends the right edge to the top. The turned graphic is 50 x 100, the scale is
    // again 2, and the point 50 right of the centre lands 100 above it, at 100,0.
    const auto r = OSX::FitTransform(graphic, &target, true).Apply({100, 25});
    EXPECT_DOUBLE_EQ(r.x, 100);
    EXPECT_DOUBLE_EQ(r.y, 0);
    // Without a target there is nothing to fit into, so coordinates pass unchanged, or are only
    // turned about the origin when a turn is asked for: 3,4 becomes 4,-3.
    EXPECT_TRUE(OSX::FitTransform(graphic, nullptr, false).IsIdentity());
    const auto q = OSX::FitTransform(graphic, nullptr, true).Apply({3, 4});
    EXPECT_DOUBLE_EQ(q.x, 4);
    EXPECT_DOUBLE_EQ(q.y, -3);
}

// The overlap area painted into a cairo image: a checkerboard of one device pixel,
// white on one diagonal and a faint grey over the black ground on the other, at any zoom.
TEST(HoopDrawing, OverlapCheckerboardStaysOneDevicePixel)
{
    namespace Gfx = QorPlatform::Graphics;
    Outlines outlines;
    const auto db = Catalogue(outlines);
    constexpr int kSize = 100;
    constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGreyOverBlack = 0xFF060606;
    // Two zooms are needed, since a checkerboard that scaled with the drawing would look right at
    // 1 and have squares of two pixels at 2.
    for (const float zoom : {1.0f, 2.0f}) {
        std::vector<std::uint32_t> pixels(kSize * kSize, kBlack);
        auto context = Gfx::GraphicsContext::WithPixels(pixels.data(), kSize, kSize, 1.0);
        ASSERT_TRUE(context);
        Gfx::GraphicsContext::SetCurrentContext(context);
        // The 100-unit graphic fills the image, or at zoom 2 its middle half does.
        const FRect target{50 - 50 * zoom, 50 - 50 * zoom, 50 + 50 * zoom, 50 + 50 * zoom};
        ASSERT_TRUE(db->Draw("SPLIT", 1000, 1000, DrawTarget::CurrentContext, QORHoopDrawType::OverlapAreas, {},
                             nullptr, &target, HoopOrientation::Natural));
        context->Flush();
        Gfx::GraphicsContext::SetCurrentContext(nullptr);
        // The area (-20, -20) to (20, 20) of the graphic: device pixels 50 +- 20 zoom.
        const int inner0 = int(50 - 20 * zoom) + 1, inner1 = int(50 + 20 * zoom) - 1;
        // The loop leaves out the outermost pixels of the area, where an edge could be blended: it
        // covers 31 to 68 at zoom 1 and 11 to 88 at zoom 2.
        int checked = 0;
        for (int y = inner0; y < inner1; ++y)
            for (int x = inner0; x < inner1; ++x) {
                // The colour depends on the device position alone, so the same rule has to hold at
                // both zooms.
                ASSERT_EQ(pixels[std::size_t(y * kSize + x)], (x + y) % 2 == 0 ? kWhite : kGreyOverBlack)
                    << x << "," << y << " zoom " << zoom;
                ++checked;
            }
        // Makes sure the loops ran over a real area; with wrong bounds they could check nothing
        // and still pass.
        EXPECT_GT(checked, 100);
        EXPECT_EQ(pixels[std::size_t(2 * kSize + 2)], kBlack); // outside stays as it was
    }
}

// The same overlap area as a whole picture: written as PNG beside one drawn here from the
// checkerboard rule, and compared pixel for pixel by ImageMagick.
TEST(HoopDrawing, OverlapPictureMatchesTheCheckerboardRule)
{
    namespace Gfx = QorPlatform::Graphics;
    Outlines outlines;
    const auto db = Catalogue(outlines);
    constexpr int kSize = 100;
    constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGreyOverBlack = 0xFF060606;
    std::vector<std::uint32_t> drawn(kSize * kSize, kBlack), expected(kSize * kSize, kBlack);
    {
        // The inner block ends the context's life before the pixels are compared, after the flush
        // has written them.
        auto context = Gfx::GraphicsContext::WithPixels(drawn.data(), kSize, kSize, 1.0);
        ASSERT_TRUE(context);
        Gfx::GraphicsContext::SetCurrentContext(context);
        // As large as the graphic's box of 100 x 100, so one unit is one pixel and the origin lies
        // at 50,50.
        const FRect target{0, 0, kSize, kSize};
        ASSERT_TRUE(db->Draw("SPLIT", 1000, 1000, DrawTarget::CurrentContext, QORHoopDrawType::OverlapAreas, {},
                             nullptr, &target, HoopOrientation::Natural));
        context->Flush();
        Gfx::GraphicsContext::SetCurrentContext(nullptr);
    }
    // The area (-20, -20) to (20, 20) of the 100-unit graphic covers pixels 30 to 69.
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x)
            expected[std::size_t(y * kSize + x)] = (x + y) % 2 == 0 ? kWhite : kGreyOverBlack;
    // Compares the whole image, so the border pixels of the area and the ground around it count
    // too, which the test above leaves out or only samples.
    EXPECT_EQ(drawn, expected);

    QorTest::ScratchFolder folder;
    auto writePng = [&](const std::vector<std::uint32_t>& pixels, const std::string& name) {
        auto rep = Gfx::BitmapImageRep::Create(kSize, kSize, 8, 4, true, false, Gfx::ColorSpaceName::DeviceRGB, 0,
                                               0, 0);
        EXPECT_TRUE(rep);
        rep->FromPremultipliedARGB32(pixels.data(), kSize);
        const auto png = rep->RepresentationUsingType(Gfx::BitmapFileType::Png, {});
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete on disk before the compare command opens it.
        std::ofstream(folder.path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return folder.path(name);
    };
    const std::string a = writePng(drawn, "drawn.png"), b = writePng(expected, "expected.png");
    // Skipped only at this point, so the comparison in memory has been made even where the tool is
    // missing.
    if (!QorTest::HaveTool("compare"))
        GTEST_SKIP() << "ImageMagick's compare is not installed";
    // The metric AE counts the pixels that differ, and compare writes it to the error stream,
    // hence the redirection. "null:" throws away the difference picture it would otherwise
    // produce.
    EXPECT_EQ(QorTest::RunCommand("compare -metric AE '" + a + "' '" + b + "' null: 2>&1").output, "0");
}
