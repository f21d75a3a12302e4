#pragma once
// How a notes text and a machine-settings text share the one notes field of the
// legacy stitch list and of machine files.
#include <string>

namespace QorSoftware {

// notes + "Settings:" + settings, with every "Settings:" inside either part written
// "Settings;" so the marker stays unique. The marker is there even for empty parts.
std::wstring CombineNotesAndSettings(const std::wstring& notes, const std::wstring& settings);

} // namespace QorSoftware
