#pragma once
// The process-wide pair of clipboard functions the drawing library copies and pastes
// through. Until something is registered, stand-by functions answer: reading finds
// nothing and writing fails. Any thread; each slot access holds one recursive mutex.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Brushwise {

using ClipboardReadFunction = std::function<optional<std::vector<std::uint8_t>>()>;
using ClipboardWriteFunction = std::function<bool(const std::vector<std::uint8_t>&)>;

// The private type the drawing's bytes travel under on the general pasteboard.
inline constexpr const char* kBwdClipboardType = "net.qorsoftware.penflowbwd.clipboard.v1";

enum class EClipboardTarget : std::int32_t { GeneralPasteboard = 1 };

// Copies: replacing a slot later leaves a copy already handed out as it was.
ClipboardReadFunction GetClipboardReadFunction();
ClipboardWriteFunction GetClipboardWriteFunction();
// An empty function empties the slot (the stand-by functions are installed only once).
void SetClipboardReadFunction(ClipboardReadFunction fn);
void SetClipboardWriteFunction(ClipboardWriteFunction fn);
// GeneralPasteboard registers the user-interface model's general pasteboard under the
// private type; any other value registers nothing.
void RegisterClipboardFunctions(EClipboardTarget target);

} // namespace QorSoftware::Brushwise
