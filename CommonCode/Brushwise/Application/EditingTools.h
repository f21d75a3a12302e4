#pragma once
// The least of the tool stack the editing facet asks: the current action tool, and the
// vector selection tools' own 45-degree rotation of their selection frame.
#include "Brushwise/Application/DryRun.h"

#include <cstdint>

namespace QorSoftware::Brushwise {

namespace Tools {

class IActionTool {
public:
    virtual ~IActionTool() = default;
};

class ITools {
public:
    virtual ~ITools() = default;
    // None when the stack holds no action tool.
    virtual IActionTool* GetActionTool() = 0;
};

} // namespace Tools

class ISelectionTool : public virtual Tools::IActionTool {
public:
    // 1 rotated (or would), 0 nothing to rotate, 2 not handled here.
    virtual std::int32_t Rotate45(EDryRun dryRun) = 0;
};

} // namespace QorSoftware::Brushwise
