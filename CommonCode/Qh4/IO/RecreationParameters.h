#pragma once
// The polymorphic root of the recreation records a sub-design may carry. Records
// are immutable once attached; every change builds a new one.
#include <memory>

namespace QorSoftware::libQh4 {

class RecreationParameters {
public:
    virtual ~RecreationParameters() = default;
    // A new copy of the full dynamic type.
    virtual std::unique_ptr<RecreationParameters> Clone() const = 0;
};

} // namespace QorSoftware::libQh4
