/*
 * Builds each kind of shape on the heap and passes it through handOut, which turns one that got no
 * node id into null. The pointer is not kept here, so the caller owns the shape.
 */
#include "Seamio/Shapes/SDE_EmbroideryShapeFactory.h"

#include "Seamio/Shapes/SDE_EmbroideryShapeCurve.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFillArea.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeSpiro.h"

namespace {

// A shape without a node id is no node of a tree.
SDE_IfcEmbroideryShape* handOut(SDE_EmbroideryShapeBase* shape)
{
    // The shapes register in their constructors, so the id can be tested only once the object
    // exists.
    if (!shape->HasNodeId()) {
        delete shape;
        return nullptr;
    }
    return shape;
}

} // namespace

SDE_IfcEmbroideryShape* SDE_EmbroideryShapeFactory::Create() { return handOut(new SDE_EmbroideryShapeCurve()); }

SDE_IfcEmbroideryShape* SDE_EmbroideryShapeFactory::Create(SDE_SPIRO_SETTINGS settings)
{
    return handOut(new SDE_EmbroideryShapeSpiro(settings));
}

SDE_IfcEmbroideryShape* SDE_EmbroideryShapeFactory::Create(SDE_AREA_FILL_SETTINGS settings)
{
    return handOut(new SDE_EmbroideryShapeFillArea(settings));
}
