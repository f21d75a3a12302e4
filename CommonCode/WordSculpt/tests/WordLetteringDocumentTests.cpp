// The built-in word letterer over the small fonts of WordFonts.h.
#include "WordSculpt/WordLetteringDocument.h"

#include "Qh4/Emb/SubDesignQueries.h"
#include "WordSculpt/Shape.h"
#include "WordSculpt/WordSculpt.h"
#include "WordSculpt/WordSculptData.h"
#include "WordSculpt/tests/FakeLettering.h"
#include "WordSculpt/tests/WordFonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace QorSoftware;
using namespace QorSoftware::Lettering;

namespace {

using namespace WordSculptTest;

// Measures the stitches themselves, so the tests compare what would be sewn and not a nominal
// frame.
CommonTypes::RectI Bounds(const Qh4::IEmbSubDesign& d) { return Qh4::GetBounds(d, Qh4::EGetBounds::Stitches); }

// Gives each test its own font folders. Building WordFonts also removes any installed letterer, so
// GetWordLettering() hands out the built-in one here.
class BlockWordLettering : public ::testing::Test {
protected:
    std::shared_ptr<Qh4::IEmbSubDesign> Letter(const std::wstring& word, const std::wstring& font, int32_t size = 10)
    {
        // A word that cannot be lettered has no document and ends as a null design. The document
        // goes away on return, while the design is held by its shared pointer.
        auto document = GetWordLettering().setupDocument(word, font, size);
        return document ? document->ExtractDesign() : nullptr;
    }

