#pragma once
// Operations that leave the selection changed hand the window back to its default tool
// unless one of the selection tools is current.
#include "Brushwise/tools/ITools.h"

namespace QorSoftware::Tools {

inline constexpr const char* kSelectionToolNames[] = {"selectBox", "selectDefault", "selectPoint",
                                                      "selectFreehand"};

void SelectDefaultActionToolIfNotSelectionTool(ITools& tools);

} // namespace QorSoftware::Tools
