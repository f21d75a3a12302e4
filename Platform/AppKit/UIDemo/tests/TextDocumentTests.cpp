// The demonstration's text documents driven headless through the File menu.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/UIDemo/TextDocument.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/FileText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

using QorTest::ReadFileText;

class TextDocumentTest : public Headless::HeadlessTest {
protected:
    TextDocumentTest()
    {
        Application::Shared()->SetDefaultsDomain("com.skeinhub.qor-ui-demo");
        dc = DocumentController::Shared();
        Demo::RegisterTextDocuments(*dc);
        Application::Shared()->SetMainMenu(Demo::MakeTextDocumentMenu(*dc));
    }
    std::shared_ptr<DocumentController> dc;
};

TEST_F(TextDocumentTest, NewSaveEditRevertRecentAndPrint)
{
    const std::string path = harness.ConfigFolder() + "/notes.txt";
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    ASSERT_EQ(dc->Documents().size(), 1u);
    auto doc = std::dynamic_pointer_cast<Demo::TextDocument>(dc->Documents()[0]);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->WindowForSheet()->Title(), "Untitled");

    // Typing in the field is an edit.
    doc->Field()->SetStringValue("Rosé text");
    doc->Perform(Sel(kControlTextDidChange), Foundation::Value(std::static_pointer_cast<Object>(doc->Field())));
    harness.RunUntilIdle();
    EXPECT_TRUE(doc->IsDocumentEdited());

    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(path).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_EQ(ReadFileText(path), "Rosé text");
    EXPECT_EQ(doc->WindowForSheet()->Title(), "notes.txt");

    doc->SetText("changed");
    harness.RunUntilIdle();
    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    EXPECT_EQ(doc->Text(), "Rosé text");
    EXPECT_EQ(doc->Field()->StringValue(), "Rosé text");
    EXPECT_FALSE(doc->IsDocumentEdited());

    auto recent = Application::Shared()->MainMenu()->ItemAtPath("File/Open Recent")->Submenu();
    recent->Update();
    EXPECT_EQ(recent->Items().front()->Title(), "notes.txt");

    // Print to a PDF file through the print panel.
    const std::string pdf = harness.ConfigFolder() + "/notes.pdf";
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Print…"));
    harness.RunUntilIdle();
    EXPECT_EQ(ReadFileText(pdf).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

} // namespace
