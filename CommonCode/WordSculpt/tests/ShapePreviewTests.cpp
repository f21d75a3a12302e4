/*
 * Checks shape previews at three stages: the calls made on a drawer, an image drawn into a
 * graphics context, and a TIFF strip written to disk. A recording drawer stands in for the first
 * stage and maps points through the matrix it was last given, so the expected positions are tile
 * coordinates. The later stages look at the recorded stroke and at single pixels. Table shapes are
 * fetched by exact name, while hand-built ones supply the outlines that must be skipped.
 */
#include "WordSculpt/ShapePreview.h"

#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace QorSoftware::WordSculpt;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::RectF;
namespace Gfx = QorPlatform::Graphics;

namespace {

// Keeps the calls, and the points they reach in destination units.
class RecordingDrawer : public IWordSculptDrawer {
public:
    // Names only, in the order made, so that a test can compare the whole sequence at once.
    std::vector<std::string> calls;
    QorSoftware::Maths::AffineTransform transform;
    std::vector<PointF> points; // moves and curve end points, transformed
    // Kept as passed, in the shape's own units, because the matrix is applied only to points.
    float lineWidth = 0;

    void SaveCTM() override { calls.push_back("save"); }
    void RestoreCTM() override { calls.push_back("restore"); }
    void ConcatCTM(const QorSoftware::Maths::AffineTransform& t) override
    {
        calls.push_back("concat");
        // Replaces the matrix instead of multiplying it, which holds for a drawing that
        // concatenates once. RestoreCTM leaves it alone, so tests can still read it afterwards.
        transform = t;
    }
    void MoveToPoint(float x, float y) override
    {
        calls.push_back("move");
        points.push_back(transform.Apply({x, y}));
    }
    // The two handles are dropped; only the end point is kept, so these tests check where curves
    // end and not how they bend.
    void CubicBezierTo(float, float, float, float, float x, float y) override
    {
        calls.push_back("curve");
        points.push_back(transform.Apply({x, y}));
    }
    void Stroke(float width) override
    {
        calls.push_back("stroke");
        lineWidth = width;
    }
};

// Returns a copy, because the list from MakeShapes lives only as long as the loop. An unknown name
// throws, which fails the test at once.
Shape Named(const std::string& name)
{
    for (auto& s : MakeShapes())
        if (s.name == name)
            return s;
    throw std::runtime_error("no shape " + name);
}

} // namespace

// The square spans 50 to 950, so it is 900 wide. A 40-unit tile less one unit on each side leaves
// 38, hence the scale 38/900.
TEST(ShapePreview, SquareIsStrokedOneUnitInsideItsTile)
{
    RecordingDrawer drawer;
    DrawShape(drawer, Named("Square 1"), RectF{0, 0, 40, 40});
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"save", "concat", "move", "curve", "curve", "curve", "curve",
                                                      "stroke", "restore"}));
    EXPECT_FLOAT_EQ(drawer.transform.m0, 38.0f / 900.0f);
    EXPECT_FLOAT_EQ(drawer.transform.m3, 38.0f / 900.0f);
    EXPECT_EQ(drawer.transform.m1, 0.0f);
    EXPECT_EQ(drawer.transform.m2, 0.0f);
    // Four nodes give five points, because the last curve returns to the start.
    const PointF expected[] = {{1, 1}, {39, 1}, {39, 39}, {1, 39}, {1, 1}};
    ASSERT_EQ(drawer.points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(drawer.points[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(drawer.points[i].y, expected[i].y, 1e-4);
    }
    // The width is divided by the scale beforehand: 18.947 * 38 / 900 is 0.8 in the tile.
    EXPECT_NEAR(drawer.lineWidth, 18.947f, 1e-3);
}

// The triangle is 900 by 780, so width decides the scale. The height becomes 780 * 38 / 900 =
// 32.933, and half of the remaining 7.067 puts the top at 3.533 and the bottom at 36.467.
TEST(ShapePreview, TriangleIsFittedByItsWidthAndCentredInHeight)
{
    RecordingDrawer drawer;
    DrawShape(drawer, Named("Triangle 1"), RectF{0, 0, 40, 40});
    EXPECT_FLOAT_EQ(drawer.transform.m0, 38.0f / 900.0f);
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const PointF& p : drawer.points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_NEAR(left, 1, 1e-4);
    EXPECT_NEAR(right, 39, 1e-4);
    EXPECT_NEAR(top, 3.5333f, 1e-3);
    EXPECT_NEAR(bottom, 36.4667f, 1e-3);
}

TEST(ShapePreview, DrawsOnlyWellFormedBezierOutlines)
{
    // Square1000x fills the corner-flag curves and not the Bezier ones, so nothing is called, not
    // even the save.
    RecordingDrawer corner;
    DrawShape(corner, Shape::Square1000x("sq"), RectF{0, 0, 40, 40});
    EXPECT_TRUE(corner.calls.empty());

    using T = EBezierCurvePointType;
    // Only the first contour is usable. Its single node gives one move and one curve that leaves
    // by one handle and comes back by the other to the same anchor.
    Shape s;
    s.bezierCurves = QorBezierCurves{
        {{{10, 0}, {0, 0}, {0, 10}}, {T::Handle, T::SmoothAnchor, T::Handle}},      // one node
        {{{0, 0}, {0, 0}, {5, 5}, {9, 9}}, {T::Handle, T::CornerAnchor, T::Handle, T::Handle}}, // four points
        {{{0, 0}, {0, 0}, {0, 0}}, {T::Handle, T(7), T::Handle}},                    // unknown type
    };
    RecordingDrawer drawer;
    DrawShape(drawer, s, RectF{0, 0, 40, 40});
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"save", "concat", "move", "curve", "stroke", "restore"}));

    // A list that is present but empty must behave like a missing one and leave no stray save or
    // concat behind.
    Shape empty;
    empty.bezierCurves = QorBezierCurves{};
    RecordingDrawer none;
    DrawShape(none, empty, RectF{0, 0, 40, 40});
    EXPECT_TRUE(none.calls.empty());
}

