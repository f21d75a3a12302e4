/*
 * Tests the listing of fonts, font categories and super designs, and the pictures made for them,
 * against small folder trees built afresh in a scratch folder. Settings point the system, user and
 * super design roots into that folder before a test creates its enumerator, so what a test writes
 * to disk is what the enumerator finds. Other tests store known pixels in a font database and read
 * them back through the resulting image. The pop-up tests use built test fonts and compare
 * previews made in a batch on another thread with previews made one by one.
 */
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/FontList.h"
#include "SkeinhubUI1/Viewers/FontShapeImage.h"
#include "SkeinhubUI1/Viewers/SuperDesignEnumerator.h"

#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Fonts/tests/TestFonts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/TextComparison.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace QorPlatform;
using QorTest::Descriptor;
namespace fs = std::filesystem;

namespace {

// The order of the list is kept, so comparing the result with a vector checks the sorting as well
// as the content.
std::vector<std::string> Names(const auto& list)
{
    std::vector<std::string> out;
    for (const auto& i : list)
        out.push_back(i->Name());
    return out;
}

// Log lines said during the fixture's life.
class CapturedLog {
public:
    // The sink holds this object's address, so a captured log must stay where it was created for
    // as long as it is installed.
    CapturedLog()
    {
        Foundation::SetLogSinkForTesting([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink is replaced before the lines are destroyed; otherwise a later log call would write
    // into a dead object.
    ~CapturedLog() { Foundation::SetLogSinkForTesting({}); }
    // Matches any part of a line, so a test can ask for a file name without fixing the wording of
    // the message.
    bool Mentions(const std::string& text) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

class FontLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before an enumerator is used, since these roots are what lead it to the
        // scratch folder.
        QorTest::InstallSettings({{"SysFontsRootFolder", m_dir.wpath("sys")},
                                  {"UsrFontsRootFolder", m_dir.wpath("usr")},
                                  {"SysSuperDesignsRootFolder", m_dir.wpath("super")}});
    }
    // Clears the roots so that paths into this test's folder do not carry over to the next test.
    void TearDown() override { QorTest::InstallSettings({}); }

    // Writes one font as a descriptor, a font file and a preview sharing a base name: "sys/Sport"
    // with "u1" gives u1.qorres, u1.efnt and u1.png. The one-letter contents are enough for
    // listing but cannot be decoded. Without withFile the descriptor still names a font file that
    // does not exist.
    void Font(const std::string& folder, const std::string& uuid, const std::string& name, bool withFile = true)
    {
        if (withFile)
            m_dir.write(folder + "/" + uuid + ".efnt", "f");
        m_dir.write(folder + "/" + uuid + ".png", "p");
        m_dir.write(folder + "/" + uuid + ".qorres",
                    Descriptor("font", uuid, name, {{"font", uuid + ".efnt"}, {"preview", uuid + ".png"}}));
    }

    QorTest::ScratchFolder m_dir;
};

TEST_F(FontLists, CategoriesOfBothFoldersMergeByNameInPlainOrder)
{
    // Script exists under both roots, empty in the system one and with a font in the user one,
    // which makes it the case for merging. The other folders exist under one root each.
    Font("sys/Zebra", "z1", "Stripes");
    m_dir.mkdir("sys/alpha");
    m_dir.mkdir("sys/Script");
    Font("usr/Script", "s1", "Hand");
    m_dir.mkdir("usr/Nearest Point");
    QorFontEnumerator enumerator;
    EXPECT_EQ(enumerator.GlobalFolderRoot(), m_dir.path("sys"));
    // Names compare by character code, so capitals come before small letters and "alpha" ends up
    // after "Zebra". Script is listed once although both roots have it.
    const auto all = enumerator.AvailableFontFolders();
    // The user folder's essential folders are made on the way.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"MyFonts", "Nearest Point", "Script", "Zebra", "alpha"}));
    const auto script = *std::find_if(all.begin(), all.end(), [](const auto& c) { return c->Name() == "Script"; });
    EXPECT_EQ(script->Location(), kQorFontLocationSystem);
    EXPECT_FALSE(script->IsEmpty()); // the user folder has a font
    EXPECT_EQ(script->Type(), 2);
    EXPECT_EQ(all[1]->Type(), 3);
    EXPECT_EQ(all[0]->Type(), 0); // "My Fonts" only, with its blank

    // A filter of filled folders: the empty system Script folder is passed over, and the
    // merged record that passes keeps the system location.
    const auto filled = enumerator.AvailableFontFoldersWithFilter(Foundation::Predicate::WithFormat("isEmpty == NO"));
    EXPECT_EQ(Names(filled), (std::vector<std::string>{"Script", "Zebra"}));
    EXPECT_EQ(filled[0]->Location(), kQorFontLocationUser);
}

// A failed load must not be remembered, while a successful one must be. The test changes the file
// behind one font object between calls to tell the two apart.
TEST_F(FontLists, APreviewPictureIsLoadedOnceAndABadOneAgainNextTime)
{
    Font("sys/Sport", "u1", "Block");
    auto rep = Graphics::BitmapImageRep::Create(3, 2, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    ASSERT_TRUE(rep);
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    ASSERT_FALSE(png.empty());
    // The enumerator is a temporary and is gone after this statement, so the font has to load its
    // preview without it.
    auto font = QorFontEnumerator().AvailableFonts("Sport").at(0);
    CapturedLog log;
    EXPECT_FALSE(font->PreviewImage()); // "p" is no picture
    // Puts a real picture at the same path. If the first failure had been kept, the next call
    // would still return nothing.
    m_dir.write("sys/Sport/u1.png", std::string(png.begin(), png.end()));
    auto image = font->PreviewImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size().width, 3);
    // With the file gone, getting the same pointer again shows that the picture comes from the
    // font and not from disk.
    fs::remove(m_dir.path("sys/Sport/u1.png"));
    EXPECT_EQ(font->PreviewImage(), image); // kept
}

TEST_F(FontLists, FontsOfACategoryAndTheFontOfAUuid)
{
    // Block is written before Athletic, so the expected order below comes from sorting by name and
    // not from creation. The font in Other must not appear under Sport.
    Font("sys/Sport", "u2", "Block");
    Font("sys/Sport", "u1", "Athletic 10-40mm");
    Font("sys/Other", "u3", "Elsewhere");
    QorFontEnumerator enumerator;
    auto fonts = enumerator.AvailableFonts("Sport");
    ASSERT_EQ(Names(fonts), (std::vector<std::string>{"Athletic 10-40mm", "Block"}));
    // The range is read from the name: "Athletic 10-40mm" gives 10 and 40, while "Block" has no
    // range and reports 0.
    EXPECT_EQ(fonts[0]->SizeLo(), 10);
    EXPECT_EQ(fonts[0]->SizeHi(), 40);
    EXPECT_EQ(fonts[1]->SizeHi(), 0);
    EXPECT_EQ(fonts[0]->Category(), "Sport");
    EXPECT_TRUE(fonts[0]->CanBeOpened());
    EXPECT_EQ(fonts[0]->Location(), kQorFontLocationSystem);
    EXPECT_TRUE(fonts[0]->Efi());

    // A font file that went after the listing: listed, but not among the available ones.
    fs::permissions(m_dir.path("sys/Sport/u2.efnt"), fs::perms::none);
    // Root can read a file whatever its permission bits say, so the unreadable font can only be
    // checked as another user.
    if (::geteuid() != 0) {
        EXPECT_EQ(enumerator.AvailableFonts("Sport").size(), 2u);
        // The extra true drops fonts whose file cannot be opened; the plain listing above still
        // counts both.
        EXPECT_EQ(Names(enumerator.AvailableFontsForFontCategory("Sport", true)), (std::vector<std::string>{"Athletic 10-40mm"}));
    }
    fs::permissions(m_dir.path("sys/Sport/u2.efnt"), fs::perms::owner_all);

    // A copy keeps the UUID, location and openable state, but not the Efi or the size range: the
    // upper size is 40 on the original and 0 on the copy.
    const auto copy = fonts[0]->Copy();
    EXPECT_EQ(copy->Uuid(), "u1");
    EXPECT_TRUE(copy->CanBeOpened());
    EXPECT_EQ(copy->Location(), kQorFontLocationSystem);
    EXPECT_FALSE(copy->Efi());
    EXPECT_EQ(copy->SizeHi(), 0);

    // The lookup needs no category, as u3 lies in Other, and it respects case, so "U3" finds
    // nothing.
    ASSERT_TRUE(QorFontFromUUID("u3"));
    EXPECT_EQ(QorFontFromUUID("u3")->Name(), "Elsewhere");
    EXPECT_FALSE(QorFontFromUUID("U3"));
    EXPECT_FALSE(QorFontFromUUID("nothing"));
    // With true the path is built under the user root, even though Block itself lies in the system
    // Sport folder.
    EXPECT_EQ(enumerator.FullPathForFontName("Block", "Sport", true), m_dir.path("usr") + "/Sport/Block.efnt");
    // Asking for the user path also creates the folder, which the next check relies on. With false
    // the returned path does not exist, so it cannot be the folder just made.
    EXPECT_EQ(enumerator.FullPathForCategoryName("New", true), m_dir.path("usr") + "/New");
    EXPECT_TRUE(fs::is_directory(m_dir.path("usr/New")));
    EXPECT_FALSE(fs::exists(enumerator.FullPathForCategoryName("New", false)));
}

TEST_F(FontLists, BadFilesAreLeftOutWithALogLineAndTheRestStillShows)
{
    // Installed before the first listing, because the messages about bad descriptors are said
    // while the folders are read.
    CapturedLog log;
    Font("sys/Mixed", "good", "Good");
    Font("sys/Mixed", "twin", "Twin A");
    Font("sys/Mixed", "twin2", "Twin B");
    // The second descriptor claims the first one's UUID.
    m_dir.write("sys/Mixed/twin2.qorres", Descriptor("font", "twin", "Twin B", {{"font", "twin2.efnt"}, {"preview", "twin2.png"}}));
    m_dir.write("sys/Mixed/empty.qorres", "");
    // Cut to its first 30 characters. It names good.efnt, which exists, so the missing end is the
    // only reason for "Cut" to be left out.
    m_dir.write("sys/Mixed/truncated.qorres", Descriptor("font", "t", "Cut", {{"font", "good.efnt"}}).substr(0, 30));
    // The length is given because the data contains zero bytes; built from the literal alone, the
    // string would stop after 8 of the 11 bytes.
    m_dir.write("sys/Mixed/foreign.qorres", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
    // The file name is not valid UTF-8. Nothing is expected of this font itself, only that it does
    // not stop the others from being listed.
    m_dir.write("sys/Mixed/\xff\xfe name.qorres", Descriptor("font", "bad", "Bad name", {{"font", "good.efnt"}}));
    Font("sys/Mixed", "nofile", "No file", false);
    // A link back to the category folder: not walked again.
    fs::create_directory_symlink(m_dir.path("sys/Mixed"), m_dir.path("sys/Mixed/loop"));
    m_dir.mkdir("sys/Locked");
    Font("sys/Locked", "locked", "Locked");
    // Without permissions the folder cannot be read by an ordinary user, yet listing the other
    // categories must still work.
    fs::permissions(m_dir.path("sys/Locked"), fs::perms::none);

    QorFontEnumerator enumerator;
    const auto folders = Names(enumerator.AvailableFontFolders());
    EXPECT_NE(std::find(folders.begin(), folders.end(), "Mixed"), folders.end());
    const auto fonts = Names(enumerator.AvailableFonts("Mixed"));
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Good"), fonts.end());
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Twin A"), fonts.end());
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Twin B"), fonts.end());
    // Following the loop link would find the same descriptor a second time, so a count of one
    // shows that it was not walked.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), "Good"), 1);
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "Cut"), fonts.end());
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "No file"), fonts.end());
    EXPECT_TRUE(log.Mentions("empty.qorres"));
    EXPECT_TRUE(log.Mentions("truncated.qorres"));
    EXPECT_TRUE(log.Mentions("foreign.qorres"));
    // Of two fonts with one UUID the first found answers.
    ASSERT_TRUE(QorFontFromUUID("twin"));
    // Root reads the locked folder anyway and sees its one font; any other user gets an empty
    // list.
    EXPECT_EQ(Names(enumerator.AvailableFonts("Locked")).size(), ::geteuid() == 0 ? 1u : 0u);
    // Access is given back because an ordinary user could not delete the files inside a folder
    // without permissions.
    fs::permissions(m_dir.path("sys/Locked"), fs::perms::owner_all);
}

