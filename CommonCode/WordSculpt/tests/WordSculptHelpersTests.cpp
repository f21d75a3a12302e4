/*
 * Checks the sample material and the image and polygon helpers behind word sculptures. The heart
 * picture goes from Base64 text through PNG bytes to a black and white bitmap, and a bitmap is
 * traced into polygons with the outline first and holes after it; the stages are tested apart, so
 * a failure points to one of them. The remaining tests cover scaling, the Bezier samples, the
 * bounding box and saving a background picture. Files are written to temporary folders, and the
 * outside PNG checker is used only where it is installed.
 */
#include "WordSculpt/SampleShapeData.h"
#include "WordSculpt/WordSculptHelpers.h"

#include "Fundamentals/Base64.h"
#include "Fundamentals/FileSystem.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace QorSoftware::Lettering::Helpers;
using QorSoftware::CommonTypes::RectI;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::wstring Wide(const std::filesystem::path& path)
{
    return QorSoftware::Utf8PathToWide(path.string());
}

} // namespace

TEST(WordSculptSamples, FiveSampleWords)
{
    const auto words = GetSampleTexts();
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0], L"life");
    EXPECT_EQ(words[3], L"cititzen");
    EXPECT_EQ(words[4], L"submarine");
}

TEST(WordSculptSamples, HeartPictureIsLaidOutAsDescribed)
{
    const std::string text = Content_Webdings_Y_PNG;
    EXPECT_EQ(text.size(), 5189u);
    EXPECT_EQ(text.front(), '\n');
    // With padding, 3646 bytes take 4864 Base64 characters, so the decoder has to skip the other
    // 325 of the 5189, the leading line break among them.
    EXPECT_EQ(QorSoftware::Data::base64_decode(text).size(), 3646u);
    const auto map = GetBWMapFromPngBase64String(text);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetSize(), (QorSoftware::CommonTypes::SizeI{498, 460}));
    // The heart is the only bright area, within its columns and rows; the frame is dark.
    for (int y = 0; y < 460; ++y)
        for (int x = 0; x < 498; ++x)
            if (map->GetPixel(x, y)) {
                ASSERT_GE(x, 54);
                ASSERT_LE(x, 451);
                ASSERT_GE(y, 38);
                ASSERT_LE(y, 414);
            }
    // The loop above would also pass on a wholly dark bitmap; this pixel proves that the heart is
    // there.
    EXPECT_TRUE(map->GetPixel(250, 250));

    // The tool judges the bytes independently of the decoder under test. Without it the checks
    // above still count.
    if (QorTest::HaveTool("pngcheck")) {
        const QorTest::TempFolder folder("wordsculpt-heart");
        const auto path = folder.file("heart.png");
        const auto bytes = QorSoftware::Data::base64_decode(text);
        // The stream is a temporary and closes with this statement, so the whole file is on disk
        // when the command reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        const auto check = QorTest::RunCommand("pngcheck -v '" + path.string() + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
        EXPECT_NE(check.output.find("498 x 460 image, 24-bit RGB, non-interlaced"), std::string::npos)
            << check.output;
    }
}

TEST(WordSculptSamples, TextsThatAreNoPngGiveNoBitmap)
{
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(600, '\0');
    for (char& c : noise)
        c = char(random());
    const std::string png = Content_Webdings_Y_PNG;
    // The cases go from blank text through text that is not Base64 and Base64 that holds no PNG
    // ("AAAA" is three zero bytes) to damaged pictures. Each must come back as an empty result,
    // not as an exception or a half-filled bitmap.
    const std::string cases[] = {
        "", "   \n\n  ", "!!!!", "AAAA", QorSoftware::Data::base64_encode(reinterpret_cast<const unsigned char*>(noise.data()), uint32_t(noise.size())),
        png.substr(0, png.size() / 2), // truncated
        png.substr(0, 40) + std::string(400, 'Q') + png.substr(440), // corrupt image data
        // A header claiming 60000 x 60000 pixels over 100 bytes of image data.
        "iVBORw0KGgoAAAANSUhEUgAA6mAAAOpgCAIAAAAPsOIVAAAADElEQVR4nGNgoD0AAABkAAGGZDw1AAAAAElFTkSuQmCC",
    };
    for (const auto& text : cases)
        EXPECT_FALSE(GetBWMapFromPngBase64String(text)) << text.substr(0, 20);
}

TEST(WordSculptSamples, HeartOutlineIsCentredOnOneHundred)
{
    const auto polygons = GetSampleShapeData();
    ASSERT_EQ(polygons.size(), 1u);
    const RectI box = QorSoftware::Maths::GetBoundingRectangle(polygons[0].data(), int(polygons[0].size()));
    // The heart is moved, not scaled: its centre goes from about (252, 226) in the picture to
    // (100, 100), while the width stays near 397 and the height near 376.
    EXPECT_EQ((box.left + box.right) / 2, 100);
    EXPECT_EQ((box.top + box.bottom) / 2, 100);
    EXPECT_NEAR(box.right - box.left, 451 - 54, 2);
    EXPECT_NEAR(box.bottom - box.top, 414 - 38, 2);
}

