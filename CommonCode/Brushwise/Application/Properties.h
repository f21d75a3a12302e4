#pragma once
// The document settings a drawing stores beside its tree.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace QorSoftware::Brushwise {

class IProperties {
public:
    enum class GridOrigin : std::uint8_t { TopLeft = 0, Centre = 1 };
    using GridDivisions = std::uint8_t;

    virtual ~IProperties() = default;
    virtual CommonTypes::SizeI GetDocumentSize() const = 0;
    virtual void SetDocumentSize(CommonTypes::SizeI size) = 0;
};

} // namespace QorSoftware::Brushwise
