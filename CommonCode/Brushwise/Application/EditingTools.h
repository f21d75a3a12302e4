#pragma once
// What the editing facet asks of the tool set beyond the shared interface: the vector
// selection tools' own 45-degree rotation of their selection frame.
#include "Brushwise/Application/DryRun.h"
#include "Brushwise/tools/ITools.h"

#include <cstdint>

namespace QorSoftware::Brushwise {

class ISelectionTool : public virtual QorSoftware::Tools::IActionTool {
public:
    // 1 rotated (or would), 0 nothing to rotate, 2 not handled here.
    virtual std::int32_t Rotate45(EDryRun dryRun) = 0;
};

} // namespace QorSoftware::Brushwise
