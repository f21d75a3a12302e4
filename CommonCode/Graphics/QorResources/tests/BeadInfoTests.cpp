/*
 * Writes bead descriptors to a scratch folder, loads them as resource items and checks what
 * ExtractBeadInfo makes of them. The tests start from one shared body of members and change small
 * pieces of its text to get a missing value, a bad size or another tint setting. Text members and
 * sizes are checked first, then the exceptions for missing or unreadable values, and last the
 * decoded, tinted pictures, which need real PNG files next to the descriptor.
 */
#include "Graphics/QorResources/BeadInfo.h"
#include "Graphics/OSX/ImageIO.h"

#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

using namespace QorSoftware::QorResources;
using Strings = std::vector<std::string>;

namespace {

// Starts with a comma because it is appended to the members QorTest::Descriptor writes first. The
// sizes are deliberately unequal: 30 has a complete picture entry but a geometry path that climbs
// out of the folder, 20 has no imgCentreY, and 40 has an absolute picture path. Tests find and
// replace exact pieces of this text, so a change of spelling or spacing here must be repeated
// there.
const char* const kBody = ",\"tooltip\":{\"en\":\"Shiny\",\"de\":\"Glanz\"}\n"
                          ",\"beadType\":\"stone\"\n"
                          ",\"tags\":{\"en\":\"round;hot-fix;;crystal\",\"de\":\"rund\"}\n"
                          ",\"defaultRGB\":\"FF8000\"\n"
                          ",\"defaultSize\":\"30\"\n"
                          ",\"displayOrder\":\"4\"\n"
                          ",\"availableBeadGeometries\":{\n\"40\":\"b40.obj\"\n,\"20\":\"b20.obj\"\n,\"30\":\"../b30.obj\"\n}\n"
                          ",\"availableBeads2d\":{\n"
                          "\"30\":{\"topdownImage\":\"img\\\\top30.png\",\"perspectiveImage\":\"p30.png\","
                          "\"renderingSizeX\":\"3.5\",\"renderingSizeY\":\"3\",\"imgCentreX\":\"8\",\"imgCentreY\":\"9\"}\n"
                          ",\"20\":{\"topdownImage\":\"t20.png\",\"perspectiveImage\":\"p20.png\","
                          "\"renderingSizeX\":\"2\",\"renderingSizeY\":\"2\",\"imgCentreX\":\"1\"}\n"
                          ",\"40\":{\"topdownImage\":\"/etc/t40.png\",\"perspectiveImage\":\"p40.png\","
                          "\"renderingSizeX\":\"2\",\"renderingSizeY\":\"2\",\"imgCentreX\":\"1\",\"imgCentreY\":\"1\"}\n"
                          "}\n"
                          ",\"materialParameters\":{\"surfaceImage\":\"surface.png\",\"blendMultiplyOverlay\":\"0.25\","
                          "\"blendSolid\":\"0\"}\n";

class BeadInfo : public ::testing::Test {
protected:
    // Every call writes the same path, so a test has one descriptor on disk at a time. Relative
    // picture and geometry names in the body are meant relative to the beads folder.
    std::unique_ptr<IItem> Item(const std::string& body)
    {
        m_dir.write("beads/b.qorres", QorTest::Descriptor("bead", "bead-1", "Crystal", {}, body));
        return MakeItemFromPath(m_dir.wpath("beads/b.qorres"));
    }
    QorTest::ScratchFolder m_dir;
};

} // namespace

