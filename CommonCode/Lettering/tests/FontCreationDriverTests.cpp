/*
 * Runs font creation from character list to finished files and reads the results back through the
 * font database, the JSON parser and a Zk3 parser. A successful embroidery run leaves three files
 * that belong together, the font, a PNG picture and a description, and the helpers below gather,
 * load and compare them as one suite. Most tests build a CTTEParams, pass it with a code list and
 * a reference character to the creation call, and check the numeric result before they open
 * anything. A failing run has to leave the folder as it found it, whether that was empty or held
 * an earlier suite. The machine font and preview tests follow the same pattern with their own
 * calls and their own result codes.
 */
#include "Lettering/GlyphonCreation/FontCreation.h"

#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/TextConversions.h"
#include "Lettering/GXCharsets/GXCharsets.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchFormats/tests/Zk3FontParse.h"

#include "CreationFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::Lettering {
namespace {

using GlyphonCreation::Details::CreationOrder;
using ShapeListObjects::CShapeList;

// Binary mode keeps each byte as stored, so two results can be compared for equality. A file that
// cannot be opened gives an empty string and not an error, which is why callers check for content
// before they rely on a comparison.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The size range 10 to 30 comes back in the description's minimumSize and maximumSize, and
// ExpectPictureAndDescription has those numbers written in, so change both together. Callers keep
// the result in a variable because a run writes fields such as m_Size back into it.
CTTEParams Params(int stitchType, const wchar_t* font = CreationFonts::kLatin)
{
    CTTEParams params;
    params.m_FontName = font;
    params.m_StitchType = stitchType;
    params.m_SizeRangeMin = 10;
    params.m_SizeRangeMax = 30;
    return params;
}

const Qh4::Drawing::CutOutFill kFill(0x0000FF00, 0);

// Only the font path is handed to the creation call. The picture and description names repeat the
// rule by which the run names them after the font's stem: "Made.efnt" gives "Made_200x45.png" and
// "Made.qorres".
struct Suite {
    std::filesystem::path font, picture, description;
    explicit Suite(const QorTest::TempFolder& folder)
        : font(folder.file("Made.efnt")), picture(folder.file("Made_200x45.png")),
          description(folder.file("Made.qorres"))
    {
    }
    std::wstring FontPath() const { return font.wstring(); }
    // The order is font, picture, description, so element 0 is the font. A missing file shows up
    // as an empty string in its place.
    std::vector<std::string> Bytes() const { return {ReadAll(font), ReadAll(picture), ReadAll(description)}; }
};

// Asks twice: with a null buffer the database returns the number of codes, which sizes the vector,
// and the second call fills it. The second count trims the vector to what was really written. With
// no codes the second call is skipped, as there is no buffer to offer.
std::vector<uint32_t> Codes(CFontDatabase& database, bool includePrivate)
{
    std::vector<uint32_t> codes(database.GetAvailableChars(includePrivate, nullptr));
    if (!codes.empty())
        codes.resize(database.GetAvailableChars(includePrivate, codes.data()));
    return codes;
}

// The description keeps its entries under one top-level "qorres" key. Text that lacks it ends in
// an empty node, which callers test before they look up anything below.
Json::CShNode Descriptor(const std::filesystem::path& path)
{
    return Json::ParseFromFile(path.string()).TryGetNodeForKey("qorres");
}

// A 200 x 45 PNG beside the font and a description with the font's files and the
// size range of Params.
void ExpectPictureAndDescription(const Suite& suite)
{
    const std::string png = ReadAll(suite.picture);
    // The header bytes up to index 23 are read through iterators further down, so a shorter file
    // has to stop here. An ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_GT(png.size(), 24u);
    // A PNG starts with the byte 0x89, so its letters begin at index 1. The signature takes 8
    // bytes, and the length and type of the header chunk take 4 each, which puts the width at 16
    // and the height at 20.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height of the header chunk, big-endian.
    EXPECT_EQ(std::vector<unsigned char>(png.begin() + 16, png.begin() + 24),
              (std::vector<unsigned char>{0, 0, 0, 200, 0, 0, 0, 45}));

    const Json::CShNode descriptor = Descriptor(suite.description);
    ASSERT_FALSE(descriptor.empty());
    EXPECT_EQ(descriptor.TryGetNodeForKey("displayName").TryGetNodeForKey("en").asString(), "Made");
    EXPECT_EQ(descriptor.TryGetNodeForKey("type").asString(), "font");
    EXPECT_EQ(descriptor.TryGetNodeForKey("associatedFiles").TryGetNodeForKey("font").asString(), "Made.efnt");
    EXPECT_EQ(descriptor.TryGetNodeForKey("associatedFiles").TryGetNodeForKey("preview").asString(),
              "Made_200x45.png");
    EXPECT_EQ(descriptor.TryGetNodeForKey("minimumSize").asString(), "10");
    EXPECT_EQ(descriptor.TryGetNodeForKey("maximumSize").asString(), "30");
    // The value differs from font to font, so only its length is checked: 32 characters is a UUID
    // written without dashes.
    EXPECT_EQ(descriptor.TryGetNodeForKey("UUID").asString().size(), 32u);
}

// Tests that make glyphs need the creation fonts installed. A fatal failure in SetUp keeps the
// test body from running, so a missing font is reported once here and not as a series of odd glyph
// mismatches. The order and fallback name tests use plain TEST, as they make no glyphs.
class FontCreationDriverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreationFonts::Installed()); }
};