    // Has to be declared before m_systemFile: members are initialised in declaration order, and
    // the path is read from this object.
    WordFonts m_fonts;
    const std::filesystem::path m_systemFile = m_fonts.systemFile;
};

TEST_F(BlockWordLettering, AWordIsLetteredInItsFontCentredOnTheOrigin)
{
    const auto abc = Letter(L"ABC", kSystemFont);
    ASSERT_TRUE(abc);
    const auto b = Bounds(*abc);
    // The sum of two opposite edges is twice the centre, so a limit of 1 lets the centre be off by
    // half a unit through rounding.
    EXPECT_LE(std::abs(b.left + b.right), 1);
    EXPECT_LE(std::abs(b.top + b.bottom), 1);
    // 10 mm letters: about 100 design units tall, the three letters side by side.
    EXPECT_NEAR(b.bottom - b.top, 100, 10);
    const auto a = Letter(L"A", kSystemFont);
    ASSERT_TRUE(a);
    // The glyph widths are 80 + 60 + 40 = 180 font units against 80 for A alone, a factor of 2.25,
    // so the word must be more than twice as wide.
    EXPECT_GT(b.right - b.left, 2 * (Bounds(*a).right - Bounds(*a).left));
    // The size scales the letters.
    const auto big = Letter(L"ABC", kSystemFont, 20);
    ASSERT_TRUE(big);
    EXPECT_NEAR(Bounds(*big).bottom - Bounds(*big).top, 2 * (b.bottom - b.top), 4);
    // The font's stitch properties give every letter the thread of its property glyph.
    ASSERT_EQ(abc->GetColourCount(), 1u);
    EXPECT_EQ(abc->GetColour(0).serialNumber, "A");
    // Without them each letter keeps its own thread, the colours sorted into one block
    // per thread.
    const auto plain = Letter(L"ABC", kPlainFont), aba = Letter(L"ABA", kPlainFont);
    ASSERT_TRUE(plain && aba);
    ASSERT_EQ(plain->GetColourCount(), 3u);
    // Three letters but two threads: the second A joins the block of the first, so the count is 2
    // and not 3.
    EXPECT_EQ(aba->GetColourCount(), 2u);
}

TEST_F(BlockWordLettering, WordsThatCannotBeLetteredGiveNoDocument)
{
    struct Case {
        const wchar_t* word;
        const std::wstring& font;
    };
    // The three rows fail for different reasons: no such font, no text, and text that is empty
    // once its blanks are trimmed.
    const Case cases[] = {{L"ABC", kMissingFont}, {L"", kSystemFont}, {L"  \t ", kSystemFont}};
    for (const Case& c : cases)
        EXPECT_FALSE(GetWordLettering().setupDocument(c.word, c.font, 10)) << c.word;
    // Blanks around a word are trimmed.
    const auto trimmed = Letter(L"  AB ", kSystemFont), plain = Letter(L"AB", kSystemFont);
    ASSERT_TRUE(trimmed && plain);
    // Equal bounds show that outer blanks neither add width nor push the word off its centre.
    EXPECT_EQ(Bounds(*trimmed), Bounds(*plain));
    // A user's font is found after the system's.
    EXPECT_TRUE(Letter(L"AB", kUserFont));
}

TEST_F(BlockWordLettering, PropertiesComeFromTheFontOfTheRightRoot)
{
    struct Case {
        const std::wstring& font;
        bool userFonts;
        bool found;
    };
    // The flag picks the root to search, and there is no falling back to the other one: the same
    // font is found with one value and missed with the other. The plain font does lie in the
    // system root, so its row fails because it has no property glyph and not because a file is
    // missing.
    const Case cases[] = {{kSystemFont, false, true}, {kSystemFont, true, false}, {kUserFont, true, true},
                          {kUserFont, false, false},  {kMissingFont, false, false}, {kPlainFont, false, false}};
    for (const Case& c : cases) {
        const auto list = GetPropertyShapelistFromFont(c.font, c.userFonts);
        EXPECT_EQ(bool(list), c.found) << Utf16ToUtf8(c.font) << " " << c.userFonts;
        if (list) {
            EXPECT_FALSE(list->empty());
        }
    }
    // A font without them is lettered with the default properties.
    EXPECT_TRUE(Letter(L"ABC", kPlainFont));
}

TEST_F(BlockWordLettering, TurnsMovesAndRecoloursTheWord)
{
    auto document = GetWordLettering().setupDocument(L"ABC", kPlainFont, 10);
    ASSERT_TRUE(document);
    // Taken before the turn, because the later designs are extracted from the same, changed
    // document.
    const auto upright = Bounds(*document->ExtractDesign());
    // The angle is in radians here, while a placement gives its angle in degrees. A quarter turn
    // swaps width and height, and the offset then takes the centre from the origin to (500, -300).
    document->SetRotateAngle(float(3.141592653589793 / 2));
    document->Offset(500, -300);
    const auto turned = Bounds(*document->ExtractDesign());
    EXPECT_NEAR(turned.right - turned.left, upright.bottom - upright.top, 3);
    EXPECT_NEAR(turned.bottom - turned.top, upright.right - upright.left, 3);
    EXPECT_NEAR((turned.left + turned.right) / 2, 500, 2);
    EXPECT_NEAR((turned.top + turned.bottom) / 2, -300, 2);
    // Turning again goes about the moved centre.
    document->SetRotateAngle(float(-3.141592653589793 / 2));
    // Angles add up: a quarter turn forward and one back leave the word upright with its first
    // width. If the second angle replaced the first, the width would be that of the upright
    // height. Turning about the origin would take the centre's x from 500 to 300 or -300.
    const auto back = Bounds(*document->ExtractDesign());
    EXPECT_NEAR((back.left + back.right) / 2, 500, 2);
    EXPECT_NEAR(back.right - back.left, upright.right - upright.left, 3);

    const auto red = Qh4::MakeEmbThread(255, 0, 0, 40, Qh4::MaterialType::Rayon, "Test", "R", "Red");
    document->SetColour(1, red);
    document->SetColour(7, red); // past the last block: nothing
    EXPECT_EQ(document->GetColour(1).serialNumber, "R");
    // The plain font gives three blocks, so index 1 is valid and 7 is not. Neither call may add a
    // block.
    EXPECT_EQ(document->GetColourCount(), 3u);
}

TEST_F(BlockWordLettering, MeasuredSizesFollowAReplacedFontFile)
{
    const auto before = rectMakerDefault(L"AAA", kSystemFont, 10);
    EXPECT_GT(before.width, 0);
    EXPECT_EQ(rectMakerDefault(L"AAA", kSystemFont, 10), before);
    // A wider A written over the file, with a later modification time.
    FontFixtures::WriteFile(m_systemFile, AbcFont(160));
    // Two writes in quick succession can carry the same time if the file system stores it
    // coarsely. Moving the time on by 5 seconds makes the replacement visible, without which the
    // remembered size could still be returned.
    std::filesystem::last_write_time(m_systemFile,
                                     std::filesystem::last_write_time(m_systemFile) + std::chrono::seconds(5));
    // A grows from 80 to 160 font units, so a strictly wider "AAA" proves that the file was read
    // again.
    EXPECT_GT(rectMakerDefault(L"AAA", kSystemFont, 10).width, before.width);
}

TEST_F(BlockWordLettering, PlacedWordsBecomeStitchesInsideTheShape)
{
    const RectI square{0, 0, 2000, 2000};
    CWordSculpt engine;
    engine.words = {L"ABC", L"CAB", L"BA", L"CC", L"A"};
    engine.fonts = {{kSystemFont, 10, 10, "Block Sans"}, {kUserFont, 10, 10, "My Hand"}};
    engine.shapes = {{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}};
    engine.settings.fontSize = 10;
    engine.settings.margin = 2;
    // Measures with the letterer that later makes the stitches, so the rectangles match the words
    // they are meant for.
    engine.CalculateWordSculptPlacement(42, rectMakerDefault);
    ASSERT_GE(engine.placements.size(), 5u);
    const auto designs = engine.CreateWordDesigns();
    // Words that cannot be lettered are left out of the result. Equal counts are therefore needed
    // before designs[i] may be compared with placements[i].
    ASSERT_EQ(designs.size(), engine.placements.size());
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const auto b = Bounds(*designs[i]);
        const auto& r = engine.placements[i].rect;
        EXPECT_GE(b.left, square.left) << i;
        EXPECT_GE(b.top, square.top) << i;
        EXPECT_LE(b.right, square.right) << i;
        EXPECT_LE(b.bottom, square.bottom) << i;
        // Only the centres are compared with the rectangle, with 3 units allowed for rounding; the
        // edges are held against the whole square.
        EXPECT_NEAR((b.left + b.right) / 2, (r.left + r.right) / 2, 3) << i;
        EXPECT_NEAR((b.top + b.bottom) / 2, (r.top + r.bottom) / 2, 3) << i;
    }
}

