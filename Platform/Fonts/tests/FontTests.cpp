/*
 * Checks the font class against fonts that fonttools builds for this test process. TestFonts()
 * builds them and registers them with the look-up on its first call, so a test has to reach it,
 * directly or through TestFont, before it asks for a test family by name. Outlines pass through
 * AsRecorded and are compared with fonttools' own record, while metrics and rendering are compared
 * with numbers worked out from the glyph shapes. Later tests cover what happens around a font:
 * making it again from many threads, replacing its file, listing families, opening by path and
 * choosing by traits.
 */
#include "Platform/Fonts/Font.h"
#include "Platform/Fonts/tests/TestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

namespace QorPlatform::Fonts {
namespace {

using Testing::TestFonts;

// At size 1000 on a 1000-unit em, points equal font units.
constexpr double kUnitSize = 1000;

// Calling TestFonts() is what registers the families, so it comes before Make. A failed build
// gives null, and callers assert on the pointer before they use it.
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
    // Drops the line back to the contour's start when Close follows directly: M(0,0) L(9,0) L(9,9)
    // L(0,0) Z becomes M L L Z. The start is taken anew at each MoveTo, so a second contour is
    // compared with its own first point.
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
        // A close keeps its coords empty, as in the record; the points of other elements become x,
        // y pairs in order.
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
    // The size checks need a family that exists, otherwise null could come from the failed look-up
    // instead of the size.
    ASSERT_TRUE(TestFonts().ok);
    EXPECT_EQ(CFont::Make(Testing::kQuadFamily, 0), nullptr);
    EXPECT_EQ(CFont::Make(Testing::kQuadFamily, -3), nullptr);
    // The same name at a good size shows that the two nulls above are due to the size.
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
    // Size 500 halves font units: an ascender of 400 points is 800 units, and an advance of 200 is
    // 400 units.
    auto font = TestFont(Testing::kQuadFamily, 500);
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->Ascender(), 400);
    EXPECT_DOUBLE_EQ(font->Descender(), -100);
    EXPECT_DOUBLE_EQ(font->FontBoxHeight(), 350); // the ink of every glyph spans 0..700 units
    bool valid = false;
    EXPECT_DOUBLE_EQ(font->Advance(font->GlyphForCodePoint(U'I', &valid)), 200);
    EXPECT_TRUE(valid);
    // The font has no such character, so the answer is glyph 0. valid is still true from the check
    // above, so this also proves that the call clears it.
    EXPECT_EQ(font->GlyphForCodePoint(U'\U0001F601', &valid), 0u);
    EXPECT_FALSE(valid);
    EXPECT_DOUBLE_EQ(font->StringSize(U"AI").width, 500);
    EXPECT_EQ(font->DisplayName(), "Qor Test Quad Regular");
}

TEST(Font, OutlinesAndBoundsEqualTheFonttoolsRecord)
{
    for (const char* label : {"quad", "cubic"}) {
        // The label is made a std::string because == on two const char* compares addresses. The
        // default size kUnitSize lets the record be compared without scaling.
        auto font = TestFont(std::string(label) == "quad" ? Testing::kQuadFamily : Testing::kCubicFamily);
        ASSERT_TRUE(font) << label;
        // The map holds the glyphs of both fonts, so those of the other label are passed over.
        for (const auto& [key, glyph] : TestFonts().glyphs) {
            if (key.first != label)
                continue;
            SCOPED_TRACE(std::string(label) + " " + std::to_string(key.second));
            const auto ours = AsRecorded(font->Outline(std::u32string(1, char32_t(key.second))));
            // Has to stop the test on a mismatch, since the loop below indexes both lists with one
            // counter.
            ASSERT_EQ(ours.size(), glyph.elements.size());
            for (size_t i = 0; i < ours.size(); ++i) {
                ASSERT_EQ(ours[i].op, glyph.elements[i].op) << i;
                // Outline coordinates must match exactly; only the boxes below are allowed a
                // rounding difference of 1e-9.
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
    // Asserted rather than expected because the pixel index below takes 40 as the row length.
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
    // The bounds above leave columns 0 to 19 and rows 10 to 79, exactly 1400 pixels. The count
    // therefore shows that the bar has no holes, and that edges on whole pixels do not spill into
    // their neighbours.
    EXPECT_EQ(covered, 20 * 70);
    // A side of zero and a side one above the limit both give an image without pixels.
    EXPECT_TRUE(font->Render(U"I", Point{}, 0, 10).pixels.empty());
    EXPECT_TRUE(font->Render(U"I", Point{}, CFont::kMaxRenderSide + 1, 10).pixels.empty());
}

TEST(Font, GlyphsWithoutOutlineGiveNothing)
{
    auto font = TestFont(Testing::kCubicFamily);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->Outline(U" ").empty());
    EXPECT_EQ(font->BoundingBox(font->GlyphForCodePoint(U' ', nullptr)), Rect{});
    // A space draws nothing but still moves the pen, so its advance must not be lost with its
    // outline.
    EXPECT_DOUBLE_EQ(font->Advance(font->GlyphForCodePoint(U' ', nullptr)), 250);
}

// Passing both ends to std::equal makes outlines of different lengths unequal. Every slot of
// points is compared, including those the element's kind does not use.
bool SameOutline(const std::vector<OutlineElement>& a, const std::vector<OutlineElement>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const OutlineElement& x, const OutlineElement& y) {
        return x.kind == y.kind && std::equal(std::begin(x.points), std::end(x.points), std::begin(y.points));
    });
}