TEST(ShapePreview, ImageDrawsTheOutlineWhenItIsDrawn)
{
    const auto image = MakeImageOfShape(Named("Square 1"), 40, 40);
    // The shape passed in is a temporary that ends with this statement, so the later drawing
    // cannot rely on it.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size().width, 40);
    std::vector<uint32_t> pixels(40 * 40, 0);
    auto context = Gfx::GraphicsContext::WithPixels(pixels.data(), 40, 40, 1.0);
    // Recording has to be on before the image is drawn, and the flush comes before the results are
    // read.
    context->SetRecording(true);
    context->DrawImage(*image, Gfx::RectF{0, 0, 40, 40}, Gfx::CompositingOperation::SourceOver, 1.0);
    context->Flush();
    ASSERT_EQ(context->Recording().size(), 1u);
    const auto& stroke = context->Recording()[0];
    EXPECT_EQ(stroke.kind, Gfx::DrawOperation::Kind::StrokePath);
    // The square from (1, 1) to (39, 39), half the 0.8 line width either side.
    EXPECT_NEAR(stroke.deviceBounds.x, 0.6, 1e-3);
    EXPECT_NEAR(stroke.deviceBounds.width, 38.8, 1e-3);
    EXPECT_NEAR(stroke.deviceBounds.y, 0.6, 1e-3);
    // Outline pixels are drawn, the inside stays transparent.
    EXPECT_NE(pixels[1 * 40 + 20] >> 24, 0u);
    // Row 20, column 20 is the middle of the tile; the whole pixel is still the zero it was filled
    // with, so the outline was stroked and not filled.
    EXPECT_EQ(pixels[20 * 40 + 20], 0u);
}

TEST(ShapePreview, StripIsATiffOfTheTilesSideBySide)
{
    const QorTest::TempFolder folder("wordsculpt-strip");
    const std::string path = folder.file("strip.tiff").string();
    // The middle shape has no Bezier outline. It must still take up its 40 pixels, or the circle
    // would slide into the second tile.
    const std::vector<Shape> shapes{Named("Square 1"), Shape::Square1000x("no picture"), Named("Circle 1")};
    ASSERT_TRUE(WriteImageStripForShapes(shapes, 40, 40, path.c_str()));
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const auto strip = Gfx::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->PixelsWide(), 120);
    EXPECT_EQ(strip->PixelsHigh(), 40);
    // Reads the fourth sample, alpha, which tells drawn from untouched whatever the stroke's
    // colour.
    const auto alphaAt = [&](int x, int y) {
        uint8_t s[4];
        strip->GetSamples8(x, y, s);
        return s[3];
    };
    EXPECT_NE(alphaAt(20, 1), 0) << "the square's top edge in the first tile";
    for (int x = 40; x < 80; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(alphaAt(x, y), 0) << "the middle tile has no picture";
    EXPECT_NE(alphaAt(100, 1), 0) << "the circle's top in the third tile";
    EXPECT_EQ(alphaAt(100, 20), 0);

    // An independent reader checks the file where the tool is installed; elsewhere this part is
    // skipped.
    if (QorTest::HaveTool("tiffinfo")) {
        const auto info = QorTest::RunCommand("tiffinfo '" + path + "' 2>&1");
        EXPECT_TRUE(info.ok()) << info.output;
        EXPECT_NE(info.output.find("Image Width: 120 Image Length: 40"), std::string::npos) << info.output;
    }
    // A folder that does not exist must be reported as false and not by an exception.
    EXPECT_FALSE(WriteImageStripForShapes(shapes, 40, 40, folder.file("no/such/folder.tiff").c_str()));
}
