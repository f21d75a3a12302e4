/*
 * Exports small drawings of filled squares and checks the picture's size, its pixels and the
 * mapping from pixels back to drawing units. Squares of known place and size make the expected
 * crop and margins plain arithmetic. Further tests put the drawing on a background, try the alpha
 * arithmetic by itself and feed settings that must give an empty result. The last one writes
 * encoded files and lets command line tools read them.
 */
#include "Brushwise/Draw/Drawing/Export.h"
#include "Brushwise/Draw/Multiply.h"
#include "Brushwise/Draw/PathBase.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using Graphics::CColourMap32bit;

namespace {

// A square of the side at (x, y), filled, without a line.
std::shared_ptr<CQorCurvePath> ExSquare(float x, float y, float side, Color fill = 0xFFFF0000u)
{
    // The fifth point repeats the first to close the curve. With the line off nothing is painted
    // beyond the sides, so the crop equals the square.
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    const std::vector<PointF> pts{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    const std::vector<int> corners(pts.size(), 1);
    path->AddCurve(pts.data(), corners.data(), pts.size());
    path->fill.color = fill;
    path->line.enabled = false;
    return path;
}

// 254 dpi: one pixel a drawing unit.
ExportAsPNGOptions ExAt254(optional<CommonTypes::SizeI> margin = {})
{
    ExportAsPNGOptions o;
    o.dpi = 254.0f;
    o.margin = margin;
    // Without antialiasing the edge pixels are not blended, so sizes and colours can be compared
    // exactly.
    o.noAntialiasing = true;
    return o;
}

// Pixels lie row by row without padding: (2, 1) in a picture 3 wide is index 5. The position is
// not checked against the size.
std::uint32_t ExAt(const CColourMap32bit& p, int x, int y) { return p.GetData()[y * p.GetSize().width + x]; }

// Clear means the whole value is 0, so a transparent pixel with colour left in it would count as
// painted.
bool ExColumnClear(const CColourMap32bit& p, int x)
{
    for (int y = 0; y < p.GetSize().height; ++y)
        if (ExAt(p, x, y) != 0)
            return false;
    return true;
}

bool ExRowClear(const CColourMap32bit& p, int y)
{
    for (int x = 0; x < p.GetSize().width; ++x)
        if (ExAt(p, x, y) != 0)
            return false;
    return true;
}

std::string ExWrite(const QorTest::TempFolder& t, const char* name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = (std::filesystem::path(t.path()) / name).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a tool opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

} // namespace

TEST(DrawingExport, CropsTightOrToExactMargins)
{
    CRoot root;
    root.ChildAdd(ExSquare(10, 20, 100));
    // The fields mw and mh give the margin that should take effect. A negative part cancels the
    // whole margin: {-1, 5} yields no border at all, while {0, 10} keeps its 10 rows above and
    // below.
    const struct {
        optional<CommonTypes::SizeI> margin;
        CommonTypes::SizeI size;
        int mw, mh;
    } rows[] = {
        {{}, {100, 100}, 0, 0},
        {CommonTypes::SizeI{0, 0}, {100, 100}, 0, 0},
        {CommonTypes::SizeI{-1, 5}, {100, 100}, 0, 0},
        {CommonTypes::SizeI{1, 1}, {102, 102}, 1, 1},
        {CommonTypes::SizeI{0, 10}, {100, 120}, 0, 10},
        {CommonTypes::SizeI{30, 40}, {160, 180}, 30, 40},
    };
    for (const auto& r : rows) {
        const auto out = ExportAsPNG(root, nullptr, nullptr, ExAt254(r.margin));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->size, r.size) << r.mw << "," << r.mh;
        const CColourMap32bit& p = *out->image;
        EXPECT_EQ(p.GetSize(), r.size);
        // For the margin {30, 40} columns 0 to 29 and 130 to 159 must be clear. The checks after
        // both loops want paint in columns 30 and 129, so a border one pixel too wide fails as
        // well.
        for (int i = 0; i < r.mw; ++i) {
            EXPECT_TRUE(ExColumnClear(p, i));
            EXPECT_TRUE(ExColumnClear(p, r.size.width - 1 - i));
        }
        for (int i = 0; i < r.mh; ++i) {
            EXPECT_TRUE(ExRowClear(p, i));
            EXPECT_TRUE(ExRowClear(p, r.size.height - 1 - i));
        }
        EXPECT_FALSE(ExColumnClear(p, r.mw));
        EXPECT_FALSE(ExColumnClear(p, r.size.width - 1 - r.mw));
        EXPECT_FALSE(ExRowClear(p, r.mh));
        EXPECT_FALSE(ExRowClear(p, r.size.height - 1 - r.mh));
        // The fill 0xFFFF0000 reads back as 0xFF0000FF, since the picture keeps red in the lowest
        // byte and the drawing's colour has it above green and blue.
        EXPECT_EQ(ExAt(p, r.mw + 50, r.mh + 50), 0xFF0000FFu);
        // The picture's corners map to the drawing's rectangle it covers.
        float x0 = 0, y0 = 0, x1 = float(r.size.width), y1 = float(r.size.height);
        // The mapping changes its arguments in place. With the margin {30, 40} the corner (0, 0)
        // becomes (10 - 30, 20 - 40) = (-20, -20).
        out->pixelToDesign(x0, y0);
        out->pixelToDesign(x1, y1);
        EXPECT_FLOAT_EQ(x0, 10.0f - float(r.mw));
        EXPECT_FLOAT_EQ(y0, 20.0f - float(r.mh));
        EXPECT_FLOAT_EQ(x1, 110.0f + float(r.mw));
        EXPECT_FLOAT_EQ(y1, 120.0f + float(r.mh));
    }
}

TEST(DrawingExport, PaintingNothingOrBeingEmptyKeepsWhatIsThere)
{
    // A closed path whose extension fill draws nothing here, line off: the whole canvas, clear.
    CRoot nothing;
    auto silent = ExSquare(0, 0, 100);
    silent->fill.kind = 3;
    nothing.ChildAdd(silent);
    auto out = ExportAsPNG(nothing, nullptr, nullptr, ExAt254());
    ASSERT_TRUE(out);
    // With no painted pixel there is nothing to crop to, so the size is that of the working
    // canvas, which is larger than the 100 units of the square.
    EXPECT_EQ(out->size, (CommonTypes::SizeI{150, 150}));
    EXPECT_TRUE(out->image->IsFullyTransparent());

    // Under a tenth of a millimetre: the background unchanged, or nothing without one.
    CRoot tiny;
    tiny.ChildAdd(ExSquare(0, 0, 0.5f));
    CColourMap32bit background(3, 2);
    background.Fill(0xFF112233u);
    const CMatrix3x3 identity;
    ExportAsPNGOptions encoded = ExAt254();
    // Encoding is asked for to show that an unchanged background still yields file bytes, while no
    // background yields no result even then.
    encoded.encode = true;
    out = ExportAsPNG(tiny, &background, &identity, encoded);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size, (CommonTypes::SizeI{3, 2}));
    EXPECT_EQ(ExAt(*out->image, 2, 1), 0xFF112233u);
    EXPECT_FALSE(out->bytes.empty());
    EXPECT_FALSE(ExportAsPNG(tiny, nullptr, nullptr, encoded));
    EXPECT_FALSE(ExportAsPNG(CRoot(), nullptr, nullptr, encoded));
}

