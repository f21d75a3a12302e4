// The stop command comment sheet: its quick texts and their tags, a quick text going in
// at the caret as one undoable edit with the clipboard untouched, or at the end of the
// message, OK committing the typed text and Cancel ending with 0.
#include "SkeinhubUI1/Pickers/SmallEditors/StopCommandComment.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// Hosts the comment view in a sheet on a parent window. The comment object exists before Begin, so
// a test can set its message before or after the view is made.
class StopCommandCommentSheet : public Headless::HeadlessTest {
protected:
    StopCommandCommentSheet()
    {
        parent = Make<Window>(MakeRect(50, 50, 700, 600));
        parent->MakeKeyAndOrderFront();
        stop = Make<StopCommandComment>();
    }
    // Builds the sheet around the view and stores its end code. It can be called again in the same
    // test after stop has been replaced.
    void Begin()
    {
        auto view = stop->GetView();
        sheet = Make<Window>(view->Frame());
        sheet->SetContentView(view);
        parent->BeginSheet(sheet, [this](long c) { code = c; });
        popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*sheet, "quickTexts"));
        ASSERT_NE(popup, nullptr);
    }
    // Selects an entry and sends the action, as a user's choice would; the quick text goes in with
    // the action.
    void Choose(long index)
    {
        ASSERT_TRUE(popup->SelectItemAtIndex(index));
        popup->SendAction();
    }
    // Making the field first responder gives it an editor. From then on a quick text goes into
    // that editor and no longer straight to the comment.
    void TypeIntoField(const std::string& text)
    {
        ASSERT_TRUE(sheet->MakeFirstResponder(stop->textField()));
        harness.Type(text);
    }

    std::shared_ptr<Window> parent, sheet;
    std::shared_ptr<StopCommandComment> stop;
    std::shared_ptr<PopUpButton> popup;
    // Neither OK's 1 nor Cancel's 0, so a sheet that has not ended can be told apart.
    long code = -1;
};

TEST_F(StopCommandCommentSheet, ThePopUpOffersTheQuickTextsAfterItsTitleEntry)
{
    Begin();
    // The bytes C3 A9 are an accented e in UTF-8. The blank or full stop after each pair also ends
    // the hex escape, which would otherwise take in a following hex digit.
    const char* texts[] = {"Quick Text",
                           "Place the appliqu\xC3\xA9 fabric now.",
                           "Cut around the appliqu\xC3\xA9.",
                           "Place the appliqu\xC3\xA9 shape onto the placement line.",
                           "Cut the hole in your fabric.",
                           "Place the puffy foam on the fabric now.",
                           "Remove any excess puffy foam.",
                           "Check alignment now."};
    ASSERT_EQ(popup->NumberOfItems(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(popup->ItemAtIndex(i)->Title(), texts[i]);
        // The title entry has tag 0 and the quick texts have other tags, which sets them apart.
        EXPECT_EQ(popup->ItemAtIndex(i)->Tag() == 0, i == 0) << i;
    }
    // The title entry changes nothing, editing or not.
    stop->setComment("Stop");
    Choose(0);
    EXPECT_EQ(stop->comment(), "Stop");
    TypeIntoField("x");
    Choose(0);
    EXPECT_EQ(stop->textField()->CurrentEditor()->Text(), "x");
}

TEST_F(StopCommandCommentSheet, WithoutEditingAQuickTextIsAppendedWithoutABlank)
{
    stop->setComment("Stop");
    Begin();
    // No editor is open, so the text is added to the message itself, and comment and field change
    // together.
    Choose(7);
    EXPECT_EQ(stop->comment(), "StopCheck alignment now.");
    EXPECT_EQ(stop->textField()->StringValue(), "StopCheck alignment now.");
    EXPECT_EQ(popup->IndexOfSelectedItem(), 7); // the choice stays shown
}

TEST_F(StopCommandCommentSheet, WhileEditingAQuickTextGoesInAtTheCaretAsOneUndoableStepLeavingTheClipboard)
{
    auto& board = Pasteboard::General();
    board.ClearContents();
    board.SetString("what the user copied");
    board.SetData({1, 2, 3}, "com.example.private");
    // The count is kept besides the contents, to notice a clipboard that was used for the
    // insertion and then put back.
    const int64_t changes = board.ChangeCount();

    Begin();
    TypeIntoField("Stop here");
    auto editor = stop->textField()->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    // In "Stop here" the blank is at offset 4 with length 1. The quick text replaces it, and the
    // caret ends behind the 28 inserted characters, at 32.
    editor->SetSelectedRange({4, 1}); // the blank
    Choose(4);
    EXPECT_EQ(editor->Text(), "StopCut the hole in your fabric.here");
    EXPECT_EQ(editor->Caret(), 4 + std::string("Cut the hole in your fabric.").size());
    EXPECT_EQ(stop->comment(), ""); // not yet committed

    EXPECT_EQ(board.ChangeCount(), changes);
    EXPECT_EQ(board.StringForType(), "what the user copied");
    EXPECT_EQ(board.DataForType("com.example.private"), (std::vector<uint8_t>{1, 2, 3}));

    auto undo = sheet->GetUndoManager();
    ASSERT_TRUE(undo->CanUndo());
    // A single undo must bring back both the text and the selected blank, while the typing before
    // it stays.
    undo->Undo();
    EXPECT_EQ(editor->Text(), "Stop here");
    EXPECT_EQ(editor->SelectedRange(), (TextRange{4, 1}));
    undo->Redo();
    EXPECT_EQ(editor->Text(), "StopCut the hole in your fabric.here");

    // The steps belong to the edit: once it ends they are gone.
    harness.Click(harness.ControlWithTitle(*sheet, "OK"));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(stop->comment(), "StopCut the hole in your fabric.here");
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(StopCommandCommentSheet, OKCommitsTheTypedTextAndCancelEndsWithZero)
{
    Begin();
    TypeIntoField("Change to red");
    // Called while the field is still being edited, so OK has to commit the editor's text before
    // the sheet ends.
    stop->pressOK(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(stop->comment(), "Change to red");

    stop = Make<StopCommandComment>();
    stop->setComment("kept");
    Begin();
    // The code is still 1 from the first half, so the 0 below can come from this sheet alone.
    harness.Click(harness.ControlWithTitle(*sheet, "Cancel"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(stop->comment(), "kept");
}

TEST_F(StopCommandCommentSheet, ALongOrBrokenMessageIsKeptAndEditedRepaired)
{
    // C3 opens a two-byte UTF-8 sequence that "(" cannot complete, and FF is not valid anywhere in
    // UTF-8. The editor drops those two bytes and keeps the "(", showing 1,000,001 of 1,000,003
    // bytes.
    const std::string broken = std::string(1'000'000, 'a') + "\xC3(\xFF";
    stop->setComment(broken);
    Begin();
    EXPECT_EQ(stop->comment(), broken);
    // Starting to edit repairs the shown text alone; the stored comment must keep its broken bytes
    // as long as nothing is typed.
    ASSERT_TRUE(sheet->MakeFirstResponder(stop->textField()));
    const std::string& shown = stop->textField()->CurrentEditor()->Text();
    EXPECT_EQ(shown, std::string(1'000'000, 'a') + "("); // the broken bytes dropped
    EXPECT_EQ(stop->comment(), broken); // untouched until the user changes it
}

} // namespace
