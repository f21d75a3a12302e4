#pragma once
// A design node with child designs and optional basting laid on a shape.
// The shape operations return 13 when the composite has no shape.

#include <list>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDDesign;
class ifcSDEditSelection;
class ifcSDEmbroideryShape;
class ifcSDTextDesign;

class ifcSDCompositeDesign {
public:
    typedef bool (*DesignPredicate)(ifcSDDesign const*);

    virtual ~ifcSDCompositeDesign() = default;
    virtual int AddChildDesign(ifcSDDesign* child) = 0;
    virtual void AlignToShape() = 0;
    virtual int Concatenate(ifcSDCompositeDesign* other, ifcSDEditSelection* selection) = 0;
    virtual int Contains(unsigned short nodeId) const = 0;
    virtual void CreateBasting(ifcSDEmbroideryShape const* shape, AffineTransform const& transform, unsigned int index) = 0;
    virtual ifcSDEditSelection* CreateEditSelection(SD_ITERATOR_MODE mode) = 0;
    virtual void DeleteBasting() = 0;
    virtual void DeleteBasting(unsigned int index) = 0;
    virtual int DeleteChildDesign(unsigned short nodeId) = 0;
    virtual int DeleteChildDesigns(std::list<unsigned short>& nodeIds) = 0;
    virtual ifcSDDesign* DetachChildDesign(unsigned short nodeId) = 0;
    virtual void GetChildNodes(unsigned short* nodes, unsigned int capacity) = 0;
    virtual void GetChildNodes(std::list<unsigned short>& nodes) = 0;
    virtual void GetChildNodesIf(std::list<unsigned short>& nodes, DesignPredicate predicate) = 0;
    virtual unsigned int GetNumChildren() = 0;
    virtual unsigned int GetNumDesigns() = 0;
    virtual unsigned int GetNumInTree() = 0;
    virtual unsigned char GetShape(SD_SHAPE& shape) const = 0;
    virtual unsigned char GetShape(ifcSDEmbroideryShape*& shape) const = 0;
    virtual unsigned char GetShapeAlignment(SD_ALIGNMENT_WIDTH& alignment) const = 0;
    virtual unsigned char GetShapeGap(int& gap) const = 0;
    virtual ifcSDTextDesign* GetTextDesignIfc() = 0;
    virtual int IsCompositeDesign(unsigned short nodeId, int& isComposite) = 0;
    virtual int IsShapeSizeSufficient() = 0;
    virtual unsigned char SetShape(SD_SHAPE const& shape) = 0;
    virtual unsigned char SetShape(ifcSDEmbroideryShape const* shape) = 0;
    virtual unsigned char SetShapeAlignment(SD_ALIGNMENT_WIDTH const& alignment) = 0;
    virtual unsigned char SetShapeGap(int gap) = 0;
};
