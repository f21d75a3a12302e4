#pragma once
// Small control helpers of the spirograph windows: writing a corrected text into a box
// while the user may be typing in it, and asking for a help page.
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Spiro {

// Shows text in the box, in its editor too when it is being edited; `rewriting` is set
// meanwhile so that the change notice this causes can be told apart.
void ReplaceBoxText(QorPlatform::AppKit::TextField& box, const std::string& text, bool& rewriting);
// Gives the button the help identifier and sends the show-help action up the responder chain.
void ShowHelp(const std::shared_ptr<QorPlatform::AppKit::Button>& button, const std::string& identifier);

} // namespace QorSoftware::Spiro
