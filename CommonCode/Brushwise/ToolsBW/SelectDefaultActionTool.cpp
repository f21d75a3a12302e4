/*
 * Compares the current tool's name by text with the selection names; without a match, or without
 * any current tool, selects the default if one is named.
 */
#include "Brushwise/ToolsBW/SelectDefaultActionTool.h"

namespace QorSoftware::Tools {

void SelectDefaultActionToolIfNotSelectionTool(ITools& tools)
{
    if (const optional<std::string> current = tools.CurrentActionToolName(true))
        for (const char* name : kSelectionToolNames)
            if (*current == name)
                return;
    if (const optional<std::string> fallback = tools.GetDefaultActionToolName())
        tools.SelectActionTool(*fallback);
}

} // namespace QorSoftware::Tools