// The special characters are added first and the reference is moved to the front afterwards, which
// the last case shows: {'a'} becomes {'a', 32, 8}, and reference 8 then gives {8, 'a', 32}. Every
// occurrence of the reference moves, so duplicates survive, and the others keep their order. A
// reference that is not in the list is not added: an empty list with reference 65 gives just {32,
// 8}.
TEST(FontCreationOrder, PutsTheReferenceFirstAndAddsTheSpecialCharacters)
{
    struct Case {
        const char* name;
        std::vector<unsigned> codes;
        unsigned ref;
        std::vector<unsigned> order;
    };
    const Case cases[] = {
        {"reference twice, space present", {'x', 'y', 'a', 32, 'b', 'a'}, 'a', {'a', 'a', 'x', 'y', 32, 'b', 8}},
        {"without the special characters", {'b', 'c'}, 'c', {'c', 'b', 32, 8}},
        {"both present keep their place", {8, 'q', 32}, 'q', {'q', 8, 32}},
        {"empty", {}, 65, {32, 8}},
        // Whole code points: U+F600 is not U+1F600.
        {"beyond 16 bits", {0xF600, 'A', 0x1F600}, 0x1F600, {0x1F600, 0xF600, 'A', 32, 8}},
        {"reference 8 moves the added 8", {'a'}, 8, {8, 'a', 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreationOrder(c.codes, c.ref), c.order) << c.name;
}

TEST(FontCreationFallback, FontIsAUserDefaultWithDejaVuSansByDefault)
{
    // Set up before the first lookup so that both the default and the stored value are read within
    // this scope.
    QorTest::ScopedConfigFolder config;
    EXPECT_EQ(GlyphonCreation::Details::FallbackGlyphFont(), L"DejaVu Sans");
    QorPlatform::Foundation::UserDefaults defaults(GlyphonCreation::kFallbackFontDomain);
    defaults.SetValue(GlyphonCreation::kFallbackFontKey, std::string("Qor Creation Latin"));
    // The setting has to be written out before the name is asked for again. The second lookup must
    // give the new name, so the result of the first one may not be kept.
    ASSERT_TRUE(defaults.Synchronize());
    EXPECT_EQ(GlyphonCreation::Details::FallbackGlyphFont(), L"Qor Creation Latin");
}

TEST_F(FontCreationDriverTest, FillFontReadsBackWithItsPictureAndDescription)
{
    QorTest::TempFolder folder;
    const Suite suite(folder);
    CTTEParams params = Params(CTTEParams::StitchTypeFillSatinBorder);
    params.m_JoinType = CTTEParams::JoinContinuous;
    // The first character made is not "A": it is stored under 65 too.
    ASSERT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'b', 'a', 'x', '8', 0x4E00}, 'a', params, {}, kFill, nullptr),
              0);
    // The run fills in these two fields itself. The size becomes 20, midway between 10 and 30.
    EXPECT_EQ(params.m_Size, 20);
    EXPECT_TRUE(params.m_ForFontDatabase);

    CFontDatabase database;
    database.OpenFontDatabase(suite.FontPath(), true);
    ASSERT_TRUE(database.IsOpen());
    // A fill font stores one shape list for a glyph and not four variants, so the header flag is 0
    // and only lists[0] receives objects below. The satin font in the next test has the flag set
    // to 1.
    EXPECT_EQ(database.header.quadLists, 0);
    EXPECT_EQ(database.header.letterMode, 2);
    EXPECT_EQ(database.header.minLetterSize, 10);
    EXPECT_EQ(database.header.maxLetterSize, 30);
    EXPECT_EQ(database.header.engineFlag, 1);
    EXPECT_EQ(database.header.baselineOffset % 20, 0);
    const std::vector<uint32_t> codes = Codes(database, true);
    for (uint32_t code : {uint32_t('a'), uint32_t('b'), uint32_t('x'), uint32_t('8'), 65u, GlyphonCreation::kPropertiesGlyphCode})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    // A character the font cannot make is left out.
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 0x4E00u), codes.end());

    CShapeList lists[4];
    // The quad only points to the four lists, so they have to live as long as it is used.
    CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
    ASSERT_TRUE(database.LoadGlyph(quad, 'a'));
    EXPECT_GT(lists[0].size(), 3u);
    EXPECT_TRUE(lists[1].empty());
    CShapeList again[4];
    CShapeListQuad sameQuad{{&again[0], &again[1], &again[2], &again[3]}};
    ASSERT_TRUE(database.LoadGlyph(sameQuad, 65));
    EXPECT_EQ(again[0].size(), lists[0].size());
    ASSERT_TRUE(database.LoadGlyph(sameQuad, GlyphonCreation::kPropertiesGlyphCode));
    EXPECT_FALSE(again[0].empty());

    ExpectPictureAndDescription(suite);
}

