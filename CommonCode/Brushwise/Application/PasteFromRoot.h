#pragma once
// Inserts a ready-made tree into a document as new, selected content with one undo step:
// in front of the last selected top-level content, or front-most when nothing is
// selected. One child goes in as itself, several as a group named "Pasted".
#include "Brushwise/Draw/Node.h"
#include "Localization/LocalizableString.h"

#include <memory>

namespace QorSoftware::Tools {
class ITools;
}

namespace QorSoftware::Brushwise {

class IDocument;

inline constexpr const wchar_t* kPastedGroupName = L"Pasted";

// Takes the tree. False, with the document untouched, for a null document or tree, a
// document without a root, or a new parent whose placement cannot be inverted.
bool PasteFromRoot(IDocument* document, QorSoftware::Tools::ITools* tools, std::unique_ptr<CRoot> tree,
                   const Localization::LocalizableString& undoName);

} // namespace QorSoftware::Brushwise
