/*
 * Fills, copies and clones the appliqué settings object; Clone relies on CopyProperties, so a
 * field added to the class must be copied there too or clones will carry its default.
 */
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliqueProperty.h"

namespace AppliqueProperties {

namespace {
int32_t OrDefault(uint32_t value, int32_t fallback)
{
    // The marker is compared while the value is still unsigned. Any other value passes through as
    // it is: a width of 0 stays 0 and does not become 40.
    return value == ShapeListObjects::kUseDefaultValue ? fallback : int32_t(value);
}
} // namespace

void CAppliqueProperty::SetDefaults(uint32_t density, uint32_t width, uint32_t runningLength, uint32_t doubleLength)
{
    satinLineUnderlay = true;
    method = 0;
    satinLineDensity = OrDefault(density, kDefaultDensity);
    satinLineWidth = OrDefault(width, kDefaultWidth);
    runningStitchLength = OrDefault(runningLength, kDefaultRunningLength);
    doubleStitchLength = OrDefault(doubleLength, kDefaultDoubleLength);
}

std::unique_ptr<ShapeListObjects::MyObject> CAppliqueProperty::Create() const
{
    return std::make_unique<CAppliqueProperty>();
}

void CAppliqueProperty::CopyProperties(const ShapeListObjects::MyObject* other)
{
    if (!other || other->ObjectName() != ShapeListObjects::ObjectTypes::NoObject)
        return;
    // The type value alone does not prove the class, so the cast decides. A null or foreign source
    // leaves the fields as they were.
    const auto* source = dynamic_cast<const CAppliqueProperty*>(other);
    if (!source)
        return;
    satinLineUnderlay = source->satinLineUnderlay;
    satinLineDensity = source->satinLineDensity;
    satinLineWidth = source->satinLineWidth;
    runningStitchLength = source->runningStitchLength;
    doubleStitchLength = source->doubleStitchLength;
    method = source->method;
}

std::unique_ptr<ShapeListObjects::MyObject> CAppliqueProperty::Clone() const
{
    auto copy = std::make_unique<CAppliqueProperty>();
    copy->CopyProperties(this);
    return copy;
}

} // namespace AppliqueProperties
