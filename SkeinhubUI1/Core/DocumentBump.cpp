/*
 * Announces that a document has changed and reads such an announcement back. The poster packs the
 * change flags and the sender's address into the notice's user info as integers. Both readers go
 * through one shared lookup, which gives null for missing info or a missing key, and they accept
 * only integer entries, so a malformed notice reads as having no flags or no sender.
 */
#include "SkeinhubUI1/Core/DocumentBump.h"

#include <cstdint>

namespace QorSoftware::ObjC {

using namespace QorPlatform;
using Foundation::Value;

namespace {
const Value* DocBumpedEntry(const Foundation::Notification& note, const char* key)
{
    const auto* info = note.userInfo.Dictionary();
    if (!info)
        return nullptr;
    const auto it = info->find(key);
    return it == info->end() ? nullptr : &it->second;
}
} // namespace

void BumpForDocumentChange(uint32_t flags, const std::shared_ptr<Foundation::Object>& document, const void* sender)
{
    Foundation::ValueDictionary info;
    info[kChangedFlagsKey] = Value(int64_t(flags));
    // The pointer as a number: observers compare it, never follow it.
    info[kSenderKey] = Value(int64_t(reinterpret_cast<std::uintptr_t>(sender)));
    Foundation::NotificationCenter::Default().Post(kDocBumpedNotification, document, Value(std::move(info)));
}

std::optional<uint32_t> ChangedFlagsFromDocBumped(const Foundation::Notification& note)
{
    const Value* flags = DocBumpedEntry(note, kChangedFlagsKey);
    if (!flags || flags->GetKind() != Value::Kind::Integer)
        return std::nullopt;
    // The flags were widened from 32 unsigned bits to a 64-bit integer when posted, so narrowing
    // gives back the same bits, even for 0xFFFFFFFF.
    return uint32_t(flags->AsInteger());
}

const void* SenderFromDocBumped(const Foundation::Notification& note)
{
    const Value* sender = DocBumpedEntry(note, kSenderKey);
    if (!sender || sender->GetKind() != Value::Kind::Integer)
        return nullptr;
    return reinterpret_cast<const void*>(std::uintptr_t(sender->AsInteger()));
}

} // namespace QorSoftware::ObjC
