#pragma once
// The one announcement of every change of a digitizer document: "DezudizovDocBumped"
// with the document and its change flags, and the translation of the object list's
// own flags into them.
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "VodApp/VodList.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace QorSoftware::Create {

inline constexpr const char* kDezudizovDocBumped = ObjC::kDocBumpedNotification;
using ObjC::kChangedFlagsKey;
using ObjC::kSenderKey;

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

// The only poster of "DezudizovDocBumped" (the editors' one notice, shared).
using ObjC::BumpForDocumentChange;
// Empty without user information or without "changedFlags".
inline std::optional<uint32_t> BumpFlags(const QorPlatform::Foundation::Notification& note)
{
    return ObjC::ChangedFlagsFromDocBumped(note);
}
// The list's notify flags as document flags (bits without a meaning here dropped).
uint32_t DocumentFlagsForListFlags(uint32_t listFlags);

} // namespace QorSoftware::Create
