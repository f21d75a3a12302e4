#include "Apps/Create/Doc/DocumentChangeFlags.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

void BumpForDocumentChange(uint32_t flags, const std::shared_ptr<Foundation::Object>& document, const void* sender)
{
    Foundation::ValueDictionary info{
        {kChangedFlagsKey, Foundation::Value(int64_t(int32_t(flags)))},
        {kSenderKey, Foundation::Value(int64_t(reinterpret_cast<uintptr_t>(sender)))},
    };
    Foundation::NotificationCenter::Default().Post(kDezudizovDocBumped, document, Foundation::Value(std::move(info)));
}

std::optional<uint32_t> BumpFlags(const Foundation::Notification& note)
{
    const auto* info = note.userInfo.Dictionary();
    if (!info)
        return std::nullopt;
    const auto it = info->find(kChangedFlagsKey);
    if (it == info->end() || !it->second.IsNumber())
        return std::nullopt;
    return uint32_t(it->second.AsInteger());
}

uintptr_t BumpSender(const Foundation::Notification& note)
{
    const auto* info = note.userInfo.Dictionary();
    if (!info)
        return 0;
    const auto it = info->find(kSenderKey);
    return it == info->end() ? 0 : uintptr_t(it->second.AsInteger());
}

uint32_t DocumentFlagsForListFlags(uint32_t listFlags)
{
    static constexpr struct {
        uint32_t list, document;
    } kTranslation[] = {
        {VodApp::SelectionChanged, DCF_Selection}, {VodApp::ListChanged, DCF_Objects},
        {VodApp::ObjectsChanged, DCF_Shapes},      {VodApp::PointsChanged, DCF_Shapes},
        {VodApp::VisibilityChanged, DCF_Visibility}, {VodApp::GroupsChanged, DCF_Groups},
    };
    uint32_t flags = 0;
    for (const auto& row : kTranslation)
        if (listFlags & row.list)
            flags |= row.document;
    return flags;
}

} // namespace QorSoftware::Create