TEST_F(FontCreationDriverTest, SatinWesternFontHoldsEveryGlyphInFourVariantsAndLetters)
{
    QorTest::TempFolder folder;
    const Suite suite(folder);
    const GXCharset set = GetGXCharset_Western1();
    const std::wstring characters = ExpandUtf8(set.characters);
    // Takes one code from each wchar_t. That is right as long as no character of the set needs two
    // units on the platform.
    const std::vector<unsigned> codes(characters.begin(), characters.end());
    CTTEParams params = Params(CTTEParams::StitchTypeSatin);
    params.m_JoinType = CTTEParams::JoinNearestPoint;
    ASSERT_EQ(CreateEmbroideryFonts(suite.FontPath(), codes, set.refChar, params, {}, kFill, nullptr), 0);

    auto database = std::make_shared<CFontDatabase>();
    database->OpenFontDatabase(suite.FontPath(), true);
    ASSERT_TRUE(database->IsOpen());
    EXPECT_EQ(database->header.quadLists, 1);
    // The space and "A" are not added here although every font stores them, so the character set
    // itself has to supply both for the two sets to match.
    std::set<uint32_t> expected(codes.begin(), codes.end());
    expected.insert({GlyphonCreation::kAntiSpaceCode, GlyphonCreation::kPropertiesGlyphCode});
    const std::vector<uint32_t> stored = Codes(*database, true);
    EXPECT_EQ(std::set<uint32_t>(stored.begin(), stored.end()), expected);
    for (uint32_t code : stored) {
        CShapeList lists[4];
        CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        ASSERT_TRUE(database->LoadGlyph(quad, code)) << code;
        // The properties glyph is the exception among the stored codes: it is only required to
        // have its first list filled, so the checks on the four variants are skipped for it.
        if (code == GlyphonCreation::kPropertiesGlyphCode) {
            EXPECT_FALSE(lists[0].empty());
            continue;
        }
        // One analysis converted four times: every variant leaves at the glyph's advance.
        for (int k = 0; k < 4; ++k) {
            EXPECT_FALSE(lists[k].empty()) << code << " variant " << k;
            EXPECT_EQ(LetterLib::LastPointOf(lists[k]), LetterLib::LastPointOf(lists[0])) << code << " variant " << k;
        }
    }
    ExpectPictureAndDescription(suite);

    LetterLib::LetterParameters letters;
    letters.font = database;
    // Four characters counting the space, which LetterCount below includes. The "ö" lies outside
    // ASCII and so shows that accented letters of the set can be used as well.
    letters.letters = L"K\u00F6 A";
    letters.shapeKind = LetterLib::kShapeStraightLine;
    letters.letterSize = 20;
    LetterLib::CLetterLib lib;
    Qh4::CEmbSubDesign design;
    CShapeList none;
    ASSERT_TRUE(lib.CreateLetters(&letters, PointI{0, 0}, design, none));
    EXPECT_EQ(lib.LetterCount(), 4);
    // Satin columns are stitched: most stitches cross a column about 4 mm wide.
    size_t stitches = 0, across = 0;
    // Updated for every stitch, also for those that are not counted, so that the distance is
    // measured from where the needle really was. If jumps were left out, the first stitch after
    // one would look like a long crossing.
    PointI previous{0, 0};
    Qh4::StitchAlgorithms::VisitAllStitches(design, [&](const Qh4::CEmbStitch& stitch, unsigned, unsigned) {
        if (stitch.stitchType == Qh4::EmbStitchType::Stitch) {
            ++stitches;
            // Ten units make a millimetre, so 30 is 3 mm: a little below the column width of about
            // 4 mm, and well above short stitches that run along a column.
            if (std::hypot(double(stitch.pt.x) - previous.x, double(stitch.pt.y) - previous.y) >= 30)
                ++across;
        }
        previous = stitch.pt;
    });
    EXPECT_GT(stitches, 300u);
    EXPECT_GT(across, stitches / 2);
    // The letters stand as high as the 20 mm "A", widened by the pull compensation.
    const CommonTypes::RectI box = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    // At ten units to the millimetre 20 mm is 200, and the tolerance accepts 188 to 212. The
    // bottom is the larger value because y grows downwards.
    EXPECT_NEAR(box.bottom - box.top, 200, 12);
    EXPECT_GT(box.right - box.left, 3 * 120);
    EXPECT_LT(box.right - box.left, 800);
}

