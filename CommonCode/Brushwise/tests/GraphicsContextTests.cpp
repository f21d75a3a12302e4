/*
 * Checks how drawing paths, brushes and pens become platform objects, and what the contexts then
 * draw, by reading back single pixels. Most drawing goes through GcRender, which saves the state,
 * makes a bitmap context, runs the test's callback, extracts the picture and restores the state.
 * GcAscii turns the alpha of that picture into text, so an expected shape can be read in the
 * source. Making a bitmap context changes the current platform context, which all the tests share,
 * so each making must stand between a save and a restore.
 */
#include "Brushwise/Draw/Drawing/GraphicsContext.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
namespace QPG = QorPlatform::Graphics;

namespace {

// '.' untouched, '#' opaque, '+' partly covered.
std::string GcAscii(const Graphics::CColourMap32bit& picture)
{
    const CommonTypes::SizeI s = picture.GetSize();
    std::string out;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Alpha is the top byte of a pixel word, so the shift leaves 0 to 255 and the colour
            // plays no part in the text.
            const std::uint32_t a = picture.GetData()[std::size_t(y) * s.width + x] >> 24;
            out += a == 0 ? '.' : a == 255 ? '#' : '+';
        }
        out += '\n';
    }
    return out;
}

// Draws with `draw` into a fresh bitmap context, as the renderer's bracket does.
template <class DrawFn>
std::unique_ptr<Graphics::CColourMap32bit> GcRender(CommonTypes::SizeI size, DrawRendererSettings settings, DrawFn draw)
{
    PlatformBitmapRenderer r = MakePlatformBitmapRenderer();
    // Saved before the context is made, because making it also makes it current; saving later
    // would store the new context instead of the caller's.
    r.SaveState();
    std::unique_ptr<Graphics::CColourMap32bit> picture;
    // Without a context the picture stays null, which callers must check, and the restore below
    // still runs to match the save. The context itself dies at the end of this block, before the
    // restore.
    if (auto context = r.MakeContext(size, settings)) {
        draw(*context);
        picture = r.ExtractBitmap(*context);
    }
    r.RestoreState();
    return picture;
}

// Without antialiasing a pixel is either covered or untouched, so shapes can be compared exactly.
DrawRendererSettings GcNoAntialiasing()
{
    DrawRendererSettings s;
    s.options.insert(DrawRendererSettings::Option::NoAntialiasing);
    return s;
}

// Runs from (x0, y0) along y0 to x1 and round back to the start, so two rectangles given with x0 <
// x1 and y0 < y1 wind the same way. The fill mode test depends on that.
GraphicsPath GcRectPath(float x0, float y0, float x1, float y1)
{
    // Line pieces draw to their last point only: one piece an edge.
    GraphicsPath p;
    p.AddCurveBits({{{{x0, y0}, {x1, y0}}, PathCurveLine},
                    {{{x1, y0}, {x1, y1}}, PathCurveLine},
                    {{{x1, y1}, {x0, y1}}, PathCurveLine},
                    {{{x0, y1}, {x0, y0}}, PathCurveLine}},
                   true);
    return p;
}

} // namespace