// A font database file whose glyphs hold the given pictures (2 x 1 pixels each).
void WriteFontWithPictures(const std::string& path, const std::vector<uint32_t>& codes)
{
    fs::create_directories(fs::path(path).parent_path());
    QorSoftware::CFontDatabase db;
    ASSERT_TRUE(db.CreateFontDatabase(QorSoftware::Utf8ToUtf16(path)));
    // Each glyph carries its own code in the lowest byte of both pixels, which is the red sample.
    // Code 76 gives 0x80FF004C, so reading red as 76 later proves which glyph was drawn.
    for (uint32_t code : codes) {
        const uint32_t pixels[2] = {0x80FF0000u | code, 0x40000000u | code};
        ASSERT_TRUE(db.StoreBitmap(code, 2, 1, pixels));
    }
    // The pictures have to reach the file before closing, as the tests open it again by its path.
    ASSERT_TRUE(db.FlushChanges());
    db.CloseFontDatabase();
}

TEST(CreateNSImageFromFontShape, TheStoredPictureBecomesAnImageOfItsSize)
{
    QorSoftware::CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    const uint32_t pixels[2] = {0x04030201, 0x80070605};
    ASSERT_TRUE(db.StoreBitmap(65, 2, 1, pixels));
    auto image = QorSoftware::CreateNSImageFromFontShape(db, 65);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size().width, 2);
    EXPECT_EQ(image->Size().height, 1);
    auto rep = std::dynamic_pointer_cast<const Graphics::BitmapImageRep>(image->Representations().front());
    ASSERT_TRUE(rep);
    uint8_t samples[4];
    // The second pixel is 0x80070605; taken from the lowest byte up it gives 05, 06, 07 and then
    // alpha 80. The colours are not rescaled for the half transparent alpha.
    rep->GetSamples8(1, 0, samples); // red, green, blue, alpha as stored
    EXPECT_EQ(samples[0], 0x05);
    EXPECT_EQ(samples[1], 0x06);
    EXPECT_EQ(samples[2], 0x07);
    EXPECT_EQ(samples[3], 0x80);
    // A code without a picture yields no image, and after closing not even the stored code 65
    // does.
    EXPECT_FALSE(QorSoftware::CreateNSImageFromFontShape(db, 66));
    db.CloseFontDatabase();
    EXPECT_FALSE(QorSoftware::CreateNSImageFromFontShape(db, 65));
}