TEST(DrawingExport, BackgroundsTakeTheDrawingAtTheirOwnResolution)
{
    // 2.54 units a pixel is 100 dpi; the drawing at 200 dpi is halved to lie in.
    CColourMap32bit background(100, 100);
    background.Fill(0xFF00FF00u);
    CMatrix3x3 m;
    // One pixel covers 2.54 units, so the square of 127 units spans 127 / 2.54 = 50 pixels. The
    // samples at 48 and 52 stay clear of the edge at 50, where scaling may blend.
    m.m[0][0] = m.m[1][1] = 2.54f;
    CRoot root;
    root.ChildAdd(ExSquare(0, 0, 127));
    ExportAsPNGOptions o;
    o.dpi = 200.0f;
    o.noAntialiasing = true;
    const auto out = ExportAsPNG(root, &background, &m, o);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size, (CommonTypes::SizeI{100, 100}));
    EXPECT_EQ(ExAt(*out->image, 10, 10), 0xFF0000FFu);
    EXPECT_EQ(ExAt(*out->image, 48, 48), 0xFF0000FFu);
    EXPECT_EQ(ExAt(*out->image, 52, 52), 0xFF00FF00u);
    EXPECT_EQ(ExAt(*out->image, 10, 90), 0xFF00FF00u);
    float x = 100, y = 100;
    out->pixelToDesign(x, y);
    EXPECT_FLOAT_EQ(x, 254);
    EXPECT_FLOAT_EQ(y, 254);

    // Multiply copies are never exported.
    auto mirror = std::make_shared<Multiply>();
    root.Children()[0]->SetMultiply(mirror);
    const auto again = ExportAsPNG(root, &background, &m, o);
    ASSERT_TRUE(again);
    // The copy setting must not alter a single pixel against the export made before it was set.
    for (int i = 0; i < 100 * 100; ++i)
        ASSERT_EQ(again->image->GetData()[i], out->image->GetData()[i]) << i;
}

