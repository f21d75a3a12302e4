#pragma once
// The common face of every node of a design tree; the node registry keeps nodes
// by it. Each node answers exactly one of the casts with itself.
class SDE_Design;
class SDE_IfcColourBlock;
class SDE_IfcEmbroideryShape;
class ifcSDEditSelection;

class SDE_IfcNode {
public:
    virtual ~SDE_IfcNode() = default;
    virtual SDE_IfcColourBlock* GetNodeColourBlockIfc() const = 0;
    virtual SDE_Design* GetNodeDesignIfc() const = 0;
    virtual SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const = 0;
    virtual ifcSDEditSelection* GetNodeSelectionIfc() const = 0;
};