// False for an empty outline, so a check that one kind is absent proves something only beside a
// check that another is present.
bool HasKind(const std::vector<OutlineElement>& elements, OutlineElementKind kind)
{
    return std::any_of(elements.begin(), elements.end(), [kind](const OutlineElement& e) { return e.kind == kind; });
}

// Faces of released fonts are reused: a font made again, in turn or from many threads
// at once, answers as the first one did.
TEST(Font, FontsMadeAgainAnswerAsTheFirst)
{
    ASSERT_TRUE(TestFonts().ok);
    std::vector<OutlineElement> first;
    Rect box;
    {
        // The block releases this font before the threads start, so that its face can be reused by
        // them.
        auto font = CFont::Make(Testing::kQuadFamily, kUnitSize);
        ASSERT_TRUE(font);
        first = font->Outline(U"OIX");
        box = font->BoundingBox(font->GlyphForCodePoint(U'W', nullptr));
    }
    // An empty reference would let threads that also get empty outlines pass.
    ASSERT_FALSE(first.empty());
    constexpr int kThreads = 8;
    constexpr int kRounds = 25;
    // Threads only count differences here; the expectation is made once, after the joins.
    std::atomic<int> differing{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                // Two at once as well, as callers hold a probe and a working font.
                auto font = CFont::Make(Testing::kQuadFamily, kUnitSize);
                // Odd sums of round and thread take a second font at half size, so neighbouring
                // threads differ in each round. Of the 8 x 25 = 200 rounds, 100 hold two fonts.
                // The advance of I, 400 units, must then be 200 points, which fails if one size
                // leaks into the other.
                auto other = (r + t) % 2 ? CFont::Make(Testing::kQuadFamily, kUnitSize / 2) : nullptr;
                // A null font counts as a difference, and the order of the tests keeps it from
                // being dereferenced.
                if (!font || !SameOutline(font->Outline(U"OIX"), first) ||
                    font->BoundingBox(font->GlyphForCodePoint(U'W', nullptr)) != box ||
                    (other && other->Advance(other->GlyphForCodePoint(U'I', nullptr)) != 200))
                    ++differing;
            }
        });
    // The threads use first, box and differing by reference, so they must end before these are
    // read for the result or destroyed.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(differing.load(), 0);
}

// A font file replaced after its face was released gives the new file's outlines.
TEST(Font, AReplacedFontFileIsReadAgain)
{
    ASSERT_TRUE(TestFonts().ok);
    const QorTest::TempFolder folder("qor-font-swap");
    const std::string file = folder.file("Swap.ttf").string();
    const std::string next = folder.file("Swap.next").string();
    // Builds two fonts with one family name: the one made with False has quadratic curves, the one
    // with True cubic curves. The kind of curve in the letter O thus tells which file was read.
    const std::string script = "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import make_test_fonts as m\n"
                               "m.build(sys.argv[2], 'Qor Test Swap', False)\n"
                               "m.build(sys.argv[3], 'Qor Test Swap', True)\n";
    const std::string scripts = std::filesystem::path(QOR_TEST_FONT_SCRIPT).parent_path().string();
    ASSERT_TRUE(QorTest::Python::RunText(script, "'" + scripts + "' '" + file + "' '" + next + "'").ok());
    // Only this path is made known to the look-up; the second font reaches it by taking over the
    // path.
    ASSERT_TRUE(CFont::AddFontFile(file));
    {
        // This font has to be read and then released before the file changes, which leaves a face
        // that could wrongly be reused.
        auto font = CFont::Make("Qor Test Swap", kUnitSize);
        ASSERT_TRUE(font);
        EXPECT_TRUE(HasKind(font->Outline(U"O"), OutlineElementKind::ConicTo));
    }
    // Puts the new contents under the registered path in one step, so name and path stay the same
    // and only the file differs.
    std::filesystem::rename(next, file);
    auto font = CFont::Make("Qor Test Swap", kUnitSize);
    ASSERT_TRUE(font);
    const auto outline = font->Outline(U"O");
    // An outdated face would still answer with quadratic curves, so both the new kind and the
    // absence of the old are checked.
    EXPECT_TRUE(HasKind(outline, OutlineElementKind::CubicTo));
    EXPECT_FALSE(HasKind(outline, OutlineElementKind::ConicTo));
}

} // namespace
} // namespace QorPlatform::Fonts

