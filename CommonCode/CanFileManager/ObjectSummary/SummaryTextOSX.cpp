#include "CanFileManager/ObjectSummary/SummaryTextOSX.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ILocalization.h"

namespace QorSoftware::CanFileManager::SummaryText {

std::wstring SummaryTextOSX::GetStringImpl(const StringId& id)
{
    const std::wstring* english = EnglishText(id.key);
    if (english == nullptr)
        return ExpandUtf8(id.fallback);
    if (const auto translated = Localization::TranslateEnglishText(*EnglishTextUtf8(id.key)))
        return ExpandUtf8(*translated);
    return *english;
}

} // namespace QorSoftware::CanFileManager::SummaryText