TEST(DrawingExport, StraightAlphaCombinations)
{
    // Over nothing the source stays; over opaque the result is opaque.
    EXPECT_EQ(UnassociatedAlphaColourCombiner(0x00FFFFFFu, 0x80112233u), 0x80112233u);
    // The first argument is the colour below, the second the one laid on top. Only the alpha byte
    // is compared here.
    EXPECT_EQ(UnassociatedAlphaColourCombiner(0xFF000000u, 0x80112233u) >> 24, 0xFFu);
    EXPECT_EQ(UnassociatedAlphaColourCombiner(0xFF0000FFu, 0x00112233u), 0xFF0000FFu);
    EXPECT_EQ(UnassociatedAlphaColourCombiner(0x800000FFu, 0xFF112233u), 0xFF112233u);
    // Half red over opaque blue: about half of each, opaque.
    const std::uint32_t mixed = UnassociatedAlphaColourCombiner(0xFFFF0000u, 0x800000FFu);
    // The source's alpha is 0x80, or 128/255. The lowest byte gets 255 * 128/255 = 128 from the
    // source, and the byte at bit 16 keeps 255 * 127/255 = 127 of the one below. The tolerance
    // allows for rounding.
    EXPECT_NEAR(int(mixed & 0xFF), 128, 1);
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 127, 1);

    CColourMap32bit source(2, 2), destination(3, 3);
    source.Fill(0xFF0000FFu);
    destination.Fill(0xFF00FF00u);
    // Reversed corners, a position half outside: one pixel lands.
    MergeRectangleAreaToUnPremultipliedAlpha(source, destination, {2, 2, 0, 0}, {2, -1});
    EXPECT_EQ(ExAt(destination, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(ExAt(destination, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(ExAt(destination, 2, 1), 0xFF00FF00u);
    MergeRectangleAreaToUnPremultipliedAlpha(source, destination, {0, 0, 5, 5}, {-100, 0}); // nothing lands
    // The area is cut down to the source's 2 by 2 pixels, so the huge right edge must not lead to
    // reads outside it.
    MergeRectangleAreaToUnPremultipliedAlpha(source, destination, {0, 0, 2000000000, 5}, {0, 0});
    EXPECT_EQ(ExAt(destination, 0, 0), 0xFF0000FFu);
}

TEST(DrawingExport, BadSettingsGiveAnEmptyResultWithoutHugeAllocations)
{
    CRoot root;
    root.ChildAdd(ExSquare(0, 0, 100));
    // A margin counts on both sides, so 2147483647 overflows a 32-bit int once doubled and added
    // to the picture's width. The size has to be judged before memory is taken for it.
    for (const CommonTypes::SizeI margin : {CommonTypes::SizeI{1000000, 1000000}, CommonTypes::SizeI{2147483647, 0}})
        EXPECT_FALSE(ExportAsPNG(root, nullptr, nullptr, ExAt254(margin))) << margin;
    for (const float dpi : {0.0f, -72.0f, std::numeric_limits<float>::quiet_NaN(), 1e9f,
                            std::numeric_limits<float>::infinity()}) {
        ExportAsPNGOptions o;
        o.dpi = dpi;
        EXPECT_FALSE(ExportAsPNG(root, nullptr, nullptr, o)) << dpi;
    }
    CRoot far;
    far.ChildAdd(ExSquare(0, 0, 100));
    // This position is still a finite float, but the bounds around both squares become far too
    // large for a picture.
    far.ChildAdd(ExSquare(1e38f, 0, 100));
    EXPECT_FALSE(ExportAsPNG(far, nullptr, nullptr, {}));
    // A singular background matrix, or a zero document mapping the picture onto a point.
    CColourMap32bit one(1, 1);
    one.Fill(0xFFFFFFFFu);
    const CMatrix3x3 zero{{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}};
    EXPECT_FALSE(ExportAsPNG(root, &one, &zero, {}));
    CMatrix3x3 flat;
    // Height is flattened to 0 while width stays, so a matrix can be singular without being all
    // zero in its scales.
    flat.m[1][1] = 0;
    EXPECT_FALSE(ExportAsPNG(root, &one, &flat, {}));
    // Every quality index is taken.
    for (std::uint32_t q = 0; q < 256; q += 51) {
        ExportAsJPGOptions o;
        o.quality = q;
        EXPECT_TRUE(ExportAsJPG(root, nullptr, nullptr, o)) << q;
    }
}

TEST(DrawingExport, EncodedFilesCarryResolutionQualityAndFlattening)
{
    if (!QorTest::HaveTool("pngcheck") || !QorTest::HaveTool("identify"))
        GTEST_SKIP() << "pngcheck or identify not installed";
    QorTest::TempFolder t("qor-export");
    CRoot root;
    root.ChildAdd(ExSquare(0, 0, 100));
    auto ring = ExSquare(200, 0, 100);
    root.ChildAdd(ring);
    ExportAsPNGOptions png;
    png.dpi = 300.0f;
    png.encode = true;
    const auto p = ExportAsPNG(root, nullptr, nullptr, png);
    ASSERT_TRUE(p);
    const auto check = QorTest::RunCommand("pngcheck -v '" + ExWrite(t, "e.png", p->bytes) + "' 2>&1");
    EXPECT_TRUE(check.ok()) << check.output;
    // PNG stores its resolution per metre: 300 / 0.0254 is 11811.02, kept as 11811.
    EXPECT_NE(check.output.find("11811 pixels/meter"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find(std::to_string(p->size.width) + " x " + std::to_string(p->size.height)),
              std::string::npos)
        << check.output;

    // Between the two squares nothing is drawn: white in the JPEG.
    for (const auto& [quality, expected] : {std::pair{optional<std::uint32_t>(0u), 60},
                                            std::pair{optional<std::uint32_t>(3u), 90}}) {
        ExportAsJPGOptions jpg;
        jpg.dpi = 254.0f;
        jpg.quality = quality;
        const auto j = ExportAsJPG(root, nullptr, nullptr, jpg);
        ASSERT_TRUE(j);
        const std::string file = ExWrite(t, "e.jpg", j->bytes);
        // This prints both resolutions, the quality and one pixel. At 254 dpi a unit is a pixel,
        // so (150, 50) falls in the gap between x = 100 and 200.
        const auto id = QorTest::RunCommand("identify -format '%x %y %Q %[pixel:p{150,50}]' '" + file + "' 2>&1");
        EXPECT_TRUE(id.ok()) << id.output;
        EXPECT_NE(id.output.find("254"), std::string::npos) << id.output;
        // The spaces around the number keep it from matching as part of a longer one.
        EXPECT_NE(id.output.find(" " + std::to_string(expected) + " "), std::string::npos) << id.output;
        EXPECT_NE(id.output.find("(255,255,255)"), std::string::npos) << id.output;
    }
}