TEST(WordSculptSamples, ExtractShapeDataGivesOutlineThenHoles)
{
    // A block of 100 by 100 pixels with a hole of 40 by 40 in its middle, so tracing has to give
    // two polygons.
    QorSoftware::Graphics::BWMap ring(120, 120);
    for (int y = 10; y < 110; ++y)
        for (int x = 10; x < 110; ++x)
            if (x < 40 || x >= 80 || y < 40 || y >= 80)
                ring.SetPixel(x, y);
    const auto polygons = ExtractShapeData(ring);
    ASSERT_EQ(polygons.size(), 2u);
    const RectI outer = getShapeBounding(polygons);
    // The box ends on the last lit pixel, 109, so right minus left is 99 for 100 pixels.
    EXPECT_EQ(outer, (RectI{10, 10, 109, 109}));
    EXPECT_TRUE(ExtractShapeData(QorSoftware::Graphics::BWMap(50, 50)).empty());
    EXPECT_TRUE(ExtractShapeData(QorSoftware::Graphics::BWMap()).empty());
}

TEST(WordSculptSamples, ScalePolygonAboutItsCentre)
{
    const Polygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        Polygon polygon;
        QorSoftware::CommonTypes::SizeI size;
        bool keep;
        Polygon expected;
    } cases[] = {
        {square, {20, 40}, false, {{-5, -15}, {15, -15}, {15, 25}, {-5, 25}}},
        {square, {20, 40}, true, {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}},
        {{{100, 7}, {130, 7}, {130, 27}}, {30, 20}, false, {{100, 7}, {130, 7}, {130, 27}}},
        {{}, {20, 20}, true, {}},
        // No height: that axis keeps its place.
        {{{0, 5}, {10, 5}}, {20, 20}, true, {{-5, 5}, {15, 5}}},
    };
    // The polygon is scaled in place, so the case is taken by reference and compared afterwards.
    for (auto& c : cases) {
        scalePolygonToGivenSize(c.polygon, c.size, c.keep);
        EXPECT_EQ(c.polygon, c.expected);
    }
}

TEST(WordSculptSamples, BezierSamplesAreCentredAndFitted)
{
    const auto bull = GetSampleShapeData_Bezier(BullHead, {500, 500});
    ASSERT_EQ(bull.size(), 1u);
    // This has to be an assertion: the count 72 is passed by hand below, and a shorter list would
    // be read past its end.
    ASSERT_EQ(bull[0].first.size(), 72u);
    ASSERT_EQ(bull[0].second.size(), 72u);
    const RectI box = QorSoftware::Maths::GetBoundingRectangle(bull[0].first.data(), 72);
    EXPECT_NEAR(box.right - box.left, 500, 1);
    EXPECT_LT(box.bottom - box.top, box.right - box.left);
    // The two edges adding up to about zero means that the shape is centred on the origin.
    EXPECT_NEAR(box.left + box.right, 0, 2);
    EXPECT_NEAR(box.top + box.bottom, 0, 2);
    using ShapeListObjects::ECurvePointType;
    // The type list runs parallel to the points, and the contour opens with a handle, not with a
    // point on the curve.
    EXPECT_EQ(bull[0].second[0], ECurvePointType::BezierHandle);
    EXPECT_EQ(bull[0].second[1], ECurvePointType::BezierSmooth);

    const auto rooster = GetSampleShapeData_Bezier(Rooster, {400, 400});
    ASSERT_EQ(rooster[0].first.size(), 66u);
    const RectI r = QorSoftware::Maths::GetBoundingRectangle(rooster[0].first.data(), 66);
    // The bull head fills the given width and the rooster the given height, so whichever side is
    // reached first sets the scale.
    EXPECT_NEAR(r.bottom - r.top, 400, 1);

    // A type without a sample still gives one entry, with both lists empty, so taking element 0
    // stays valid.
    const auto none = GetSampleShapeData_Bezier(SampleShapeType(2), {500, 500});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].first.empty());
    EXPECT_TRUE(none[0].second.empty());
}

TEST(WordSculptSamples, ShapeBoundingIsTheOuterOutlines)
{
    const std::vector<Polygon> shape{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {{90, 10}, {200, 10}, {200, 20}}};
    // The second polygon reaches x = 200, but the box stops at 100: holes do not widen it.
    EXPECT_EQ(getShapeBounding(shape), (RectI{0, 0, 100, 50}));
    EXPECT_EQ(getShapeBounding({}), QorSoftware::Maths::kEmptyBoundingRectangle);
}

TEST(WordSculptSamples, SavesOnlyPngBackgroundsAndReportsFailure)
{
    const QorTest::TempFolder folder("wordsculpt-bg");
    const auto target = folder.file("background.png");
    // The old content would reveal a refused save that had already emptied the file.
    std::ofstream(target) << "old";
    QorSoftware::libQh4::Background background;
    background.ImageFormat = 2;
    background.ImageData = {1, 2, 3};
    EXPECT_FALSE(SaveQh4PngBackgroundImage(Wide(target), background));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(std::filesystem::exists(folder.file("other.png")));

    // The format number alone decides. The three bytes are no PNG, yet they are written unchanged.
    background.ImageFormat = 1;
    EXPECT_TRUE(SaveQh4PngBackgroundImage(Wide(target), background));
    EXPECT_EQ(ReadFile(target), std::string("\x01\x02\x03"));
    // The parent folder does not exist; the save reports failure and does not create it.
    EXPECT_FALSE(SaveQh4PngBackgroundImage(Wide(folder.file("missing/folder/bg.png")), background));
}