// The second run finds the description of the first and has to take its UUID over, while sizes and
// glyphs are replaced. Looking for 'b', which only the second list holds, proves that the font was
// written again and not merely its description.
TEST_F(FontCreationDriverTest, SecondRunKeepsTheUuidAndChangesTheSizes)
{
    QorTest::TempFolder folder;
    const Suite suite(folder);
    CTTEParams params = Params(CTTEParams::StitchTypeOutline);
    ASSERT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'a'}, 'a', params, {}, kFill, nullptr), 0);
    const std::string uuid = Descriptor(suite.description).TryGetNodeForKey("UUID").asString();
    params.m_SizeRangeMin = 40;
    params.m_SizeRangeMax = 60;
    ASSERT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'a', 'b'}, 'a', params, {}, kFill, nullptr), 0);
    const Json::CShNode descriptor = Descriptor(suite.description);
    EXPECT_EQ(descriptor.TryGetNodeForKey("UUID").asString(), uuid);
    EXPECT_EQ(descriptor.TryGetNodeForKey("minimumSize").asString(), "40");
    EXPECT_EQ(descriptor.TryGetNodeForKey("maximumSize").asString(), "60");
    CFontDatabase database;
    database.OpenFontDatabase(suite.FontPath(), true);
    EXPECT_TRUE(database.IsLetterAvailable('b'));
}

// Fails the rename of the file whose name holds the text.
class FailingRename : public QorPlatform::Foundation::SaveFileCalls {
public:
    explicit FailingRename(std::string part) : m_part(std::move(part)) {}
    // Compares against the whole target path, so a matching folder name would fail the call too.
    // On a match nothing is touched on disk; other renames go through, including those that put
    // earlier files back.
    int Rename(const char* from, const char* to) override
    {
        if (std::string(to).find(m_part) != std::string::npos)
            return -1;
        return SaveFileCalls::Rename(from, to);
    }

private:
    std::string m_part;
};

