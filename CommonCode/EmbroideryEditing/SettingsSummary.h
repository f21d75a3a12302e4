#pragma once
// What the settings summaries of generated designs share: the sink that describes
// stitch objects in the user's units, and localised formats that survive a
// translation whose directives do not fit the arguments.
#include "ObjectSummary/SummaryTextBase.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/LocalizedString.h"

#include <boost/format.hpp>

#include <string>

namespace QorSoftware::EmbroideryEditing {

// The units are those of the preferences when the sink is made.
class SummaryText : public CanFileManager::SummaryText::SummaryTextBase {
public:
    SummaryText() : m_metric(ConfigureSettings::get()->isMetric()) {}
    bool IsMetric() const override { return m_metric; }

private:
    const bool m_metric;
};

// The localised format with its arguments; a format the arguments do not fit gives the
// bare text rather than an exception.
template <class... Args>
std::wstring FormatLocalized(Localization::StringID id, const Args&... args)
{
    const std::wstring text = GetLocalizedString(id);
    try {
        boost::wformat format(text);
        (format % ... % args);
        return format.str();
    } catch (const boost::io::format_error&) {
        return text;
    }
}

} // namespace QorSoftware::EmbroideryEditing