TEST_F(FontLists, SuperDesignsByCollectionSearchAndShapePictures)
{
    // Keys in these tables count from 1 while the calls count from 0, so shape 0 is named by key
    // "1". The key "12" belongs to shape 2 of style 1, which fits 1 * 9 + 2 = 11, plus one.
    const char* body = ",\"setName\":{\"en\":\"Garden Set\"}\n"
                       ",\"setTags\":{\"en\":\"flowers\"}\n"
                       ",\"heights\":{\"1\":\"50\",\"12\":\"30\"}\n"
                       ",\"designNames_9\":{\"en\":{\"1\":\"Flower\"}}\n"
                       ",\"styleCount\":\"2\"\n"
                       ",\"styleNames\":{\"en\":{\"1\":\"Classic\",\"2\":\"Bold\"}}\n";
    const char* other = ",\"setName\":{\"en\":\"Alpine\"}\n,\"setTags\":{\"en\":\"mountain\"}\n";
    // Only two glyphs get pictures: 65 for shape 0 of style 0, and 76, which is 65 + 11, for shape
    // 2 of style 1.
    WriteFontWithPictures(m_dir.path("super/Garden/a.efnt"), {65, 76});
    m_dir.write("super/Garden/a.qorres", Descriptor("superDesign", "A", "n", {{"superDesignFile", "a.efnt"}}, body));
    m_dir.write("super/Peaks/b.efnt", "x");
    m_dir.write("super/Peaks/b.qorres", Descriptor("superDesign", "B", "n", {{"superDesignFile", "b.efnt"}}, other));
    m_dir.mkdir("super/Nothing");
    m_dir.write("super/Peaks/c.qorres", "{ truncated");

    QorSuperDesignEnumerator enumerator;
    // The folder Nothing holds no design and is not listed. Peaks stays listed despite its
    // truncated descriptor.
    EXPECT_EQ(Names(enumerator.AvailableFolders()), (std::vector<std::string>{"Garden", "Peaks"}));
    const auto all = enumerator.AvailableSuperDesigns("");
    // The order follows the folders, Garden before Peaks, and not the design names, which would
    // put Alpine first.
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Garden Set", "Alpine"}));
    EXPECT_EQ(all[0]->Category(), "Garden");
    EXPECT_EQ(all[0]->Variations(), (std::vector<std::string>{"Classic", "Bold"}));
    EXPECT_EQ(enumerator.AvailableSuperDesigns("", 1).size(), 1u);
    EXPECT_EQ(enumerator.AvailableSuperDesigns("", 0).size(), 1u); // checked after adding
    EXPECT_EQ(Names(enumerator.AvailableSuperDesigns("Peaks")), (std::vector<std::string>{"Alpine"}));
    // An empty search finds nothing, whereas an empty collection name above means all collections.
    // "mount" matches part of the tag "mountain".
    EXPECT_TRUE(enumerator.SearchSuperDesigns("").empty());
    EXPECT_EQ(Names(enumerator.SearchSuperDesigns("mount")), (std::vector<std::string>{"Alpine"}));

    const auto& garden = all[0];
    EXPECT_EQ(garden->ShapeSize(0, 0), 50u);
    EXPECT_EQ(garden->ShapeSize(2, 1), 30u);
    EXPECT_EQ(garden->ShapeSize(4, 0), 30u); // no size of its own: the smallest
    EXPECT_EQ(garden->ShapeName(0), "Flower");
    EXPECT_FALSE(garden->ShapeName(1));
    // Shape 2 of style 1 is the glyph 76, L.
    auto image = garden->ImageForShape(2, 1);
    ASSERT_TRUE(image);
    auto rep = std::dynamic_pointer_cast<const Graphics::BitmapImageRep>(image->Representations().front());
    uint8_t samples[4];
    rep->GetSamples8(0, 0, samples);
    EXPECT_EQ(samples[0], 76);
    EXPECT_FALSE(garden->ImageForShape(1, 0)); // no picture stored
    EXPECT_FALSE(all[1]->ImageForShape(0, 0)); // not a font database
    // Unlike a font's preview, a shape picture is read from the file at each request, so it is
    // gone together with the file.
    fs::remove(m_dir.path("super/Garden/a.efnt"));
    EXPECT_FALSE(garden->ImageForShape(2, 1));
}

