#include "Platform/Fonts/Font.h"
#include "Platform/Fonts/tests/TestFonts.h"

#include <gtest/gtest.h>

namespace QorPlatform::Fonts {
namespace {

using Testing::TestFonts;

// At size 1000 on a 1000-unit em, points equal font units.
constexpr double kUnitSize = 1000;

std::shared_ptr<CFont> TestFont(const char* family, double size = kUnitSize)
{
    if (!TestFonts().ok)
        return nullptr;
    return CFont::Make(family, size);
}

// Our elements in fonttools' terms: the explicit closing line FreeType adds before a
// close is fonttools' implied one.
std::vector<Testing::RecordedElement> AsRecorded(const std::vector<OutlineElement>& elements)
{
    std::vector<Testing::RecordedElement> out;
    Point start;
    for (size_t i = 0; i < elements.size(); ++i) {
        const OutlineElement& e = elements[i];
        Testing::RecordedElement r;
        switch (e.kind) {
        case OutlineElementKind::MoveTo: r.op = 'M'; start = e.points[0]; break;
        case OutlineElementKind::LineTo:
            if (i + 1 < elements.size() && elements[i + 1].kind == OutlineElementKind::Close && e.points[0] == start)
                continue;
            r.op = 'L';
            break;
        case OutlineElementKind::ConicTo: r.op = 'Q'; break;
        case OutlineElementKind::CubicTo: r.op = 'C'; break;
        case OutlineElementKind::Close: r.op = 'Z'; break;
        }
        if (r.op != 'Z')
            for (int k = 0; k < e.PointCount(); ++k) {
                r.coords.push_back(e.points[k].x);
                r.coords.push_back(e.points[k].y);
            }
        out.push_back(r);
    }
    return out;
}

TEST(Font, UnknownNamesAndBadSizesGiveNoFont)
{
    EXPECT_EQ(CFont::Make("No Such Font Qor 12345", 12), nullptr);
    EXPECT_EQ(CFont::Make("", 12), nullptr);
    ASSERT_TRUE(TestFonts().ok);
    EXPECT_EQ(CFont::Make(Testing::kQuadFamily, 0), nullptr);
    EXPECT_EQ(CFont::Make(Testing::kQuadFamily, -3), nullptr);
    EXPECT_NE(CFont::Make(Testing::kQuadFamily, 12), nullptr);
}

TEST(Font, AliasedFamilyResolvesToAnInstalledFace)
{
    auto font = CFont::Make("Arial", 12);
    if (!font)
        GTEST_SKIP() << "no face stands in for Arial here";
    EXPECT_NE(font->FamilyName(), "DejaVu Sans"); // the alias, not the default face
    EXPECT_FALSE(font->DisplayName().empty());
}

TEST(Font, MetricsScaleWithThePointSize)
{
    auto font = TestFont(Testing::kQuadFamily, 500);
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->Ascender(), 400);
    EXPECT_DOUBLE_EQ(font->Descender(), -100);
    EXPECT_DOUBLE_EQ(font->FontBoxHeight(), 350); // the ink of every glyph spans 0..700 units
    bool valid = false;
    EXPECT_DOUBLE_EQ(font->Advance(font->GlyphForCodePoint(U'I', &valid)), 200);
    EXPECT_TRUE(valid);
    EXPECT_EQ(font->GlyphForCodePoint(U'\U0001F601', &valid), 0u);
    EXPECT_FALSE(valid);
    EXPECT_DOUBLE_EQ(font->StringSize(U"AI").width, 500);
    EXPECT_EQ(font->DisplayName(), "Qor Test Quad Regular");
}

TEST(Font, OutlinesAndBoundsEqualTheFonttoolsRecord)
{
    for (const char* label : {"quad", "cubic"}) {
        auto font = TestFont(std::string(label) == "quad" ? Testing::kQuadFamily : Testing::kCubicFamily);
        ASSERT_TRUE(font) << label;
        for (const auto& [key, glyph] : TestFonts().glyphs) {
            if (key.first != label)
                continue;
            SCOPED_TRACE(std::string(label) + " " + std::to_string(key.second));
            const auto ours = AsRecorded(font->Outline(std::u32string(1, char32_t(key.second))));
            ASSERT_EQ(ours.size(), glyph.elements.size());
            for (size_t i = 0; i < ours.size(); ++i) {
                ASSERT_EQ(ours[i].op, glyph.elements[i].op) << i;
                ASSERT_EQ(ours[i].coords, glyph.elements[i].coords) << i;
            }
            const Rect box = font->BoundingBox(font->GlyphForCodePoint(char32_t(key.second), nullptr));
            EXPECT_NEAR(box.MinX(), glyph.xMin, 1e-9);
            EXPECT_NEAR(box.MinY(), glyph.yMin, 1e-9);
            EXPECT_NEAR(box.MaxX(), glyph.xMax, 1e-9);
            EXPECT_NEAR(box.MaxY(), glyph.yMax, 1e-9);
            EXPECT_DOUBLE_EQ(font->Advance(font->GlyphForCodePoint(char32_t(key.second), nullptr)), glyph.advance);
        }
    }
}

TEST(Font, StringOutlinesFollowTheAdvances)
{
    auto font = TestFont(Testing::kQuadFamily);
    ASSERT_TRUE(font);
    const auto elements = font->Outline(U"II");
    ASSERT_FALSE(elements.empty());
    double maxX = 0;
    for (const auto& e : elements)
        maxX = std::max(maxX, e.points[0].x);
    EXPECT_DOUBLE_EQ(maxX, 400 + 300); // the second bar starts one advance along
}

TEST(Font, RenderingCoversTheFilledShape)
{
    auto font = TestFont(Testing::kQuadFamily, 100);
    ASSERT_TRUE(font);
    // The bar spans x 10..30 and y 0..70 points; shifted left by 10 it fills 20 x 70 pixels.
    const CoverageImage image = font->Render(U"I", Point{-10, 0}, 40, 80);
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 80);
    int covered = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[size_t(y) * 40 + size_t(x)] > 0) {
                ++covered;
                EXPECT_LT(x, 20);
                EXPECT_GE(y, 10); // rows run from the top, the bar stops 10 points below it
            }
    EXPECT_EQ(covered, 20 * 70);
    EXPECT_TRUE(font->Render(U"I", Point{}, 0, 10).pixels.empty());
    EXPECT_TRUE(font->Render(U"I", Point{}, CFont::kMaxRenderSide + 1, 10).pixels.empty());
}

TEST(Font, GlyphsWithoutOutlineGiveNothing)
{
    auto font = TestFont(Testing::kCubicFamily);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->Outline(U" ").empty());
    EXPECT_EQ(font->BoundingBox(font->GlyphForCodePoint(U' ', nullptr)), Rect{});
    EXPECT_DOUBLE_EQ(font->Advance(font->GlyphForCodePoint(U' ', nullptr)), 250);
}

} // namespace
} // namespace QorPlatform::Fonts
