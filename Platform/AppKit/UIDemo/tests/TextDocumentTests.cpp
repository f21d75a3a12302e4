// The demonstration's text documents driven headless through the File menu.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextView.h"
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

// Fixture whose constructor registers the text document type with the shared controller and then
// builds the main menu from that same controller, so the File items a test chooses act on the
// documents it reads through dc.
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

    // Typing in the text view is an edit.
    doc->GetTextView()->SetString("Rosé text");
    // The test delivers the text-change message itself, with the text view as its value, rather
    // than count on SetString to send it.
    doc->Perform(Sel(kTextDidChange), Foundation::Value(std::static_pointer_cast<Object>(doc->GetTextView())));
    harness.RunUntilIdle();
    EXPECT_TRUE(doc->IsDocumentEdited());

    // The answer is queued before Save is chosen, because the panel asks for it while the menu
    // command runs. The lambda plays the user: it fills in the file URL and confirms.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(path).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_EQ(ReadFileText(path), "Rosé text");
    EXPECT_EQ(doc->WindowForSheet()->Title(), "notes.txt");

    // The new text is never saved, so reverting must bring back the file's content in both the
    // document and its view, and clear the edited state.
    doc->SetText("changed");
    harness.RunUntilIdle();
    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    EXPECT_EQ(doc->Text(), "Rosé text");
    EXPECT_EQ(doc->GetTextView()->String(), "Rosé text");
    EXPECT_FALSE(doc->IsDocumentEdited());

    auto recent = Application::Shared()->MainMenu()->ItemAtPath("File/Open Recent")->Submenu();
    recent->Update();
    EXPECT_EQ(recent->Items().front()->Title(), "notes.txt");

    // Print to a PDF file through the print panel.
    const std::string pdf = harness.ConfigFolder() + "/notes.pdf";
    // This second queued answer turns the print job into a file: disposition Save plus a path.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Print…"));
    harness.RunUntilIdle();
    // With a start position of 0, rfind can match only at index 0, so this tests the prefix
    // without searching the rest of the file.
    EXPECT_EQ(ReadFileText(pdf).rfind("%PDF-", 0), 0u);
    // Both queued answers must be used up; one left over would mean that a panel never asked.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(TextDocumentTest, TextStartsAtTheTopAndALongDocumentScrolls)
{
    struct Case {
        int lines;
        bool scrolls;
    };
    for (const Case c : {Case{3, false}, Case{60, true}}) {
        std::string text;
        // Newlines go between lines only, so 3 lines carry 2 newlines and no empty last line adds
        // to the height.
        for (int i = 1; i <= c.lines; ++i)
            text += "Line " + std::to_string(i) + (i < c.lines ? "\n" : "");
        const std::string path = harness.ConfigFolder() + "/lines" + std::to_string(c.lines) + ".txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the controller opens it.
        std::ofstream(path) << text;
        dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true);
        harness.RunUntilIdle();
        // The document of the first pass is not closed, so the second pass must take the last one.
        auto doc = std::dynamic_pointer_cast<Demo::TextDocument>(dc->Documents().back());
        ASSERT_TRUE(doc);
        auto view = doc->GetTextView();
        auto scroll = std::dynamic_pointer_cast<ScrollView>(view->Superview() ? view->Superview()->Superview() : nullptr);
        ASSERT_TRUE(scroll);
        EXPECT_EQ(view->String(), text);
        // The first line sits at the top of the visible part, one inset below its edge.
        EXPECT_EQ(scroll->ContentView()->DocumentVisibleRect().origin.y, 0) << c.lines;
        // Both rectangles are brought into the scroll view's coordinates, where their edges can be
        // compared.
        const Rect first = view->ConvertRectToView(view->RectForLine(0), scroll.get());
        const Rect clip = scroll->ContentView()->ConvertRectToView(scroll->ContentView()->Bounds(), scroll.get());
        // The top edge is the smaller y in a flipped view and MaxY in an unflipped one.
        const double clipTop = scroll->IsFlipped() ? clip.origin.y : clip.MaxY();
        const double lineTop = scroll->IsFlipped() ? first.origin.y : first.MaxY();
        EXPECT_DOUBLE_EQ(std::abs(lineTop - clipTop), TextView::kInset) << c.lines;
        auto scroller = scroll->VerticalScroller();
        ASSERT_TRUE(scroller);
        EXPECT_EQ(view->Frame().size.height > clip.size.height, c.scrolls) << c.lines;
        if (c.scrolls) {
            EXPECT_FALSE(scroller->IsHiddenOrHasHiddenAncestor());
            EXPECT_LT(scroller->KnobProportion(), 1);
            EXPECT_GT(scroller->Frame().size.width, 0);
        }
    }
}

} // namespace
