/*
 * Edits the message of a stop command in a view with a text field, a pop-up of ready texts and OK
 * and Cancel buttons. The constructor localizes the texts before the layout reads them for the
 * pop-up. Typed text reaches the comment through the field's binding, while a chosen text goes
 * either into the running edit or straight into the comment. OK makes the field give up its edit
 * before ending the sheet, and Cancel ends it without that step.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/StopCommandComment.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The position in this array becomes the entry's tag, so the title entry must stay first. The
// strings are also the keys passed to the localization lookup. \xC3\xA9 is é in UTF-8; a hex
// escape swallows following hex digits, so a letter from a to f right after it would need a split
// literal.
constexpr const char* kQuickTextsEnglish[] = {"Quick Text",
                                              "Place the appliqu\xC3\xA9 fabric now.",
                                              "Cut around the appliqu\xC3\xA9.",
                                              "Place the appliqu\xC3\xA9 shape onto the placement line.",
                                              "Cut the hole in your fabric.",
                                              "Place the puffy foam on the fabric now.",
                                              "Remove any excess puffy foam.",
                                              "Check alignment now."};

constexpr double kWidth = 400, kHeight = 180, kFieldHeight = 60;

void BuildStopCommandComment(AppKit::LayoutContext& ctx)
{
    // The cast is unchecked, so this layout may be used only with a StopCommandComment as owner.
    auto owner = std::static_pointer_cast<StopCommandComment>(ctx.Owner());
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));

    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(16, 60, kWidth - 32, kFieldHeight));
    field->SetIdentifier("textField");
    field->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(field);
    ctx.Connect("textField", field);
    // Ties the field to the property registered in Describe; setComment announces its changes, so
    // a text appended from the pop-up shows in the field.
    ctx.Bind(field, "value", owner, "comment");

    // Tag 0 is the title entry; every quick text has its place as its tag.
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(16, 16, 180, 28));
    popup->SetIdentifier("quickTexts");
    const auto& texts = owner->quickTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        popup->AddItemWithTitle(texts[i])->SetTag(int64_t(i));
    view->AddSubview(popup);
    ctx.SetAction(popup, "chooseQuickText:", owner);

    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 212, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 106, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    view->AddSubview(cancel);
    view->AddSubview(ok);
    ctx.SetAction(ok, "pressOK:", owner);
    ctx.SetAction(cancel, "pressCancel:", owner);
    ctx.Connect("view", view);
}

} // namespace

void RegisterStopCommandCommentLayout()
{
    // Each new controller calls this, but the layout is added once.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{StopCommandComment::kLayoutName, BuildStopCommandComment}}); });
}

void StopCommandComment::Describe(Foundation::ClassBuilder<StopCommandComment>& c)
{
    c.Property("comment", &StopCommandComment::comment, [](StopCommandComment& s, std::string v) { s.setComment(std::move(v)); })
        .Outlet("textField", &StopCommandComment::m_textField)
        .Action("pressOK:", &StopCommandComment::pressOK)
        .Action("pressCancel:", &StopCommandComment::pressCancel)
        .Action("chooseQuickText:", &StopCommandComment::chooseQuickText);
}

StopCommandComment::StopCommandComment() : ViewController(kLayoutName)
{
    RegisterStopCommandCommentLayout();
    for (const char* text : kQuickTextsEnglish)
        m_quickTexts.push_back(ProgramLocalizedString(text));
}

std::shared_ptr<AppKit::Window> StopCommandComment::Window()
{
    // Tests for a loaded view first, so that asking for the window does not load one. The result
    // is null before loading or while the view is in no window.
    auto view = IsViewLoaded() ? GetView() : nullptr;
    return view ? view->GetWindow() : nullptr;
}

void StopCommandComment::pressOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = Window();
    // Taking over as first responder makes the field end its edit, which brings the typed text
    // into the comment before the sheet's caller sees the result. If the field refuses, the sheet
    // stays open.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    AppKit::EndSheetOf(window, 1);
}

// Nothing here restores an earlier comment, so the caller has to go by the code 0.
void StopCommandComment::pressCancel(const std::shared_ptr<Foundation::Object>&) { AppKit::EndSheetOf(Window(), 0); }

void StopCommandComment::chooseQuickText(const std::shared_ptr<Foundation::Object>& sender)
{
    auto popup = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender);
    auto item = popup ? popup->SelectedItem() : nullptr;
    // The title entry has tag 0 and inserts nothing; a sender that is not a pop-up also ends here.
    if (!item || item->Tag() == 0 || item->Title().empty())
        return;
    const std::string title = item->Title();
    // Typed into the field being edited, where it can be undone; the user's clipboard is
    // left alone.
    auto field = textField();
    auto window = Window();
    // The field must have the focus and its editor must be working for this field; otherwise the
    // text would go into some other edit.
    if (field && window && window->FirstResponder() == field)
        if (auto editor = field->CurrentEditor(); editor && editor->Client() == field) {
            // Changes the running edit, not m_comment, which follows when the edit is committed.
            editor->InsertTextAsUndoableEdit(title);
            return;
        }
    // Appended without a separator: "Stop." and "Check alignment now." give "Stop.Check alignment
    // now."
    setComment(m_comment + title);
}