TEST_F(BeadInfo, ReadsTheDescription)
{
    // The item is a temporary that dies at the end of this statement, so the checks below also
    // show that the description works after its item is gone.
    const auto bead = ExtractBeadInfo(*Item(kBody), "de");
    EXPECT_EQ(bead->GetDisplayName(), "Crystal");
    EXPECT_EQ(bead->GetTooltip(), "Glanz");
    EXPECT_EQ(bead->GetBeadType(), "stone");
    // The flag picks between the English tags and those of the requested language. The empty entry
    // between the two semicolons of "hot-fix;;crystal" is dropped.
    EXPECT_EQ(bead->GetTags(false), (Strings{"round", "hot-fix", "crystal"}));
    EXPECT_EQ(bead->GetTags(true), Strings{"rund"});
    EXPECT_EQ(bead->GetUUID(), "bead-1");
    // The text is RRGGBB and the result 0x00BBGGRR: FF8000 has red FF, green 80 and blue 00, which
    // gives 0x000080FF.
    EXPECT_EQ(bead->GetDefaultRGB(), 0x000080FFu);
    EXPECT_EQ(bead->GetDefaultSize(), 30);
    EXPECT_EQ(bead->GetDisplayOrder(), 4);
    // The sizes keep the order in which the descriptor lists its geometries, not numeric order.
    // Size 30 is included although its geometry path is refused below.
    EXPECT_EQ(bead->GetSortedAvailableSizes(), (std::vector<uint32_t>{40, 20, 30}));
    EXPECT_EQ(*bead->GetPathOfGeomFileForSize(20), "b20.obj");
    EXPECT_FALSE(bead->GetPathOfGeomFileForSize(30).has_value()); // leaves the folder
    EXPECT_FALSE(bead->GetPathOfGeomFileForSize(25).has_value());
    EXPECT_EQ(bead->GetSurfaceImage(), "surface.png");
    EXPECT_EQ(bead->GetBlendMultiplyOverlay(), 0.25f);
    EXPECT_EQ(bead->GetBlendSolid(), 0.0f);
    // The labels appear although the language is "de", whose only tag is "rund", so they cannot
    // depend on the tags of the requested language. Size 45 has no label and gives an empty
    // string.
    EXPECT_EQ(bead->GetSizeExtString(30), "SS 10-12, PP 21-24");
    EXPECT_EQ(bead->GetSizeExtString(120), "SS 46-50");
    EXPECT_EQ(bead->GetSizeExtString(45), "");
    // Written as try and catch because the exception's code is checked too. FAIL() leaves the test
    // at once if nothing is thrown.
    try {
        bead->GetLanguageCode();
        FAIL();
    } catch (const IBeadInfo::NotSupported& e) {
        EXPECT_EQ(e.code(), 0);
    }
    // Entries without pictures: 20 lacks imgCentreY, 40 names a file outside the folder.
    EXPECT_EQ(bead->GetColorizedBead2dImage_ABGR(20, 0), nullptr);
    EXPECT_EQ(bead->GetColorizedBead2dImage_ABGR(40, 0), nullptr);
    // Size 25 has no picture entry at all, which gives null just as an unusable entry does.
    EXPECT_EQ(bead->GetColorizedThumbnail_ABGR(25, 0, true), nullptr);
    // Size 30 has an entry but its picture file does not exist.
    EXPECT_EQ(bead->GetColorizedBead2dImage(30, 0), nullptr);
}

TEST_F(BeadInfo, LabelsOnlyForRoundHotFix)
{
    // The English tag list is the first place where "round;" occurs, so only that tag changes and
    // hot-fix stays. One of the two tags is not enough for a label.
    std::string body = kBody;
    body.replace(body.find("round;"), 6, "oval;");
    EXPECT_EQ(ExtractBeadInfo(*Item(body), "en")->GetSizeExtString(30), "");
}