class FontPopUps : public AppKit::Headless::HeadlessTest {};

TEST_F(FontPopUps, FamiliesAndStylesShowTheirTitlesInTheirOwnFaces)
{
    if (!Fonts::Testing::TestFonts().ok)
        GTEST_SKIP() << "the test fonts could not be built";
    auto button = Foundation::Make<AppKit::PopUpButton>(Foundation::MakeRect(0, 0, 200, 24));
    // The prefix must stand at position 0. This leaves only the test families, so the count of two
    // does not depend on the fonts installed on the machine.
    QorFillWithFontsAndFilter(*button, [](const std::string& family) { return family.rfind("Qor Test", 0) == 0; });
    ASSERT_EQ(button->NumberOfItems(), 2u);
    EXPECT_EQ(button->ItemAtIndex(0)->Title(), Fonts::Testing::kCubicFamily);
    for (std::size_t i = 0; i < 2; ++i) {
        auto image = button->ItemAtIndex(i)->Image();
        ASSERT_TRUE(image) << i;
        // The expected width is that of the title set in its own family at the preview size,
        // rounded up to whole pixels.
        const auto size = Fonts::CFont::Make(button->ItemAtIndex(i)->Title(), kQorFontListPreviewSize)
                              ->StringSize(Foundation::FoldedText(button->ItemAtIndex(i)->Title(), false, false));
        EXPECT_EQ(image->Size().width, std::ceil(size.width));
    }
    QorFillWithFontStyles(*button, Fonts::Testing::kQuadFamily);
    ASSERT_GE(button->NumberOfItems(), 1u);
    EXPECT_TRUE(button->ItemAtIndex(0)->Image());
    // A name no font has is drawn in the fallback font.
    EXPECT_TRUE(QorFontListPreview("Nowhere", "No Such Font", Fonts::Testing::kQuadFamily, {0, 0, 0, 1}));
    // An empty title gives no picture, even when the family exists.
    EXPECT_FALSE(QorFontListPreview("", Fonts::Testing::kQuadFamily, Fonts::Testing::kQuadFamily, {0, 0, 0, 1}));
}

