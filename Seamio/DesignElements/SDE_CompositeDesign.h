#pragma once
// The inner node of a design tree: two ordered lists of owned designs, the
// basting designs and the children, walked in that order. It has no stitches or
// colour blocks of its own; what it answers is gathered from its entries.
#include <list>
#include <vector>

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/Shapes/SDE_IfcCompositeDesign.h"

class SDE_IfcEmbroideryShape;

class SDE_CompositeDesign : public SDE_Design, public SDE_IfcCompositeDesign {
public:
    explicit SDE_CompositeDesign(RCPtr<SharedMutex> mutex);
    // Clones the source's children, not its basting designs.
    explicit SDE_CompositeDesign(SDE_CompositeDesign const* source);
    ~SDE_CompositeDesign() override;

    // Editing the child list. A design is refused when it is not a living
    // element of this library, is this composite or one of its ancestors, or
    // already belongs to a composite (this one included): a tree has no cycles
    // and every design one owner.
    int AddChildDesign(ifcSDDesign* design) override;
    virtual void InsertNewDesigns(std::list<ifcSDDesign*> const& designs);
    ifcSDDesign* DetachChildDesign(unsigned short nodeId) override;
    int DeleteChildDesign(unsigned short nodeId) override;
    int DeleteChildDesigns(std::list<unsigned short>& nodeIds) override;
    virtual unsigned short Duplicate(unsigned short nodeId);
    virtual ifcSDDesign* DuplicateChildDesign(unsigned short nodeId);
    virtual int removeChildDesign(SDE_Design* design);

    // Look-ups and counts.
    int Contains(unsigned short nodeId) const override { return Contains(nodeId, SD_ITERATOR_MODE_FLAT); }
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    SDE_Design* GetChildDesign(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    SDE_Design* GetDesignAt(unsigned int index) override;
    SDE_IfcColourBlock* GetColourBlockAt(int) override { return nullptr; }
    unsigned int GetNumChildren() override;
    unsigned int GetNumberOfDesigns() override { return GetNumChildren(); }
    unsigned int GetNumDesigns() override;
    unsigned int GetNumInTree() override;
    ifcSDCompositeDesign* GetCompositeDesignIfc() override { return this; }
    ifcSDCompositeDesignCreate* GetCompositeDesignCreateIfc() override { return this; }
    SDE_IfcCompositeDesign* GetSDE_IfcCompositeDesign() override { return this; }
    ifcSDTextDesign* GetTextDesignIfc() override { return nullptr; }
    ifcSDTextDesignCreate* GetTextDesignCreateIfc() override { return nullptr; }

    // Queries over the subtree; basting designs first unless said otherwise.
    // 1 when the id names this composite or a composite child anywhere below
    // (basting designs not searched); found tells whether a child had the id.
    int IsCompositeDesign(unsigned short nodeId, int& found) override;
    unsigned int GetNodeIdColourBlocks(unsigned short nodeId, std::list<unsigned short>& ids, int& found) override;
    // Stops at capacity ids.
    void GetChildNodes(unsigned short* nodes, unsigned int capacity) override;
    void GetChildNodes(std::list<unsigned short>& nodes) override;
    void GetChildNodesIf(std::list<unsigned short>& nodes, DesignPredicate predicate) override;
    // Deep lists the leaves below, never a nested composite's own id.
    void GetDesigns(SD_ITERATOR_MODE mode, std::vector<unsigned short>& ids) override;
    void GetColourBlocks(std::list<unsigned short>& ids) override;
    void GetColourBlocks(std::vector<unsigned short>& ids) override;
    // True when no child has anything; basting designs take no part.
    bool IsEmpty() override;
    bool HasBasting() const override { return !itsBasting.empty(); }
    // Over the first basting design alone; null without basting.
    SDE_IfcDesignIterator* CreateBastingDesignIterator(SD_ITERATOR_MODE mode) override;

    // The children's user options, in walk order; basting designs take no part.
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int value) override;
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;