TEST_F(FontCreationDriverTest, FailingRunsLeaveThePreviousSuiteByteForByte)
{
    QorTest::TempFolder folder;
    const Suite suite(folder);
    CTTEParams params = Params(CTTEParams::StitchTypeFill);
    ASSERT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'a'}, 'a', params, {}, kFill, nullptr), 0);
    // The later runs ask for 'b' as well, so one that wrongly went through would change the font's
    // bytes and be noticed.
    const std::vector<std::string> before = suite.Bytes();
    ASSERT_FALSE(before[0].empty());

    // The reference character (and with it the fallback glyph) cannot be made.
    CTTEParams six = Params(6);
    EXPECT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'a', 'b'}, 'a', six, {}, kFill, nullptr), 2);
    EXPECT_EQ(suite.Bytes(), before);
    // The last file cannot be put in place: the ones before it are put back.
    FailingRename failing(".qorres");
    // The description is the last of the three to be moved into place. When its rename fails, the
    // new font and picture are already there and have to be undone.
    EXPECT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'a', 'b'}, 'a', params, {}, kFill, nullptr, &failing), 4);
    EXPECT_EQ(suite.Bytes(), before);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);

    // A description that cannot be rewritten ends the run with 7, as a missing picture would.
    {
        // The inner block closes the stream, so the text is on disk before it is read back and
        // before the next run starts.
        std::ofstream out(suite.description, std::ios::binary | std::ios::trunc);
        out << "not a description";
    }
    const std::vector<std::string> broken = suite.Bytes();
    EXPECT_EQ(CreateEmbroideryFonts(suite.FontPath(), {'a', 'b'}, 'a', params, {}, kFill, nullptr), 7);
    EXPECT_EQ(suite.Bytes(), broken);
}

