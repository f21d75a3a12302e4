#pragma once
// The editors' document-changed notice "DezudizovDocBumped": the document as object,
// the change flags and the sender that made the change, so that observers can tell
// their own changes apart.
#include "Platform/Foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace QorSoftware::ObjC {

inline constexpr const char* kDocBumpedNotification = "DezudizovDocBumped";
inline constexpr const char* kChangedFlagsKey = "changedFlags";
inline constexpr const char* kSenderKey = "sender";

// Posts on the default centre with {"changedFlags": flags, "sender": the pointer}.
void BumpForDocumentChange(uint32_t flags, const std::shared_ptr<QorPlatform::Foundation::Object>& document,
                           const void* sender);
// The flags; nothing when the notice has no user info or its flags are no integer.
std::optional<uint32_t> ChangedFlagsFromDocBumped(const QorPlatform::Foundation::Notification& note);
// The sender; null without user info or sender.
const void* SenderFromDocBumped(const QorPlatform::Foundation::Notification& note);

} // namespace QorSoftware::ObjC
