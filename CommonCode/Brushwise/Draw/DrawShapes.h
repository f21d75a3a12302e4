#pragma once
// One entry of the built-in shape library: its drawing, a preview made only when
// previews are asked for, and its 1-based place in the library.
#include "Brushwise/Draw/Node.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

struct DrawShape {
    std::shared_ptr<const CNode> drawing; // a CRoot
    std::shared_ptr<Graphics::CColourMap32bit> preview;
    std::int32_t number = 0;
};

} // namespace QorSoftware::Brushwise