// The run does not create a missing parent folder, and an empty path is treated the same way. The
// test folder has to stay empty, so no picture or description may appear without its font.
TEST_F(FontCreationDriverTest, DatabaseThatCannotBeCreatedEndsWithFour)
{
    QorTest::TempFolder folder;
    CTTEParams params = Params(CTTEParams::StitchTypeFill);
    EXPECT_EQ(CreateEmbroideryFonts((folder.path() / "missing" / "F.efnt").wstring(), {'a'}, 'a', params, {}, kFill,
                                    nullptr),
              4);
    EXPECT_EQ(CreateEmbroideryFonts(L"", {'a'}, 'a', params, {}, kFill, nullptr), 4);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(FontCreationDriverTest, BadCharacterListsGiveResultCodesAndWholeFonts)
{
    struct Case {
        const char* name;
        std::vector<unsigned> codes;
        // Does not have to be in codes, and is not added if it is absent: with 'a' as reference
        // and only 0x4E00 in the list, the font holds no 'a'.
        unsigned ref;
        const wchar_t* font;
        int expected;
        // Stored beside the space, the anti-space, "A" and the properties glyph.
        std::vector<uint32_t> holds;
    };
    // The codes run from 0x10000 to 0x1270F, all beyond 16 bits. Cut to 16 bits, 0x10061 would
    // turn into 'a' and be stored as a letter, which the expected set would reveal.
    std::vector<unsigned> many;
    for (unsigned c = 0x10000; c < 0x10000 + 10000; ++c)
        many.push_back(c);
    const Case cases[] = {
        // The space and anti-space join every list and make a font of their own, the
        // first glyph stored standing for "A"; codes the font cannot make are left out.
        {"empty", {}, 'a', CreationFonts::kLatin, 0, {}},
        {"only the special characters", {32, 8}, 'a', CreationFonts::kLatin, 0, {}},
        {"codes without glyphs", {0x4E00, 0x4E01}, 'a', CreationFonts::kLatin, 0, {}},
        {"private codes", {0xE000, 0xF123}, 'a', CreationFonts::kLatin, 0, {}},
        {"10,000 codes", many, 'a', CreationFonts::kLatin, 0, {}},
        {"first code without a glyph", {0x4E00, 'b'}, 'a', CreationFonts::kLatin, 0, {'b'}},
        // The reference the font cannot make is stored as the fallback glyph.
        {"reference without a glyph", {0x4E00, 'b'}, 0x4E00, CreationFonts::kLatin, 0, {0x4E00, 'b'}},
        // A font that cannot be measured gives no size to make even the fallback glyph at.
        {"empty font name", {'a'}, 'a', L"", 4, {}},
        {"with letters", {'a', 0x4E00, 0xE000, 'b'}, 'a', CreationFonts::kLatin, 0, {'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the check for an empty folder is not disturbed by
        // the files of an earlier case.
        QorTest::TempFolder folder;
        const Suite suite(folder);
        CTTEParams params = Params(CTTEParams::StitchTypeOutline, c.font);
        EXPECT_EQ(CreateEmbroideryFonts(suite.FontPath(), c.codes, c.ref, params, {}, kFill, nullptr), c.expected);
        if (c.expected != 0) {
            // Nothing half made is left behind.
            EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
            continue;
        }
        CFontDatabase database;
        database.OpenFontDatabase(suite.FontPath(), true);
        ASSERT_TRUE(database.IsOpen());
        std::set<uint32_t> expected(c.holds.begin(), c.holds.end());
        // With an empty list the order is {32, 8}: the space is stored first and therefore under
        // 65 too, then the anti-space, and finally the properties glyph. These four codes are thus
        // in every font that succeeds.
        expected.insert({32u, 8u, 65u, GlyphonCreation::kPropertiesGlyphCode});
        const std::vector<uint32_t> stored = Codes(database, true);
        EXPECT_EQ(std::set<uint32_t>(stored.begin(), stored.end()), expected);
        // Every stored glyph loads whole.
        for (uint32_t code : stored) {
            CShapeList lists[4];
            CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
            EXPECT_TRUE(database.LoadGlyph(quad, code)) << code;
        }
    }
}

// Unlike an embroidery font, which leaves out a character it cannot make unless that is the
// reference, a machine font keeps an entry for it. That is why 0x4E00 is expected in the table.
TEST_F(FontCreationDriverTest, MachineFontHoldsEveryCharacter)
{
    QorTest::TempFolder folder;
    const auto path = folder.file("Made.zk3");
    std::vector<unsigned> codes{'a', 'b', 'x', 0x4E00};
    CTTEParams params = Params(CTTEParams::StitchTypeFill);
    params.m_ForFontDatabase = false;
    ASSERT_EQ(CreateMachineFonts(path.wstring(), codes, L"Made", 20, Zk3Lib::Zk3FontStyle::Regular,
                                 Zk3Lib::Zk3CharSet::Western1, params, nullptr),
              0);
    // The caller's list gains the special characters.
    EXPECT_EQ(codes, (std::vector<unsigned>{'a', 'b', 'x', 0x4E00, 32, 8}));
    const std::string text = ReadAll(path);
    const Zk3Lib::Testing::Parsed parsed = Zk3Lib::Testing::Parse(Zk3Lib::Testing::Bytes(text.begin(), text.end()));
    EXPECT_EQ(parsed.name, L"Made");
    EXPECT_EQ(parsed.charSet, "Western1");
    // The file lists its codes in ascending order, not in the order of the caller's list, where 32
    // and 8 stand last.
    std::vector<unsigned> table;
    for (const auto& [code, offset] : parsed.table)
        table.push_back(code);
    // Characters that cannot be made show the fallback glyph.
    EXPECT_EQ(table, (std::vector<unsigned>{8, 32, 'a', 'b', 'x', 0x4E00}));
    EXPECT_GT(parsed.maxHeight, 0);

    EXPECT_EQ(CreateMachineFonts((folder.path() / "missing" / "F.zk3").wstring(), codes, L"Made", 20,
                                 Zk3Lib::Zk3FontStyle::Regular, Zk3Lib::Zk3CharSet::Western1, params, nullptr),
              1);
}

// Gives one design for each code at the same index and adds no special characters. A failed
// character takes the fallback and leaves the error at 0; if the reference itself fails, the error
// is 4, but the designs are still filled.
TEST_F(FontCreationDriverTest, PreviewDesignsShowTheFallbackForFailedCharacters)
{
    CTTEParams params = Params(CTTEParams::StitchTypeOutline);
    // Starts at a value that is not expected, so the check for 0 shows that the call really wrote
    // it.
    int error = -1;
    std::vector<Qh4::CEmbSubDesign> designs = CreatePreviewDesigns({'a', 0x4E00, 'b'}, 'a', params, error, nullptr);
    ASSERT_EQ(designs.size(), 3u);
    EXPECT_EQ(error, 0);
    for (const auto& design : designs)
        EXPECT_GT(design.GetStitchCount(), 0u);
    // Different counts show that 0x4E00 got a shape of its own and not a copy of the reference
    // 'a'.
    EXPECT_NE(designs[0].GetStitchCount(), designs[1].GetStitchCount());

    designs = CreatePreviewDesigns({0x4E00, 'b'}, 0x4E00, params, error, nullptr);
    EXPECT_EQ(error, 4);
    EXPECT_GT(designs[0].GetStitchCount(), 0u);
}

} // namespace
} // namespace QorSoftware::Lettering
