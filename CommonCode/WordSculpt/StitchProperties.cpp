/*
 * Fills the table of border stitch types with default stitch objects and lets a caller replace
 * single entries.
 */
#include "WordSculpt/StitchProperties.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"

namespace QorSoftware::WordSculpt {

namespace {

// The border's satin column width, in 0.1 mm.
constexpr uint32_t kBorderSatinWidth = 30;

} // namespace

StitchProperties::StitchProperties()
{
    // Built here rather than cloned from a default, because its width is set before it is stored
    // as a const object.
    auto satin = std::make_shared<ShapeListObjects::SSatinLine>();
    satin->width = kBorderSatinWidth;
    objects.emplace(EStitchType::None, nullptr);
    objects.emplace(EStitchType::Satin, std::move(satin));
    objects.emplace(EStitchType::Motif, ShapeListObjects::SMotifLine().Clone());
    objects.emplace(EStitchType::Running, ShapeListObjects::SRunningStitch().Clone());
    objects.emplace(EStitchType::Triple, ShapeListObjects::STripleStitch().Clone());
}

void StitchProperties::Set(EStitchType type, std::shared_ptr<const ShapeListObjects::MyObject> object)
{
    // Adds or replaces the entry in this map only; a copy made earlier keeps the object it had.
    objects[type] = std::move(object);
}

} // namespace QorSoftware::WordSculpt