TEST(DrawingGraphicsContext, PlatformPathFollowsThePieceRules)
{
    // A five-point line piece is one segment to its last point.
    GraphicsPath line;
    line.AddCurveBits({{{{0, 0}, {9, 9}, {9, 0}, {5, 5}, {4, 0}}, PathCurveLine}}, false);
    auto p = CreateCardinalPath(line, 0);
    ASSERT_TRUE(p);
    // A move to the first point and a line to the last; the three points between leave no element.
    ASSERT_EQ(p->ElementCount(), 2u);
    EXPECT_EQ(p->Elements()[0].kind, QPG::PathElementKind::MoveTo);
    EXPECT_EQ(p->Elements()[0].points[0], (QPG::PointD{0, 0}));
    EXPECT_EQ(p->Elements()[1].kind, QPG::PathElementKind::LineTo);
    EXPECT_EQ(p->Elements()[1].points[0], (QPG::PointD{4, 0}));

    // A Bezier piece's first point only starts its curve; a later piece draws from the
    // current point.
    GraphicsPath cubic;
    cubic.AddCurveBits({{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}, PathCurveCubic},
                        {{{100, 100}, {5, 1}, {6, 1}, {7, 0}}, PathCurveCubic},
                        {{{1, 1}, {2, 2}, {3, 3}}, PathCurveType(3)}},
                       true);
    p = CreateCardinalPath(cubic, 0);
    ASSERT_TRUE(p);
    // A move, two curves and a close. The second piece's (100, 100) leaves no trace, so its curve
    // runs from (4, 0) to (7, 0), and the piece of type 3 adds no element.
    ASSERT_EQ(p->ElementCount(), 4u);
    EXPECT_EQ(p->Elements()[1].kind, QPG::PathElementKind::CurveTo);
    EXPECT_EQ(p->Elements()[1].points[0], (QPG::PointD{1, 2}));
    // The points of a curve element are its two control points followed by its end, so index 2 is
    // where the next piece starts.
    EXPECT_EQ(p->Elements()[1].points[2], (QPG::PointD{4, 0}));
    EXPECT_EQ(p->Elements()[2].points[2], (QPG::PointD{7, 0}));
    EXPECT_EQ(p->Elements()[3].kind, QPG::PathElementKind::ClosePath);

    // No curves, or a closed curve without pieces first: no path and no failure.
    EXPECT_FALSE(CreateCardinalPath(GraphicsPath{}, 0));
    GraphicsPath empty;
    empty.AddCurveBits({}, true);
    EXPECT_FALSE(CreateCardinalPath(empty, 0));
    // A curve without pieces must be stepped over, not end the whole path: the rectangle after it
    // still gives a path that opens with a move.
    empty.curves.push_back(GcRectPath(0, 0, 1, 1).curves[0]);
    p = CreateCardinalPath(empty, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Elements()[0].kind, QPG::PathElementKind::MoveTo);
}

TEST(DrawingGraphicsContext, FillModesDecideTheOverlapOfTwoSubpaths)
{
    // Both rectangles wind the same way, so the overlap, columns 2 and 3 of rows 1 and 2, is wound
    // twice. Mode 0 counts windings and fills it; mode 1 is even-odd, and two is even, so it stays
    // open.
    for (const std::int32_t mode : {0, 1}) {
        GraphicsPath path = GcRectPath(0, 0, 6, 4);
        path.curves.push_back(GcRectPath(2, 1, 4, 3).curves[0]);
        path.fillMode = mode;
        SolidBrush red(0xFFFF0000u);
        auto picture = GcRender({6, 4}, GcNoAntialiasing(), [&](IGraphicsContext& c) { c.FillPath(&red, &path); });
        ASSERT_TRUE(picture);
        EXPECT_EQ(GcAscii(*picture), mode == 1 ? "######\n##..##\n##..##\n######\n"
                                               : "######\n######\n######\n######\n");
        EXPECT_EQ(picture->GetData()[0], 0xFF0000FFu); // ABGR words, red in the low byte
    }
}

TEST(DrawingGraphicsContext, BrushesOnlyForSolidFillsAndMeetingGradientPoints)
{
    FillProperties fill;
    fill.color = 0x80112233u;
    auto brush = CreateBrush(fill, CMatrix3x3::Identity());
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->GetType(), 0);
    EXPECT_EQ(static_cast<SolidBrush&>(*brush).color, 0x80112233u);

    fill.kind = 2; // points (0, 0) and (100, 200) differ
    EXPECT_FALSE(CreateBrush(fill, CMatrix3x3::Identity()));
    CMatrix3x3 flat; // everything onto y = 0, x = 0: the points meet
    // With x and y both scaled to zero, the two gradient points land on (0, 0). There is no
    // direction left to blend along, and the fill's own colour comes back as a solid brush.
    flat.m[0][0] = flat.m[1][1] = 0;
    brush = CreateBrush(fill, flat);
    ASSERT_TRUE(brush);
    EXPECT_EQ(static_cast<SolidBrush&>(*brush).color, 0x80112233u);

    // A path gradient brush copies its path once; its copies share it.
    PathGradientBrush gradient(GcRectPath(0, 0, 1, 1));
    auto copy = gradient.Clone();
    EXPECT_EQ(copy->GetType(), 3);
    EXPECT_EQ(static_cast<PathGradientBrush&>(*copy).Path(), gradient.Path());
}