namespace QorPlatform::Fonts {
namespace {

TEST(FontFamilies, TheTestFamiliesAreListedOnceWithTheirMembers)
{
    if (!Testing::TestFonts().ok)
        GTEST_SKIP() << "the test fonts could not be built";
    const auto families = AvailableFontFamilies();
    // A count of one catches a missing family as well as one listed twice.
    for (const char* family : {Testing::kQuadFamily, Testing::kCubicFamily})
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
    const auto members = AvailableMembersOfFontFamily(Testing::kQuadFamily);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(members.empty());
    for (const FontFamilyMember& m : members) {
        EXPECT_FALSE(m.styleName.empty());
        // A member's PostScript name must work as a name for Make and lead back to the family it
        // was listed under.
        auto font = CFont::Make(m.postScriptName, 14);
        ASSERT_TRUE(font) << m.postScriptName;
        EXPECT_EQ(font->FamilyName(), Testing::kQuadFamily);
    }
    // The family's name in another case finds the same members; unknown ones none.
    std::string lower = Testing::kQuadFamily;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_EQ(AvailableMembersOfFontFamily(lower).size(), members.size());
    EXPECT_TRUE(AvailableMembersOfFontFamily("No Such Family Here").empty());
    EXPECT_TRUE(AvailableMembersOfFontFamily("").empty());
}

TEST(Font, AFileThatIsNotInstalledGivesItsFaceAndOnlyAFontFileDoes)
{
    ASSERT_TRUE(TestFonts().ok);
    // The same file that TestFonts registered, so opening it by path and by name must give
    // matching faces.
    const std::string file = TestFonts().folder + "/QorTestQuad.ttf";
    const auto byFile = CFont::MakeFromFile(file, kUnitSize);
    const auto byName = TestFont(Testing::kQuadFamily);
    ASSERT_TRUE(byFile && byName);
    EXPECT_EQ(byFile->FamilyName(), Testing::kQuadFamily);
    bool valid = false;
    const uint32_t glyph = byFile->GlyphForCodePoint(U'A', &valid);
    EXPECT_TRUE(valid);
    // The glyph index comes from byFile and is used in byName too, which works only if both number
    // their glyphs alike.
    EXPECT_EQ(byFile->Advance(glyph), byName->Advance(glyph));
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test. Its
    // .ttf ending shows that the name alone does not make a font file.
    const std::string fifo = TestFonts().folder + "/pipe.ttf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {TestFonts().folder, TestFonts().folder + "/reference.txt", fifo,
                                   TestFonts().folder + "/missing.ttf", std::string()})
        EXPECT_EQ(CFont::MakeFromFile(bad, 12), nullptr) << bad;
    // The file is good here, so null is due to the size alone.
    EXPECT_EQ(CFont::MakeFromFile(file, 0), nullptr);
    // The folder lasts as long as the process; if the pipe stayed, a repeated run of this test
    // would fail in mkfifo because the name exists.
    std::filesystem::remove(fifo);
}

TEST(Font, TraitsGiveAnotherFaceOfTheFamilyOrNone)
{
    ASSERT_TRUE(TestFonts().ok);
    const auto quad = TestFont(Testing::kQuadFamily, 12);
    ASSERT_TRUE(quad);
    // A family of one regular face: no bold, and the regular face is this very one.
    EXPECT_EQ(quad->WithTraits(true, false), nullptr);
    // Asking for the traits the font already has gives null, not a second copy of it.
    EXPECT_EQ(quad->WithTraits(false, false), nullptr);
    const auto sans = CFont::Make("DejaVu Sans", 12);
    if (!sans)
        GTEST_SKIP() << "no DejaVu Sans here";
    const auto bold = sans->WithTraits(true, false);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->FamilyName(), sans->FamilyName());
    // The bold face has a file of its own, while family and point size carry over from the font it
    // was asked of.
    EXPECT_NE(bold->FilePath(), sans->FilePath());
    EXPECT_EQ(bold->PointSize(), 12);
}

} // namespace
} // namespace QorPlatform::Fonts