TEST_F(BeadInfo, MissingRequiredValuesRaise)
{
    struct Case {
        const char* remove;
        // Tells the two kinds of failure apart: a missing defaultRGB raises std::out_of_range, the
        // other members NotFoundException.
        bool notFound;
    } cases[] = {{"\"beadType\"", true},          {"\"defaultSize\"", true},         {"\"displayOrder\"", true},
                 {"\"surfaceImage\"", true},      {"\"blendSolid\"", true},           {"\"blendMultiplyOverlay\"", true},
                 {"\"defaultRGB\"", false}};
    for (const auto& c : cases) {
        std::string body = kBody;
        // Renaming the key instead of cutting the member out keeps the JSON well formed, so the
        // exception comes from the absent name and not from the parser.
        const size_t at = body.find(c.remove);
        body.replace(at, std::string(c.remove).size(), "\"renamed\"");
        if (c.notFound)
            EXPECT_THROW(ExtractBeadInfo(*Item(body), "en"), IItem::NotFoundException) << c.remove;
        else
            EXPECT_THROW(ExtractBeadInfo(*Item(body), "en"), std::out_of_range) << c.remove;
    }
    std::string badSize = kBody;
    // The search text includes the start of the value to hit the geometry entry, since the
    // pictures have a "40" key as well. Only the four characters of the key are replaced.
    badSize.replace(badSize.find("\"40\":\"b40"), 4, "\"xx\"");
    EXPECT_THROW(ExtractBeadInfo(*Item(badSize), "en"), std::invalid_argument);
    // Without optional members the description has no sizes, pictures, names or tags.
    const auto minimal = ExtractBeadInfo(
        *Item(",\"beadType\":\"p\",\"defaultRGB\":\"1\",\"defaultSize\":\"1\",\"displayOrder\":\"1\","
              "\"materialParameters\":{\"surfaceImage\":\"s\",\"blendMultiplyOverlay\":\"1\",\"blendSolid\":\"1\"}\n"),
        "en");
    EXPECT_TRUE(minimal->GetSortedAvailableSizes().empty());
    EXPECT_TRUE(minimal->GetTags(false).empty());
    EXPECT_EQ(minimal->GetTooltip(), "");
    // A short colour is read as a number, so "1" means 000001, blue 1, and blue sits in bits 16 to
    // 23.
    EXPECT_EQ(minimal->GetDefaultRGB(), 0x00010000u);
}

TEST_F(BeadInfo, PicturesAreDecodedAndTinted)
{
    // White and black opaque pixels, written as the bead's top-down picture.
    QorSoftware::Graphics::CColourMap32bit grey(2, 1);
    grey.ResizeAndFill(2, 0xFFFFFFFFu);
    grey.GetData()[1] = 0xFF000000u;
    m_dir.mkdir("beads/img");
    // The descriptor names this file as img\top30.png, with a backslash, so the tint below also
    // needs the backslash to be taken as a folder separator.
    ASSERT_TRUE(QorSoftware::Graphics::SaveAsPng(grey, m_dir.path("beads/img/top30.png"), {}));
    ASSERT_TRUE(QorSoftware::Graphics::SaveAsPng(grey, m_dir.path("beads/p30.png"), {}));
    std::string body = kBody;
    // The text searched for is 29 characters long, and the trailing spaces make the replacement
    // equally long. Both blend values are now 0, and the pixels expected below are those of a
    // plain multiply tint.
    body.replace(body.find("\"blendMultiplyOverlay\":\"0.25\""), 29, "\"blendMultiplyOverlay\":\"0\"   ");
    const auto bead = ExtractBeadInfo(*Item(body), "en");
    const uint32_t colour = 0x00336699u; // 0x00BBGGRR
    const auto tinted = bead->GetColorizedBead2dImage(30, colour);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->renderingSizeX, 3.5f);
    EXPECT_EQ(tinted->imgCentreY, 9);
    EXPECT_TRUE(tinted->image.premultiplied);
    ASSERT_EQ(tinted->image.GetSize().width, 2);
    // Multiply tint: white becomes the colour (within rounding), black stays black.
    const uint32_t white = tinted->image.GetData()[0];
    // Pixel and colour share the same byte order, so equal shifts compare equal channels: 0x99,
    // 0x66 and 0x33 from the lowest byte up.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((white >> shift) & 0xFF), static_cast<int>((colour >> shift) & 0xFF), 1);
    EXPECT_EQ(white >> 24, 0xFFu);
    EXPECT_EQ(tinted->image.GetData()[1], 0xFF000000u);
    const auto thumb = bead->GetColorizedThumbnail(30, colour, false);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetData()[1], 0xFF000000u);
}
