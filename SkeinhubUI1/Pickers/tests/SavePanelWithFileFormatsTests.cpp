// The save panel with file formats: the format list, the pop-up restricting the panel's
// endings, and the picture save from a sheet: the ending chosen in any case decides the
// encoding, the largest bitmap is written, the default folder, and the failure alert.
#include "SkeinhubUI1/Pickers/SmallEditors/QorSavePanelWithFileFormats.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Strings = std::vector<std::string>;

// Sample list with the cases that matter: two endings, one ending, none at all, and one stored in
// capitals.
QorSavePanelExtensionsForExtensionName Formats()
{
    QorSavePanelExtensionsForExtensionName f;
    f["Jpeg (.jpg, .jpeg)"] = {"jpg", "jpeg"};
    f["Portable Network Graphics (.png)"] = {"png"};
    // Naming an entry is enough to add it, here with an empty list of endings; it still takes its
    // place in names() and in the pop-up.
    f["Nothing yet"];
    f["Tiff"] = {"TIF", "tiff"};
    return f;
}

// Case is ignored on both sides: "JPEG" finds the stored "jpg, jpeg" pair, and "tif" finds the
// stored "TIF". An empty ending finds nothing, not even the format without endings.
TEST(SavePanelFormats, NamesKeepTheirOrderAndEndingsMatchInAnyCase)
{
    auto f = Formats();
    EXPECT_EQ(f.names(), (Strings{"Jpeg (.jpg, .jpeg)", "Portable Network Graphics (.png)", "Nothing yet", "Tiff"}));
    const struct {
        const char* extension;
        const char* name; // null: none
    } cases[] = {{"jpg", "Jpeg (.jpg, .jpeg)"}, {"JPEG", "Jpeg (.jpg, .jpeg)"}, {"Png", "Portable Network Graphics (.png)"},
                 {"tif", "Tiff"},               {"gif", nullptr},               {"", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(f.name_from_extension(c.extension), c.name ? std::optional<std::string>(c.name) : std::nullopt)
            << c.extension;
    // A copy is its own; a new name is appended and filled through its list.
    auto copy = f;
    // The copy is changed and the original asked afterwards, which would show a list shared
    // between the two.
    copy["Gif"].push_back("gif");
    EXPECT_EQ(copy.name_from_extension("GIF"), "Gif");
    EXPECT_FALSE(f.name_from_extension("gif"));
    EXPECT_EQ(copy.names().back(), "Gif");
}

TEST(SavePanelFormats, ThePopUpRestrictsThePanelToTheChosenFormat)
{
    Headless::Harness harness;
    auto object = QorMakeSavePanelWithFileFormatsList(Formats());
    auto panel = object->savePanel();
    // The accessory holds its pop-up weakly, so it is locked and checked before use.
    auto popup = object->accessory()->popupButton.lock();
    ASSERT_TRUE(popup);
    EXPECT_EQ(panel->AccessoryView(), object->accessory()->GetView());
    ASSERT_EQ(popup->NumberOfItems(), 4u);
    EXPECT_EQ(popup->TitleOfSelectedItem(), "Jpeg (.jpg, .jpeg)");
    EXPECT_EQ(panel->AllowedFileTypes(), (Strings{"jpg", "jpeg"}));
    EXPECT_FALSE(panel->AllowsOtherFileTypes());

    // The order of the rows counts. Item 2 has no endings and leaves the panel as item 1 set it,
    // so {"png"} is expected twice; item 0 comes last to show that the first choice can be taken
    // again.
    const struct {
        long item;
        Strings types;
    } choices[] = {{1, {"png"}}, {2, {"png"}} /* no endings: kept */, {3, {"TIF", "tiff"}}, {0, {"jpg", "jpeg"}}};
    for (const auto& c : choices) {
        popup->SelectItemAtIndex(c.item);
        // The handler is called directly after the selection; the last test of the file goes
        // through the pop-up's own action instead.
        object->accessory()->formatDidChange(popup);
        EXPECT_EQ(panel->AllowedFileTypes(), c.types) << c.item;
    }

    // An empty list: an empty pop-up and the panel's types as they were.
    auto bare = Foundation::Make<SavePanel>();
    bare->SetAllowedFileTypes({"txt"});
    auto accessory = Foundation::Make<QorSavePanelWithFileFormats>();
    // The panel is set before GetView is called and the pop-up read after it, so the accessory has
    // its panel while the view is made. With no formats, "txt" must survive.
    accessory->savePanel = bare;
    accessory->GetView();
    EXPECT_EQ(accessory->popupButton.lock()->NumberOfItems(), 0u);
    EXPECT_EQ(bare->AllowedFileTypes(), Strings{"txt"});
}

// Makes an opaque RGBA bitmap of the given pixel size with a colour gradient.
std::shared_ptr<Graphics::BitmapImageRep> Bitmap(int32_t width, int32_t height)
{
    auto rep = Graphics::BitmapImageRep::Create(width, height, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB,
                                                0, 0, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Rows are stepped by BytesPerRow and not by width * 4, as a row may be padded at its
            // end.
            uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 4;
            // The casts wrap at 256: at x = 37 the red value 259 becomes 3. The pattern just has
            // to vary.
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 5), p[2] = 90, p[3] = 255;
        }
    return rep;
}

// The image measures 40 by 30 whatever bitmaps it holds, so the pixel size of a saved file tells
// which bitmap was written. An empty list gives an image without a bitmap.
std::shared_ptr<Graphics::Image> Picture(std::vector<std::pair<int32_t, int32_t>> sizes)
{
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{40, 30});
    for (const auto& [w, h] : sizes)
        image->AddRepresentation(Bitmap(w, h));
    return image;
}

