/*
 * Checks the C-style entry points that turn the bytes of a saved drawing into a PNG picture of a
 * requested size. The helpers build a drawing in memory, save it to bytes, ask for the picture,
 * decode it and free it, so the tests can look at single pixels. Besides fitting and backgrounds,
 * they cover input that must give null and the ownership of returned buffers, which stay valid
 * until the caller frees them.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/PngFromBwdBytes.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
namespace QPG = QorPlatform::Graphics;

namespace {

using PfBytes = std::vector<std::uint8_t>;

PfBytes PfPngOf(std::uint32_t width, std::uint32_t height, std::uint32_t word)
{
    Graphics::CColourMap32bit picture(width, height);
    picture.Fill(word);
    Archivers::MemoryStreamRW out;
    EXPECT_TRUE(Graphics::SaveAsPng(picture, out, {}));
    return out.Bytes();
}

std::shared_ptr<CQorCurvePath> PfRectangle(float x, float y, float w, float h, Color fill)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    // The first corner is repeated as a fifth point to close the outline. The line is switched off
    // below so that the filled area alone decides the drawn extent.
    const std::vector<PointF> pts{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    const std::vector<int> corners(pts.size(), 1);
    path->AddCurve(pts.data(), corners.data(), pts.size());
    path->fill.color = fill;
    path->line.enabled = false;
    return path;
}

PfBytes PfDocument(const CRoot& root, optional<CommonTypes::SizeI> size = {}, PfBytes background = {},
                   CommonTypes::SizeI backgroundSize = {})
{
    SavePFFFSource source;
    source.root = &root;
    source.documentSize = size;
    // Empty background bytes mean a document without a background, and the size given for it is
    // then ignored.
    if (!background.empty()) {
        source.backgroundFileBytes = std::make_shared<const PfBytes>(std::move(background));
        source.backgroundSize = backgroundSize;
    }
    Archivers::MemoryStreamRW out;
    // The save returns an error value, so false here means that it succeeded.
    EXPECT_FALSE(SavePFFFV1(out, source));
    return out.Bytes();
}

// The result decoded, and freed; none for a null result.
std::shared_ptr<QPG::BitmapImageRep> PfPicture(const PfBytes& document, std::uint32_t w, std::uint32_t h)
{
    // The odd starting value shows whether a failed call wrote to the length.
    std::uint32_t length = 12345;
    const std::uint8_t* png = QorBwPngBytesFromBwdFileBytes(document.data(), std::uint32_t(document.size()), w, h,
                                                            &length);
    if (!png) {
        EXPECT_EQ(length, 12345u); // written only with a result
        return nullptr;
    }
    // The bytes are decoded before they are released, because the buffer belongs to the library
    // until it is freed.
    auto rep = QPG::BitmapImageRep::ImageRepWithData(png, length);
    QorBwFreePngBytes(png);
    EXPECT_TRUE(rep);
    return rep;
}

std::uint8_t PfAlphaAt(const QPG::BitmapImageRep& rep, int x, int y)
{
    std::uint8_t s[4];
    rep.GetSamples8(x, y, s);
    return s[3];
}

} // namespace

TEST(BwdPreviewEntryPoints, DrawsTheDrawingFittedWithASmallMargin)
{
    CRoot root;
    root.ChildAdd(PfRectangle(0, 0, 1000, 500, 0xFFFF0000u));
    const auto rep = PfPicture(PfDocument(root), 200, 200);
    ASSERT_TRUE(rep);
    ASSERT_EQ(rep->PixelsWide(), 200);
    ASSERT_EQ(rep->PixelsHigh(), 200);
    // Scale near 0.197: about 197 pixels wide, 98.5 high, centred both ways.
    int top = -1, bottom = -1, left = -1, right = -1;
    // The scans run through the middle of the picture and count fully opaque pixels, so blended
    // edge pixels do not widen the result. Hence the tolerance of 1 below.
    for (int y = 0; y < 200; ++y)
        if (PfAlphaAt(*rep, 100, y) == 255) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    for (int x = 0; x < 200; ++x)
        if (PfAlphaAt(*rep, x, 100) == 255) {
            if (left < 0)
                left = x;
            right = x;
        }
    EXPECT_NEAR(right - left + 1, 197, 1);
    EXPECT_NEAR(bottom - top + 1, 98, 1);
    EXPECT_NEAR(top, 199 - bottom, 1);
    EXPECT_NEAR(left, 199 - right, 1);
    std::uint8_t s[4];
    rep->GetSamples8(100, 100, s);
    EXPECT_EQ(s[0], 255);
    EXPECT_EQ(s[2], 0);
    // The drawing starts about (200 - 98.5) / 2 = 50 rows down, so row 10 is still transparent.
    EXPECT_EQ(PfAlphaAt(*rep, 100, 10), 0);
}

TEST(BwdPreviewEntryPoints, NullWhereNoPictureCanBeMade)
{
    CRoot empty;
    EXPECT_FALSE(PfPicture(PfDocument(empty), 64, 64));
    // A fully transparent background counts as none.
    EXPECT_FALSE(PfPicture(PfDocument(empty, CommonTypes::SizeI{100, 100}, PfPngOf(4, 4, 0), {4, 4}), 64, 64));
    CRoot root;
    root.ChildAdd(PfRectangle(0, 0, 100, 100, 0xFF00FF00u));
    const PfBytes doc = PfDocument(root);
    // A zero in either direction and a size far too large give null, while 1 x 1 below is the
    // smallest size that works.
    for (const auto& size : {CommonTypes::SizeI{0, 0}, CommonTypes::SizeI{0, 100}, CommonTypes::SizeI{100, 0},
                             CommonTypes::SizeI{100000, 100000}})
        EXPECT_FALSE(PfPicture(doc, std::uint32_t(size.width), std::uint32_t(size.height))) << size;
    const auto one = PfPicture(doc, 1, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->PixelsWide(), 1);
    // A drawing under one unit in either direction.
    CRoot thin;
    thin.ChildAdd(PfRectangle(0, 0, 100, 0.5f, 0xFF00FF00u));
    EXPECT_FALSE(PfPicture(PfDocument(thin), 64, 64));
    // A point at 1e38: no picture, nor a fault.
    CRoot far;
    // The two shapes span from -3e38 to 1e38. Their width of 4e38 is beyond the range of a float,
    // so computing the bounds overflows.
    far.ChildAdd(PfRectangle(0, 0, 1e38f, 100, 0xFF00FF00u));
    far.ChildAdd(PfRectangle(-3e38f, 0, 1, 1, 0xFF00FF00u));
    (void)PfPicture(PfDocument(far), 64, 64);

    // Malformed bytes, cut documents, a null pointer with no bytes, no length pointer.
    std::uint32_t length = 7;
    // A null pointer gives null whether the stated length is 0 or 10, and a missing length pointer
    // does the same even with a good document.
    EXPECT_FALSE(QorBwPngBytesFromBwdFileBytes(nullptr, 0, 64, 64, &length));
    EXPECT_FALSE(QorBwPngBytesFromBwdFileBytes(nullptr, 10, 64, 64, &length));
    EXPECT_FALSE(QorBwPngBytesFromBwdFileBytes(doc.data(), std::uint32_t(doc.size()), 64, 64, nullptr));
    EXPECT_EQ(length, 7u);
    // The document is cut at every seventh byte. The outcome is left open: a cut may give null or
    // a picture, but the call has to return and a picture has to decode.
    for (std::size_t cut = 0; cut < doc.size(); cut += 7)
        (void)PfPicture(PfBytes(doc.begin(), doc.begin() + std::ptrdiff_t(cut)), 32, 32);
    PfBytes flipped = doc;
    // The first 12 bytes are kept, and from there one byte in 13 is changed.
    for (std::size_t i = 12; i < flipped.size(); i += 13)
        flipped[i] ^= 0x5A;
    (void)PfPicture(flipped, 32, 32);
}

TEST(BwdPreviewEntryPoints, ResultsStayValidUntilEachIsFreed)
{
    CRoot root;
    root.ChildAdd(PfRectangle(0, 0, 100, 100, 0xFF00FF00u));
    const PfBytes doc = PfDocument(root);
    std::uint32_t la = 0, lb = 0;
    const std::uint8_t* a = QorBwPngBytesFromBwdFileBytes(doc.data(), std::uint32_t(doc.size()), 16, 16, &la);
    const std::uint8_t* b = QorBwPngBytesFromBwdFileBytes(doc.data(), std::uint32_t(doc.size()), 16, 16, &lb);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    ASSERT_EQ(la, lb);
    // The first result is copied before its release, so the second can be compared with it
    // afterwards and shown to be untouched.
    const PfBytes copyA(a, a + la);
    QorBwFreePngBytes(a);
    EXPECT_EQ(PfBytes(b, b + lb), copyA);
    QorBwFreePngBytes(a); // twice: ignored
    QorBwFreePngBytes(nullptr);
    // This address is on the stack and was not handed out by the library. The release must
    // recognise that and leave it alone.
    const std::uint8_t never[4] = {};
    QorBwFreePngBytes(never);
    EXPECT_TRUE(QPG::BitmapImageRep::ImageRepWithData(b, lb));
    QorBwFreePngBytes(b);
}

TEST(BwdPreviewEntryPoints, DocumentsWithABackgroundArePicturedOverIt)
{
    CRoot root;
    const PfBytes doc = PfDocument(root, CommonTypes::SizeI{1000, 500}, PfPngOf(40, 20, 0xFF00FF00u), {40, 20});
    const auto rep = PfPicture(doc, 100, 100);
    ASSERT_TRUE(rep);
    // The picture resized to fit: 100 x 50.
    EXPECT_EQ(rep->PixelsWide(), 100);
    // A document of 1000 x 500 fits 100 x 100 at a tenth, so the picture is 100 x 50 and not
    // padded to a square as a drawing without a background is.
    EXPECT_EQ(rep->PixelsHigh(), 50);
    std::uint8_t s[4];
    rep->GetSamples8(50, 25, s);
    EXPECT_EQ(s[1], 255);
    EXPECT_EQ(s[3], 255);
    // A document size of 0 x 0 maps the picture onto one point: no picture, no fault.
    const PfBytes zero = PfDocument(root, CommonTypes::SizeI{0, 0}, PfPngOf(40, 20, 0xFF00FF00u), {40, 20});
    EXPECT_FALSE(PfPicture(zero, 100, 100));
    // A background without a document size gives no picture either.
    EXPECT_FALSE(PfPicture(PfDocument(root, {}, PfPngOf(40, 20, 0xFF00FF00u), {40, 20}), 100, 100));
}