TEST(DrawingGraphicsContext, PensMapStylesCapsAndJoinsAsUnsignedTables)
{
    // The first three are what the line properties hold, the last three what the pen must get.
    struct Row {
        std::int32_t style, cap, join;
        std::int32_t dash, penCap, penJoin;
    };
    // Styles 1, 3 and 4 keep their number, while 5, 6 and -1 fall back to 0. Caps 0, 1, 2, 3
    // become 0, 3, 2, 0 and joins 0, 1, 2, 3 become 3, 1, 2, 0. Beyond the table a cap becomes 0
    // and a join 2. Taken as unsigned, -1 is a huge index, so it gets the same fallback as 7.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 3}, {1, 1, 1, 1, 3, 1}, {4, 2, 2, 4, 2, 2}, {5, 2, 3, 0, 2, 0},
        {6, 3, 4, 0, 0, 2}, {-1, -1, -1, 0, 0, 2}, {3, 7, 7, 3, 0, 2},
    };
    for (const Row& r : rows) {
        LineProperties line;
        line.style = r.style;
        line.cap = r.cap;
        line.join = r.join;
        line.width = 3.5f;
        line.miterLimit = 4;
        line.color = 0xFF00FF00u;
        const Pen pen = CreatePen(line);
        EXPECT_EQ(pen.dashStyle, r.dash) << r.style;
        // A line has one cap, which goes to both ends of the pen.
        EXPECT_EQ(pen.startCap, r.penCap) << r.cap;
        EXPECT_EQ(pen.endCap, r.penCap) << r.cap;
        EXPECT_EQ(pen.lineJoin, r.penJoin) << r.join;
        EXPECT_EQ(pen.width, 3.5f);
        EXPECT_EQ(pen.miterLimit, 4.0f);
        EXPECT_EQ(pen.color, 0xFF00FF00u);
    }
}

TEST(DrawingGraphicsContext, CapsAndJoinsAsDrawn)
{
    // A horizontal stroke 4 wide from x 3 to 9: butt ends stop at the ends, round reach past.
    for (const std::int32_t cap : {0, 1, 2}) {
        LineProperties line;
        line.cap = cap;
        line.width = 4;
        line.color = 0xFF000000u;
        const Pen pen = CreatePen(line);
        GraphicsPath path;
        path.AddCurveBits({{{{3, 4}, {9, 4}}, PathCurveLine}}, false);
        auto picture = GcRender({12, 8}, GcNoAntialiasing(), [&](IGraphicsContext& c) { c.DrawPath(&pen, &path); });
        ASSERT_TRUE(picture);
        // Width 4 around y = 4 covers rows 2 to 5, and x from 3 to 9 covers columns 3 to 8.
        const std::string butt = "............\n"
                                 "............\n"
                                 "...######...\n"
                                 "...######...\n"
                                 "...######...\n"
                                 "...######...\n"
                                 "............\n"
                                 "............\n";
        // The round cap has radius 2, so the middle rows reach columns 1 to 10 and the outer rows,
        // where the circle is narrower, columns 2 to 9. Caps 0 and 1 give different pen caps but
        // the same butt picture.
        if (cap == 2)
            EXPECT_EQ(GcAscii(*picture), "............\n"
                                         "............\n"
                                         "..########..\n"
                                         ".##########.\n"
                                         ".##########.\n"
                                         "..########..\n"
                                         "............\n"
                                         "............\n");
        else
            EXPECT_EQ(GcAscii(*picture), butt) << cap;
    }
}

TEST(DrawingGraphicsContext, ColoursSplitTheWordIntoItsChannels)
{
    // The word is ARGB: 0x80 is alpha, 128 of 255, and 0xFF is red. Red stays at 1.0, so the
    // makers do not multiply alpha into the colour. Both makers must split the word alike,
    // whatever their colour space.
    for (const auto& maker : {GraphicsContextOSX::Make_sRGBColorMaker(), GraphicsContextOSX::Make_DeviceColorMaker()}) {
        const QPG::Color c = maker(0x80FF0000u);
        EXPECT_EQ(c.red, 1.0);
        EXPECT_EQ(c.green, 0.0);
        EXPECT_EQ(c.blue, 0.0);
        EXPECT_EQ(c.alpha, 128.0 / 255.0);
    }
}