// Reads the whole file unchanged; a file that cannot be opened gives an empty vector, which the
// size check of the caller catches.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Points HOME at a scratch folder for the length of each test, so that the default picture folder
// is made there and not in the user's home.
class PictureSave : public Headless::HeadlessTest {
protected:
    QorTest::ScratchFolder folder;
    std::string savedHome;
    std::shared_ptr<Window> document;

    PictureSave()
    {
        // The value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* h = std::getenv("HOME"))
            savedHome = h;
        ::setenv("HOME", folder.path("home").c_str(), 1);
        document = Foundation::Make<Window>(Foundation::MakeRect(50, 50, 600, 400));
        document->MakeKeyAndOrderFront();
    }
    // The body runs before the members are destroyed, so HOME stops naming the scratch folder
    // before that folder object goes.
    ~PictureSave() override { ::setenv("HOME", savedHome.c_str(), 1); }

    // Saves to the name through the sheet (cancelled with code 0); the failure alert's
    // message, empty when none showed.
    std::string Save(const std::shared_ptr<Graphics::Image>& image, const std::string& path, long code = 1,
                     bool expectAlert = false)
    {
        std::string message;
        // Answers are queued before the save starts and used in order: the panel first, then the
        // alert. The panel's folder is noted before SetURLs, which could change it.
        harness.AnswerModal([path, code, this](ModalRequest& r) {
            EXPECT_TRUE(r.asSheet);
            directory = r.panel->DirectoryURL();
            r.panel->SetURLs({path});
            return code;
        });
        // Queued just for saves that should fail, so that a successful one leaves no answer behind
        // for the next.
        if (expectAlert)
            harness.AnswerModal([&message](ModalRequest& r) {
                message = r.alert ? r.alert->MessageText() : "";
                return 1000L;
            });
        QorSavePictureImageWithDocModalSavePanel(image, document);
        // Must run before the return, as the alert's answer writes to the local message by
        // reference.
        harness.RunUntilIdle();
        return message;
    }
    // The folder the panel stood at in the latest save.
    std::string directory;
};

