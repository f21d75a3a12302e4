/*
 * Keeps the layout's hoop reference in step with the chosen hoop and holds hoop counts within the
 * splitter's limits.
 */
#include "SkeinhubUI1/SplitAssistants/Splitter/SplitterProperties.h"

#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <algorithm>

namespace QorSoftware::SplitAssistants {

void CSplitterProperties::setHoop(std::shared_ptr<QORHoopIdentifier> identifier)
{
    hoop = std::move(identifier);
    if (hoop)
        multiHoops.m_hoopRef = hoop->getHoopRef();
    else
        multiHoops.m_hoopRef.reset();
}

int ClampedSplitterHoopCount(long long count)
{
    // Clamping while the count is still long long keeps huge values from wrapping in the int; 0
    // gives 1.
    return int(std::clamp<long long>(count, 1, kMaxSplitterHoopsAlong));
}

} // namespace QorSoftware::SplitAssistants
