#pragma once
// Whether an operation acts, or only answers whether it would do anything (for
// enabling a command): a dry run changes nothing, stores no undo step and raises no
// notification.
#include <cstdint>

namespace QorSoftware::Brushwise {

enum class EDryRun : std::int32_t { No = 0, Yes = 1 };

} // namespace QorSoftware::Brushwise