TEST_F(PictureSave, TheEndingInAnyCaseDecidesTheEncoding)
{
    const struct {
        const char* name;
        // Left empty for TIFF, whose header has two valid byte orders and is checked separately.
        std::vector<uint8_t> signature;
    } cases[] = {
        {"a.JPEG", {0xFF, 0xD8, 0xFF}},
        {"b.jpg", {0xFF, 0xD8, 0xFF}},
        {"c.png", {0x89, 'P', 'N', 'G'}},
        {"d.Tiff", {}}, // II* or MM*
        {"e.tif", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path(c.name);
        EXPECT_EQ(Save(Picture({{40, 30}}), path), "");
        const auto bytes = FileBytes(path);
        // Four bytes cover the longest signature here, so the comparisons below stay inside the
        // vector.
        ASSERT_GE(bytes.size(), 4u);
        if (c.signature.empty())
            EXPECT_TRUE((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42) || (bytes[0] == 'M' && bytes[2] == 0));
        else
            EXPECT_TRUE(std::equal(c.signature.begin(), c.signature.end(), bytes.begin()));
        // A right signature does not prove a whole file, so the bytes are decoded too and the
        // width compared.
        const auto rep = Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
        ASSERT_TRUE(rep);
        EXPECT_EQ(rep->PixelsWide(), 40);
    }
    // The default folder is made under the home folder.
    EXPECT_EQ(directory, folder.path("home") + "/Skeinhub/My Pictures/");
    EXPECT_TRUE(std::filesystem::is_directory(directory));
}

// Each failure must show an alert with the file's last path component, so "gone/c.png" is reported
// as c.png, and must leave no file at the path.
TEST_F(PictureSave, FailuresAreReportedAndCancelWritesNothing)
{
    const struct {
        const char* what;
        std::shared_ptr<Graphics::Image> image;
        std::string path;
        const char* message;
    } cases[] = {
        {"unknown ending", Picture({{40, 30}}), folder.path("a.gif"), "Could not save the file a.gif"},
        {"no ending", Picture({{40, 30}}), folder.path("plain"), "Could not save the file plain"},
        {"no bitmap", Picture({}), folder.path("b.png"), "Could not save the file b.png"},
        {"no such folder", Picture({{40, 30}}), folder.path("gone/c.png"), "Could not save the file c.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Save(c.image, c.path, 1, true), c.message);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
    // The path is set on the panel here too; code 0 alone must keep the file from being written
    // and the alert from showing.
    EXPECT_EQ(Save(Picture({{40, 30}}), folder.path("d.png"), 0), "");
    EXPECT_FALSE(std::filesystem::exists(folder.path("d.png")));
    // Nothing left in the queue means that each failing case really asked for its alert.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

// The largest bitmap stands in the middle, so that taking the first or the last one would fail.
TEST_F(PictureSave, ThePictureWithSeveralBitmapsIsSavedAtItsLargest)
{
    const std::string path = folder.path("two.png");
    EXPECT_EQ(Save(Picture({{40, 30}, {80, 60}, {20, 15}}), path), "");
    const auto bytes = FileBytes(path);
    const auto rep = Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->PixelsWide(), 80);
    EXPECT_EQ(rep->PixelsHigh(), 60);
}

TEST_F(PictureSave, AHomeWhereTheFolderCannotBeMadeLeavesThePanelsOwn)
{
    // The stream is a temporary and closes at the end of the statement. With a plain file at the
    // home path no folder can be made below it, yet the save itself must go on.
    std::ofstream(folder.path("home")) << "a file, not a folder";
    Save(Picture({{40, 30}}), folder.path("x.png"));
    EXPECT_EQ(directory, "");
    EXPECT_TRUE(std::filesystem::exists(folder.path("x.png")));
}

// A picture assistant's crop page saves its picture from a sheet as TIFF.
TEST_F(PictureSave, ScenarioSavedFromASheetAsTiffAndReadByIdentify)
{
    if (!QorTest::HaveTool("identify"))
        GTEST_SKIP() << "identify is not installed";
    const std::string path = folder.path("crop.tiff");
    harness.AnswerModal([&](ModalRequest& r) {
        auto popup = std::dynamic_pointer_cast<PopUpButton>(r.panel->AccessoryView()->ViewWithIdentifier("formatPopup"));
        // An ASSERT returns without a value and cannot be used in a lambda that returns one, hence
        // the EXPECT followed by the test for null.
        EXPECT_TRUE(popup);
        if (popup) {
            EXPECT_EQ(popup->NumberOfItems(), 3u);
            popup->SelectItemAtIndex(2);
            // Sending the action is what makes the panel take the endings of the third format.
            popup->SendAction();
        }
        EXPECT_EQ(r.panel->AllowedFileTypes(), (Strings{"tif", "tiff"}));
        r.panel->SetURLs({path});
        return 1L;
    });
    QorSavePictureImageWithDocModalSavePanel(Picture({{64, 48}}), document);
    harness.RunUntilIdle();
    // Error output is merged in, so a warning from the tool would also break the exact comparison
    // below.
    const auto info = QorTest::RunCommand("identify -format '%m %w %h' '" + path + "' 2>&1");
    EXPECT_TRUE(info.ok()) << info.output;
    EXPECT_EQ(info.output, "TIFF 64 48");
}

} // namespace
