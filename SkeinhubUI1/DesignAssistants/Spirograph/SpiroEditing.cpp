/*
 * Puts program-made text into a text box, through its live editor when there is one, and forwards
 * help requests.
 */
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroEditing.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

namespace QorSoftware::Spiro {

void ReplaceBoxText(QorPlatform::AppKit::TextField& box, const std::string& text, bool& rewriting)
{
    // The old value comes back at the end, so a call made while the flag is already set does not
    // clear it early.
    const bool was = rewriting;
    rewriting = true;
    // An editor that belongs to another box, or already shows the text, is left alone so the
    // typing position is not disturbed.
    if (auto editor = box.CurrentEditor(); editor && editor->Client().get() == &box && editor->Text() != text) {
        editor->SelectAll();
        if (text.empty())
            editor->DeleteBackward();
        else
            editor->InsertText(text);
    }
    if (!box.IsEditing())
        box.SetStringValue(text);
    rewriting = was;
}

void ShowHelp(const std::shared_ptr<QorPlatform::AppKit::Button>& button, const std::string& identifier)
{
    if (button)
        sendShowHelpWithIdentifier(identifier, button);
}

} // namespace QorSoftware::Spiro
