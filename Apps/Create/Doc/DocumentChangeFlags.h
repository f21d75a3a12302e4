#pragma once
// The one announcement of every change of a digitizer document: "DezudizovDocBumped"
// with the document and its change flags, and the translation of the object list's
// own flags into them.
#include "Platform/Foundation/NotificationCenter.h"
#include "VodApp/VodList.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace QorSoftware::Create {

inline constexpr const char* kDezudizovDocBumped = "DezudizovDocBumped";
inline constexpr const char* kChangedFlagsKey = "changedFlags";
inline constexpr const char* kSenderKey = "sender";

enum DocumentChangeFlags : uint32_t {
    DCF_Visibility = 0x01,
    DCF_Tool = 0x02,
    DCF_Selection = 0x04,
    DCF_Shapes = 0x08,
    DCF_Objects = 0x10,
    DCF_Groups = 0x20,
    DCF_Texts = 0x40,
    DCF_Background = 0x80,
    DCF_AllContent = 0x7F,
    // Undo and redo: visibility, selection, shapes and objects.
    DCF_UndoRedo = 0x1D,
    DCF_UserFills = 0x800000,
};

// The only poster of "DezudizovDocBumped"; the sender is kept as its address.
void BumpForDocumentChange(uint32_t flags, const std::shared_ptr<QorPlatform::Foundation::Object>& document,
                           const void* sender);
// Empty without user information or without "changedFlags".
std::optional<uint32_t> BumpFlags(const QorPlatform::Foundation::Notification& note);
// The sender's address; 0 without one.
uintptr_t BumpSender(const QorPlatform::Foundation::Notification& note);
// The list's notify flags as document flags (bits without a meaning here dropped).
uint32_t DocumentFlagsForListFlags(uint32_t listFlags);

} // namespace QorSoftware::Create
