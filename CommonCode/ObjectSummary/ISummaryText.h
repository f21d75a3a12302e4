#pragma once
// What the caller of an object summary supplies: label texts, the unit choice and what
// the motif database knows of a motif.
#include "ObjectSummary/SummaryStringIds.h"

#include <string>

namespace QorSoftware::CanFileManager::SummaryText {

class ISummaryText {
public:
    virtual ~ISummaryText() = default;
    // The localized text of an identifier.
    virtual std::wstring GetString(const StringId& id) = 0;
    // False when there is nothing to tell of the motif; the out-parameters are then
    // left as they were.
    virtual bool GetMotifExtraInfo(unsigned motifId, std::wstring& group, std::wstring& category,
                                   unsigned& pattern) = 0;
    // Lengths in millimetres when true, in inches when false.
    virtual bool IsMetric() const = 0;
    // The lookup behind GetString.
    virtual std::wstring GetStringImpl(const StringId& id) = 0;
};

} // namespace QorSoftware::CanFileManager::SummaryText