    // Iterators and selections, the caller's; null until their makers are
    // installed, and for an unknown mode.
    SDE_IfcDesignIterator* CreateChildDesignIterator(SD_ITERATOR_MODE mode) override;
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) override { return CreateChildDesignIterator(mode); }
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override;
    // Attached to the composite as an internal observer.
    ifcSDEditSelection* CreateEditSelection(SD_ITERATOR_MODE mode) override;
    // Over the composite with the id, this one or one below.
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    // Over the composite directly holding the design with the id, positioned on it.
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode) override;

    // Placement: the children carry absolute positions, so the composite moves
    // them (and its shape) about its own position, then itself.
    unsigned char CheckScale(float sx, float sy) override;
    int Mirror(int length, int width) override;
    unsigned char Rotate(short angle) override;
    unsigned char Scale(float sx, float sy) override;
    void SetResizeScale(float rx, float ry) override;
    unsigned char Translate(int dx, int dy) override;

    // Static window and covered area: unions of the children's. A child with
    // nothing to show (no valid window, no area) takes no part, and when no
    // child has anything the composite's window stays invalid.
    void CalculateStaticWindow() override;
    virtual void ChildDesignStaticWindowCalculated(unsigned short childNodeId, Rect_T<int> const& window);
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;

    // The summary of the children and basting designs, in the composite's frame.
    void updateProperties() override;

    ifcSDDesign* Clone() override;
    void Recentre() override {}
    void SetAutoPosition(int on) override { autoPosition = on; }
    int IsShapeSizeSufficient() override { return shapeSizeSufficient; }
    SDE_IfcColourBlock* GetChildColourBlock(unsigned short nodeId, SD_ITERATOR_MODE mode) override;

    // The shape children are laid along (the composite's own, made by the
    // registered shape factory) and the realignment that moves the children
    // into the windows the shape gives their boxes.
    void AlignToShape() override;
    // The shape records come with the curves of the shapes: without them there
    // is nothing to copy in or out.
    unsigned char GetShape(SD_SHAPE& shape) const override;
    unsigned char GetShape(ifcSDEmbroideryShape*& shape) const override;
    unsigned char GetShapeAlignment(SD_ALIGNMENT_WIDTH& alignment) const override;
    unsigned char GetShapeGap(int& gap) const override;
    unsigned char SetShape(SD_SHAPE const& shape) override;
    unsigned char SetShape(ifcSDEmbroideryShape const* shape) override;
    unsigned char SetShapeAlignment(SD_ALIGNMENT_WIDTH const& alignment) override;
    unsigned char SetShapeGap(int gap) override;
    SDE_IfcEmbroideryShape* getItsSDE_IfcEmbroideryShape() const { return itsSDE_IfcEmbroideryShape; }
    // Stores the pointer only: the callers delete the shape held before.
    void setItsSDE_IfcEmbroideryShape(SDE_IfcEmbroideryShape* shape) { itsSDE_IfcEmbroideryShape = shape; }

    // Basting made along a shape into the basting design at the index, which
    // is made (with those before it) when missing. An index beyond the shape's
    // segments or a shape without points makes none.
    void CreateBasting(ifcSDEmbroideryShape const* shape, AffineTransform const& transform, unsigned int index) override;
    void DeleteBasting() override;
    void DeleteBasting(unsigned int index) override;
    // Layer moves: each chosen child changes place with its neighbour in the
    // direction, a run of chosen children moving as a block by one place; ids
    // of no child are ignored. 0 when something moved (or could), else 13.
    virtual int MoveChildsLayer(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction);
    bool IsMoveChildsLayerPossible(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction);

    // Moves the source's children, in their order and with their ids, behind
    // this composite's own and destroys the emptied source with its basting
    // designs; empty children are deleted, not moved. 1 done; 0 refused, and
    // then both composites are as they were and the source is still the caller's.
    int Concatenate(ifcSDCompositeDesign* source, ifcSDEditSelection* selection) override;

    // Undo snapshots of the composite and, one each, of its children.
    ifcSDDesignMemento* CreateMemento() override;
    int SetMemento(ifcSDDesignMemento const* memento) override;

    void SetPropertiesDirty(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope) override;

    // Relations, without notification or locking.
    std::vector<SDE_Design*>::const_iterator getItsChildDesign() const { return itsChildDesign.begin(); }
    std::vector<SDE_Design*>::const_iterator getItsChildDesignEnd() const { return itsChildDesign.end(); }
    void addItsChildDesign(SDE_Design* design) { itsChildDesign.push_back(design); }
    void removeItsChildDesign(SDE_Design* design);
    void clearItsChildDesign() { itsChildDesign.clear(); }
    void deleteChildDesign();
    std::vector<SDE_Design*>::const_iterator getItsBasting() const { return itsBasting.begin(); }
    std::vector<SDE_Design*>::const_iterator getItsBastingEnd() const { return itsBasting.end(); }
    void cleanUpRelations();

protected:
    virtual int moveChildsLayerHelper(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction, bool move);
    // One walk for both directions: the iterators give the walking order.
    template <class Iterator>
    int rangeMoveChildsLayer(std::vector<unsigned short> const& nodeIds, bool move, Iterator first, Iterator end);
    // Whether a design may join this composite (see AddChildDesign).
    SDE_Design* acceptableChild(ifcSDDesign* design) const;
    void adopt(SDE_Design* design);
    // Writes the composite's position from its entries when auto-positioning is on.
    void updateAutoPosition();
    // Applies one placement step about the composite's position to every child:
    // the child's own operation, then its position moved through itsTmpTransform.
    template <class Operation>
    void placeChildren(Operation operation);
    // Stores a union of the children's windows as valid, tells the observers
    // and the parent.
    void storeUnitedWindow(Rect_T<int> const& window);
    // Moves the shape, when there is one, by the transform.
    void transformShape(AffineTransform const& transform);
    // Deletes every basting design; the basting operations build on it.
    void deleteBastings();

    int autoPosition = 1;
    int shapeSizeSufficient = 0;
    bool numInTreeDirty = true;
    unsigned int numInTree = 0;
    // Owned, walked before the children.
    std::vector<SDE_Design*> itsBasting;
    // Owned, in stitching order.
    std::vector<SDE_Design*> itsChildDesign;
    // Owned; null while no shape factory is installed.
    SDE_IfcEmbroideryShape* itsSDE_IfcEmbroideryShape = nullptr;
};
