// A picture handed to the quick-create and photo-stitch assistants as a service would:
// pasted with Edit > Paste or dropped on the window, on any page. The picture becomes
// the original picture and resets the options; what is not a readable picture (text,
// foreign bytes, a TIFF of 30,000 x 30,000 or 0 x 0 pixels) changes nothing.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/ZizidUzavevAssistant.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/ZadurUvoduzAssistant.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantWindowTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Sel;
using QorPlatform::Graphics::BitmapFileType;
using PictureAssistantTest::TwoColourPicture;

// One assistant of either kind, seen alike: its window, picture model, a page other than
// the choose-picture page, and one option the picture resets (set away from its default).
struct Subject {
    const char* name;
    std::shared_ptr<QorAssistantWindow> window;
    QorPictureServicesRequestor* services = nullptr;
    std::shared_ptr<QorPictureModel> pictures;
    const char* otherPage;
    std::function<void()> changeOption;
    std::function<bool()> optionIsDefault;
};

class ServicesTest : public PictureAssistantTest::AssistantWindowTest {
protected:
    ServicesTest()
    {
        editMenu = InstallEditMenu();
        pasteItem = editMenu->ItemAtPath("Paste");
        Pasteboard::General().ClearContents();
    }
    ~ServicesTest() override { Pasteboard::General().ClearContents(); }
    // Edit > Paste as the menu shows it when opened.
    bool PasteEnabled()
    {
        editMenu->Update();
        return pasteItem->IsEnabled();
    }
    std::shared_ptr<Menu> editMenu;
    std::shared_ptr<MenuItem> pasteItem;

    std::vector<Subject> Subjects()
    {
        auto qca = Make<ZadurUvoduzAssistant>(QorPlatform::Foundation::Size{100, 100});
        auto psa = Make<ZizidUzavevAssistant>(QorPlatform::Foundation::Size{100, 100});
        auto qcaModel = qca->model();
        auto psaModel = psa->model();
        return {
            {"quick-create", qca, qca.get(), qcaModel->pictureModel(), "QCADesignSizePage",
             [qcaModel] { qcaModel->setMonochromeThreshold(200); }, [qcaModel] { return qcaModel->monochromeThreshold() == 127; }},
            {"photo-stitch", psa, psa.get(), psaModel->pictureModel(), "PSADesignSizePage",
             [psaModel] { psaModel->setLinearAngle(45); }, [psaModel] { return psaModel->linearAngle() == 0; }},
        };
    }
    // Shown on a page other than the choose-picture page, with a first picture and a
    // changed option.
    void Prepare(Subject& s)
    {
        ShowSheet(*s.window);
        ASSERT_TRUE(s.window->activatePageByKey(s.otherPage));
        const auto first = TwoColourPicture(50, 40, BitmapFileType::Png);
        s.pictures->setOriginalImage(
            QorPlatform::Graphics::Image::WithData(reinterpret_cast<const uint8_t*>(first.data()), first.size()));
        s.changeOption();
        ASSERT_FALSE(s.optionIsDefault());
    }
    static QorPlatform::Graphics::SizeF OriginalSize(const Subject& s)
    {
        auto picture = s.pictures->originalImage();
        return picture ? picture->Size() : QorPlatform::Graphics::SizeF{0, 0};
    }
};

const std::string kSendTypes[] = {"", kPasteboardTypeString, kPasteboardTypeTIFF};

TEST_F(ServicesTest, TheAssistantTakesPicturesReturnedWhateverIsSent)
{
    for (auto& s : Subjects()) {
        SCOPED_TRACE(s.name);
        for (const auto& send : kSendTypes) {
            EXPECT_EQ(s.services->validRequestorForSendType(send, kPasteboardTypeTIFF), s.window) << send;
            EXPECT_EQ(s.services->validRequestorForSendType(send, kPasteboardTypePNG), s.window) << send;
            EXPECT_EQ(s.services->validRequestorForSendType(send, kPasteboardTypeString), nullptr) << send;
            EXPECT_EQ(s.services->validRequestorForSendType(send, ""), nullptr) << send;
        }
        // Through the class table too, as the responder chain asks.
        EXPECT_TRUE(s.window->RespondsTo(Sel("paste:")));
        EXPECT_TRUE(s.window->RespondsTo(Sel("readSelectionFromPasteboard:")));
    }
}

TEST_F(ServicesTest, APastedPictureReplacesTheOriginalOnAnyPageAndResetsTheOptions)
{
    const struct {
        const char* what;
        std::function<void()> put;
    } cases[] = {
        {"TIFF of the suite", [] {
             Pasteboard::General().ClearContents();
             Pasteboard::General().SetData(
                 [] {
                     const auto b = TwoColourPicture(120, 90, BitmapFileType::Tiff);
                     return std::vector<uint8_t>(b.begin(), b.end());
                 }(),
                 kPasteboardTypeTIFF);
         }},
        {"PNG of another program", [this] {
             harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(
                 Headless::MimeData{{"image/png", TwoColourPicture(120, 90, BitmapFileType::Png)}}));
         }},
        {"TIFF of another program", [this] {
             harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(
                 Headless::MimeData{{"text/plain", "a caption"}, {"image/tiff", TwoColourPicture(120, 90, BitmapFileType::Tiff)}}));
         }},
    };
    for (const auto& c : cases) {
        for (auto& s : Subjects()) {
            SCOPED_TRACE(std::string(s.name) + ": " + c.what);
            Prepare(s);
            c.put();
            EXPECT_TRUE(s.services->canPastePicture());
            EXPECT_TRUE(PasteEnabled());
            EXPECT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
            EXPECT_EQ(OriginalSize(s).width, 120);
            EXPECT_EQ(OriginalSize(s).height, 90);
            EXPECT_TRUE(s.optionIsDefault());
            // The page shown stays.
            EXPECT_EQ(CurrentKey(*s.window), s.otherPage);
            EndSheet(*s.window);
        }
    }
}

