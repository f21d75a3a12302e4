#include "Seamio/Shapes/SDE_EmbroideryShapeFactory.h"

#include "Seamio/Shapes/SDE_EmbroideryShapeCurve.h"

SDE_IfcEmbroideryShape* SDE_EmbroideryShapeFactory::Create()
{
    auto* shape = new SDE_EmbroideryShapeCurve();
    if (!shape->HasNodeId()) {
        delete shape;
        return nullptr;
    }
    return shape;
}