TEST(DrawingGraphicsContext, BitmapContextsAreTopDownFromTransparentPixels)
{
    SolidBrush black(0xFF000000u);
    // Drawing (0, 0) is the top-left corner; (0, 19.5) lies in the bottom row.
    GraphicsPath corner = GcRectPath(0, 0, 1, 1);
    GraphicsPath bottom = GcRectPath(0, 19.5f, 10, 20);
    DrawRendererSettings settings = GcNoAntialiasing();
    auto picture = GcRender({10, 20}, settings, [&](IGraphicsContext& c) {
        c.FillPath(&black, &corner);
        c.FillPath(&black, &bottom);
    });
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetSize(), (CommonTypes::SizeI{10, 20}));
    // Pixels lie row by row, so index 1 is the right neighbour and index 10 the pixel below. Were
    // the rows bottom up, the corner would turn up at index 190 instead.
    EXPECT_EQ(picture->GetData()[0], 0xFF000000u);
    EXPECT_EQ(picture->GetData()[1], 0u);
    EXPECT_EQ(picture->GetData()[10], 0u);
    EXPECT_EQ(picture->GetData()[19 * 10 + 5], 0xFF000000u);
    EXPECT_EQ(picture->GetData()[18 * 10 + 5], 0u);
    // The extracted words carry colours already multiplied by alpha, and the picture has to say so
    // for later users.
    EXPECT_TRUE(picture->ImplData().premultiplied);

    // Scale and offset land in pixels from the top left.
    settings.scaleX = settings.scaleY = 2;
    settings.offsetX = 2;
    settings.offsetY = 4;
    picture = GcRender({10, 20}, settings, [&](IGraphicsContext& c) { c.FillPath(&black, &corner); });
    ASSERT_TRUE(picture);
    // Seven rows of ten pixels and a line end. The unit square is scaled to 2 by 2 and then moved
    // by (2, 4), so it covers columns 2 and 3 of rows 4 and 5. Had the offset been scaled as well,
    // it would start at (4, 8).
    EXPECT_EQ(GcAscii(*picture).substr(0, 11 * 7), "..........\n"
                                                   "..........\n"
                                                   "..........\n"
                                                   "..........\n"
                                                   "..##......\n"
                                                   "..##......\n"
                                                   "..........\n");
}

TEST(DrawingGraphicsContext, MakingAndExtractingFollowTheBracket)
{
    // Option 1 picks the sRGB maker; a bitmap context stays current until restored.
    GraphicsContextOSX plain;
    // A context built directly has no bitmap, so there is nothing to extract, and building it
    // makes no platform context current.
    EXPECT_EQ(plain.GetColorMakerKind(), GraphicsContextOSX::ColorMakerKind::SRGB);
    EXPECT_FALSE(plain.ExtractBitmap());
    EXPECT_FALSE(plain.ExtractNSData());
    EXPECT_FALSE(QPG::GraphicsContext::CurrentContext());
    for (const bool srgb : {false, true}) {
        DrawRendererSettings s;
        if (srgb)
            s.options.insert(DrawRendererSettings::Option::SRGB);
        CocoaGraphicsContextSaveState();
        auto context = MakeCocoaGraphicsContextOnBitmap({3, 2}, s);
        ASSERT_TRUE(context);
        EXPECT_TRUE(QPG::GraphicsContext::CurrentContext());
        // The factory hands out the interface; the cast relies on it having made a
        // GraphicsContextOSX.
        auto& osx = static_cast<GraphicsContextOSX&>(*context);
        EXPECT_EQ(osx.GetColorMakerKind(),
                  srgb ? GraphicsContextOSX::ColorMakerKind::SRGB : GraphicsContextOSX::ColorMakerKind::Device);
        EXPECT_EQ(osx.Bitmap()->GetColorSpaceName(), srgb ? QPG::ColorSpaceName::SRGB : QPG::ColorSpaceName::DeviceRGB);
        auto png = ExtractPngFromCocoaGraphicsContext(*context);
        ASSERT_TRUE(png);
        // Decoding the bytes again shows that they are a readable picture of the right width,
        // without fixing the exact encoding.
        auto decoded = QPG::BitmapImageRep::ImageRepWithData(png->data(), png->size());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->PixelsWide(), 3);
        // Dropped before the restore, the same order as in GcRender. After the restore no context
        // is current, as before the save.
        context.reset();
        CocoaGraphicsContextRestoreState();
        EXPECT_FALSE(QPG::GraphicsContext::CurrentContext());
    }
    CocoaGraphicsContextSaveState();
    // A side of zero or less gives no context and leaves the current one alone. The save still
    // needs its restore.
    EXPECT_FALSE(MakeCocoaGraphicsContextOnBitmap({0, 5}, {}));
    EXPECT_FALSE(MakeCocoaGraphicsContextOnBitmap({5, -1}, {}));
    EXPECT_FALSE(QPG::GraphicsContext::CurrentContext());
    CocoaGraphicsContextRestoreState();
}

