/*
 * Checks the export settings through their public functions, using fixed inputs and exact expected
 * values. The format tests walk the whole code range and compare each ending and name with the
 * stitch format table. The settings tests cover which hoops suit which format, how a document's
 * background is taken over, and what text a dump produces. Dumps are parsed back into a property
 * tree, so the checks look at keys and values and not at layout.
 */
#include "StitchFormatsExport/ExportSettings.h"
#include "StitchFormats/FormatTable.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <sstream>

using namespace QorSoftware;
using namespace QorSoftware::Export;

namespace {
// Malformed JSON makes read_json throw, so a broken dump fails the calling test at this point.
boost::property_tree::ptree Parse(const std::string& json)
{
    std::istringstream in(json);
    boost::property_tree::ptree t;
    boost::property_tree::read_json(in, t);
    return t;
}
} // namespace

TEST(ExportFormats, ExtensionsAndNames)
{
    EXPECT_EQ(GetFormatExt(Format10o), L"10o");
    EXPECT_EQ(GetFormatExt(FormatID(14)), L"");
    EXPECT_EQ(GetFormatName(FormatID(-1)), L"");
    EXPECT_EQ(GetFormatName(FormatPes), L"Brother / Baby Lock / Bernina");
    EXPECT_EQ(GetFormatNameByExt(L"shv"), L"Brennmark Corvel Atelier I");
    // The lookup is case-sensitive: "vp3" is a known ending, "VP3" gives an empty name.
    EXPECT_EQ(GetFormatNameByExt(L"VP3"), L"");
    // The endings in FormatID order, each the usual ending of the stitch format written.
    const wchar_t* const endings[] = {L"qh4", L"vp3", L"pes", L"pec", L"xxx", L"shv", L"vip",
                                      L"hus", L"jef", L"sew", L"exp", L"pcs", L"dst", L"10o"};
    // A new format needs its ending at the matching position above, because the loop indexes
    // endings by format number.
    for (int f = 0; f < kExportFormatCount; ++f) {
        EXPECT_EQ(GetFormatExt(FormatID(f)), endings[f]) << f;
        EXPECT_EQ(GetFormatNameByExt(GetFormatExt(FormatID(f))), GetFormatName(FormatID(f))) << f;
        // ASSERT stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(StitchFormatOf(FormatID(f))) << f;
        EXPECT_EQ(QorSoftware::StitchFormats::FormatEndingOf(*StitchFormatOf(FormatID(f))), endings[f]) << f;
    }
    EXPECT_EQ(StitchFormatOf(FormatDst), QorSoftware::StitchFormats::Tajima);
    // The count itself is the first code past the last format, so it must map to nothing.
    EXPECT_EQ(StitchFormatOf(FormatID(kExportFormatCount)), std::nullopt);
}

TEST(ExportSettings, HoopTests)
{
    struct Case {
        const char* id;
        std::optional<FormatID> format;
        bool multipart;
    };
    // The answer depends on both hoop and format: the first hoop passes for PES and for no format,
    // but not for VP3. The lower-case id at the end shows that ids are compared case-sensitively.
    const Case cases[] = {
        {"BrotherPR1000_350", FormatPes, true},   {"BrotherPR1000_350", FormatVp3, false},
        {"BrotherPR1000_350", std::nullopt, true}, {"Janome_Giga_Hoop_220", FormatDst, false},
        {"Janome_Giga_Hoop_220", FormatJef, true}, {"brotherpr1000_350", FormatPes, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings::IsAcceptableMultipartHoop(c.id, c.format), c.multipart) << c.id;
    const char* flippable = "BCMolne_240x150_Special_Techniques_Hoop";
    EXPECT_TRUE(Settings::IsAcceptableFlippableHoop(flippable, std::nullopt));
    EXPECT_TRUE(Settings::IsAcceptableFlippableHoop(flippable, FormatVp3));
    EXPECT_FALSE(Settings::IsAcceptableFlippableHoop(flippable, FormatPes));

    Settings s;
    s.hoop.qh4ID = "H";
    s.hoop.hoopIsRotated = true;
    s.hoop.width = 2000;
    const libQh4::Hoop h = s.hoop.AsQh4Hoop();
    EXPECT_EQ(h.ID, "H");
    EXPECT_EQ(h.Orientation, 1);
    EXPECT_EQ(h.Width, 2000);
}

TEST(ExportSettings, BackgroundIsTurnedOnACopyAndNeverWhenFlipped)
{
    auto document = std::make_shared<libQh4::Background>();
    // The quarter turn adds 900 and wraps at 3600: 3000 + 900 - 3600 = 300. The offset turns
    // along, (x, y) becoming (-y, x), so (10, -4) ends as (4, 10).
    document->Rotation = 3000;
    document->ImageOffset = {10, -4};
    Settings s;
    s.hoop.rotateDesign90 = true;
    s.AssignQh4Background(document);
    ASSERT_TRUE(s.qh4Background);
    EXPECT_EQ(s.qh4Background->Rotation, 300);
    EXPECT_EQ(s.qh4Background->ImageOffset.x, 4);
    EXPECT_EQ(s.qh4Background->ImageOffset.y, 10);
    // A second export from the same document turns it from where it was.
    Settings again;
    again.hoop.rotateDesign90 = true;
    again.AssignQh4Background(document);
    EXPECT_EQ(document->Rotation, 3000);
    EXPECT_EQ(again.qh4Background->Rotation, 300);

    Settings flipped;
    flipped.processing.flipDesign = true;
    flipped.AssignQh4Background(*document);
    // Flipping leaves the settings without a background, even though one was passed in.
    EXPECT_FALSE(flipped.qh4Background);
}

TEST(ExportSettings, DumpWritesEveryKeyAsAString)
{
    Settings s;
    boost::property_tree::ptree t = Parse(Dump(s));
    EXPECT_EQ(t.get<std::string>("hoop.pesVersion"), "10");
    EXPECT_EQ(t.get<std::string>("processing.optimizerOptions.minLength"), "8");
    EXPECT_EQ(t.get<std::string>("processing.splitOptions.intelligentTolerance"), "10");
    EXPECT_EQ(t.get<std::string>("qh4Background._using_"), "false");
    // With no background set, the "_using_" flag is the only key in its group.
    EXPECT_EQ(t.get_child("qh4Background").size(), 1u);
    EXPECT_FALSE(t.get_child_optional("hoop.hoopAreas"));

    s.filePath = L"/d/Ros\u00e9.pes";
    s.hoop.hoopAreas = {RectI{0, 0, 100, 200}, RectI{-5, 10, 50, 60}};
    libQh4::Background b;
    b.ImageID = "abcd";
    b.RenderingSize = {1.5f, 0.1f};
    s.AssignQh4Background(b);
    t = Parse(Dump(s));
    // The wide é comes out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(t.get<std::string>("filePath"), "/d/Ros\xc3\xa9.pes");
    EXPECT_EQ(t.get_child("hoop.hoopAreas").size(), 2u);
    EXPECT_EQ(t.get<std::string>("hoop.hoopAreas.1.L"), "-5");
    EXPECT_EQ(t.get<std::string>("hoop.hoopAreas.0.B"), "200");
    // The expected 4 is the length of "abcd", not its text.
    EXPECT_EQ(t.get<std::string>("qh4Background.imageID"), "4");
    // Nine significant digits are enough to restore a float exactly, which is why 0.1f shows its
    // rounding error.
    EXPECT_EQ(t.get<std::string>("qh4Background.renderingSize.cy"), "0.100000001");
    EXPECT_FALSE(t.get_child_optional("hoop.flippable"));
}
