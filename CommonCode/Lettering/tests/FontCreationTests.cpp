/*
 * Tests the building blocks of font creation one at a time, without making glyphs from an
 * installed font. Small glyphs are assembled by hand from shape objects, passed to the step under
 * test and compared by object kind or read back from a database. The steps build on each other:
 * samples are gathered from glyphs, turned into a properties list and stored in the font as its
 * properties glyph. Picture tests work in folders of their own below the system's temporary folder
 * and remove them at the end.
 */
#include "Lettering/GlyphonCreation/FontCreation.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontFileImpl.h"
#include "LetterFonts.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace QorSoftware::Lettering::GlyphonCreation {
namespace {

using namespace ShapeListObjects;

// The list is changed in place and only what is missing is appended, first 32 and then 8.
// Characters that are already there keep their position: {32, 65} gains just the 8, and {8, 65,
// 32} stays as it is.
TEST(FontCreation, SpecialCharactersAreAddedAtTheEnd)
{
    const struct {
        std::vector<unsigned> in, out;
    } cases[] = {
        {{65, 66}, {65, 66, 32, 8}},
        {{8, 65, 32}, {8, 65, 32}},
        {{32, 65}, {32, 65, 8}},
        {{}, {32, 8}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned> codes = c.in;
        VerifyAndAddSpecialCharacters(codes);
        EXPECT_EQ(codes, c.out);
    }
}

// The path is split at its last separator of either kind, and the folder part then ends in "/"
// even if a backslash stood there. Only the last extension is dropped, so "My.Font.efnt" keeps
// "My.Font", and a name without an extension is used whole. A bare file name gives an empty
// folder, so the picture name is relative as well.
TEST(FontCreation, PreviewPictureLiesBesideTheFont)
{
    const struct {
        const wchar_t* font;
        const wchar_t* folder;
        const wchar_t* picture;
    } cases[] = {
        {L"/fonts/My.Font.efnt", L"/fonts/", L"/fonts/My.Font_200x45.png"},
        {L"C:\\fonts\\Script.efnt", L"C:\\fonts/", L"C:\\fonts/Script_200x45.png"},
        {L"a/b\\Plain", L"a/b/", L"a/b/Plain_200x45.png"},
        {L"Bare.efnt", L"", L"Bare_200x45.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Details::GetPath(c.font), c.folder);
        EXPECT_EQ(Details::PreviewPicturePath(c.font), c.picture);
    }
}

// One object that carries several kinds of properties: a fill, a satin border and applique
// settings. The margin of 17 is looked for again in the SAppliqueDrawing sample, which shows that
// the sample takes its settings from the area.
std::unique_ptr<SArea> AppliqueArea()
{
    const PointI square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const int32_t types[] = {1, 1, 1, 1};
    auto fill = std::make_unique<SFillStitch>(square, PointTypeView(types), 4);
    auto line = std::make_unique<SSatinLine>();
    auto area = std::make_unique<SArea>(std::move(fill), true, std::move(line), true);
    area->appliqueMethod = SArea::PlaceCutAfter;
    area->appliquePieceMargin = 17;
    return area;
}

TEST(FontCreation, PropertySamplesKeepOneObjectPerKind)
{
    CShapeList glyph;
    glyph.push_back(std::shared_ptr<MyObject>(std::make_unique<SColourStitch>(PointI{0, 0})));
    glyph.push_back(std::shared_ptr<MyObject>(std::make_unique<SJumpStitch>(PointI{0, 0}, PointI{5, 5})));
    auto first = std::make_unique<SRunningStitch>();
    // The two running stitches differ only in this value, 31 against 99, so the sample tells which
    // of them was kept.
    first->stitchLength = 31;
    glyph.push_back(std::shared_ptr<MyObject>(std::move(first)));
    auto second = std::make_unique<SRunningStitch>();
    second->stitchLength = 99;
    glyph.push_back(std::shared_ptr<MyObject>(std::move(second)));
    glyph.push_back(std::shared_ptr<MyObject>(AppliqueArea()));
    // A wrapper around a satin line. It adds no kind of its own to the expected set below, and
    // neither does the area.
    glyph.push_back(std::shared_ptr<MyObject>(std::make_unique<SContinuousSatinLike>(std::make_unique<SSatinLine>())));
    glyph.push_back(std::shared_ptr<MyObject>(std::make_unique<SNormalStitch>(PointI{0, 0}, PointI{1, 1}, 20)));

    Details::PropertySamples samples;
    Details::AddPropertySamples(glyph, samples);
    std::set<int> kinds;
    for (const auto& [type, object] : samples)
        kinds.insert(type);
    // Seven kinds come out of seven objects, but not one for one: the area alone accounts for the
    // fill and the applique drawing, while the second running stitch adds nothing.
    EXPECT_EQ(kinds, (std::set<int>{int(ObjectTypes::ColourStitch), int(ObjectTypes::JumpStitch),
                                    int(ObjectTypes::RunningStitch), int(ObjectTypes::FillStitch),
                                    int(ObjectTypes::SatinLine), int(ObjectTypes::AppliqueDrawing),
                                    int(ObjectTypes::NormalStitch)}));
    // The first object of a kind wins.
    EXPECT_EQ(static_cast<const SRunningStitch&>(*samples[int(ObjectTypes::RunningStitch)]).stitchLength, 31u);
    // The cast relies on the map's rule that the key is the kind of the stored object.
    const auto& drawing = static_cast<const SAppliqueDrawing&>(*samples[int(ObjectTypes::AppliqueDrawing)]);
    ASSERT_TRUE(drawing.pieceMargin.has_value());
    EXPECT_EQ(drawing.pieceMargin.value(), 17);

    CShapeList properties;
    // Colour changes, jumps and single stitches are gathered as samples but left out of the list,
    // so four of the seven kinds remain.
    Details::MakePropertiesList(samples, properties);
    // A multiset, so that a kind listed twice would fail the comparison; a set would hide it.
    std::multiset<int> listed;
    for (const auto& entry : properties.entries())
        listed.insert(int(entry->object->ObjectName()));
    EXPECT_EQ(listed, (std::multiset<int>{int(ObjectTypes::RunningStitch), int(ObjectTypes::FillStitch),
                                          int(ObjectTypes::SatinLine), int(ObjectTypes::AppliqueDrawing)}));
    // Clones: the list does not share the samples' objects.
    for (const auto& entry : properties.entries())
        EXPECT_NE(entry->object.get(), samples[int(entry->object->ObjectName())].get());
}

TEST(FontCreation, PreviewPictureIsAPngThatPngcheckAccepts)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qor_font_preview_test";
    std::filesystem::create_directories(folder);
    const std::wstring picture = Details::PreviewPicturePath((folder / "Sample.efnt").wstring());
    // One value for each pixel, row by row: 200 x 45 makes 9000. Row 22 is the middle one of rows
    // 0 to 44, so its pixels start at 22 x 200 = 4400.
    std::vector<unsigned> pixels(kPreviewWidth * kPreviewHeight, 0xFFFFFFFFu);
    for (uint32_t x = 20; x < 180; ++x)
        pixels[22 * kPreviewWidth + x] = 0xFF000000u; // a black rule across the middle
    ASSERT_TRUE(Details::WritePreviewPicture(pixels, picture));
    const std::filesystem::path written = folder / "Sample_200x45.png";
    ASSERT_TRUE(std::filesystem::exists(written));
    std::ifstream in(written, std::ios::binary);
    // Zeroed first, so a file that is too short fails the comparisons instead of leaving undefined
    // bytes to be read.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 200); // IHDR width
    EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 45);  // IHDR height
    // The outside check runs only where the tool is installed. The size checks above do not depend
    // on it.
    if (QorTest::HaveTool("pngcheck")) {
        EXPECT_EQ(std::system(("pngcheck -q '" + written.string() + "' >/dev/null").c_str()), 0);
    }
    // Too few pixels or an unwritable place: false, nothing left behind.
    EXPECT_FALSE(Details::WritePreviewPicture(std::vector<unsigned>(10), picture));
    EXPECT_FALSE(Details::WritePreviewPicture(pixels, (folder / "missing" / "x.png").wstring()));
    std::filesystem::remove_all(folder);
}

// Two letters with the same kinds have to give one object for each kind. The properties glyph is
// worked out from the letters alone, so one stored earlier is replaced and its contents do not
// count.
TEST(FontCreation, PropertiesGlyphHoldsOneObjectPerKindAndReadsBack)
{
    CFontDatabase db;
    ASSERT_TRUE(db.CreateFontDatabaseInMemory());
    const ECurvePointType types[2] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    const PointI points[2] = {{0, 0}, {0, 200}};
    for (uint32_t code : {65u, 66u}) {
        CShapeList lists[4];
        CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        LetterFonts::FillGlyph(lists[0], {{{0, 0}, {40, 200}}, {{40, 200}, {80, 0}}});
        lists[0].push_back(std::unique_ptr<MyObject>(new SSatinLine(points, PointTypeView(types), 2, 30, 5)));
        ASSERT_TRUE(db.SaveGlyph(quad, code));
    }
    // A stale properties glyph with a third kind is not read.
    {
        CShapeList lists[4];
        CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        // A kind that neither letter uses. If the old properties glyph were read as a source, it
        // would turn up in the result.
        lists[0].push_back(std::unique_ptr<MyObject>(new SDoubleStitchZZR(points, PointTypeView(types), 2)));
        ASSERT_TRUE(db.SaveGlyph(quad, kPropertiesGlyphCode));
    }
    SetupNewFontProperties(db, CTTEParams{});
    // The database gives up its storage here, and the bytes are copied out of it. The cast to a
    // reference throws if the storage is not the in-memory kind, so a wrong type cannot go
    // unnoticed.
    auto storage = db.Detach();
    const std::vector<uint8_t> bytes = dynamic_cast<FontFileImpl_Mem&>(*storage).GetBuffer();

    CFontDatabase reread;
    // Opened on a raw pointer into bytes, which is declared earlier and therefore outlives the
    // database.
    reread.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    CShapeList lists[4];
    CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
    ASSERT_TRUE(reread.LoadGlyph(quad, kPropertiesGlyphCode));
    std::multiset<int> kinds;
    for (const auto& entry : lists[0].entries())
        kinds.insert(int(entry->object->ObjectName()));
    EXPECT_EQ(kinds, (std::multiset<int>{int(ObjectTypes::RunningStitch), int(ObjectTypes::SatinLine)}));
    // The letters stay as they were.
    ASSERT_TRUE(reread.LoadGlyph(quad, 65));
    // Two strokes and one satin line. The lists still held the two property objects from the load
    // before, so 3 and not 5 also shows that loading replaces the contents.
    EXPECT_EQ(lists[0].size(), 3u);
}

TEST(FontCreation, FontPreviewIsWrittenBesideTheFontOrWhereAsked)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qor_font_preview_of_font";
    // Files left by a run that was broken off would let the checks for existing pictures pass
    // wrongly, so the folder is emptied first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::map<uint32_t, LetterFonts::Glyph> glyphs;
    // All six letters share one open stroke along three sides of a rectangle, as the test looks at
    // the picture's size and place and not at the shapes.
    for (wchar_t c : std::wstring(L"ABCabc"))
        glyphs[uint32_t(c)] = {{{0, 0}, {0, 200}, {60, 200}, {60, 0}}};
    LetterFonts::FontOptions options;
    options.colourChange = true;
    const std::wstring font = (folder / "Small.efnt").wstring();
    ASSERT_TRUE(LetterFonts::WriteFontFile(font, glyphs, options));

    // With the optional arguments left empty, the call picks the text itself and puts the picture
    // beside the font under the name that PreviewPicturePath gives. The later call passes both a
    // text and a target.
    ASSERT_TRUE(CreateEmbroideryFontsPreview(font, {}, {}, {}));
    const std::filesystem::path beside = folder / "Small_200x45.png";
    ASSERT_TRUE(std::filesystem::exists(beside));
    std::ifstream in(beside, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 200); // IHDR width
    EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 45);  // IHDR height
    if (QorTest::HaveTool("pngcheck")) {
        EXPECT_EQ(std::system(("pngcheck -q '" + beside.string() + "' >/dev/null").c_str()), 0);
    }
    const std::wstring elsewhere = (folder / "other.png").wstring();
    EXPECT_TRUE(CreateEmbroideryFontsPreview(font, std::wstring(L"Ab"), {}, elsewhere));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.png"));
    // No font: nothing is written.
    EXPECT_FALSE(CreateEmbroideryFontsPreview((folder / "none.efnt").wstring(), {}, {}, {}));
    EXPECT_FALSE(std::filesystem::exists(folder / "none_200x45.png"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace QorSoftware::Lettering::GlyphonCreation