TEST(DrawingGraphicsContext, CompositingModeActsOnTheCurrentContext)
{
    SolidBrush half(0x80FF0000u);
    SolidBrush blue(0xFF0000FFu);
    GraphicsPath all = GcRectPath(0, 0, 2, 1);
    GraphicsPath right = GcRectPath(1, 0, 2, 1);
    // Starts as the other mode, so the check below fails if the callback never stored what it
    // read.
    GraphicsContextCompositingMode seen = SourceOver;
    auto picture = GcRender({2, 1}, GcNoAntialiasing(), [&](IGraphicsContext& c) {
        c.FillPath(&blue, &all);
        // Blue already covers both pixels. Copying replaces the right one, alpha included, where
        // source-over would have blended the half red with the blue beneath.
        c.SetCompositingMode(SourceCopy);
        seen = c.GetCompositingMode();
        c.FillPath(&half, &right);
        c.SetCompositingMode(GraphicsContextCompositingMode(7)); // changes nothing
    });
    ASSERT_TRUE(picture);
    EXPECT_EQ(seen, SourceCopy);
    EXPECT_EQ(picture->GetData()[0], 0xFFFF0000u); // blue, ABGR
    // Alpha 0x80 is 128, and full red times 128 / 255 is 128 again, hence 0x80 in the low byte as
    // well.
    EXPECT_EQ(picture->GetData()[1], 0x80000080u); // half red replaced it, premultiplied
    GraphicsContextOSX none; // no current context: reads source-over and draws nothing
    // GcRender has already restored the state, so no context is current at this point.
    EXPECT_EQ(none.GetCompositingMode(), SourceOver);
    none.FillPath(&blue, &all);
}

TEST(DrawingGraphicsContext, ViewContextsConcatenateTheirTransformToTheCurrentOne)
{
    // The target draws straight into this memory, so the vector is declared first and outlives it.
    std::vector<std::uint32_t> px(4 * 4, 0);
    auto target = QPG::GraphicsContext::WithPixels(px.data(), 4, 4, 1.0);
    ASSERT_TRUE(target);
    // A view context draws into whatever context is current, so the target has to be current
    // before the view context is made, and must stay so while it draws.
    QPG::CurrentContextScope scope(target);
    DrawRendererSettings s = GcNoAntialiasing();
    s.scaleX = s.scaleY = 2;
    s.offsetX = 2;
    auto context = MakeCocoaGraphicsContext(s);
    ASSERT_TRUE(context);
    SolidBrush red(0xFFFF0000u);
    GraphicsPath unit = GcRectPath(0, 0, 1, 1);
    context->FillPath(&red, &unit);
    // The pixels are read straight from memory, so pending drawing has to be written out first.
    target->Flush();
    // Points (2..4, 0..2), y up from the bottom: device rows 2 and 3.
    EXPECT_EQ(px[3 * 4 + 2], 0xFFFF0000u);
    // The unit square covers x from 0 * 2 + 2 = 2 to 4 and y from 0 to 2. With y up, y = 0 is row
    // 3 and y = 1 row 2. These words are ARGB, unlike the ABGR of extracted pictures, so red reads
    // 0xFFFF0000.
    EXPECT_EQ(px[2 * 4 + 3], 0xFFFF0000u);
    EXPECT_EQ(px[1 * 4 + 2], 0u);
    EXPECT_EQ(px[3 * 4 + 1], 0u);
    // This context draws into the target's memory and has no bitmap of its own to hand out.
    EXPECT_FALSE(ExtractBitmapFromCocoaGraphicsContext(*context));
}
