/*
 * Drives the picture-saving sheet without a display and reads back the files it writes. The
 * fixture supplies an image maker that counts its calls, and queues answers for the save panel and
 * for the alert that may follow. Those answers must be queued before the save starts, and the
 * event loop run until idle before results are checked. HOME points into a temporary folder made
 * for each test, so the default folder and the remembered one start afresh.
 */
#include "SkeinhubUI1/Viewers/SharePicture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using QorPlatform::Graphics::BitmapImageRep;

namespace {

// Red is constant while green and blue carry x and y, so the pixels differ from place to place.
// Rows are reached through BytesPerRow, which keeps the loop right if a row is longer than 4 * w
// bytes.
std::shared_ptr<BitmapImageRep> Solid(int w, int h)
{
    auto rep = BitmapImageRep::Create(w, h, 8, 3, false, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 4 * w, 32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = rep->BitmapData() + size_t(y) * rep->BytesPerRow() + size_t(x) * 4;
            p[0] = 200, p[1] = uint8_t(x), p[2] = uint8_t(y);
        }
    return rep;
}

class SharePictureSheet : public AppKit::Headless::HeadlessTest {
protected:
    SharePictureSheet() : home("HOME", t.path().string())
    {
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 600, 400));
        parent->MakeKeyAndOrderFront();
    }
    // A sheet over a maker of 30 x 20 pixels per multiplier; null: a maker that fails.
    std::shared_ptr<SharePicture> Open(bool failing = false, std::string title = "Rose")
    {
        auto sheet = Foundation::Make<SharePicture>();
        if (!title.empty())
            sheet->setDesignTitle(title);
        // The maker holds the fixture to count its calls, the preview's included. A multiplier of
        // 2 gives 60 x 40 pixels.
        sheet->setImageMaker([this, failing](float m) -> std::shared_ptr<BitmapImageRep> {
            ++made;
            return failing ? nullptr : Solid(int(30 * m), int(20 * m));
        });
        auto view = sheet->GetView();
        // The member keeps the window of the latest sheet; a second Open in the same test replaces
        // it.
        window = Foundation::Make<AppKit::Window>(view->Frame());
        window->SetContentView(view);
        parent->BeginSheet(window, [](long) {});
        return sheet;
    }
    // Saves to the path through the panel, noting what the panel was asked; with
    // `alert`, the alert that follows is answered and its texts kept there.
    AppKit::ModalRequest Save(SharePicture& sheet, const std::string& path,
                              std::pair<std::string, std::string>* alert = nullptr)
    {
        AppKit::ModalRequest seen;
        std::string directory, name;
        std::vector<std::string> types;
        // Answers are used in the order queued: the panel first, then the alert. This one writes
        // to locals by reference, so it has to run before Save returns, which is why the loop is
        // run until idle below.
        harness.AnswerModal([&](AppKit::ModalRequest& r) {
            seen.kind = r.kind;
            directory = r.panel->DirectoryURL();
            name = r.panel->NameFieldStringValue();
            types = r.panel->AllowedFileTypes();
            r.panel->SetURLs({path});
            // 1 confirms the panel; the cancelling test answers 0 instead.
            return 1L;
        });
        if (alert)
            harness.AnswerModal([alert](AppKit::ModalRequest& r) {
                EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::Alert);
                if (r.alert)
                    *alert = {r.alert->MessageText(), r.alert->InformativeText()};
                return long(AppKit::kAlertFirstButtonReturn);
            });
        sheet.save(nullptr);
        harness.RunUntilIdle();
        lastDirectory = directory;
        lastName = name;
        lastTypes = types;
        return seen;
    }
    // Declared before home because members are initialised in this order and home needs the
    // folder's path. Destruction runs the other way, so home ends while the folder still exists.
    QorTest::TempFolder t{"qor-sharepicture"};
    ScopedEnv home;
    std::shared_ptr<AppKit::Window> parent, window;
    // Counts over all sheets a test opens, not per sheet.
    int made = 0;
    std::string lastDirectory, lastName;
    std::vector<std::string> lastTypes;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(SharePictureSheet, TheFirstSaveOpensInMyPicturesAndTheNextWhereTheLastWent)
{
    auto sheet = Open();
    EXPECT_EQ(sheet->sizeMultiplier(), 1);
    ASSERT_TRUE(sheet->progressCtrl());
    EXPECT_EQ(sheet->progressCtrl()->MaxValue(), 100);
    ASSERT_TRUE(sheet->getImage());
    EXPECT_EQ(sheet->getImage()->Size().width, 30);
    // The folder has to exist first: a save into a missing one is refused, as a later test shows.
    std::filesystem::create_directories(t.file("elsewhere"));
    Save(*sheet, t.file("elsewhere/rose.png").string());
    // An optional left unset counts as a failure here, like one holding false.
    EXPECT_TRUE(sheet->imageMakerMustRunOnMainThread().value_or(false));
    EXPECT_EQ(lastDirectory, t.path().string() + "/Skeinhub/My Pictures/");
    EXPECT_TRUE(std::filesystem::is_directory(t.file("Skeinhub/My Pictures")));
    EXPECT_EQ(lastName, "Rose");
    EXPECT_EQ(lastTypes, (std::vector<std::string>{"jpg", "jpeg", "jpe", "png", "tif", "tiff"}));
    int32_t w = 0, h = 0;
    EXPECT_FALSE(QorTest::PngSamples(t.file("elsewhere/rose.png").string(), w, h).empty());
    EXPECT_EQ(w, 30);

    // Another sheet, as another program of the suite would open it.
    auto again = Open();
    again->setSizeMultiplier(2);
    Save(*again, t.file("elsewhere/rose2.png").string());
    EXPECT_EQ(lastDirectory, t.file("elsewhere").string());
    EXPECT_FALSE(QorTest::PngSamples(t.file("elsewhere/rose2.png").string(), w, h).empty());
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 40);
}

