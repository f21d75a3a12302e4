#pragma once
// The program's text source: labels through the localization layer's translations of
// their English texts, and a unit choice fixed when it is made.
#include "ObjectSummary/SummaryTextBase.h"

namespace QorSoftware::CanFileManager::SummaryText {

class SummaryTextOSX : public SummaryTextBase {
public:
    explicit SummaryTextOSX(bool metric) : m_metric(metric) {}

    bool IsMetric() const override { return m_metric; }
    // A summary identifier: the translation of the program's English text (the base
    // text, or the program's own wording for a few), or that text when there is none (a
    // string table gives back a key it lacks). Any other identifier: its fallback.
    std::wstring GetStringImpl(const StringId& id) override;

private:
    const bool m_metric;
};

} // namespace QorSoftware::CanFileManager::SummaryText
