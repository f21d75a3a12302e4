#pragma once
// The monogram's text source: the words and templates of the monogram settings text,
// through the localization layer, in front of the object-summary catalogue.
#include "ObjectSummary/SummaryTextOSX.h"

#include <string>
#include <vector>

namespace QorSoftware::Lettering::Monogramming {

using CanFileManager::SummaryText::StringId;

// One identifier each, built once on first use, its fallback its own name.
const StringId& sid_IDS_NOTES_FONT();
const StringId& sid_IDS_NOTES_FONT_SIZE();
const StringId& sid_IDS_NOTES_FONT_WIDTH();
const StringId& sid_IDS_NOTES_LETTER_SMALL();
const StringId& sid_IDS_NOTES_LETTER_FULL();
const StringId& sid_IDS_NOTES_LETTERING();
const StringId& sid_IDS_NOTES_BORDER();
const StringId& sid_IDS_NOTES_STATUS_ON();
const StringId& sid_IDS_NOTES_STATUS_OFF();
const StringId& sid_IDS_NOTES_SPACING();

class SummaryTextOSX : public CanFileManager::SummaryText::SummaryTextOSX {
public:
    using CanFileManager::SummaryText::SummaryTextOSX::SummaryTextOSX;
    // A monogram identifier: the translation of its English text, or that text; anything
    // else (or no text from the platform) as the object-summary catalogue gives it.
    std::wstring GetString(const StringId& id) override;
    bool GetMotifExtraInfo(unsigned motifId, std::wstring& group, std::wstring& category, unsigned& pattern) override
    {
        return CanFileManager::SummaryText::SummaryTextOSX::GetMotifExtraInfo(motifId, group, category, pattern);
    }
};

// The format with "%n" replaced by the n-th argument (nothing when there is none), "%%"
// by "%", and any other "%" dropped.
std::wstring QorFormatString(const std::wstring& format, const std::vector<std::wstring>& args);
// A length in 0.1 mm: "6.5 mm", or in inches with two decimals and the inch sign.
std::wstring GetDimensionText(int value, bool metric);

} // namespace QorSoftware::Lettering::Monogramming
