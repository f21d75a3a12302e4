#pragma once
// The library's shape factory: new curve shapes, empty, of 130 fragments.
#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"

class SDE_EmbroideryShapeFactory : public ifcSDEmbroideryShapeFactory {
public:
    SDE_EmbroideryShapeFactory() = default;
    // Null when every node id is out.
    SDE_IfcEmbroideryShape* Create() override;
};
