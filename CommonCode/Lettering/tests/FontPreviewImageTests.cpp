/*
 * Checks the preview picture of a font: which sample letters follow from the smallest letter size,
 * that a written font yields visible pixels, and that a failure leaves the caller's pixels alone.
 * The drawing tests write their fonts into a temporary folder and pass the paths to
 * MakeFontPreviewImage.
 */
#include "Lettering/LetterLib/FontPreviewImage.h"

#include "LetterFonts.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace LetterLib {
namespace {

using namespace LetterFonts;

struct Folder : QorTest::TempFolder {
    Folder() : QorTest::TempFolder("qor-preview") {}
    std::wstring File(const char* name) const { return file(name).wstring(); }
};

std::map<uint32_t, Glyph> SampleGlyphs()
{
    std::map<uint32_t, Glyph> glyphs;
    for (wchar_t c : std::wstring(L"ABCabc"))
        glyphs[uint32_t(c)] = {{{0, 0}, {0, 200}, {60, 200}, {60, 0}}};
    return glyphs;
}

TEST(FontPreviewImage, SampleTextFollowsTheSmallestLetterSize)
{
    // The cases sit on both sides of each step: 0 and 10 are raised to 12, 19 still gives six
    // letters, and 20, 30 and 50 each drop one or more from the end.
    const struct {
        int32_t minLetterSize;
        int32_t size;
        std::wstring text;
    } cases[] = {
        {0, 12, L"ABCabc"}, {10, 12, L"ABCabc"}, {19, 19, L"ABCabc"}, {20, 20, L"ABCab"},
        {29, 29, L"ABCab"}, {30, 30, L"ABCa"},   {49, 49, L"ABCa"},   {50, 50, L"ABC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewLetterSize(c.minLetterSize), c.size);
        EXPECT_EQ(PreviewSampleText(PreviewLetterSize(c.minLetterSize)), c.text);
    }
}

TEST(FontPreviewImage, SmallFontGivesAPictureWithThread)
{
    Folder folder;
    FontOptions options;
    options.colourChange = true;
    ASSERT_TRUE(WriteFontFile(folder.File("f.efnt"), SampleGlyphs(), options));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(MakeFontPreviewImage(folder.File("f.efnt"), 200, 45, pixels, {}));
    ASSERT_EQ(pixels.size(), 200u * 45u);
    // A pixel counts as drawn when its top 8 bits are not zero.
    std::size_t drawn = 0;
    for (uint32_t p : pixels)
        drawn += (p >> 24) != 0;
    EXPECT_GT(drawn, 50u);
    // A given text replaces the sample: one letter covers less.
    std::vector<uint32_t> one;
    ASSERT_TRUE(MakeFontPreviewImage(folder.File("f.efnt"), 200, 45, one, {}, std::wstring(L"A")));
    EXPECT_NE(one, pixels);
}

TEST(FontPreviewImage, NoFontOrNoLettersLeavesThePixels)
{
    Folder folder;
    ASSERT_TRUE(WriteFontFile(folder.File("b.efnt"), {{uint32_t('B'), Stroke()}}));
    std::filesystem::path notFont = folder.file("n.efnt");
    FILE* f = fopen(notFont.c_str(), "wb");
    fputs("not a font", f);
    fclose(f);
    // Three marker values show that a failed call neither clears nor resizes the vector. The last
    // path is a valid font that holds just 'B'.
    std::vector<uint32_t> pixels{1, 2, 3};
    for (const std::wstring& path : {folder.File("missing.efnt"), notFont.wstring(), folder.File("b.efnt")}) {
        EXPECT_FALSE(MakeFontPreviewImage(path, 200, 45, pixels, {}));
        EXPECT_EQ(pixels, (std::vector<uint32_t>{1, 2, 3}));
    }
}

} // namespace
} // namespace LetterLib