TEST_F(FontPopUps, PreviewsOnTheGlobalQueueDoNotDisturbTheMainThreadsDrawing)
{
    if (!Fonts::Testing::TestFonts().ok)
        GTEST_SKIP() << "the test fonts could not be built";
    std::vector<std::pair<std::string, std::string>> entries;
    // The two families alternate, so the worker keeps switching faces while the main thread uses
    // one of them.
    for (int i = 0; i < 64; ++i)
        entries.emplace_back("Preview " + std::to_string(i), i % 2 ? Fonts::Testing::kQuadFamily : Fonts::Testing::kCubicFamily);
    std::atomic<bool> done{false};
    std::vector<std::shared_ptr<Graphics::Image>> images;
    // The worker alone touches images until it is joined; only the atomic flag is read by the main
    // thread in the meantime.
    std::thread previews([&] {
        images = QorFontListPreviews(entries);
        done = true;
    });
    // The main thread lays out and draws text meanwhile.
    std::vector<uint32_t> pixels(200 * 40);
    // The context draws straight into this buffer of one word per pixel, so the buffer is declared
    // first and outlives it.
    auto ctx = Graphics::GraphicsContext::WithPixels(pixels.data(), 200, 40, 1);
    int drawn = 0;
    // Draws for as long as the previews take, and at least ten times should they finish sooner.
    while (!done || drawn < 10) {
        Graphics::TextRun run;
        run.text = "Main thread " + std::to_string(drawn);
        run.family = Fonts::Testing::kQuadFamily;
        ctx->DrawText({run}, Graphics::RectF{0, 0, 200, 40});
        ++drawn;
    }
    // Joining comes before the first read of images, which the worker has filled.
    previews.join();
    ASSERT_EQ(images.size(), entries.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_TRUE(images[i]) << i;
        // The same picture as one made alone.
        const auto alone = QorFontListPreview(entries[i].first, entries[i].second, AppKit::Theme::kFontFamily,
                                              AppKit::Theme::CurrentPalette().text);
        // Comparing the encoded bytes catches any difference in size or pixels that shared drawing
        // state could cause. Results must also come back in the order of the entries.
        EXPECT_EQ(images[i]->TIFFRepresentation(), alone->TIFFRepresentation()) << i;
    }
}

} // namespace
