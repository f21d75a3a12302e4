/*
 * Deep-copies a stitch: the plain fields are copied, while the owned data goes through its virtual
 * Clone, so no two stitches share it.
 */
#include "Qh4Values/EmbStitch.h"

namespace QorSoftware::Qh4 {

CEmbStitch::CEmbStitch(const CEmbStitch& other)
    : pt(other.pt), stitchType(other.stitchType), selected(other.selected), visible(other.visible),
      stitchData(other.stitchData ? other.stitchData->Clone() : nullptr)
{
}

CEmbStitch& CEmbStitch::operator=(const CEmbStitch& other)
{
    if (this != &other) {
        // Cloned before any field changes, so a Clone that throws leaves this stitch as it was.
        auto data = other.stitchData ? other.stitchData->Clone() : nullptr;
        pt = other.pt;
        stitchType = other.stitchType;
        selected = other.selected;
        visible = other.visible;
        stitchData = std::move(data);
    }
    return *this;
}

} // namespace QorSoftware::Qh4