TEST_F(BlockWordLettering, TheWordsJobLettersWithTheBuiltInLetterer)
{
    WordSculpt::Data d;
    // The shape is looked up by name, so the test does not depend on the order of the catalogue.
    for (const auto& shape : WordSculpt::MakeShapes())
        if (shape.name == "Heart 1")
            d.shape = shape;
    d.fontsUsage = WordSculpt::EFontsUsage::OneFont;
    d.oneFontUUID = Utf16ToUtf8(kSystemFont);
    d.fontSize = 10;
    d.text = L"ABC, CAB, BA, AB, CC";
    d.colors = {0x0000FF, 0x00FF00};
    WordSculptTest::ScopedFakeThreadLookup lookup;
    const auto designs = WordSculpt::CreateWordsDesigns(d);
    // Without this the loop below would pass on an empty result.
    ASSERT_FALSE(designs.empty());
    for (const auto& design : designs) {
        EXPECT_GT(design->GetStitchCount(), 0u);
        // Recoloured from the theme through the lookup.
        EXPECT_EQ(design->GetColour(0).serialNumber, "x");
    }
}

TEST_F(BlockWordLettering, UnreadableFontFilesLetterNothing)
{
    // Made without the property glyph, which is why no row, not even the intact font, yields a
    // property list below.
    const std::vector<uint8_t> good = AbcFont(80, false);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool lettered;
    };
    // The rows overwrite the same file in turn. The intact font comes last to show that the failed
    // reads before it are not remembered, and the row short of one byte shows that a font is
    // refused even when only its end is cut off.
    const Case cases[] = {
        {"empty", {}, false},
        {"foreign", std::vector<uint8_t>(200, 0x5A), false},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 64), false},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)), false},
        {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1), false},
        {"whole again", good, true},
    };
    for (const Case& c : cases) {
        FontFixtures::WriteFile(m_systemFile, c.bytes);
        EXPECT_EQ(bool(GetWordLettering().setupDocument(L"ABC", kSystemFont, 10)), c.lettered) << c.name;
        EXPECT_EQ(bool(GetPropertyShapelistFromFont(kSystemFont, false)), false) << c.name;
    }
}

TEST_F(BlockWordLettering, SizesOutsideTheLetterRangeLetterNothing)
{
    struct Case {
        int32_t size;
        bool lettered;
    };
    // Tests both sides of each limit: 0 and 1, then the maximum and one above it. The extreme
    // values need refusing before any scaling, because multiplying INT32_MAX would overflow a
    // 32-bit integer.
    const Case cases[] = {{INT32_MIN, false}, {-5, false}, {0, false}, {1, true}, {kMaxWordLetterSize, true},
                          {kMaxWordLetterSize + 1, false}, {INT32_MAX, false}};
    for (const Case& c : cases)
        EXPECT_EQ(bool(Letter(L"ABC", kSystemFont, c.size)), c.lettered) << c.size;
}

} // namespace