TEST_F(ServicesTest, WhatIsNoReadablePictureLeavesThePictureAndOptions)
{
    const struct {
        const char* what;
        const char* mime;
        std::string bytes;
        bool offered; // the paste is offered (the type is a picture type) but reads nothing
    } cases[] = {
        {"text", "text/plain", "not a picture", false},
        {"foreign bytes as PNG", "image/png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage", true},
        {"foreign bytes as TIFF", "image/tiff", "II*\0 truncated", true},
        {"TIFF of 30,000 x 30,000", "image/tiff", PictureAssistantTest::ClaimedTiff(30000, 30000), true},
        {"TIFF of 0 x 0", "image/tiff", PictureAssistantTest::ClaimedTiff(0, 0), true},
        {"nothing", "image/png", "", true},
    };
    for (const auto& c : cases) {
        for (auto& s : Subjects()) {
            SCOPED_TRACE(std::string(s.name) + ": " + c.what);
            Prepare(s);
            harness.PutOnForeignClipboard(std::make_shared<Headless::MimeData>(Headless::MimeData{{c.mime, c.bytes}}));
            EXPECT_EQ(s.services->canPastePicture(), c.offered);
            EXPECT_EQ(PasteEnabled(), c.offered);
            EXPECT_FALSE(s.services->pastePicture());
            EXPECT_FALSE(s.services->readSelectionFromPasteboard(Pasteboard::General()));
            EXPECT_EQ(OriginalSize(s).width, 50);
            EXPECT_EQ(OriginalSize(s).height, 40);
            EXPECT_FALSE(s.optionIsDefault());
            EndSheet(*s.window);
        }
    }
}

TEST_F(ServicesTest, AnyPasteboardCanBeReadThroughTheClassTable)
{
    for (auto& s : Subjects()) {
        SCOPED_TRACE(s.name);
        Prepare(s);
        auto pasteboard = Pasteboard::WithUniqueName();
        pasteboard->SetString("a caption");
        EXPECT_FALSE(s.window->Perform(Sel("readSelectionFromPasteboard:"), QorPlatform::Foundation::Value(pasteboard)).AsBool());
        EXPECT_FALSE(s.window->Perform(Sel("readSelectionFromPasteboard:"), QorPlatform::Foundation::Value()).AsBool());
        EXPECT_EQ(OriginalSize(s).width, 50);
        const auto bytes = TwoColourPicture(30, 70, BitmapFileType::Tiff);
        pasteboard->ClearContents();
        pasteboard->SetData(std::vector<uint8_t>(bytes.begin(), bytes.end()), kPasteboardTypeTIFF);
        EXPECT_TRUE(s.window->Perform(Sel("readSelectionFromPasteboard:"), QorPlatform::Foundation::Value(pasteboard)).AsBool());
        EXPECT_EQ(OriginalSize(s).width, 30);
        EXPECT_EQ(OriginalSize(s).height, 70);
        EXPECT_TRUE(s.optionIsDefault());
        pasteboard->ReleaseGlobally();
        EndSheet(*s.window);
    }
}

TEST_F(ServicesTest, APictureDroppedOnTheWindowReplacesTheOriginal)
{
    const struct {
        const char* what;
        const char* mime;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"PNG", "image/png", TwoColourPicture(64, 48, BitmapFileType::Png), true},
        {"TIFF", "image/tiff", TwoColourPicture(64, 48, BitmapFileType::Tiff), true},
        {"text", "text/plain", "a caption", false},
        {"TIFF of 30,000 x 30,000", "image/tiff", PictureAssistantTest::ClaimedTiff(30000, 30000), false},
    };
    for (const auto& c : cases) {
        for (auto& s : Subjects()) {
            SCOPED_TRACE(std::string(s.name) + ": " + c.what);
            Prepare(s);
            auto window = s.window->GetWindow();
            auto session = DraggingSession::BeginForeign(
                std::make_shared<Headless::MimeData>(Headless::MimeData{{c.mime, c.bytes}}), kDragOperationCopy);
            ASSERT_NE(session, nullptr);
            const auto frame = window->ContentView()->Bounds();
            const unsigned offered = session->MovedTo(window, {frame.size.width / 2, frame.size.height / 2});
            const bool pictureType = std::string(c.mime) != "text/plain";
            EXPECT_EQ(offered, pictureType ? kDragOperationCopy : kDragOperationNone);
            const unsigned done = session->Drop();
            EXPECT_EQ(done != kDragOperationNone, c.taken);
            EXPECT_EQ(OriginalSize(s).width, c.taken ? 64 : 50);
            EXPECT_EQ(s.optionIsDefault(), c.taken);
            EndSheet(*s.window);
        }
    }
}

} // namespace