TEST_F(SharePictureSheet, TheEndingChoosesTheFormatInAnyCase)
{
    auto sheet = Open();
    const struct {
        const char* name;
        std::vector<uint8_t> signature;
    } cases[] = {
        {"a.png", {0x89, 'P', 'N', 'G'}},  {"b.JPG", {0xFF, 0xD8, 0xFF}}, {"c.jpeg", {0xFF, 0xD8, 0xFF}},
        {"d.jpe", {0xFF, 0xD8, 0xFF}},     {"e.tif", {'I', 'I', 42, 0}},  {"f.TIFF", {'I', 'I', 42, 0}},
    };
    // The leading bytes show the format really written, which the name alone would not; "II" and
    // 42 begin a little-endian TIFF. Decoding then shows that the rest of the file is usable too.
    for (const auto& c : cases) {
        Save(*sheet, t.file(c.name).string());
        const auto bytes = Bytes(t.file(c.name));
        // std::equal reads as many bytes as the signature has, so a shorter file must stop the
        // test here.
        ASSERT_GE(bytes.size(), c.signature.size()) << c.name;
        EXPECT_TRUE(std::equal(c.signature.begin(), c.signature.end(), bytes.begin())) << c.name;
        const auto rep = BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
        ASSERT_TRUE(rep) << c.name;
        EXPECT_EQ(rep->PixelsWide(), 30) << c.name;
    }
    // An extra check where the tool is installed; elsewhere the test passes without it.
    if (QorTest::HaveTool("pngcheck")) {
        EXPECT_TRUE(QorTest::RunCommand("pngcheck -q '" + t.file("a.png").string() + "'").ok());
    }
}

TEST_F(SharePictureSheet, RefusalsAreReportedWithTheReasonAndTouchNothing)
{
    auto sheet = Open();
    std::ofstream(t.file("not-a-folder")) << "x";
    std::ofstream(t.file("old.png")) << "old";
    // Two bytes that are not valid UTF-8. The alert is expected to show U+FFFD (EF BF BD) for each
    // of them, while the path itself keeps the raw bytes.
    const std::string badName = t.file("\xff\xfe.bmp").string();
    // In order: an ending that is not offered, no ending, a missing folder, a file standing where
    // a folder is needed, and a name that is not valid text.
    const struct {
        std::string path;
        const char* shownName;
    } cases[] = {
        {t.file("rose.bmp").string(), "rose.bmp"},
        {t.file("rose").string(), "rose"},
        {t.file("missing/rose.png").string(), "rose.png"},
        {t.file("not-a-folder/rose.png").string(), "rose.png"},
        {badName, "\xEF\xBF\xBD\xEF\xBF\xBD.bmp"},
    };
    for (const auto& c : cases) {
        std::pair<std::string, std::string> alert;
        Save(*sheet, c.path, &alert);
        EXPECT_EQ(alert.first, std::string("Could not save the file ") + c.shownName) << c.path;
        EXPECT_FALSE(alert.second.empty()) << c.path;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
    }
    // A maker that makes nothing: the alert, the old file left as it was.
    auto failing = Open(true);
    std::pair<std::string, std::string> alert;
    Save(*failing, t.file("old.png").string(), &alert);
    EXPECT_EQ(alert.first, "Could not save the file old.png");
    // Unchanged bytes show that the old file is not emptied before the picture has been made.
    EXPECT_EQ(Bytes(t.file("old.png")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // A folder that lets nobody write: refused, unless the tests run as root.
    if (::geteuid() != 0) {
        std::filesystem::create_directories(t.file("locked"));
        std::ofstream(t.file("locked/rose.png")) << "old";
        // The folder can be read and entered, but no entry can be created or replaced in it. The
        // old file itself stays writable, so a save that overwrote it in place would succeed and
        // fail this case.
        std::filesystem::permissions(t.file("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        Save(*sheet, t.file("locked/rose.png").string(), &alert);
        EXPECT_EQ(alert.first, "Could not save the file rose.png");
        EXPECT_EQ(Bytes(t.file("locked/rose.png")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
}

TEST_F(SharePictureSheet, CancellingWritesNothingAndStoresNoFolderAndNoTitleProposesItsDefault)
{
    auto sheet = Open(false, "");
    EXPECT_EQ(sheet->designTitle(), kSharePictureDefaultTitle);
    // 0 cancels the panel. The maker's count then stays at 1, so no full picture is made for a
    // save that was called off.
    harness.AnswerModal(0);
    sheet->save(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(made, 1); // the preview only
    EXPECT_FALSE(sheet->settings()->GetS(kSharePictureFolderPathKey));
    sheet->close(nullptr);
    // The sheet is looked for only after the loop has run idle, so that a close finished by a
    // queued event counts as well.
    harness.RunUntilIdle();
    EXPECT_FALSE(parent->AttachedSheet());
}
