#pragma once
// The library's shape factory: empty curve shapes of 130 fragments,
// spirograph figures and fill lines from their settings.
#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"

class SDE_EmbroideryShapeFactory : public ifcSDEmbroideryShapeFactory {
public:
    SDE_EmbroideryShapeFactory() = default;
    // Each null when every node id is out.
    SDE_IfcEmbroideryShape* Create() override;
    SDE_IfcEmbroideryShape* Create(SDE_SPIRO_SETTINGS settings) override;
    SDE_IfcEmbroideryShape* Create(SDE_AREA_FILL_SETTINGS settings) override;
};
