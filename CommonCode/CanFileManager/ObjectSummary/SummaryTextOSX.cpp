/*
 * Resolves a text id to a wide string, trying three sources in turn: the id's own fallback when
 * the key is not catalogued, then a translation, then the English.
 */
#include "CanFileManager/ObjectSummary/SummaryTextOSX.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ILocalization.h"

namespace QorSoftware::CanFileManager::SummaryText {

std::wstring SummaryTextOSX::GetStringImpl(const StringId& id)
{
    const EnglishText* english = Catalogued(id.key);
    if (english == nullptr)
        return ExpandUtf8(id.fallback);
    if (const auto translated = Localization::TranslateEnglishText(english->utf8))
        return ExpandUtf8(*translated);
    return english->wide;
}

} // namespace QorSoftware::CanFileManager::SummaryText
