/*
 * Holds one process-wide conversion function and forwards drawings to it, giving an empty result
 * until one is set.
 */
#include "Brushwise/Export/ExpressEmbroidery.h"

#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::Brushwise {

namespace {

InstalledSlot<ExpressEmbroideryFromDrawingFn>& ExpressConversionSlot()
{
    // Built on first use, so even a static initialiser elsewhere can install into it.
    static InstalledSlot<ExpressEmbroideryFromDrawingFn> slot;
    return slot;
}

} // namespace

void SetExpressEmbroideryFromDrawing(ExpressEmbroideryFromDrawingFn conversion)
{
    ExpressConversionSlot().Set(std::move(conversion));
}

bool HasExpressEmbroideryFromDrawing()
{
    return static_cast<bool>(ExpressConversionSlot().Get());
}

ExpressEmbroideryResult MakeExpressEmbroideryFromDrawing(const CNode& drawing, const ExpressEmbroideryParams& params)
{
    // A local copy, so the test and the call use the same function.
    const ExpressEmbroideryFromDrawingFn conversion = ExpressConversionSlot().Get();
    if (!conversion)
        return {};
    return conversion(drawing, params);
}

} // namespace QorSoftware::Brushwise
